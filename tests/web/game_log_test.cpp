// The log of a game as the desktop records it and as the page's engine records it: built for this
// machine and, in the browser edition's tree, to WebAssembly under node.
#include "core/game.h"
#include "core/quiet_host.h"
#include "run/game_recorder.h"
#include "scores/score_file.h"
#include "scores/score_record.h"
#include "tests/file_bytes.h"
#include "tests/web/page_host.h"
#include "web/engine/velmor_web.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {
namespace {

constexpr std::uint64_t Seed = 4242;
constexpr int Level = 3;
constexpr std::string_view Player = "Ana";

// Ticks (a count) and keys (a virtual-key code, negative), in the order played; the pause key and
// a key the game ignores among them.
const std::vector<int> Events{3,   -VK_LEFT, -VK_LEFT, 8, -VK_UP,   -VK_DOWN, 2,  -VK_P,  -VK_RIGHT,
                              -32, -VK_UP,   -VK_DOWN, 6, -VK_LEFT, -VK_DOWN, 12, -VK_UP, -VK_DOWN};

struct Played {
    std::string Log;
    std::int32_t Score = 0;
    std::string ScoreFile;
    // The player's entry in the score file at the speed played, as read back.
    ScoreEntry Recorded;
};

// The game as the desktop plays it: its window feeds the recorder every tick and every key, and
// the end of the game records the score in its file.
Played OnTheDesktop(const std::filesystem::path& scoreFile) {
    GameState game;
    game.TickInterval = TickIntervals[Level];
    SeededRandom random(Seed);
    QuietGameHost host;
    GameRecorder recorder;
    recorder.start(Level, Seed);
    StartGame(game, host, random);
    const auto tick = [&] {
        recorder.tick();
        GravityTick(game, host, random);
    };
    for (const int event : Events) {
        if (event < 0 && !host.Lost) {
            KeyDown(game, host, -event);
            recorder.key(-event);
        }
        for (int t = 0; t < event && !host.Lost; ++t) {
            tick();
        }
    }
    for (int t = 0; t < 100000 && !host.Lost; ++t) {
        tick();
    }
    ScoreState scores;
    scores.SpeedLevel = Level;
    scores.PlayerName = Player;
    EXPECT_TRUE(RecordGameResult(scores, game.Score, scoreFile).Write.Ok);
    ScoreState recorded;
    ClearScoreTables(recorded);
    ReadScoreFile(recorded, scoreFile);
    EXPECT_EQ(recorded.EntryCount[Level], 1);
    return {EncodeGameLog(recorder.finish(game.Score)), game.Score, filebytes::ReadBytes(scoreFile),
            recorded.ScoreTable[Level][1]};
}

std::string Output(int length) {
    return {velmor_output(), static_cast<std::size_t>(length)};
}

// The same game through the engine's functions, as the page calls them: its clock run at each due
// time, a little late.
Played OnThePage() {
    const std::string seed = std::to_string(Seed);
    EXPECT_EQ(velmor_set_seed(seed.data(), static_cast<int>(seed.size())), 1);
    velmor_menu_load(nullptr, -1);
    velmor_choose_speed(Level);
    EXPECT_EQ(velmor_play(Player.data(), static_cast<int>(Player.size())), 1);
    double now = 0.0;
    velmor_start_game(now);
    bool lost = false;
    const auto tick = [&] {
        now = velmor_next_tick() + 3;
        lost = (velmor_clock(now) & VELMOR_GAME_LOST) != 0;
    };
    for (const int event : Events) {
        // The pause box closed at once.
        if (event < 0 && (velmor_key(-event) & VELMOR_PAUSE) != 0) {
            velmor_clock_hold(now);
            velmor_clock_resume(now);
        }
        for (int t = 0; t < event && !lost; ++t) {
            tick();
        }
    }
    for (int t = 0; t < 100000 && !lost; ++t) {
        tick();
    }
    EXPECT_TRUE(lost);
    Played played;
    played.Score = velmor_score();
    // The record's transaction, then the log's, as the page's host runs them.
    const int flags = velmor_record(nullptr, -1);
    EXPECT_NE(flags & VELMOR_SCORES_CHANGED, 0);
    played.ScoreFile = Output(velmor_output_length());
    velmor_recorded("", 0);
    EXPECT_EQ(pagehost::Calls().back(), "keep log");
    velmor_lost_game();
    played.Log = Output(velmor_lost_game_bytes());
    velmor_game_log_kept();
    velmor_pause_over();
    EXPECT_EQ(pagehost::Calls().back(), "close");
    pagehost::Calls().clear();
    return played;
}

TEST(GameLogOfBothFrontEnds, IsTheSameBytesAndReplaysToTheRecord) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("velmor-game-log-test-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const Played desktop = OnTheDesktop(folder / "Velmor.dat");
    std::filesystem::remove_all(folder);
    const Played page = OnThePage();

    EXPECT_EQ(page.Log, desktop.Log);
    EXPECT_EQ(page.ScoreFile, desktop.ScoreFile);
    const GameLogReplay replay = ReplayGameLog(page.Log);
    ASSERT_FALSE(replay.Fault) << GameLogFaultText(*replay.Fault);
    EXPECT_EQ(replay.Log.Seed, Seed);
    EXPECT_EQ(replay.Log.Speed, Level);
    EXPECT_GT(replay.Log.Keys.size(), 10U);
    EXPECT_EQ(replay.Final.Score, page.Score);
    EXPECT_EQ(desktop.Recorded, (ScoreEntry{std::string(Player), replay.Final.Score}));
}

// The page shows a log's game again: its keys, none of the player's but the pause, and the same
// end; a log that is not a whole game is refused with the reason.
TEST(GameLogOfBothFrontEnds, ShowsTheGameAgainOnThePage) {
    const Played page = OnThePage();
    GameLog higher = DecodeGameLog(page.Log).Log;
    higher.Score += 10;
    const std::string forged = EncodeGameLog(higher);
    const int refused = velmor_replay(forged.data(), static_cast<int>(forged.size()));
    EXPECT_EQ(Output(refused), GameLogFaultText(GameLogFault::WrongScore));

    ASSERT_EQ(velmor_replay(page.Log.data(), static_cast<int>(page.Log.size())), 0);
    double now = 1000.0;
    velmor_start_game(now);
    EXPECT_EQ(velmor_timer_period(), TickIntervals[Level]);
    bool lost = false;
    for (int t = 0; t < 100000 && !lost; ++t) {
        EXPECT_EQ(velmor_key(VK_LEFT), 0) << "the player's key is not the game's";
        if ((velmor_key(VK_P) & VELMOR_PAUSE) != 0) {
            velmor_clock_hold(now);
            velmor_clock_resume(now);
        }
        now = velmor_next_tick();
        lost = (velmor_clock(now) & VELMOR_GAME_LOST) != 0;
    }
    ASSERT_TRUE(lost);
    EXPECT_EQ(velmor_score(), page.Score);
    // Its end records and keeps nothing.
    velmor_pause_over();
    const std::vector<std::string>& calls = pagehost::Calls();
    ASSERT_GE(calls.size(), 5U);
    EXPECT_EQ(
        std::vector<std::string>(calls.end() - 5, calls.end()),
        (std::vector<std::string>{"sound gameover.wav", "beep", "pause 500", "menu", "close"}));
    pagehost::Calls().clear();
}

} // namespace
} // namespace velmor
