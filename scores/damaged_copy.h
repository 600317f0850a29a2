#pragma once

// The copy that keeps a damaged score file's bytes for the player before anything may replace it.

#include <filesystem>
#include <functional>

namespace velmor {

// A damaged file's copy: where it is, or where it could not be made.
struct DamagedCopy {
    std::filesystem::path Path;
    bool Made = false;
};

// What is kept under a name a damaged copy may take.
enum class CopyNameHolds {
    Nothing,    // the copy may take it
    SameBytes,  // a copy kept earlier of the same bytes, which serves again
    OtherBytes, // another copy's, or a file of the player's: the next name is looked at
    Unknown,    // the name cannot be looked at: no copy is kept
};

struct ChosenCopyName {
    std::filesystem::path Path;
    CopyNameHolds Holds = CopyNameHolds::Nothing; // never OtherBytes
};

// The names a damaged copy of the file may take beside it, in turn: number 0 gives <file>.bak,
// then <file>.1.bak, <file>.2.bak ...
std::filesystem::path DamagedCopyName(std::filesystem::path file, int number);

// The name of a damaged copy of the file, on the desktop and on the page alike: the first of
// <file>.bak, <file>.1.bak, <file>.2.bak ... that holds nothing or the same bytes, as holds says
// of each in turn (and where it cannot say, that one), so that no copy is replaced and none is
// made twice.
ChosenCopyName
ChooseDamagedCopyName(const std::filesystem::path& file,
                      const std::function<CopyNameHolds(const std::filesystem::path& name)>& holds);

// Keeps the bytes of the file at path under a name of its own beside the file (beside a symbolic
// link's final target), flushed to the disk with its name, never over an earlier copy: the first
// free name of <name>.bak, <name>.1.bak ..., taken so that two copies of the program never pick the
// same one. An earlier copy of the same bytes serves again, so that a file read at every start is
// kept once.
DamagedCopy KeepDamagedCopy(const std::filesystem::path& path);

} // namespace velmor
