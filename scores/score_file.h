#pragma once

#include "scores/score_state.h"
#include "scores/score_system.h"
#include "scores/score_text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace velmor {

// What reading the score file found. A missing file is a normal first start, not damage.
struct ScoreFileRead {
    bool Damaged = false;
    // Where the damaged file was copied before anything could replace it; empty when even the
    // copy failed (the next write then refuses to replace the file).
    std::filesystem::path BackupPath;
    // Why a file that is there could not be read, in the player's language; empty when it
    // could. Such a file is not damaged, and no write replaces it.
    std::string Unreadable;
};

// Why a write did not happen; Ok unless a write was tried and failed.
struct ScoreFileWrite {
    bool Ok = true;
    std::string Reason; // in the player's language, for the message box
};

// Runs after the new file is written whole beside the old one, under the name given, and
// before it replaces the old one; an error stops the write there. Only tests pass one, to stop
// a write at its most delicate moment.
using BeforeReplaceStep = std::function<std::error_code(const std::filesystem::path& temporary)>;

// Fills the tables from the file at path (the caller has cleared them). A file that breaks off,
// holds something other than the format or a line longer than 1,024 bytes keeps the whole
// entries read before the fault, with every count within 0..15, and is copied aside under a name
// of its own beside the file: <path>.bak, else <path>.1.bak, <path>.2.bak ... (beside a symbolic
// link's final target). A copy kept earlier of the same bytes serves again.
ScoreFileRead ReadScoreFile(ScoreState& state, const std::filesystem::path& path);

// Reads the file at path as ReadScoreFile does, through read: it is handed the file's bytes (an
// empty source when no file is there), fills the tables it wants from them and says what they
// held. A damaged file is copied aside as ReadScoreFile copies it.
using TablesReader = std::function<TablesRead(const ByteSource& bytes)>;
ScoreFileRead ReadScoreFile(const std::filesystem::path& path, const TablesReader& read);

// The file the tables are read from: the score file at path, or while nothing is there, the file
// formerPath names (empty for none), where an earlier version of the game kept them. The first
// save then writes them to path, and the earlier file stays as it is.
std::filesystem::path ScoreFileToRead(const std::filesystem::path& path,
                                      const std::filesystem::path& formerPath);

// Makes the folder of the score file at path and, where path is a symbolic link, the folder of
// its final target. The program does it at start, so that a folder that cannot be made is known
// before a game is played.
ScoreFileWrite MakeScoreFolder(const std::filesystem::path& path);

// Whether a save could replace what is at path: a folder in the file's place, or a file that the
// player may not write (made read-only, say), refuses every save. The program asks at start, so
// that the player hears of it before a game is played.
ScoreFileWrite CheckScoreFileTakesSaves(const std::filesystem::path& path);

// Whether a first save could make the score file at path in its folder (made already): where no
// file is there yet, a file of a name of its own is made beside it and removed again.
ScoreFileWrite TryNewScoreFile(const std::filesystem::path& path);

// Replaces the file at path with the three tables, creating its folder if needed; where path is
// a symbolic link, its final target is replaced and the link stays. The new file is flushed to
// the disk under a name of its own beside the one it replaces, and then takes the old one's
// place in one step, so a stop or a power cut at any moment leaves one of them whole; it keeps
// the old one's permission bits and, where the system allows, its group. A damaged file there is
// first copied aside as a read does; one that cannot be read is left as it is. Temporary files
// that runs stopped while writing left there are removed. Counts must be within 0..15.
ScoreFileWrite WriteScoreFile(const ScoreState& state, const std::filesystem::path& path,
                              const BeforeReplaceStep& beforeReplace = {});

// Replaces the file at path with the bytes of a score file, as WriteScoreFile does.
ScoreFileWrite WriteScoreBytes(std::string_view bytes, const std::filesystem::path& path,
                               const BeforeReplaceStep& beforeReplace = {});

// Puts a file of these bytes at path as WriteScoreFile puts the score file there: its folders
// made, the bytes flushed under a name of their own beside it, renamed into place in one step and
// the folder flushed, so a stop or a power cut at any moment leaves no part of a file there.
std::error_code WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Which files' temporaries a cleaning takes, by the files' names.
using TemporaryOf = std::function<bool(const std::filesystem::path& fileName)>;

// Removes the temporary files that runs stopped while writing left in the folder beside the
// files whose names `ours` takes. A running copy's file is its write in progress and stays;
// nothing else in the folder is touched.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const TemporaryOf& ours);

// Holds back every other copy of the program that records a game in the score file at path,
// from construction to destruction, so that what one copy reads just before it writes cannot
// be overwritten by another meanwhile. Where the folder cannot be locked (it is missing, or the
// system refuses the lock) the game is recorded without it; where another program held it
// through the whole wait, the game is not recorded.
class ScoreFileLock {
public:
    explicit ScoreFileLock(const std::filesystem::path& path);
    ~ScoreFileLock();
    ScoreFileLock(const ScoreFileLock&) = delete;
    ScoreFileLock& operator=(const ScoreFileLock&) = delete;

    bool heldElsewhere() const { return m_folder.heldElsewhere; }

private:
    FolderLock m_folder;
};

// The texts of the exclamation boxes that report a score file that is damaged or cannot be
// read (empty when the read found nothing to tell) and one that cannot be written.
std::string ReadFailureMessage(const std::filesystem::path& path, const ScoreFileRead& read);
std::string WriteFailureMessage(const std::filesystem::path& path, const ScoreFileWrite& write);

} // namespace velmor
