/*
 * Checks what loading the menu does to a run: it reads the score tables, lists them by level,
 * seeds the pieces and says whether a damaged file is to be told. Each test starts from a fresh
 * RunState, which carries the speed, the name, the random numbers and the damage report from one
 * load to the next. In-memory readers stand in for the score file, and accepting a player's name
 * is tested last.
 */
#include "run/menu.h"

#include "core/game.h"
#include "scores/score_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmor {
namespace {

// A score file of these bytes, read as both front-ends read theirs; its damage is to be told.
ScoreFileReader FileOf(std::string bytes) {
    // The reader owns its bytes, while the position starts at 0 inside each call, so one reader
    // can serve several loads and gives the whole file each time.
    return [bytes = std::move(bytes)](ScoreState& scores) {
        std::size_t at = 0;
        const TablesRead read = ReadScoreTables(
            [&](char* into, std::size_t size) {
                // A read takes at most what is left; once all is taken the count is 0, which ends
                // the file.
                const std::size_t count = std::min(size, bytes.size() - at);
                std::copy_n(bytes.data() + at, count, into);
                at += count;
                return static_cast<std::ptrdiff_t>(count);
            },
            scores);
        return read != TablesRead::Whole;
    };
}

// Leaves the tables as they were handed over and reports no damage.
const ScoreFileReader NoFile = [](ScoreState&) { return false; };

// Level 1 empty, level 2 with three players, level 3 with one.
const std::string ThreeLevels = " 0 \r\n 3 \r\n 1 \r\n"
                                "Ana\r\n 80 \r\nRui\r\n 120 \r\nBia\r\n 80 \r\n"
                                "Z\xE9\r\n 5 \r\n";

std::vector<std::string> Names(const std::vector<ScoreEntry>& rows) {
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const ScoreEntry& row : rows) {
        names.push_back(row.Name);
    }
    return names;
}

TEST(LoadMenu, TheFirstLoadListsNothingAndChoosesMedium) {
    RunState run;
    const MenuLoad menu = LoadMenu(run, NoFile);
    for (const auto& list : menu.Lists) {
        EXPECT_TRUE(list.empty());
    }
    EXPECT_EQ(run.Scores.SpeedLevel, 2);
    EXPECT_FALSE(menu.TellProblem);
}

TEST(LoadMenu, ListsEachLevelByFallingScoreAndKeepsTheLastGamesSpeedAndName) {
    RunState run;
    run.Scores.SpeedLevel = 3;
    run.Scores.PlayerName = "Rui";
    const MenuLoad menu = LoadMenu(run, FileOf(ThreeLevels));
    EXPECT_TRUE(menu.Lists[0].empty());
    // Rui's 120 comes first; Ana and Bia tie at 80 and stay in the file's order.
    EXPECT_EQ(Names(menu.Lists[1]), (std::vector<std::string>{"Rui", "Ana", "Bia"}));
    // The file holds é as the single byte E9, and the list gives it in UTF-8.
    EXPECT_EQ(Names(menu.Lists[2]), std::vector<std::string>{"Zé"});
    EXPECT_EQ(run.Scores.SpeedLevel, 3);
    EXPECT_EQ(run.Scores.PlayerName, "Rui");
}

TEST(LoadMenu, EveryLoadReadsTheFileAfresh) {
    RunState run;
    LoadMenu(run, FileOf(ThreeLevels));
    const MenuLoad menu = LoadMenu(run, FileOf(" 0 \r\n 0 \r\n 0 \r\n"));
    for (const auto& list : menu.Lists) {
        EXPECT_TRUE(list.empty());
    }
}

// The same seed draws the same pieces at every load; without one, the time of day seeds them.
TEST(LoadMenu, SeedsThePiecesAtEveryLoad) {
    RunState run;
    run.Seed = 42;
    LoadMenu(run, NoFile);
    // The second draw moves the generator on, so the last one can equal the first only if the load
    // seeded it again.
    const double first = run.Random.draw();
    run.Random.draw();
    LoadMenu(run, NoFile);
    EXPECT_EQ(run.Random.draw(), first);
}

// A damaged file is told once a run, however often the menu comes back; a file put in its place
// is news again.
TEST(LoadMenu, TellsADamagedFileOncePerFile) {
    RunState run;
    const ScoreFileReader damaged = FileOf(" 1 \r\n x \r\n");
    EXPECT_TRUE(LoadMenu(run, damaged).TellProblem);
    EXPECT_FALSE(LoadMenu(run, damaged).TellProblem);
    // The load has already used up the run's one report, so taking it here fails until it is
    // forgotten.
    EXPECT_FALSE(TakeDamageReport(run));
    ForgetDamageReport(run);
    EXPECT_TRUE(LoadMenu(run, damaged).TellProblem);
    EXPECT_FALSE(LoadMenu(run, damaged).TellProblem);
}

TEST(LoadMenu, AWholeFileIsNotToldNorUsesUpTheReport) {
    RunState run;
    EXPECT_FALSE(LoadMenu(run, FileOf(ThreeLevels)).TellProblem);
    // The report can still be taken, which shows that the load left it unused.
    EXPECT_TRUE(TakeDamageReport(run));
}

TEST(AcceptPlayer, TakesTheNameAsTheFileKeepsItAndTheSpeedsPeriod) {
    const struct {
        const char* typed;
        int speed;
        bool accepted;
        const char* name;
    } cases[] = {
        {"Ana", 1, true, "Ana"},  {"  Ana Rui  ", 2, true, "Ana Rui"}, {"Zé", 3, true, "Zé"},
        {"", 2, false, "before"}, {"   ", 2, false, "before"},
    };
    for (const auto& c : cases) {
        RunState run;
        run.Scores.PlayerName = "before";
        run.Scores.SpeedLevel = c.speed;
        EXPECT_EQ(AcceptPlayer(run, c.typed), c.accepted) << '"' << c.typed << '"';
        // Spaces around a name are dropped; a name of nothing else is refused and leaves the
        // earlier one and the tick interval as they were.
        EXPECT_EQ(run.Scores.PlayerName, c.name);
        EXPECT_EQ(run.Game.TickInterval,
                  c.accepted ? TickIntervals[c.speed] : GameState{}.TickInterval)
            << '"' << c.typed << '"';
    }
}

} // namespace
} // namespace velmor
