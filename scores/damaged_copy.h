#pragma once

// The copy that keeps a damaged score file's bytes for the player before anything may replace it.

#include <filesystem>

namespace velmor {

// A damaged file's copy: where it is, or where it could not be made.
struct DamagedCopy {
    std::filesystem::path Path;
    bool Made = false;
};

// The names a damaged copy of the file may take beside it, in turn: number 0 gives <file>.bak,
// then <file>.1.bak, <file>.2.bak ...
std::filesystem::path DamagedCopyName(std::filesystem::path file, int number);

// Keeps the bytes of the file at path under a name of its own beside the file (beside a symbolic
// link's final target), flushed to the disk with its name, never over an earlier copy: the first
// free name of <name>.bak, <name>.1.bak ..., taken so that two copies of the program never pick the
// same one. An earlier copy of the same bytes serves again, so that a file read at every start is
// kept once.
DamagedCopy KeepDamagedCopy(const std::filesystem::path& path);

} // namespace velmor
