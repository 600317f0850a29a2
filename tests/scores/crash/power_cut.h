#pragma once

#include "tests/scores/crash/recorded_calls.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmor::crashtest {

// The files under a folder as the disk holds them: every name, and the bytes of every file.
struct Disk {
    enum class Kind { File, Folder, Link };
    struct Node {
        Kind kind = Kind::File;
        Inode inode = 0;    // a file's bytes; names of one file share it
        std::string target; // a link's
    };
    std::map<std::string, Node> names; // by full path
    std::map<Inode, std::string> data;
};

// What is under root now; everything there counts as durable.
Disk Snapshot(const std::filesystem::path& root);

// Empties root and lays the disk out in it.
void Materialise(const Disk& disk, const std::filesystem::path& root);

// The names and sizes on the disk, one a line, for a message.
std::string Listing(const Disk& disk, const std::filesystem::path& root);

// Calls visit with every disk that a power cut right after the first `done` steps may leave,
// from the durable disk start, skipping disks already in seen; gives back how many it visited.
//
// The model, of a journaling file system:
// - a write or a change of size is durable once an fsync of its file follows it; a name change
//   (create, rename, remove, link, make a folder or a link) once an fsync of its folder follows
//   it, of both folders for a rename or link between two;
// - every change not yet durable may be lost, in any combination that keeps each file's own
//   writes in order (a prefix of them) and the changes of each name in order (one that makes,
//   takes or removes a name is lost with any later change of that name, and a change inside a
//   folder made during the recording is lost with the folder);
// - the last write kept of a file may also be cut at any 512-byte boundary of the file.
// Bounded honestly: more than 16 name changes or 4,096 combinations of writes not yet durable
// at one point throw, rather than be sampled.
std::size_t ForEachPowerCut(const Disk& start, const std::vector<Step>& steps, std::size_t done,
                            std::set<std::string>& seen,
                            const std::function<void(const Disk&)>& visit);

// A step in words, with paths under root shortened.
std::string Described(const Step& step, const std::filesystem::path& root);

} // namespace velmor::crashtest
