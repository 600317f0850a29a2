#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::crashtest {

// What one call of the program did to the disk, as a power cut sees it.
enum class Change {
    Create,      // a new file named path, of inode
    Write,       // bytes into inode at offset
    Truncate,    // inode cut or grown to offset bytes
    FlushFile,   // inode's data made durable
    FlushFolder, // the names in the folder path made durable
    Rename,      // path renamed to other
    Remove,      // the name path removed
    Link,        // other made a second name of path
    MakeFolder,  // the folder path made
    RemoveFolder,
    MakeLink,  // a symbolic link path to other
    Unmodeled, // a call that changes the disk in a way the replay does not know (path names it)
    SaveEnded, // the save returned: saved tells whether it reported success
};

// A file's identity for the replay: the system's inode number for a file that was there before
// the recording, a number of the recording's own for each file created during it (the system
// may give a new file the number of one just removed).
using Inode = std::uint64_t;

struct Step {
    Change change = Change::Unmodeled;
    std::string path;
    std::string other;
    Inode inode = 0;
    std::uint64_t offset = 0;
    std::string bytes;
    bool saved = false;
};

// The ways a call is made to fail; a short write writes only half of what it is given, and an
// attribute grown answers a query of its size as too small for it.
enum class Fault {
    None,
    NoSpace,
    InputOutput,
    Interrupted,
    ShortWrite,
    OverQuota,
    Unsupported,
    Grown,
    Exists,
    NotPermitted,
    Denied,
    Invalid,
};

// The error a failing call leaves in errno; 0 for none and for a short write.
int ErrorOf(Fault fault);

struct Recording {
    std::vector<Step> steps;
    std::vector<std::string> calls; // every call the program made, by name, in order
};

// The process number a save in a recording believes it has: one no process can have, so that
// the temporary files a recorded save leaves count as left by a stopped run.
constexpr int RecordedProcess = 99999999;

// Records the calls of this thread from here on, and makes call number failingCall (counted
// from 0) fail with fault. Calls made inside another recorded call are not counted.
void StartRecording(int failingCall = -1, Fault fault = Fault::None);
void MarkSaveEnded(bool saved);
Recording StopRecording();

// Makes the creation of every new file in folder fail with EACCES, until called with an empty
// folder: what a player meets in a folder of another owner that takes no new file.
void RefuseNewFilesIn(const std::string& folder);

// Whether this build makes every flush do nothing, to prove that the replay sees the flushes.
bool FlushesDoNothing();

} // namespace velmor::crashtest
