#include "scores/damaged_copy.h"

#include "scores/score_system.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace velmor {

namespace fs = std::filesystem;

namespace {

// Damaged files may be of any size: they are copied and compared a block at a time.
constexpr std::size_t CopyBlock = 1U << 16U;

// Fills into from the file as far as the file goes: fewer than size bytes only at its end, -1
// when reading fails.
std::ptrdiff_t ReadBlock(int file, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const auto more = ReadNext(file, into + got, size - got);
        if (more <= 0) {
            return more < 0 ? -1 : static_cast<std::ptrdiff_t>(got);
        }
        got += static_cast<std::size_t>(more);
    }
    return static_cast<std::ptrdiff_t>(got);
}

bool SameBytes(const fs::path& one, const fs::path& other) {
    std::error_code oneError;
    std::error_code otherError;
    if (fs::file_size(one, oneError) != fs::file_size(other, otherError) || oneError ||
        otherError) {
        return false;
    }
    const int oneFile = OpenForReading(one);
    const int otherFile = OpenForReading(other);
    bool same = oneFile >= 0 && otherFile >= 0;
    std::vector<char> blocks(2 * CopyBlock);
    while (same) {
        const auto got = ReadBlock(oneFile, blocks.data(), CopyBlock);
        same = got >= 0 && ReadBlock(otherFile, blocks.data() + CopyBlock, CopyBlock) == got &&
               std::memcmp(blocks.data(), blocks.data() + CopyBlock,
                           static_cast<std::size_t>(got)) == 0;
        if (got < static_cast<std::ptrdiff_t>(CopyBlock)) {
            break;
        }
    }
    for (const int file : {oneFile, otherFile}) {
        if (file >= 0) {
            CloseFile(file);
        }
    }
    return same;
}

// Copies the file at from into the new file given, flushed to the disk: the copy is what keeps
// the player's records once a write replaces the damaged file.
std::error_code CopyInto(const fs::path& from, int into) {
    errno = 0;
    const int source = OpenForReading(from);
    if (source < 0) {
        return LastError();
    }
    std::vector<char> block(CopyBlock);
    std::error_code error;
    for (std::ptrdiff_t got = 0;
         !error && (got = ReadNext(source, block.data(), block.size())) != 0;) {
        error =
            got < 0 ? LastError() : WriteAll(into, {block.data(), static_cast<std::size_t>(got)});
    }
    if (!error && FlushToDisk(into) != 0) {
        error = LastError();
    }
    CloseFile(source);
    return error;
}

} // namespace

fs::path DamagedCopyName(fs::path file, int number) {
    if (number > 0) {
        file += '.';
        file += std::to_string(number);
    }
    file += ".bak";
    return file;
}

ChosenCopyName
ChooseDamagedCopyName(const fs::path& file,
                      const std::function<CopyNameHolds(const fs::path& name)>& holds) {
    for (int number = 0;; ++number) {
        fs::path name = DamagedCopyName(file, number);
        if (const CopyNameHolds held = holds(name); held != CopyNameHolds::OtherBytes) {
            return {std::move(name), held};
        }
    }
}

DamagedCopy KeepDamagedCopy(const fs::path& path) {
    int file = -1;
    // Each free name is taken at once, created exclusively, so that two copies of the program
    // never pick the same one.
    const ChosenCopyName chosen =
        ChooseDamagedCopyName(FileBehind(path), [&](const fs::path& copy) {
            errno = 0;
            file = CreateNewFile(copy);
            if (file >= 0) {
                return CopyNameHolds::Nothing;
            }
            if (errno != EEXIST) {
                return CopyNameHolds::Unknown;
            }
            return SameBytes(path, copy) ? CopyNameHolds::SameBytes : CopyNameHolds::OtherBytes;
        });
    const fs::path& copy = chosen.Path;
    if (chosen.Holds != CopyNameHolds::Nothing) {
        return {copy, chosen.Holds == CopyNameHolds::SameBytes};
    }
    std::error_code error = KeepAccessOf(path, file);
    if (!error) {
        error = CopyInto(path, file);
    }
    if (CloseFile(file) != 0 && !error) {
        error = LastError();
    }
    // The copy's name too must outlast a power cut before the damaged file may go.
    if (!error) {
        error = FlushFolder(copy);
    }
    if (error) {
        std::error_code ignored;
        fs::remove(copy, ignored);
        return {copy};
    }
    return {copy, true};
}

} // namespace velmor
