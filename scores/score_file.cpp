// How a save keeps the player's records through a stop or a power cut. The calls, in order:
//
//  1. The score folder and any folder missing above it are made, each flushed (fsync of the
//     folder that holds it): the file of a first save is only as lasting as its folder's name.
//  2. The file there is read whole (open, read, close). One that cannot be read, or that the
//     player may not write, is left as it is and the save refused.
//  3. A damaged file is first copied under a new name (created exclusively, so no earlier copy is
//     overwritten), the copy flushed, then its folder flushed: the copy's bytes and its name are
//     on the disk before anything may take the damaged file's place.
//  4. Temporary files of stopped runs are removed. No flush: one a power cut brings back is
//     removed again by the next save.
//  5. The new bytes go to a temporary file of a name of its own beside the file (created
//     exclusively, with the old file's access copied onto it), which is flushed and closed. This
//     flush comes before the rename: otherwise the disk may keep the new name before the bytes,
//     and a power cut would leave an empty or partial file where the records were.
//  6. The temporary file is renamed over the file in one step, and the folder is flushed. This
//     flush comes before the save is reported: only then does the new name outlast a power cut,
//     so a record the player was told is saved is not lost.
//
// A flush that fails fails the save, and the player is told: the record would not outlast a power
// cut. A folder made that cannot be flushed is removed again, for the next save to make.
//
// A file with more than one name (hard links), or one whose folder takes no new file from the
// player, is instead written in place: its bytes overwritten, then cut to the new length, then
// flushed. A power cut before that flush can leave any mix of old and new blocks; since the cut
// comes last, a stop after the writes leaves the new tables whole, and any old bytes after them
// read as damage with the new tables kept.

#include "scores/score_file.h"

#include "scores/damaged_copy.h"
#include "scores/score_messages.h"
#include "scores/score_system.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <random>

namespace velmor {

namespace fs = std::filesystem;

namespace {

enum class Found { Nothing, Whole, Damaged, Unreadable };

struct Inspection {
    Found found = Found::Nothing;
    std::error_code error; // why an unreadable file could not be read
};

// Reads the file at path through read, as far as it reads whole. A file that is there but that
// the system will not give (no permission, a failing disk) is not the file's own fault, so it is
// told apart from damage.
Inspection Inspect(const fs::path& path, const TablesReader& read) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::none) {
        return {Found::Unreadable, error};
    }
    if (!fs::is_regular_file(status)) {
        read({});
        return {};
    }
    errno = 0;
    const int file = OpenForReading(path);
    if (file < 0) {
        return {Found::Unreadable, LastError()};
    }
    const ByteSource source = [file](char* into, std::size_t size) {
        return ReadNext(file, into, size);
    };
    Inspection inspection;
    switch (read(source)) {
    case TablesRead::Whole:
        inspection.found = Found::Whole;
        break;
    case TablesRead::Failed:
        inspection = {Found::Unreadable, LastError()};
        break;
    case TablesRead::Damaged:
        inspection.found = Found::Damaged;
        break;
    }
    CloseFile(file);
    return inspection;
}

// The reader that fills state's tables from the file's bytes, where there are any.
TablesReader TablesInto(ScoreState& state) {
    return [&state](const ByteSource& bytes) {
        return bytes ? ReadScoreTables(bytes, state) : TablesRead::Whole;
    };
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

// A name that no other write uses, even one by another copy of the program at the same moment,
// beside the score file so that the rename stays on one disk.
fs::path TemporaryName(const fs::path& path) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%d.%08x.tmp", ProcessId(),
                  static_cast<unsigned>(std::random_device{}()));
    return WithSuffix(path, suffix);
}

bool IsDigit(fs::path::value_type character) {
    return character >= '0' && character <= '9';
}

bool IsHexDigit(fs::path::value_type character) {
    return IsDigit(character) || (character >= 'a' && character <= 'f');
}

// The process that wrote a temporary file beside a file whose name `ours` takes, from the name
// that TemporaryName gave it, "<file name>.<process>.<8 hex digits>.tmp"; 0 for any other name.
int TemporaryFileOwner(const TemporaryOf& ours, const fs::path& name) {
    const fs::path withRandom = name.stem();
    const fs::path withProcess = withRandom.stem();
    const fs::path::string_type random = withRandom.extension().native();
    const fs::path::string_type process = withProcess.extension().native();
    // Nine digits at most, so that the number fits.
    if (name.extension() != ".tmp" || !ours(withProcess.stem()) || random.size() != 9 ||
        !std::all_of(random.begin() + 1, random.end(), IsHexDigit) || process.size() < 2 ||
        process.size() > 10 || process[1] == '0' ||
        !std::all_of(process.begin() + 1, process.end(), IsDigit)) {
        return 0;
    }
    int id = 0;
    for (auto digit = process.begin() + 1; digit != process.end(); ++digit) {
        id = id * 10 + (*digit - '0');
    }
    return id;
}

} // namespace

