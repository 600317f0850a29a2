// The tables in memory: how a level is listed, and how a finished game's score is taken in.
#include "scores/score_record.h"
#include "scores/score_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

using Entries = std::vector<ScoreEntry>;

} // namespace

void PrintTo(const ScoreEntry& entry, std::ostream* out) {
    *out << entry.Name << "=" << entry.Score;
}

namespace {

constexpr int Level = 2;

// Entries go into slots 1 and up, slot 0 staying as ClearScoreTables leaves it: two entries fill
// slots 1 and 2, and the count is 2.
ScoreState WithLevel(const Entries& entries) {
    ScoreState state;
    ClearScoreTables(state);
    state.EntryCount[Level] = static_cast<int>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        state.ScoreTable[Level][i + 1] = entries[i];
    }
    return state;
}

// The reverse of WithLevel: copies slots 1 to the count, so slot 0 never enters a comparison.
Entries LevelOf(const ScoreState& state) {
    return {state.ScoreTable[Level].begin() + 1,
            state.ScoreTable[Level].begin() + 1 + state.EntryCount[Level]};
}

std::string Show(const Entries& entries) {
    std::string text;
    for (const ScoreEntry& entry : entries) {
        text += entry.Name + "=" + std::to_string(entry.Score) + " ";
    }
    return text;
}

// In the third case 80, 120, 80 list as 120, then both 80s in entry order. The listing keeps the
// level's length: an entry of 0 or below gives way to a nameless 0, so the last case still lists
// three.
TEST(ListedEntries, ListsALevelByFallingScoreEqualScoresInEntryOrder) {
    const struct {
        Entries entries;
        Entries listed;
    } cases[] = {
        {{}, {}},
        {{{"Ana", 50}}, {{"Ana", 50}}},
        {{{"Ana", 80}, {"Rui", 120}, {"Bia", 80}}, {{"Rui", 120}, {"Ana", 80}, {"Bia", 80}}},
        // A pass that finds nothing above 0 falls back on entry 0: a 0 with no name.
        {{{"Ana", 50}, {"Rui", 0}}, {{"Ana", 50}, {"", 0}}},
        {{{"Ana", -10}, {"Rui", 30}, {"Bia", 0}}, {{"Rui", 30}, {"", 0}, {"", 0}}},
    };
    for (const auto& c : cases) {
        ScoreState state = WithLevel(c.entries);
        EXPECT_EQ(ListedEntries(state, Level), c.listed) << Show(c.entries);
        EXPECT_TRUE(ListedEntries(state, 1).empty());
    }
}

// The other players score 100 plus their number, 101 for P1, so 5 is the score a newcomer must
// beat, and the tie shows which of two lowest entries is given up.
Entries FullLevel() {
    Entries entries;
    for (int i = 1; i <= MaxEntries; ++i) {
        // Players P1 to P15; P4 and P9 share the lowest score.
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'P');
        entries.push_back({name, i == 4 || i == 9 ? 5 : 100 + i});
    }
    return entries;
}

// The place counts from 1 as the table's slots do, so place 4 is index 3 of the list.
Entries FullLevelWith(int place, ScoreEntry entry) {
    Entries entries = FullLevel();
    entries[static_cast<std::size_t>(place - 1)] = std::move(entry);
    return entries;
}

// With a lowest score of 5, a newcomer's 6 takes the place of P4, the first to hold it, while a 5
// changes nothing. P9 is already listed, so a 7 raises that entry and leaves P4 alone.
TEST(RecordInTable, AddsANewNameRaisesAKnownOneAndKeepsAFullLevelsBest) {
    const struct {
        const char* what;
        Entries before;
        std::string name;
        std::int32_t score;
        Entries after;
    } cases[] = {
        {"a first name", {}, "Ana", 10, {{"Ana", 10}}},
        {"a new name goes last", {{"Rui", 90}}, "Ana", 10, {{"Rui", 90}, {"Ana", 10}}},
        {"a higher score in place",
         {{"Ana", 10}, {"Rui", 90}},
         "Ana",
         20,
         {{"Ana", 20}, {"Rui", 90}}},
        {"an equal score", {{"Ana", 10}}, "Ana", 10, {{"Ana", 10}}},
        {"a lower score", {{"Ana", 10}}, "Ana", 5, {{"Ana", 10}}},
        {"names match exactly", {{"Ana", 10}}, "ana", 20, {{"Ana", 10}, {"ana", 20}}},
        {"the last of equal names",
         {{"Ana", 10}, {"Ana", 30}},
         "Ana",
         40,
         {{"Ana", 10}, {"Ana", 40}}},
        {"a full level's first lowest replaced", FullLevel(), "New", 6,
         FullLevelWith(4, {"New", 6})},
        {"a full level turns away a score not above its lowest", FullLevel(), "New", 5,
         FullLevel()},
        {"a full level raises a player in it", FullLevel(), "P9", 7, FullLevelWith(9, {"P9", 7})},
    };
    for (const auto& c : cases) {
        ScoreState state = WithLevel(c.before);
        state.SpeedLevel = Level;
        state.PlayerName = c.name;
        // The result must say whether the table changed, so an equal or lower score has to give
        // false as well as leave the entries alone.
        EXPECT_EQ(RecordInTable(state, c.score), c.after != c.before) << c.what;
        EXPECT_EQ(LevelOf(state), c.after) << c.what << ": " << Show(LevelOf(state));
        EXPECT_EQ(state.EntryCount[1] + state.EntryCount[3], 0) << c.what;
    }
}

} // namespace
} // namespace velmor
