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

} // namespace velmor