void RemoveStaleTemporaries(const fs::path& folder, const TemporaryOf& ours) {
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const int owner = TemporaryFileOwner(ours, entry->path().filename());
        std::error_code ignored;
        if (owner != 0 && entry->symlink_status(ignored).type() == fs::file_type::regular &&
            !ProcessRuns(owner)) {
            fs::remove(entry->path(), ignored);
        }
    }
}

namespace {

std::error_code WriteAndFlush(int file, std::string_view bytes) {
    if (const std::error_code error = WriteAll(file, bytes)) {
        return error;
    }
    return FlushToDisk(file) == 0 ? std::error_code{} : LastError();
}

// Writes bytes to a new file of a name of its own, given back in temporary (empty when no file
// was made), with the access of the file at path, and flushes them to the disk, so that once
// renamed over the old file a power cut cannot leave it empty or old.
std::error_code WriteTemporary(const fs::path& path, std::string_view bytes, fs::path& temporary) {
    int file = -1;
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
        temporary = TemporaryName(path);
        errno = 0;
        file = CreateNewFile(temporary);
        if (file < 0 && errno != EEXIST) {
            break;
        }
    }
    if (file < 0) {
        const std::error_code error = LastError();
        temporary.clear();
        return error;
    }
    std::error_code error = KeepAccessOf(path, file);
    if (!error) {
        error = WriteAndFlush(file, bytes);
    }
    if (CloseFile(file) != 0 && !error) {
        error = LastError();
    }
    return error;
}

// Writes the bytes over the file's own, then cuts off what is left of the old ones, and flushes
// them to the disk: the file stays the one it is, under every name it has. The cut comes last, so
// that a stop between the two leaves the new tables whole with old bytes after them, which the
// next read keeps aside as damage, rather than an empty file.
std::error_code WriteInPlace(const fs::path& file, std::string_view bytes) {
    errno = 0;
    const int opened = OpenForWritingInPlace(file);
    if (opened < 0) {
        return LastError();
    }
    std::error_code error = WriteAll(opened, bytes);
    if (!error && CutFileAt(opened, bytes.size()) != 0) {
        error = LastError();
    }
    if (!error && FlushToDisk(opened) != 0) {
        error = LastError();
    }
    // Once flushed, the bytes are on the disk in the file itself: a failing close takes nothing
    // back, so the save is made.
    CloseFile(opened);
    return error;
}

// Whether the folder refused a new file, or the replacing of this one (another player's file, in
// a folder where only owners may replace files): the file itself may still take the bytes.
bool FolderRefused(std::error_code error, bool creating) {
    return error == std::errc::operation_not_permitted ||
           (creating && error == std::errc::permission_denied);
}

// Writes the bytes to a temporary file beside the file, which then takes its place, and flushes
// the folder so that the new name survives a power cut. Where the folder refuses, the file that is
// there is written in place instead.
std::error_code ReplaceWith(const fs::path& file, std::string_view bytes,
                            const BeforeReplaceStep& beforeReplace) {
    fs::path temporary;
    std::error_code error = WriteTemporary(file, bytes, temporary);
    if (error && temporary.empty()) {
        // A file the system will not even tell about is not written: the refusal stands.
        std::error_code unknown;
        return FolderRefused(error, true) && fs::exists(file, unknown) ? WriteInPlace(file, bytes)
                                                                       : error;
    }
    if (!error && beforeReplace) {
        error = beforeReplace(temporary);
    }
    const bool replacing = !error;
    if (replacing) {
        error = MoveOver(temporary, file);
    }
    if (!error) {
        return FlushFolder(file);
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return replacing && FolderRefused(error, false) ? WriteInPlace(file, bytes) : error;
}

// Makes the folder and every folder missing above it, each flushed in the one that holds it, so
// that a power cut does not take the first save's file away with a folder the disk forgot.
std::error_code MakeFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return {};
    }
    // Asking about a folder that is not there is no failure: making it tells.
    error.clear();
    if (const fs::path above = folder.parent_path(); !above.empty() && above != folder) {
        error = MakeFolder(above);
    }
    // One that cannot be flushed is removed again, for the next save to make.
    if (!error && fs::create_directory(folder, error)) {
        error = FlushFolder(folder);
        if (error) {
            std::error_code ignored;
            fs::remove(folder, ignored);
        }
    }
    return error;
}

ScoreFileWrite Failure(std::string reason) {
    return ScoreFileWrite{false, std::move(reason)};
}

// Why the player may not write the file that is at path; empty when they may.
std::string WhyTheFileRefusesWrites(const fs::path& path) {
    if (const std::error_code refused = WriteAccess(path)) {
        return refused == std::errc::permission_denied ? ReadOnlyFileReason() : ReasonText(refused);
    }
    return {};
}

