#include "scores/score_system.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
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
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    default:
        return EIO;
    }
}

// Whether the file may be free again in a moment: another program has it open.
bool HeldByAnother(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

// About two seconds in all: longer than a scanner's look at a small file, short enough for the
// player waiting for the menu.
constexpr int MoveAttempts = 40;
constexpr DWORD MovePauseMilliseconds = 50;

} // namespace

int OpenForReading(const std::filesystem::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return -1;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
    }
    return descriptor;
}

int CreateNewFile(const std::filesystem::path& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

int OpenForWritingInPlace(const std::filesystem::path& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_BINARY);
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

std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 1; attempt <= MoveAttempts; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return {};
        }
        error = GetLastError();
        if (!HeldByAnother(error)) {
            break;
        }
        Sleep(MovePauseMilliseconds);
    }
    return {ErrnoOf(error), std::generic_category()};
}

// Windows offers no flush for a folder; MoveOver writes the move itself through to the disk.
std::error_code FlushFolder(const std::filesystem::path&) {
    return {};
}

// Files there take the access rules of their folder.
std::error_code KeepAccessOf(const std::filesystem::path&, int) {
    return {};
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
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION identity;
    const bool known = GetFileInformationByHandle(opened, &identity) != 0;
    CloseHandle(opened);
    if (!known) {
        return 0;
    }
    // Global, so that copies in other sessions of the same account are kept apart too.
    const std::wstring name =
        L"Global\\Velmor-scores-" + std::to_wstring(identity.dwVolumeSerialNumber) + L"-" +
        std::to_wstring(identity.nFileIndexHigh) + L"-" + std::to_wstring(identity.nFileIndexLow);
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) {
        return 0;
    }
    // An abandoned lock, left by a copy that ended while holding it, is taken over: the file it
    // guarded is whole, since every save replaces it in one step.
    const DWORD waited = WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return 0;
    }
    return reinterpret_cast<FolderLock>(mutex);
}

void UnlockFolder(FolderLock lock) {
    if (lock != 0) {
        const auto mutex = reinterpret_cast<HANDLE>(lock);
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
}

} // namespace velmor
