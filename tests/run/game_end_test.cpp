#include "run/game_end.h"

#include "scores/score_file.h"
#include "scores/score_system.h"
#include "tests/scores/score_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmor {
namespace {

namespace fs = std::filesystem;

std::string FileState(const fs::path& path) {
    return fs::exists(path) ? scoretest::ReadBytes(path) : "no file";
}

// Keeps every call in order, with the score file's bytes where they tell the order apart. It
// answers every call at once, as the desktop's program does, and keeps the file as it does.
class RecordingHost final : public RunHost {
public:
    explicit RecordingHost(fs::path scoreFile) : m_scoreFile(std::move(scoreFile)) {}

    std::vector<std::string> calls;

    void playSound(std::string_view fileName) override {
        calls.emplace_back("sound " + std::string(fileName));
    }
    void beep() override { calls.emplace_back("beep"); }
    void pause(int milliseconds, Then over) override {
        calls.emplace_back("pause " + std::to_string(milliseconds) +
                           ", file: " + FileState(m_scoreFile));
        over();
    }
    void recordInFile(RecordStep record, Recorded done) override {
        done(RecordInScoreFile(record, m_scoreFile));
    }
    void keepGameLog(const KeptGame&, Kept done) override { done({}); }
    void showMessage(const std::string& text, Then closed) override {
        calls.emplace_back("box: " + text);
        closed();
    }
    void showMenuWindow() override { calls.emplace_back("menu, file: " + FileState(m_scoreFile)); }
    void closeGameWindow() override { calls.emplace_back("close"); }

private:
    fs::path m_scoreFile;
};

class EndGameTest : public scoretest::ScoreFileTest {
protected:
    void SetUp() override {
        ScoreFileTest::SetUp();
        scoreFile = InFolder("Velmor.dat");
    }

    // The tables as the menu left them: read back from the file.
    void loadTables() {
        ClearScoreTables(scores);
        ReadScoreFile(scores, scoreFile);
    }

    void writeFile(const std::string& bytes) {
        scoretest::WriteBytes(scoreFile, bytes);
        // An old stamp, so that any write shows.
        fs::last_write_time(scoreFile, fs::file_time_type::clock::now() - std::chrono::hours(24));
    }

    // The game ends with this score, as its last tick left it.
    void endGame(std::int32_t score, const fs::path& file, RecordingHost& host) {
        run.Game.Score = score;
        EndGame(run, file, host);
    }

    fs::path scoreFile;
    RunState run;
    ScoreState& scores = run.Scores;
};

const std::string AnaAt120 = " 0 \r\n 1 \r\n 0 \r\nAna\r\n 120 \r\n";

TEST_F(EndGameTest, SoundBeepPauseRecordMenuCloseInThisOrder) {
    scores.SpeedLevel = 2;
    scores.PlayerName = "Ana";
    RecordingHost host(scoreFile);

    endGame(120, scoreFile, host);

    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"sound gameover.wav", "beep", "pause 500, file: no file",
                                        "menu, file: " + AnaAt120, "close"}));
}

struct FileCase {
    const char* what;
    std::string before; // empty: no file
    std::int32_t score;
    std::string after;
    bool written;
};

void PrintTo(const FileCase& game, std::ostream* out) {
    *out << game.what;
}

class EndGameFileTest : public EndGameTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(EndGameFileTest, WritesTheFileOnlyWhenTheTableChanged) {
    const FileCase& game = GetParam();
    if (!game.before.empty()) {
        writeFile(game.before);
    }
    loadTables();
    scores.SpeedLevel = 2;
    scores.PlayerName = "Ana";
    const auto stamp = game.before.empty() ? fs::file_time_type{} : fs::last_write_time(scoreFile);
    RecordingHost host(scoreFile);

    endGame(game.score, scoreFile, host);

    EXPECT_EQ(FileState(scoreFile), game.after);
    EXPECT_EQ(fs::last_write_time(scoreFile) != stamp, game.written);
    EXPECT_EQ(host.calls.back(), "close");
}

INSTANTIATE_TEST_SUITE_P(
    Games, EndGameFileTest,
    ::testing::Values(FileCase{"created", "", 120, AnaAt120, true},
                      FileCase{"same score", AnaAt120, 120, AnaAt120, false},
                      FileCase{"lower score", AnaAt120, 90, AnaAt120, false},
                      FileCase{"higher score", AnaAt120, 130,
                               " 0 \r\n 1 \r\n 0 \r\nAna\r\n 130 \r\n", true},
                      FileCase{"new name", " 0 \r\n 1 \r\n 0 \r\nRui\r\n 200 \r\n", 40,
                               " 0 \r\n 2 \r\n 0 \r\nRui\r\n 200 \r\nAna\r\n 40 \r\n", true}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(EndGameTest, AFileThatCannotBeWrittenIsReportedAndTheGameStillReturnsToTheMenu) {
    // A plain file where the score file's folder should be.
    std::ofstream(scoreFile.parent_path() / "blocked") << "x";
    const fs::path unwritable = scoreFile.parent_path() / "blocked" / "Velmor.dat";
    scores.SpeedLevel = 1;
    scores.PlayerName = "Rui";
    RecordingHost host(unwritable);

    endGame(50, unwritable, host);

    ASSERT_EQ(host.calls.size(), 6U);
    const std::string failed = text::Filled(text::score_file::CannotWrite, {unwritable.string()});
    EXPECT_EQ(host.calls[3].rfind("box: " + failed.substr(0, failed.find("%2")), 0), 0U)
        << host.calls[3];
    EXPECT_EQ(host.calls[4], "menu, file: no file");
    EXPECT_EQ(host.calls[5], "close");
}

TEST_F(EndGameTest, AFileDamagedDuringTheGameIsToldBeforeTheMenuComesBack) {
    loadTables();
    writeFile(" 1 \r\n");
    scores.SpeedLevel = 2;
    scores.PlayerName = "Ana";
    RecordingHost host(scoreFile);

    endGame(120, scoreFile, host);

    EXPECT_EQ(host.calls,
              (std::vector<std::string>{
                  "sound gameover.wav", "beep", "pause 500, file:  1 \r\n",
                  "box: " + text::Filled(text::score_file::Damaged, {scoreFile.string()}) +
                      text::Filled(text::score_file::CopyKept, {scoreFile.string() + ".bak"}),
                  "menu, file: " + AnaAt120, "close"}));
}

// The page has no other process to hold its storage, nor folders to lock.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A folder kept locked by another program (a copy stopped in the middle of its save, say) is
// waited for a bounded time; then the player is told the game was not recorded, and the menu
// comes with the file as it was.
TEST_F(EndGameTest, AFolderLockedElsewhereIsToldAfterABoundedWaitAndTheMenuComes) {
    writeFile(AnaAt120);
    loadTables();
    scores.SpeedLevel = 2;
    scores.PlayerName = "Bia";
    RecordingHost host(scoreFile);
    const scoretest::FolderLockedElsewhere held(m_folder);
    const auto start = std::chrono::steady_clock::now();

    endGame(500, scoreFile, host);

    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(FolderLockWaitMilliseconds));
    EXPECT_EQ(
        host.calls,
        (std::vector<std::string>{
            "sound gameover.wav", "beep", "pause 500, file: " + AnaAt120,
            "box: " + text::Filled(text::score_file::CannotWrite,
                                   {scoreFile.string(), text::score_file::FolderHeldElsewhere}),
            "menu, file: " + AnaAt120, "close"}));
}
#endif

} // namespace
} // namespace velmor
