/*
 * Parses stored score bytes into the shared tables, and records a score by rereading them first,
 * then serializing the result only if the table changed.
 */
#include "web/engine/score_bytes.h"

#include "scores/score_record.h"
#include "scores/score_text.h"

namespace velmor {

bool ReadScoreBytes(ScoreState& state, StoredScoreFile stored) {
    if (!stored) {
        return false;
    }
    const ScoreText text = ReadScoreText(*stored);
    state.ScoreTable = text.Tables.ScoreTable;
    state.EntryCount = text.Tables.EntryCount;
    return text.Damaged || stored->size() > LargestScoreFile;
}

RecordedBytes RecordInBytes(ScoreState& state, std::int32_t score, StoredScoreFile stored) {
    // ReadScoreBytes leaves the tables untouched when nothing is stored, so without this, entries
    // from an earlier load would stay.
    ClearScoreTables(state);
    RecordedBytes recorded;
    recorded.Damaged = ReadScoreBytes(state, stored);
    recorded.Changed = RecordInTable(state, score);
    if (recorded.Changed) {
        recorded.Bytes = ScoreFileBytes(state);
    }
    return recorded;
}

} // namespace velmor
