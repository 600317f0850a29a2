#include "run/game_end.h"

#include "scores/score_text.h"
#include "texts/fill.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmor {
namespace {

// The score file as a front-end that keeps its bytes itself holds it (the page's storage).
ByteSource SourceOf(const std::optional<std::string>& stored) {
    return stored ? SourceOfBytes(*stored) : ByteSource{};
}

// A host that answers later, as the page does: each call is kept, and the test answers the
// pause, the record and the boxes when it likes.
class WaitingHost final : public RunHost {
public:
    std::vector<std::string> calls;
    Then pauseOver;
    RecordStep record;
    Recorded recorded;
    Then boxClosed;

    void playSound(std::string_view fileName) override {
        calls.emplace_back("sound " + std::string(fileName));
    }
    void beep() override { calls.emplace_back("beep"); }
    void pause(int milliseconds, Then over) override {
        calls.emplace_back("pause " + std::to_string(milliseconds));
        pauseOver = std::move(over);
    }
    void recordInFile(RecordStep step, Recorded done) override {
        calls.emplace_back("record");
        record = std::move(step);
        recorded = std::move(done);
    }
    void keepGameLog(const KeptGame&, Kept done) override { done({}); }
    void showMessage(const std::string& text, Then closed) override {
        calls.emplace_back("box: " + text);
        boxClosed = std::move(closed);
    }
    void showMenuWindow() override { calls.emplace_back("menu"); }
    void closeGameWindow() override { calls.emplace_back("close"); }

    // The record kept as the page keeps it: the step on the stored bytes, and what came of it.
    RecordedBytes keep(const std::optional<std::string>& stored, GameRecord outcome = {}) const {
        RecordedBytes bytes = record(SourceOf(stored));
        outcome.Changed = bytes.Changed;
        recorded(outcome);
        return bytes;
    }
};

class GameEndOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.Scores.SpeedLevel = 2;
        run.Scores.PlayerName = "Ana";
        run.Game.Score = 120;
        EndGame(run, "Velmor.dat", host);
    }

    RunState run;
    WaitingHost host;
};

const std::vector<std::string> Begun{"sound gameover.wav", "beep", "pause 500", "record"};

// The record is kept as the pause begins, so that a page closed during it still keeps it.
TEST_F(GameEndOrderTest, TheRecordIsAskedForAsThePauseBegins) {
    EXPECT_EQ(host.calls, Begun);
}

TEST_F(GameEndOrderTest, TheMenuWaitsForThePauseAndTheRecordInEitherOrder) {
    host.pauseOver();
    EXPECT_EQ(host.calls, Begun);
    EXPECT_EQ(host.keep(std::nullopt).Bytes, " 0 \r\n 1 \r\n 0 \r\nAna\r\n 120 \r\n");
    std::vector<std::string> ended = Begun;
    ended.insert(ended.end(), {"menu", "close"});
    EXPECT_EQ(host.calls, ended);

    WaitingHost later;
    EndGame(run, "Velmor.dat", later);
    later.keep(std::nullopt);
    EXPECT_EQ(later.calls, Begun);
    later.pauseOver();
    EXPECT_EQ(later.calls, ended);
}

TEST_F(GameEndOrderTest, EachBoxWaitsForTheOneBeforeToClose) {
    GameRecord outcome;
    outcome.ReadFrom = "Velmor.dat";
    outcome.Read.Damaged = true;
    outcome.Read.BackupPath = "Velmor.dat.bak";
    outcome.Write = ScoreFileWrite{false, text::score_file::StorageRefused};
    host.keep(" 1 \r\n", outcome);
    host.pauseOver();
    const std::string damaged = "box: " + text::Filled(text::score_file::Damaged, {"Velmor.dat"}) +
                                text::Filled(text::score_file::CopyKept, {"Velmor.dat.bak"});
    EXPECT_EQ(host.calls.back(), damaged);
    host.boxClosed();
    const std::string refused = text::Filled(text::score_file::CannotWrite,
                                             {"Velmor.dat", text::score_file::StorageRefused});
    EXPECT_EQ(host.calls.back(), "box: " + refused);
    host.boxClosed();
    EXPECT_EQ(std::vector(host.calls.end() - 2, host.calls.end()),
              (std::vector<std::string>{"menu", "close"}));

    // The same damage at the next game's end is not told again in this run.
    WaitingHost next;
    EndGame(run, "Velmor.dat", next);
    next.keep(" 1 \r\n", outcome);
    next.pauseOver();
    EXPECT_EQ(std::count(next.calls.begin(), next.calls.end(), damaged), 0);
    EXPECT_EQ(next.calls.back(), "box: " + refused);
}

// What the step makes of the old bytes, whoever keeps them.
TEST_F(GameEndOrderTest, TheStepRecordsInTheBytesReadAgain) {
    const RecordedBytes lower = host.record(SourceOf(" 0 \r\n 1 \r\n 0 \r\nAna\r\n 200 \r\n"));
    EXPECT_FALSE(lower.Changed);
    EXPECT_TRUE(lower.Bytes.empty());
    const RecordedBytes damaged = host.record(SourceOf(" 0 \r\n 2 \r\n 0 \r\nRui\r\n 5 \r\nBi"));
    EXPECT_EQ(damaged.Read, TablesRead::Damaged);
    EXPECT_EQ(damaged.Bytes, " 0 \r\n 2 \r\n 0 \r\nRui\r\n 5 \r\nAna\r\n 120 \r\n");
    const RecordedBytes failed = host.record([](char*, std::size_t) { return -1; });
    EXPECT_EQ(failed.Read, TablesRead::Failed);
    EXPECT_FALSE(failed.Changed);
}

} // namespace
} // namespace velmor
