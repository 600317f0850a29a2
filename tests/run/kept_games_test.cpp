#include "run/kept_games.h"

#include "core/game.h"
#include "scores/score_system.h"
#include "tests/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace velmor {
namespace {

namespace fs = std::filesystem;

// 2027-01-03 14:15:02.123 UTC.
constexpr std::int64_t Moment = 1798985702123;

// A lost game of the player at the speed with the score, a key and a few ticks in it.
KeptGame LostGame(const std::string& player, int speed, std::int32_t score,
                  std::int64_t moment = Moment) {
    RunState run;
    run.Scores.PlayerName = player;
    run.Recorder.start(speed, 300);
    run.Recorder.tick();
    run.Recorder.key(VK_DOWN);
    run.Recorder.tick();
    run.Game.Score = score;
    return LostGameLog(run, moment);
}

TEST(KeptGames, NameTellsWhenWhatAndWhoseAndNoTwoGamesShareOne) {
    const KeptGame game = LostGame("Ana-Sá/1", 2, 130);
    EXPECT_TRUE(std::regex_match(
        game.Name, std::regex("20270103-141502123-2-130-Ana%2DSá%2F1-[0-9a-f]{16}\\.velmorgame")))
        << game.Name;
    EXPECT_EQ(DecodeGameLog(game.Bytes).Log.Score, 130);
    EXPECT_NE(LostGame("Ana-Sá/1", 2, 140).Name.substr(0, 30), game.Name.substr(0, 30));
    // The same moment, speed, score and player, another game.
    RunState other;
    other.Scores.PlayerName = "Ana-Sá/1";
    other.Recorder.start(2, 301);
    other.Recorder.tick();
    other.Game.Score = 130;
    EXPECT_NE(LostGameLog(other, Moment).Name, game.Name);
}

// The tables holding these results of level 2.
ScoreState Holding(std::initializer_list<ScoreEntry> entries) {
    ScoreState tables;
    ClearScoreTables(tables);
    for (const ScoreEntry& entry : entries) {
        tables.ScoreTable[2][static_cast<std::size_t>(++tables.EntryCount[2])] = entry;
    }
    return tables;
}

// The names of games of level 2, one a second, the oldest first.
std::vector<std::string> Games(const std::vector<std::pair<std::string, int>>& results) {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < results.size(); ++k) {
        names.push_back(LostGame(results[k].first, 2, results[k].second,
                                 Moment + 1000 * static_cast<std::int64_t>(k))
                            .Name);
    }
    return names;
}

// Games of Ana's: her first scored 50 and her second 90, then twenty more below.
std::vector<std::pair<std::string, int>> TwentyTwoGames() {
    std::vector<std::pair<std::string, int>> results{{"Ana", 50}, {"Ana", 90}};
    for (int k = 0; k < 20; ++k) {
        results.emplace_back("Ana", 10 * (k % 4));
    }
    return results;
}

// The game just kept, after a record that read the score file whole.
const KeptGame NewGame;

TEST(KeptGames, KeepTheLastTwentyGames) {
    auto results = TwentyTwoGames();
    results.resize(20);
    EXPECT_TRUE(GameLogsToForget(Games(results), Holding({}), NewGame).empty());
    const std::vector<std::string> names = Games(TwentyTwoGames());
    EXPECT_EQ(GameLogsToForget(names, Holding({}), NewGame),
              (std::vector<std::string>{names[1], names[0]}));
}

// Tables read from a damaged or unreadable file may lack results whose games are kept: then
// every log stays.
TEST(KeptGames, ForgetNoneWhenTheTablesAreNotTheFilesWhole) {
    KeptGame afterDamage;
    afterDamage.TablesWhole = false;
    EXPECT_TRUE(GameLogsToForget(Games(TwentyTwoGames()), Holding({}), afterDamage).empty());
}

TEST(KeptGames, KeepTheGamesOfTheTablesResults) {
    const std::vector<std::string> names = Games(TwentyTwoGames());
    EXPECT_EQ(GameLogsToForget(names, Holding({{"Ana", 90}}), NewGame),
              std::vector<std::string>{names[0]});
    EXPECT_EQ(GameLogsToForget(names, Holding({{"Ana", 50}, {"Ana", 90}}), NewGame),
              std::vector<std::string>{});
    // Another player's result, or the same one at another speed, holds none of Ana's.
    EXPECT_EQ(GameLogsToForget(names, Holding({{"Rui", 90}}), NewGame).size(), 2U);
    ScoreState fast;
    ClearScoreTables(fast);
    fast.EntryCount[3] = 1;
    fast.ScoreTable[3][1] = {"Ana", 90};
    EXPECT_EQ(GameLogsToForget(names, fast, NewGame).size(), 2U);
}

TEST(KeptGames, KeepTheFirstGameOfAResultReachedTwice) {
    auto results = TwentyTwoGames();
    results[1] = {"Ana", 50};
    const std::vector<std::string> names = Games(results);
    EXPECT_EQ(GameLogsToForget(names, Holding({{"Ana", 50}}), NewGame),
              std::vector<std::string>{names[1]});
}

