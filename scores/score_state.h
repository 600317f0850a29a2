#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmor {

inline constexpr int SpeedLevels = 3;
inline constexpr int MaxEntries = 15;
// The longest name the menu takes from the player; a name read from the file may be longer.
inline constexpr int PlayerNameLength = 12;

struct ScoreEntry {
    std::string Name; // UTF-8 in memory; Windows-1252 in the score file
    std::int32_t Score = 0;

    friend bool operator==(const ScoreEntry&, const ScoreEntry&) = default;
};

// The best score of every player at each speed. One instance lives for the whole run; the menu
// empties and refills it from the score file at every load. Level 0 and entry 0 are never
// written: entry 0 is what the sorted lists fall back on when nothing is left to show.
struct ScoreState {
    // Every entry starts empty through its own initializers. No `{}` here: Clang 14's parser
    // crashes on that initializer over these nested arrays of a struct holding a string.
    std::array<std::array<ScoreEntry, MaxEntries + 1>, SpeedLevels + 1> ScoreTable;
    std::array<int, SpeedLevels + 1> EntryCount{};
    std::array<std::array<int, MaxEntries + 1>, SpeedLevels + 1> ListedFlags{};
    int SpeedLevel = 0; // 1 slow, 2 medium, 3 fast; 0 until the menu first loads
    std::string PlayerName;
};

// Empties levels 1..3: counts to 0, every entry's name, score and listed mark cleared. Level 0
// and entry 0 are left alone.
void ClearScoreTables(ScoreState& state);

// The entries of a level (1..3) as the menu lists them: by falling score, equal scores in entry
// order, each marked listed. A pass that finds nothing unlisted above 0 falls back on entry 0, so
// such a row reads 0 with no name.
std::vector<ScoreEntry> ListedEntries(ScoreState& state, int level);

} // namespace velmor
