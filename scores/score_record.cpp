/*
 * Takes a finished game's score into the tables and rewrites the score file when they change.
 * RecordGameResult wraps RecordInBytes as a step, and RecordInScoreFile runs it on the file's old
 * bytes while holding the lock. The tables are refilled from those bytes before RecordInTable
 * decides, so the state passed in loses what it held before.
 */
#include "scores/score_record.h"

#include "scores/score_messages.h"

namespace velmor {

namespace {

using LevelTable = std::array<ScoreEntry, MaxEntries + 1>;

// The last entry holding exactly this name, or 0.
int MatchingEntry(const LevelTable& table, int count, const std::string& name) {
    // Entries count from 1, which leaves 0 free to mean no match. The loop runs on after a hit:
    // with the name at 2 and 5, it gives 5.
    int match = 0;
    for (int entry = 1; entry <= count; ++entry) {
        if (table[entry].Name == name) {
            match = entry;
        }
    }
    return match;
}

// Needs at least one entry. The strict comparison keeps the first of equals: scores 30, 10, 10
// give entry 2.
int LowestEntry(const LevelTable& table, int count) {
    int lowest = 1;
    for (int entry = 2; entry <= count; ++entry) {
        if (table[entry].Score < table[lowest].Score) {
            lowest = entry;
        }
    }
    return lowest;
}

} // namespace

bool RecordInTable(ScoreState& state, std::int32_t score) {
    LevelTable& table = state.ScoreTable[state.SpeedLevel];
    int& count = state.EntryCount[state.SpeedLevel];
    const int match = MatchingEntry(table, count, state.PlayerName);
    if (match != 0) {
        // An equal score counts as no change, which also spares the file a rewrite.
        if (score <= table[match].Score) {
            return false;
        }
        table[match].Score = score;
        return true;
    }
    if (count < MaxEntries) {
        // Raised first because entries count from 1: a count of 14 becomes 15, the last index of
        // the 16 places.
        ++count;
        table[count] = ScoreEntry{state.PlayerName, score};
        return true;
    }
    const int lowest = LowestEntry(table, count);
    // With 15 entries and a lowest score of 40, a new name with 40 is turned away and one with 41
    // takes that place.
    if (score <= table[lowest].Score) {
        return false;
    }
    table[lowest] = ScoreEntry{state.PlayerName, score};
    return true;
}

RecordedBytes RecordInBytes(ScoreState& state, std::int32_t score, const ByteSource& old) {
    ClearScoreTables(state);
    RecordedBytes recorded;
    if (old) {
        recorded.Read = ReadScoreTables(old, state);
    }
    // Stops before the score is taken, so Changed stays false and no bytes are made, though the
    // tables may be partly filled.
    if (recorded.Read == TablesRead::Failed) {
        return recorded;
    }
    recorded.Changed = RecordInTable(state, score);
    if (recorded.Changed) {
        recorded.Bytes = ScoreFileBytes(state);
    }
    return recorded;
}

GameRecord RecordInScoreFile(const RecordStep& record, const std::filesystem::path& path,
                             const std::filesystem::path& formerPath) {
    // Declared first, so it is released last: the lock covers choosing the file, reading it and
    // writing it.
    const ScoreFileLock lock(path);
    GameRecord result;
    if (lock.heldElsewhere()) {
        result.Write = ScoreFileWrite{false, FolderHeldElsewhereReason()};
        return result;
    }
    result.ReadFrom = ScoreFileToRead(path, formerPath);
    RecordedBytes recorded;
    // The reader can return just what the bytes held, so the whole result leaves through the
    // captured variable.
    result.Read = ReadScoreFile(result.ReadFrom, [&](const ByteSource& old) {
        recorded = record(old);
        return recorded.Read;
    });
    // Tables that could not be read are not known: written now, they would drop every record
    // in the file, should the system give it back to the write.
    if (!result.Read.Unreadable.empty()) {
        result.Write = ScoreFileWrite{false, UnreadableOldFileReason(result.Read.Unreadable)};
        return result;
    }
    result.Changed = recorded.Changed;
    if (result.Changed) {
        // Goes to path even when the old bytes came from formerPath. Without a change, Write keeps
        // its default Ok.
        result.Write = WriteScoreBytes(recorded.Bytes, path);
    }
    return result;
}

GameRecord RecordGameResult(ScoreState& state, std::int32_t score,
                            const std::filesystem::path& path,
                            const std::filesystem::path& formerPath) {
    return RecordInScoreFile(
        [&](const ByteSource& old) { return RecordInBytes(state, score, old); }, path, formerPath);
}

} // namespace velmor