// A name from a hand-edited score file may be far longer than the name box takes.
TEST(KeptGames, NameTakesWholeLettersOfALongNameAndStillFindsItsResult) {
    std::string longName;
    for (int k = 0; k < 40; ++k) {
        longName += "é";
    }
    const std::string name = LostGame(longName, 2, 50).Name;
    const std::string before = "20270103-141502123-2-50-";
    ASSERT_EQ(name.substr(0, before.size()), before);
    // After the name: a dash, the digest and the extension.
    const std::string player = name.substr(before.size(), name.size() - before.size() - 28);
    EXPECT_EQ(player, longName.substr(0, 48)) << name;
    std::vector<std::pair<std::string, int>> results(22, {"Ana", 0});
    results[0] = {longName, 50};
    const std::vector<std::string> names = Games(results);
    EXPECT_EQ(GameLogsToForget(names, Holding({{longName, 50}}), NewGame),
              std::vector<std::string>{names[1]});
}

TEST(KeptGames, NeverForgetFilesOfOtherNames) {
    std::vector<std::string> names = Games(TwentyTwoGames());
    names.insert(names.begin(), {"notes.txt", "Ana.velmorgame", "1-2-3-4-5-6.velmorgame",
                                 names[0] + ".1234.abcdef01.tmp"});
    const std::vector<std::string> forget = GameLogsToForget(names, Holding({}), NewGame);
    EXPECT_EQ(forget, (std::vector<std::string>{names[5], names[4]}));
}

class KeptGamesFolder : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::set<std::string> kept() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder())) {
            const std::u8string name = entry.path().filename().u8string();
            names.emplace(name.begin(), name.end());
        }
        return names;
    }
    fs::path folder() const { return GamesFolder(m_root / "Velmor.dat"); }

    // A folder of the test's own: tests run side by side.
    const fs::path m_root =
        fs::temp_directory_path() /
        ("velmor-kept-games-" +
         std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
         std::to_string(std::random_device{}()));
};

TEST_F(KeptGamesFolder, HoldsEachGameAsItsBytesBesideTheScoreFile) {
    EXPECT_EQ(folder(), m_root / "games");
    const std::string scoreFile = " 0 \r\n 1 \r\n 0 \r\nAna Sá\r\n 50 \r\n";
    filebytes::WriteBytes(m_root / "Velmor.dat", scoreFile);
    const auto results = TwentyTwoGames();
    std::vector<KeptGame> games;
    for (std::size_t k = 0; k < results.size(); ++k) {
        games.push_back(
            LostGame("Ana Sá", 2, results[k].second, Moment + static_cast<std::int64_t>(k)));
        ASSERT_FALSE(KeepGameLog(folder(), games.back(), Holding({{"Ana Sá", 50}})));
    }
    std::set<std::string> wanted{games[0].Name};
    for (std::size_t k = 2; k < games.size(); ++k) {
        wanted.insert(games[k].Name);
    }
    EXPECT_EQ(kept(), wanted);
    const std::u8string first(games[0].Name.begin(), games[0].Name.end());
    EXPECT_EQ(filebytes::ReadBytes(folder() / first), games[0].Bytes);
    EXPECT_EQ(filebytes::ReadBytes(m_root / "Velmor.dat"), scoreFile);
}

// A run stopped while keeping a log leaves its temporary file: the next log kept removes it. One
// of a run still going is its write in progress and stays, and so does every other file. The
// page's tree has no processes to tell apart, nor files of logs.
#ifndef __EMSCRIPTEN__
TEST_F(KeptGamesFolder, AStoppedRunsTemporaryLogIsRemovedByTheNextOne) {
    const std::string old = LostGame("Ana", 2, 10).Name;
    // Nine digits, the most a name holds, are a process number above any the system gives.
    const std::string stale = old + ".999999999.0123abcd.tmp";
    const std::string running = old + "." + std::to_string(ProcessId()) + ".0123abcd.tmp";
    const std::string other = "Velmor.dat.999999999.0123abcd.tmp";
    fs::create_directories(folder());
    for (const std::string& name : {stale, running, other}) {
        filebytes::WriteBytes(folder() / name, "part of a log");
    }
    const KeptGame game = LostGame("Ana", 2, 20, Moment + 1);
    ASSERT_FALSE(KeepGameLog(folder(), game, Holding({})));
    EXPECT_EQ(kept(), (std::set<std::string>{running, other, game.Name}));
}
#endif

TEST_F(KeptGamesFolder, TellsWhyAGameCouldNotBeKept) {
    filebytes::WriteBytes(folder(), "not a folder");
    EXPECT_TRUE(KeepGameLog(folder(), LostGame("Ana", 2, 0), Holding({})));
    EXPECT_EQ(filebytes::ReadBytes(folder()), "not a folder");
}

} // namespace
} // namespace velmor
