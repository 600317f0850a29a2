#include "scores/score_system.h"

#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <process.h>
// The system's min and max macros would hide the standard library's.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace velmor {

namespace {

// The errno value of a system error, for the reasons the player is told.
int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return ENODEV;
    default:
        return EIO;
    }
}

// Whether another program has the file open: then no one may open it for itself alone.
bool InUse(const std::filesystem::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION;
    }
    CloseHandle(file);
    return false;
}

bool IsFolder(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The errno value of a call's error on the files named. Windows denies access alike to a folder
// where the file should be and to a file another program holds open; the player is told which,
// as Linux tells them.
int ErrnoAt(DWORD error, std::initializer_list<std::filesystem::path> files) {
    if (error == ERROR_ACCESS_DENIED) {
        for (const std::filesystem::path& file : files) {
            if (IsFolder(file)) {
                return EISDIR;
            }
            if (InUse(file)) {
                return EBUSY;
            }
        }
    }
    return ErrnoOf(error);
}

// About three seconds in all: longer than a scanner's or a backup program's hold on a small file
// as a game ends, short enough for the player waiting for the menu.
constexpr int InUseAttempts = 60;
constexpr DWORD InUsePauseMilliseconds = 50;

// Tries a step again while a virus scanner, an indexer or another program has the file in use,
// within the bound above; another refusal stands at once. The step gives 0 when it is done, else
// the errno value of its failure, which is given back.
template <typename Step> int WaitingWhileInUse(const Step& step) {
    int error = step();
    for (int attempt = 1; error == EBUSY && attempt < InUseAttempts; ++attempt) {
        Sleep(InUsePauseMilliseconds);
        error = step();
    }
    return error;
}

// Opens the file as the system gives it, as a descriptor of the C library; -1 with errno set.
// A file another program holds open, even one that lets no one else open it, is waited for.
int OpenDescriptor(const std::filesystem::path& path, DWORD access, DWORD sharing,
                   DWORD disposition, int mode) {
    HANDLE file = INVALID_HANDLE_VALUE;
    const int error = WaitingWhileInUse([&] {
        file = CreateFileW(path.c_str(), access, sharing, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        return file == INVALID_HANDLE_VALUE ? ErrnoAt(GetLastError(), {path}) : 0;
    });
    if (error != 0) {
        errno = error;
        return -1;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), mode | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        errno = EMFILE;
    }
    return descriptor;
}

} // namespace

// Other programs keep every right meanwhile: a copy of the game reading the scores never makes
// another copy's save fail.
int OpenForReading(const std::filesystem::path& path) {
    return OpenDescriptor(path, GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                          _O_RDONLY);
}

int CreateNewFile(const std::filesystem::path& path) {
    return OpenDescriptor(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_NEW,
                          _O_WRONLY);
}

int OpenForWritingInPlace(const std::filesystem::path& path) {
    return OpenDescriptor(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                          _O_WRONLY);
}

// The read-only attribute is what a player sets to keep a file as it is.
std::error_code WriteAccess(const std::filesystem::path& path) {
    errno = 0;
    return _waccess(path.c_str(), 2) == 0 ? std::error_code{} : LastError();
}

std::ptrdiff_t ReadSome(int file, char* into, std::size_t size) {
    return _read(file, into, static_cast<unsigned>(size));
}

std::ptrdiff_t WriteSome(int file, std::string_view bytes) {
    return _write(file, bytes.data(), static_cast<unsigned>(bytes.size()));
}

int CutFileAt(int file, std::size_t size) {
    errno = _chsize_s(file, static_cast<long long>(size));
    return errno == 0 ? 0 : -1;
}

int FlushToDisk(int file) {
    return _commit(file);
}

int CloseFile(int file) {
    return _close(file);
}

// A file in use, the new one or the old, is waited for: a file open even with every sharing right
// still keeps Windows from replacing it.
std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return {WaitingWhileInUse([&] {
                return MoveFileExW(from.c_str(), to.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                           ? 0
                           : ErrnoAt(GetLastError(), {to, from});
            }),
            std::generic_category()};
}

// Windows offers no flush for a folder; MoveOver writes the move itself through to the disk.
std::error_code FlushFolder(const std::filesystem::path&) {
    return {};
}

// Files there take the access rules of their folder; what the player sets on the file itself are
// its attributes. Archive is set, as Windows sets it on every write, so a backup takes the new
// tables; read-only never comes here, since a read-only file is not replaced.
std::error_code KeepAccessOf(const std::filesystem::path& old, int file) {
    const DWORD attributes = GetFileAttributesW(old.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    FILE_BASIC_INFO information{};
    information.FileAttributes =
        FILE_ATTRIBUTE_ARCHIVE | (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
    if (SetFileInformationByHandle(handle, FileBasicInfo, &information, sizeof information) == 0) {
        return WindowsError(GetLastError());
    }
    return {};
}

std::error_code WindowsError(unsigned long code) {
    return {ErrnoOf(code), std::generic_category()};
}

int ProcessId() {
    return _getpid();
}

bool ProcessRuns(int id) {
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) {
        return GetLastError() != ERROR_INVALID_PARAMETER;
    }
    DWORD code = 0;
    const bool runs = GetExitCodeProcess(process, &code) == 0 || code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

// Windows cannot lock a folder itself, so the lock is a mutex named after the folder's identity
// on its disk: every spelling of its path, and every link to it, finds the same one, and no lock
// file is left beside the scores.
FolderLock LockFolder(const std::filesystem::path& folder) {
    const HANDLE opened = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION identity;
    const bool known = GetFileInformationByHandle(opened, &identity) != 0;
    CloseHandle(opened);
    if (!known) {
        return {};
    }
    // Global, so that copies in other sessions of the same account are kept apart too.
    const std::wstring name =
        L"Global\\Velmor-scores-" + std::to_wstring(identity.dwVolumeSerialNumber) + L"-" +
        std::to_wstring(identity.nFileIndexHigh) + L"-" + std::to_wstring(identity.nFileIndexLow);
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) {
        return {};
    }
    // An abandoned lock, left by a copy that ended while holding it, is taken over: the file it
    // guarded is whole, since every save replaces it in one step.
    const DWORD waited = WaitForSingleObject(mutex, FolderLockWaitMilliseconds);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return {.heldElsewhere = waited == WAIT_TIMEOUT};
    }
    return {reinterpret_cast<std::intptr_t>(mutex)};
}

void UnlockFolder(FolderLock lock) {
    if (lock.handle != NoLockHandle) {
        const auto mutex = reinterpret_cast<HANDLE>(lock.handle);
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
}

} // namespace velmor
