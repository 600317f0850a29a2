// The log of a game the program plays, kept beside its score file.
#include "run/game_log.h"
#include "scores/score_file.h"
#include "tests/file_bytes.h"

#include "message_box_probe.h"
#include "program_game.h"
#include "window_text.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace velmor {
namespace {

namespace fs = std::filesystem;

class ProgramGameLogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    fs::path scoreFile() const { return fs::path(m_folder.path().toStdString()) / "Velmor.dat"; }
    fs::path games() const { return scoreFile().parent_path() / "games"; }

    // Joé's entry at the medium speed, as the score file keeps it.
    ScoreEntry recorded() const {
        ScoreState tables;
        ClearScoreTables(tables);
        ReadScoreFile(tables, scoreFile());
        // The first index is the speed, and entries count from 1, so [2][1] is the first entry at
        // speed 2. A function that returns a value cannot use ASSERT_EQ, so a wrong count is
        // reported and the entry is still returned.
        EXPECT_EQ(tables.EntryCount[2], 1);
        return tables.ScoreTable[2][1];
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(ProgramGameLogTest, KeepsTheLogOfAGameThatReplaysToItsRecord) {
    test::PlayOneGame(scoreFile());
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(games())) {
        logs.push_back(entry.path());
    }
    // Stops the test unless there is exactly one log, since logs[0] is read next.
    ASSERT_EQ(logs.size(), 1U);
    EXPECT_EQ(logs[0].extension(), ".velmorgame");
    const GameLogReplay replay = ReplayGameLog(filebytes::ReadBytes(logs[0]));
    // The message is built only when the assertion fails, so Fault is not dereferenced when there
    // is none.
    ASSERT_FALSE(replay.Fault) << GameLogFaultText(*replay.Fault);
    EXPECT_EQ(replay.Log.Seed, 11U);
    EXPECT_EQ(replay.Log.Speed, 2);
    EXPECT_GT(replay.Log.Keys.size(), 5U);
    // Log and score file must agree: the score the replay ends with is the one recorded for Joé.
    EXPECT_EQ(recorded(), (ScoreEntry{"Joé", replay.Final.Score}));
}

TEST_F(ProgramGameLogTest, TellsALogThatCannotBeKeptAndKeepsTheRecord) {
    // A plain file takes the folder's path, so no log can be created under it.
    filebytes::WriteBytes(games(), "a file where the folder should be");
    // Armed before the game starts, because the box holds up PlayOneGame until something answers
    // it.
    const MessageBoxProbe probe(ClickButton(Text(text::message_box::Ok)));
    test::PlayOneGame(scoreFile());
    ASSERT_TRUE(probe.seen());
    EXPECT_EQ(probe.seen()->text.toStdString(),
              "Não foi possível guardar o registro da partida em " + games().string() +
                  ": uma parte do caminho não é uma pasta.");
    EXPECT_EQ(probe.seen()->icon, QMessageBox::Warning);
    EXPECT_EQ(recorded().Name, "Joé");
}

} // namespace
} // namespace velmor
