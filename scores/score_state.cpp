/*
 * Empties the score tables and lists a level in falling order. Listing marks entries in the state
 * and leaves the marks set, so the tables must be cleared and refilled before a level is listed
 * again.
 */
#include "scores/score_state.h"

namespace velmor {

void ClearScoreTables(ScoreState& state) {
    for (int level = 1; level <= SpeedLevels; ++level) {
        state.EntryCount[level] = 0;
        for (int entry = 1; entry <= MaxEntries; ++entry) {
            state.ScoreTable[level][entry] = ScoreEntry{};
            state.ListedFlags[level][entry] = 0;
        }
    }
}

std::vector<ScoreEntry> ListedEntries(ScoreState& state, int level) {
    std::vector<ScoreEntry> listed;
    listed.reserve(static_cast<std::size_t>(state.EntryCount[level]));
    for (int pass = 0; pass < state.EntryCount[level]; ++pass) {
        // Only scores above 0 can be picked: 50, 80, 50 lists entries 2, 1, 3, and a score of 0
        // leaves picked at 0.
        std::int32_t best = 0;
        int picked = 0;
        for (int entry = 1; entry <= state.EntryCount[level]; ++entry) {
            if (state.ListedFlags[level][entry] == 0 &&
                state.ScoreTable[level][entry].Score > best) {
                best = state.ScoreTable[level][entry].Score;
                picked = entry;
            }
        }
        state.ListedFlags[level][picked] = 1;
        listed.push_back(state.ScoreTable[level][picked]);
    }
    return listed;
}

} // namespace velmor
