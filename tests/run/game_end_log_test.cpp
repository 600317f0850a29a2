// The end of a game keeps its log once the record is over, and tells why it could not.
#include "run/game_end.h"

#include "core/game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

// Answers every call at once; the record's save and the log's keeping fail as the test says.
class LogHost final : public RunHost {
public:
    std::vector<std::string> calls;
    KeptGame kept;
    bool writeFails = false;
    ScoreFileRead read;
    std::string logProblem;

    void playSound(std::string_view) override {}
    void beep() override {}
    void pause(int, Then over) override { over(); }
    void recordInFile(RecordStep, Recorded done) override {
        calls.emplace_back("record");
        GameRecord record;
        record.Read = read;
        record.Write.Ok = !writeFails;
        record.Write.Reason = "não há espaço no disco";
        done(record);
    }
    void keepGameLog(const KeptGame& game, Kept done) override {
        calls.emplace_back("keep log");
        kept = game;
        done(logProblem);
    }
    void showMessage(const std::string& text, Then closed) override {
        calls.emplace_back("box: " + text);
        closed();
    }
    void showMenuWindow() override { calls.emplace_back("menu"); }
    void closeGameWindow() override { calls.emplace_back("close"); }
};

class GameEndLogTest : public ::testing::Test {
protected:
    void endGame() {
        run.Scores.SpeedLevel = 3;
        run.Scores.PlayerName = "Ana";
        run.Recorder.start(3, 77);
        run.Recorder.tick();
        run.Recorder.key(VK_DOWN);
        run.Recorder.tick();
        run.Game.Score = 10;
        EndGame(run, "Velmor.dat", host);
    }

    RunState run;
    LogHost host;
};

TEST_F(GameEndLogTest, KeepsTheGamesLogAfterTheRecord) {
    endGame();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"record", "keep log", "menu", "close"}));
    EXPECT_EQ(host.kept.Bytes, EncodeGameLog(run.Recorder.finish(10)));
    EXPECT_TRUE(host.kept.Name.ends_with(".velmorgame")) << host.kept.Name;
}

// Only tables the record read whole from the file let older logs be forgotten.
TEST_F(GameEndLogTest, KeepsEveryLogWhenTheRecordFoundTheFileDamagedOrUnreadable) {
    endGame();
    EXPECT_TRUE(host.kept.TablesWhole);
    host.read.Damaged = true;
    endGame();
    EXPECT_FALSE(host.kept.TablesWhole);
    host.read = {.Damaged = false, .BackupPath = {}, .Unreadable = "permissão negada"};
    endGame();
    EXPECT_FALSE(host.kept.TablesWhole);
}

TEST_F(GameEndLogTest, TellsALogThatCouldNotBeKeptBeforeTheMenu) {
    host.logProblem = "no log";
    endGame();
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"record", "keep log", "box: no log", "menu", "close"}));
}

// The same disk or storage failed the score file's save: that is told, once.
TEST_F(GameEndLogTest, TellsAFailedSaveOnceForTheRecordAndTheLog) {
    host.writeFails = true;
    host.logProblem = "no log";
    endGame();
    ASSERT_EQ(host.calls.size(), 5U);
    EXPECT_EQ(host.calls[1], "keep log");
    EXPECT_TRUE(host.calls[2].starts_with("box: Não foi possível gravar os recordes"))
        << host.calls[2];
    EXPECT_EQ(host.calls[3], "menu");
}

} // namespace
} // namespace velmor
