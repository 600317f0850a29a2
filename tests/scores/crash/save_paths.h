#pragma once

#include "scores/score_state.h"
#include "tests/scores/crash/power_cut.h"

#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace velmor::crashtest {

// A way the score file may be laid out when a game ends: each takes another path through the
// save.
struct SavePath {
    const char* name;
    // Lays the files out in root; the program is given root/Velmor/Velmor.dat.
    void (*layOut)(const std::filesystem::path& root);
    // The program starts first, making the score folder, as it does before the first game.
    bool startsProgram = false;
    // The score folder takes no new file from the player: the file is written in place.
    bool refusesNewFiles = false;
    // The file is written in place, so a power cut may leave a mix of old and new bytes.
    bool inPlace = false;
};

std::vector<SavePath> SavePaths();

inline void PrintTo(const SavePath& path, std::ostream* out) {
    *out << path.name;
}

// The tables and what the program's reader says of the file.
struct Reading {
    std::array<std::vector<ScoreEntry>, SpeedLevels + 1> tables;
    bool damaged = false;
    bool unreadable = false;

    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading TablesOf(const ScoreState& state);
Reading Read(const std::filesystem::path& file);

// One save path laid out in a folder of its own under the temporary folder, with what a save
// there must keep.
class SaveScene {
public:
    explicit SaveScene(const SavePath& path);
    ~SaveScene();
    SaveScene(const SaveScene&) = delete;
    SaveScene& operator=(const SaveScene&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    const std::filesystem::path& file() const { return m_file; }
    // The layout before the save, laid out again.
    Disk reset();
    // Ends a game as the program does, recording its calls; call failingCall fails with fault.
    // Gives back the tables the save wrote.
    Reading save(Recording& recording, int failingCall = -1, Fault fault = Fault::None);

    struct Verdict {
        std::string broken; // the promise the disk breaks, empty when none
        bool readsNew = false;
        // What a file written in place reads as when a power cut left neither the old tables nor
        // the new: empty for any other disk.
        std::string torn;
    };
    // Checks the disk laid out in root against the save's promises: the tables before or those
    // after (only after when mustBeNew), whole, or for a file written in place a mix while the
    // save runs; a damaged file never gone without a copy; and a next save that works and leaves
    // no temporary file. Changes the disk.
    Verdict check(const Reading& after, bool mustBeNew) const;

private:
    void RefuseNewFiles() const;

    const SavePath& m_path;
    std::filesystem::path m_root;
    std::filesystem::path m_file;
    Disk m_start;
    Reading m_before;
    std::string m_damagedBytes; // the file's bytes when it is damaged before the save
};

} // namespace velmor::crashtest