// Whatever is at the path is never lost by a write: a file that the player may not write is
// left as it is, a file that does not read whole is copied aside first, even when no read of
// this run saw it or the copy made then failed, and a file that cannot be read at all stays
// where it is. Empty when the write may go on.
std::string WhyTheOldFileStays(const fs::path& path) {
    ScoreState scratch;
    const Inspection inspection = Inspect(path, TablesInto(scratch));
    if (inspection.found == Found::Unreadable) {
        return UnreadableOldFileReason(ReasonText(inspection.error));
    }
    if (inspection.found != Found::Nothing) {
        if (std::string refused = WhyTheFileRefusesWrites(path); !refused.empty()) {
            return refused;
        }
    }
    if (inspection.found == Found::Damaged) {
        if (const DamagedCopy copy = KeepDamagedCopy(path); !copy.Made) {
            return DamagedCopyFailedReason(copy.Path);
        }
    }
    return {};
}

} // namespace

ScoreFileRead ReadScoreFile(ScoreState& state, const fs::path& path) {
    return ReadScoreFile(path, TablesInto(state));
}

ScoreFileRead ReadScoreFile(const fs::path& path, const TablesReader& read) {
    const Inspection inspection = Inspect(path, read);
    if (inspection.found == Found::Damaged) {
        const DamagedCopy copy = KeepDamagedCopy(path);
        return ScoreFileRead{true, copy.Made ? copy.Path : fs::path{}, {}};
    }
    if (inspection.found == Found::Unreadable) {
        return ScoreFileRead{false, {}, ReasonText(inspection.error)};
    }
    return {};
}

fs::path ScoreFileToRead(const fs::path& path, const fs::path& formerPath) {
    std::error_code error;
    const bool absent = fs::symlink_status(path, error).type() == fs::file_type::not_found;
    return absent && !formerPath.empty() && fs::exists(formerPath, error) ? formerPath : path;
}

ScoreFileWrite MakeScoreFolder(const fs::path& path) {
    std::error_code error = MakeFolder(FolderOf(path));
    // A link made ahead into a folder that is not there yet (a synced folder still to come, say)
    // is written through like the default path: the file's own folder is made too.
    if (!error) {
        error = MakeFolder(FolderOf(FileBehind(path)));
    }
    return error ? Failure(ReasonText(error)) : ScoreFileWrite{};
}

ScoreFileWrite CheckScoreFileTakesSaves(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
        return Failure(ReasonText(std::make_error_code(std::errc::is_a_directory)));
    }
    if (fs::is_regular_file(status)) {
        if (std::string refused = WhyTheFileRefusesWrites(path); !refused.empty()) {
            return Failure(std::move(refused));
        }
    }
    return {};
}

ScoreFileWrite TryNewScoreFile(const fs::path& path) {
    const fs::path file = FileBehind(path);
    std::error_code error;
    if (fs::symlink_status(file, error).type() != fs::file_type::not_found) {
        return {};
    }
    const fs::path trial = TemporaryName(file);
    errno = 0;
    const int made = CreateNewFile(trial);
    if (made < 0) {
        return Failure(ReasonText(LastError()));
    }
    CloseFile(made);
    fs::remove(trial, error);
    return {};
}

ScoreFileWrite WriteScoreFile(const ScoreState& state, const fs::path& path,
                              const BeforeReplaceStep& beforeReplace) {
    return WriteScoreBytes(ScoreFileBytes(state), path, beforeReplace);
}

ScoreFileWrite WriteScoreBytes(std::string_view bytes, const fs::path& path,
                               const BeforeReplaceStep& beforeReplace) {
    if (ScoreFileWrite folder = MakeScoreFolder(path); !folder.Ok) {
        return folder;
    }
    if (std::string stays = WhyTheOldFileStays(path); !stays.empty()) {
        return Failure(std::move(stays));
    }
    const fs::path file = FileBehind(path);
    RemoveStaleTemporaries(FolderOf(file),
                           [name = file.filename()](const fs::path& of) { return of == name; });
    std::error_code hardLinks;
    // A new file would take the place of one name only; the others would keep the old tables.
    const std::error_code error = fs::hard_link_count(file, hardLinks) > 1 && !hardLinks
                                      ? WriteInPlace(file, bytes)
                                      : ReplaceWith(file, bytes, beforeReplace);
    return error ? Failure(ReasonText(error)) : ScoreFileWrite{};
}

std::error_code WriteWholeFile(const fs::path& path, std::string_view bytes) {
    if (const std::error_code error = MakeFolder(FolderOf(path))) {
        return error;
    }
    return ReplaceWith(path, bytes, {});
}

ScoreFileLock::ScoreFileLock(const fs::path& path)
    : m_folder(LockFolder(FolderOf(FileBehind(path)))) {}

ScoreFileLock::~ScoreFileLock() {
    UnlockFolder(m_folder);
}

std::string ReadFailureMessage(const fs::path& path, const ScoreFileRead& read) {
    if (!read.Unreadable.empty()) {
        return CannotReadMessage(path, read.Unreadable);
    }
    return read.Damaged ? DamagedMessage(path, read.BackupPath) : std::string{};
}

std::string WriteFailureMessage(const fs::path& path, const ScoreFileWrite& write) {
    return CannotWriteMessage(path, write.Reason);
}

} // namespace velmor
