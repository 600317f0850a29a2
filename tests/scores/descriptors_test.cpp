// Every file that a read or a save opens is closed again, and descriptor 0 is a file like any
// other: a program started with its standard input closed gets it for the first file it opens.

#include "score_test_support.h"
#include "scores/damaged_copy.h"
#include "scores/score_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmor {
namespace {

namespace fs = std::filesystem;
using scoretest::ExampleBytes;
using scoretest::ExampleTables;
using scoretest::FolderNames;
using scoretest::ReadBytes;
using scoretest::StateOf;
using scoretest::WriteBytes;

std::ptrdiff_t OpenDescriptors() {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
}

// Closes the standard input while it lives, so that the next file opened gets descriptor 0.
class StandardInputClosed {
public:
    StandardInputClosed() : m_kept(fcntl(0, F_DUPFD_CLOEXEC, 3)) {
        close(0);
        EXPECT_EQ(fcntl(0, F_GETFD), -1) << "descriptor 0 is in use";
    }
    ~StandardInputClosed() {
        if (m_kept >= 0) {
            dup2(m_kept, 0);
            close(m_kept);
        }
    }
    StandardInputClosed(const StandardInputClosed&) = delete;
    StandardInputClosed& operator=(const StandardInputClosed&) = delete;

private:
    int m_kept;
};

class Descriptors : public scoretest::ScoreFileTest {
protected:
    void SetUp() override {
        ScoreFileTest::SetUp();
        m_path = InFolder("Velmor.dat");
    }

    fs::path m_path;
};

const std::string DamagedBytes = " 1 \r\n";

// The copies that earlier reads kept, and the one that serves now: a copy of the same bytes
// serves again, one of other bytes keeps its name. Each file opened is closed again.
TEST_F(Descriptors, ACopyKeptBeforeServesAgainAndEveryFileIsClosed) {
    const struct {
        const char* what;
        std::string damaged;
        std::vector<std::pair<const char*, std::string>> kept;
        const char* copy;
    } cases[] = {
        {"no copy yet", DamagedBytes, {}, "Velmor.dat.bak"},
        {"the same bytes kept", DamagedBytes, {{"Velmor.dat.bak", DamagedBytes}}, "Velmor.dat.bak"},
        {"an empty file kept", "", {{"Velmor.dat.bak", ""}}, "Velmor.dat.bak"},
        {"other bytes kept", DamagedBytes, {{"Velmor.dat.bak", " 2 \r\n"}}, "Velmor.dat.1.bak"},
        {"the same bytes kept second",
         DamagedBytes,
         {{"Velmor.dat.bak", " 2 \r\n"}, {"Velmor.dat.1.bak", DamagedBytes}},
         "Velmor.dat.1.bak"},
    };
    for (const bool inputClosed : {false, true}) {
        for (const auto& c : cases) {
            fs::remove_all(m_folder);
            fs::create_directories(m_folder);
            WriteBytes(m_path, c.damaged);
            for (const auto& [name, bytes] : c.kept) {
                WriteBytes(InFolder(name), bytes);
            }
            const std::optional<StandardInputClosed> closed =
                inputClosed ? std::make_optional<StandardInputClosed>() : std::nullopt;
            const std::ptrdiff_t before = OpenDescriptors();
            const DamagedCopy copy = KeepDamagedCopy(m_path);
            const std::string what = std::string(c.what) + (inputClosed ? ", input closed" : "");
            EXPECT_TRUE(copy.Made) << what;
            EXPECT_EQ(copy.Path, InFolder(c.copy)) << what;
            EXPECT_EQ(ReadBytes(copy.Path), c.damaged) << what;
            EXPECT_EQ(OpenDescriptors(), before) << what << ": a file is left open";
        }
    }
}

// Every step of a first save, a save over the file, a save through a second name and a read,
// each getting descriptor 0 for the first file it opens.
TEST_F(Descriptors, EveryStepOfASaveTakesDescriptorZeroAsAFile) {
    const std::ptrdiff_t before = OpenDescriptors();
    const StandardInputClosed closed;

    EXPECT_TRUE(TryNewScoreFile(m_path).Ok);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{}) << "the trial file is left";
    EXPECT_TRUE(WriteScoreFile(StateOf(ExampleTables), m_path).Ok);
    EXPECT_TRUE(WriteScoreFile(StateOf(ExampleTables), m_path).Ok);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
    fs::create_hard_link(m_path, InFolder("second name"));
    EXPECT_TRUE(WriteScoreFile(StateOf({{{"Rui", 80}}, {}, {}}), m_path).Ok);
    EXPECT_EQ(ReadBytes(InFolder("second name")), " 1 \r\n 0 \r\n 0 \r\nRui\r\n 80 \r\n");

    WriteBytes(m_path, ExampleBytes);
    ScoreState state;
    const ScoreFileRead read = ReadScoreFile(state, m_path);
    EXPECT_FALSE(read.Damaged);
    EXPECT_TRUE(read.Unreadable.empty());
    EXPECT_EQ(state.EntryCount[1], 2);
    EXPECT_EQ(state.ScoreTable[3][1].Name, "Bia");

    int other = -1;
    {
        const ScoreFileLock lock(m_path);
        other = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "the folder is not locked";
    }
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "the folder stays locked";
    close(other);
    EXPECT_EQ(OpenDescriptors(), before) << "a file is left open";
}

} // namespace
} // namespace velmor
