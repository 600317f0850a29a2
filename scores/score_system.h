#pragma once

// The system's calls that the score file needs, one small set for every system: the build picks
// the file that makes them for its own (score_system_posix.cpp or score_system_windows.cpp).
// Calls that fail give -1 or an error and leave errno telling why, as the C library does.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace velmor {

// Opens the file for reading, as a descriptor; -1 when it cannot be. On Windows other programs
// may read, write, replace and delete the file meanwhile, so that a copy of the game reading the
// scores never makes another copy's save fail.
int OpenForReading(const std::filesystem::path& path);
// Creates the file for writing, failing with EEXIST where there is one of that name already.
int CreateNewFile(const std::filesystem::path& path);
// Opens the file that is there for writing over its bytes, from its start, keeping them all.
int OpenForWritingInPlace(const std::filesystem::path& path);
// Whether this process may write the file that is there: an error telling why not, or none.
std::error_code WriteAccess(const std::filesystem::path& path);
// Reads or writes up to size bytes once, as the system gives them: how many, -1 on failure.
std::ptrdiff_t ReadSome(int file, char* into, std::size_t size);
std::ptrdiff_t WriteSome(int file, std::string_view bytes);
// Makes the file end after size bytes: 0, or -1 on failure.
int CutFileAt(int file, std::size_t size);
// Makes what was written to the file survive a power cut: 0, or -1 on failure.
int FlushToDisk(int file);
int CloseFile(int file);

// Puts the file from in the place of the file to, in one step. On Windows a virus scanner, an
// indexer or another program holding the old file open for a moment is waited for, within a bound.
std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes the names in the folder of the file at path survive a power cut. Until it has, a new
// file there is in place for this run only: a folder that cannot be flushed is a failed write.
std::error_code FlushFolder(const std::filesystem::path& path);

// The new file takes the access of the file at old where the system keeps access per file:
// permission bits, its access list and other attributes the player gave it and, where this
// process may give it, the group, so that a file made private stays private and one shared with
// another account stays shared. What this process may not set is left behind. Nothing is kept
// when there is no file at old.
std::error_code KeepAccessOf(const std::filesystem::path& old, int file);

#ifdef _WIN32
// The error a Windows error code (GetLastError's) stands for, as the player is told it.
std::error_code WindowsError(unsigned long code);
#endif

int ProcessId();
// Whether the process is there; one that cannot be asked about is taken to be.
bool ProcessRuns(int id);

// How long a save waits for another program's lock on the folder before it gives up: far longer
// than another copy's save, short enough for the player waiting for the menu. A lock kept longer
// (a copy stopped in the middle of its save, a network's lock service that does not answer) would
// otherwise hold the finished game for good.
inline constexpr int FolderLockWaitMilliseconds = 2000;

// A lock on a folder, held from LockFolder to UnlockFolder, that every copy of the game takes for
// the same folder. LockFolder waits for it up to FolderLockWaitMilliseconds, then holds it; where
// the folder cannot be locked, or another program held it through the whole wait, it gives a
// handle that UnlockFolder passes over. The system gives the lock up for a copy that ends.
// The handle of a lock not held.
inline constexpr std::intptr_t NoLockHandle = -1;
struct FolderLock {
    std::intptr_t handle = NoLockHandle; // as the system gives it
    bool heldElsewhere = false;
};
FolderLock LockFolder(const std::filesystem::path& folder);
void UnlockFolder(FolderLock lock);

// The portable pieces built on the calls above.

// The error that the last failing call left in errno; EIO where it left none.
std::error_code LastError();

// The folder that holds the file at path.
std::filesystem::path FolderOf(const std::filesystem::path& path);

// The file that the score file at path names: a symbolic link's final target, so that a write
// replaces that file and keeps the link (into a synced folder, say), and copies go beside it. A
// chain that does not end within the system's limit is given back as it is, for the read to
// refuse.
std::filesystem::path FileBehind(const std::filesystem::path& path);

// Reads what the file gives next, up to size bytes, waiting out interruptions: 0 at the end of
// the file, -1 when reading fails (errno tells why).
std::ptrdiff_t ReadNext(int file, char* into, std::size_t size);

// Writes all the bytes, waiting out interruptions and short writes.
std::error_code WriteAll(int file, std::string_view bytes);

} // namespace velmor
