#include "scores/score_file.h"
#include "tests/file_bytes.h"
#include "tests/scores/crash/recorded_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>

#include <sys/xattr.h>

namespace velmor::crashtest {
namespace {

namespace fs = std::filesystem;

const std::string OldBytes = " 1 \r\n 0 \r\n 0 \r\nAna\r\n 120 \r\n";
const std::string Note = "as I keep it";

// The note the player gave the file, or "none".
std::string NoteOf(const fs::path& path) {
    std::string value(64, '\0');
    const ssize_t size = getxattr(path.c_str(), "user.note", value.data(), value.size());
    return size < 0 ? "none" : value.substr(0, static_cast<std::size_t>(size));
}

// Chosen calls of a save over a file the player gave a note (an extended attribute) failing in
// turn, each as the system may fail it. The save goes on where the fault allows: another name
// for a temporary file whose name was taken meanwhile, the file written in place where the
// folder refuses the replacing of it. Otherwise it refuses, the file as it was. An attribute is
// copied or the save refused, so that nothing the player set is dropped unseen: only one the
// disk cannot hold at all, or that this account may not read or set, is left behind, as the
// group is.
TEST(ChosenFaults, TheSaveGoesOnOrRefusesAndKeepsWhatThePlayerSet) {
    const fs::path folder =
        fs::temp_directory_path() / ("velmor-faults-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const fs::path path = folder / "Velmor.dat";
    const auto reset = [&path] {
        filebytes::WriteBytes(path, OldBytes);
        return setxattr(path.c_str(), "user.note", Note.data(), Note.size(), 0) == 0;
    };
    if (!reset()) {
        fs::remove_all(folder);
        GTEST_SKIP() << "this file system keeps no user attribute";
    }
    const ScoreState tables;
    StartRecording();
    ASSERT_TRUE(WriteScoreFile(tables, path).Ok);
    const std::vector<std::string> calls = StopRecording().calls;
    const std::string newBytes = filebytes::ReadBytes(path);

    // The save's second open makes its temporary file. Each query of attributes is made twice,
    // for the size and then the bytes; a list or a value grown in between is asked for again.
    const struct {
        const char* call;
        int time; // the call's first, second ... time in the save
        Fault fault;
        bool saved;
        bool kept; // the note stays on the file
    } cases[] = {
        {"open", 2, Fault::Exists, true, true},
        {"open", 2, Fault::NoSpace, false, true},
        {"write", 1, Fault::NoSpace, false, true},
        {"rename", 1, Fault::Denied, false, true},
        {"rename", 1, Fault::NotPermitted, true, true},
        {"listxattr", 1, Fault::InputOutput, false, true},
        {"listxattr", 1, Fault::Unsupported, true, false},
        {"listxattr", 2, Fault::Grown, true, true},
        {"getxattr", 1, Fault::InputOutput, false, true},
        {"getxattr", 1, Fault::Unsupported, true, false},
        {"getxattr", 1, Fault::Denied, true, false},
        {"getxattr", 2, Fault::InputOutput, false, true},
        {"getxattr", 2, Fault::Grown, true, true},
        {"fsetxattr", 1, Fault::NoSpace, false, true},
        {"fsetxattr", 1, Fault::OverQuota, false, true},
        {"fsetxattr", 1, Fault::InputOutput, false, true},
        {"fsetxattr", 1, Fault::Unsupported, true, false},
        {"fsetxattr", 1, Fault::NotPermitted, true, false},
        {"fsetxattr", 1, Fault::Denied, true, false},
        {"fsetxattr", 1, Fault::Invalid, true, false},
    };
    for (const auto& c : cases) {
        auto at = std::find(calls.begin(), calls.end(), c.call);
        for (int time = 1; time < c.time && at != calls.end(); ++time) {
            at = std::find(at + 1, calls.end(), c.call);
        }
        ASSERT_NE(at, calls.end()) << c.call << " is not made " << c.time << " times";
        reset();
        StartRecording(static_cast<int>(at - calls.begin()), c.fault);
        const bool saved = WriteScoreFile(tables, path).Ok;
        StopRecording();
        const std::string what = std::string(c.call) + " number " + std::to_string(c.time) +
                                 " failing with " + std::strerror(ErrorOf(c.fault));
        EXPECT_EQ(saved, c.saved) << what;
        EXPECT_EQ(filebytes::ReadBytes(path), saved ? newBytes : OldBytes) << what;
        EXPECT_EQ(NoteOf(path), c.kept ? Note : "none") << what;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1)
            << what << ": a file is left beside the scores";
    }
    fs::remove_all(folder);
}

// The copy of a damaged file that cannot be written or flushed whole is removed again and not
// claimed: the player is not told of a copy that is not there.
TEST(ChosenFaults, ADamagedFilesCopyThatFailsIsNotClaimed) {
    const fs::path folder =
        fs::temp_directory_path() / ("velmor-faults-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const fs::path path = folder / "Velmor.dat";
    filebytes::WriteBytes(path, " 1 \r\n");
    ScoreState state;
    StartRecording();
    ASSERT_FALSE(ReadScoreFile(state, path).BackupPath.empty());
    const std::vector<std::string> calls = StopRecording().calls;
    fs::remove(folder / "Velmor.dat.bak");

    for (const char* call : {"write", "fsync"}) {
        const auto at = std::find(calls.begin(), calls.end(), call);
        ASSERT_NE(at, calls.end()) << call << " is not made";
        StartRecording(static_cast<int>(at - calls.begin()), Fault::NoSpace);
        const ScoreFileRead read = ReadScoreFile(state, path);
        StopRecording();
        EXPECT_TRUE(read.Damaged) << call;
        EXPECT_EQ(read.BackupPath, fs::path{}) << call;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1)
            << call << ": the failed copy is left";
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace velmor::crashtest
