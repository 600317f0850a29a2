#pragma once

// The Windows system calls of the score file, apart from the portable code.

#include <filesystem>
#include <system_error>

namespace velmor {

// Opens the file for reading as a C runtime descriptor, or gives -1 with errno set. Other
// programs may read, write, replace and delete the file meanwhile, so that a copy of the game
// reading the scores never makes another copy's save fail.
int OpenSharedForReading(const std::filesystem::path& path);

// Puts the file from in the place of the file to, in one step. A virus scanner, an indexer or
// another program holding the old file open for a moment is waited for, within a bound.
std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Waits for, then holds, the lock that every copy of the game takes for the folder given;
// nullptr where the folder cannot be locked. The system gives the lock up for a copy that ends.
void* LockFolder(const std::filesystem::path& folder);
void UnlockFolder(void* lock);

} // namespace velmor
