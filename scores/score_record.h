#pragma once

#include "scores/score_file.h"
#include "scores/score_state.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace velmor {

struct GameRecord {
    std::filesystem::path ReadFrom; // the file read: the score file, or the one before it
    ScoreFileRead Read;             // what reading the file again just before recording found
    bool Changed = false;           // the table of the game's speed took the score
    ScoreFileWrite Write;           // a failed rewrite of the file, for the message box
};

// Takes a finished game's score for PlayerName into the table of SpeedLevel (1..3); true when
// the table changed. A name new to the level is added after the others; an existing one (exact
// text; the last of equal names) keeps its place and takes a strictly higher score. A full level
// gives the new name the place of its lowest score (the first such) when the new score is
// strictly higher, and otherwise stays as it is.
bool RecordInTable(ScoreState& state, std::int32_t score);

// What recording a game in the score file's bytes came to.
struct RecordedBytes {
    TablesRead Read = TablesRead::Whole; // what the old bytes held; Failed: nothing recorded
    bool Changed = false;                // the table of the game's speed took the score
    std::string Bytes;                   // the new file, when it changed
};

// The record of a finished game as one step on the score file's bytes, whoever keeps them: the
// tables emptied and read again from the old bytes (an empty source: none are kept yet), as the
// menu's load would read them, so that a record another copy of the game wrote since keeps its
// place; then the score taken for PlayerName at SpeedLevel, and the new bytes made when the table
// changed. Bytes that could not be read to their end are not known, and record nothing.
RecordedBytes RecordInBytes(ScoreState& state, std::int32_t score, const ByteSource& old);

// A record as a step that the score file's keeper runs on the file's old bytes.
using RecordStep = std::function<RecordedBytes(const ByteSource& old)>;

// Runs record on the bytes of the score file at path and writes the bytes it gives back there
// when the table changed, under the file's lock, so that no other copy of the program records
// meanwhile. While no file is at path, the old bytes are read from the file at formerPath, where
// there is one (ScoreFileToRead). A file the system will not give, or whose folder another
// program keeps locked through the wait, is left as it is: the game is not recorded, and the
// write says why.
GameRecord RecordInScoreFile(const RecordStep& record, const std::filesystem::path& path,
                             const std::filesystem::path& formerPath = {});

// Records a finished game for PlayerName in the table of SpeedLevel (1..3) in the score file at
// path, as RecordInBytes and RecordInScoreFile do.
GameRecord RecordGameResult(ScoreState& state, std::int32_t score,
                            const std::filesystem::path& path,
                            const std::filesystem::path& formerPath = {});

} // namespace velmor
