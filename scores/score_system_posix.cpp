#include "scores/score_system.h"

#include "scores/extended_attributes.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmor {

namespace fs = std::filesystem;

namespace {

// Makes the call again while a signal interrupts it before it has done anything.
template <typename Call> auto Uninterrupted(Call call) {
    for (;;) {
        errno = 0;
        const auto result = call();
        if (result != -1 || errno != EINTR) {
            return result;
        }
    }
}

int Open(const fs::path& path, int flags, mode_t mode = 0) {
    return Uninterrupted([&] { return open(path.c_str(), flags, mode); });
}

// Often enough that a lock given up is taken at once, as a player sees it.
constexpr std::chrono::milliseconds LockAskedAgainAfter{10};

int OpenFolder(const fs::path& folder) {
    return Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

int OpenForReading(const fs::path& path) {
    return Open(path, O_RDONLY | O_CLOEXEC);
}

int CreateNewFile(const fs::path& path) {
    return Open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int OpenForWritingInPlace(const fs::path& path) {
    return Open(path, O_WRONLY | O_CLOEXEC);
}

std::error_code WriteAccess(const fs::path& path) {
    errno = 0;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? std::error_code{}
                                                                    : LastError();
}

std::ptrdiff_t ReadSome(int file, char* into, std::size_t size) {
    return read(file, into, size);
}

std::ptrdiff_t WriteSome(int file, std::string_view bytes) {
    return write(file, bytes.data(), bytes.size());
}

int CutFileAt(int file, std::size_t size) {
    return ftruncate(file, static_cast<off_t>(size));
}

int FlushToDisk(int file) {
    return Uninterrupted([file] { return fsync(file); });
}

int CloseFile(int file) {
    return close(file);
}

std::error_code MoveOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return error;
}

std::error_code FlushFolder(const fs::path& path) {
    const int folder = OpenFolder(FolderOf(path));
    if (folder < 0) {
        return LastError();
    }
    const std::error_code error = FlushToDisk(folder) == 0 ? std::error_code{} : LastError();
    close(folder);
    return error;
}

std::error_code KeepAccessOf(const fs::path& old, int file) {
    struct stat held {};
    if (stat(old.c_str(), &held) != 0) {
        return {};
    }
    errno = 0;
    if (fchown(file, static_cast<uid_t>(-1), held.st_gid) != 0 && errno != EPERM) {
        return LastError();
    }
    // The access list comes after the permission bits: setting those bits changes the list.
    if (fchmod(file, held.st_mode & 07777) != 0) {
        return LastError();
    }
    return KeepAttributesOf(old, file);
}

int ProcessId() {
    return static_cast<int>(getpid());
}

// A process of another account, which may not be signalled, is there.
bool ProcessRuns(int id) {
    return kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

// The folder in which writes replace the file is locked itself, so no lock file is left beside
// the scores. The lock is asked for again and again rather than waited for, so that the wait
// has an end; a folder the system will not lock is passed over.
FolderLock LockFolder(const fs::path& folder) {
    const int opened = OpenFolder(folder);
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(FolderLockWaitMilliseconds);
    while (opened >= 0 &&
           Uninterrupted([opened] { return flock(opened, LOCK_EX | LOCK_NB); }) != 0 &&
           errno == EWOULDBLOCK) {
        if (std::chrono::steady_clock::now() >= until) {
            close(opened);
            return {.heldElsewhere = true};
        }
        std::this_thread::sleep_for(LockAskedAgainAfter);
    }
    return {opened};
}

void UnlockFolder(FolderLock lock) {
    if (lock.handle >= 0) {
        close(static_cast<int>(lock.handle));
    }
}

} // namespace velmor
