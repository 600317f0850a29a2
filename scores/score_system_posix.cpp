#include "scores/score_system.h"

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace velmor {

namespace fs = std::filesystem;

namespace {

int OpenFolder(const fs::path& folder) {
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// What the system gives for a query of the attribute list or an attribute's value, that says how
// long it is first: the bytes, or an error. Tried again when it grew in between.
template <typename Query> std::error_code QueryAttribute(const Query& query, std::string& bytes) {
    for (;;) {
        errno = 0;
        const ssize_t size = query(nullptr, 0);
        if (size < 0) {
            return LastError();
        }
        bytes.resize(static_cast<std::size_t>(size));
        const ssize_t got = query(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return {};
        }
        if (errno != ERANGE) {
            return LastError();
        }
    }
}

// Errors of an attribute that this process may not set, or this disk not hold: such an attribute
// is left behind, as with the group.
bool MayNotBeSet(std::error_code error) {
    return error == std::errc::operation_not_permitted || error == std::errc::permission_denied ||
           error == std::errc::not_supported || error == std::errc::operation_not_supported ||
           error == std::errc::invalid_argument;
}

// Gives the file the extended attributes of the file at old, among them its access list
// (system.posix_acl_access), which editors that save such files keep too.
std::error_code KeepAttributesOf(const fs::path& old, int file) {
    std::string names;
    std::error_code error = QueryAttribute(
        [&old](char* into, std::size_t size) { return listxattr(old.c_str(), into, size); }, names);
    if (error) {
        return MayNotBeSet(error) ? std::error_code{} : error;
    }
    for (std::size_t at = 0; at < names.size() && !error; at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        std::string value;
        // An attribute removed meanwhile, or one this process may not read, stays behind.
        if (QueryAttribute(
                [&old, name](char* into, std::size_t size) {
                    return getxattr(old.c_str(), name, into, size);
                },
                value)) {
            continue;
        }
        errno = 0;
        if (fsetxattr(file, name, value.data(), value.size(), 0) != 0 &&
            !MayNotBeSet(LastError())) {
            error = LastError();
        }
    }
    return error;
}

} // namespace

int OpenForReading(const fs::path& path) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int CreateNewFile(const fs::path& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int OpenForWritingInPlace(const fs::path& path) {
    return open(path.c_str(), O_WRONLY | O_CLOEXEC);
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
    return fsync(file);
}

int CloseFile(int file) {
    return close(file);
}

std::error_code MoveOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return error;
}

void FlushFolder(const fs::path& path) {
    const int folder = OpenFolder(FolderOf(path));
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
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
// the scores.
FolderLock LockFolder(const fs::path& folder) {
    const int opened = OpenFolder(folder);
    while (opened >= 0 && flock(opened, LOCK_EX) != 0 && errno == EINTR) {
    }
    return opened;
}

void UnlockFolder(FolderLock lock) {
    if (lock >= 0) {
        close(static_cast<int>(lock));
    }
}

} // namespace velmor
