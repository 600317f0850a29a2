#pragma once

#include "scores/score_file.h"
#include "scores/score_state.h"

#include <cstdint>
#include <filesystem>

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

// Records a finished game for PlayerName in the table of SpeedLevel (1..3) and rewrites the file
// at path only when that table changed. The tables are first read again from the file, as the
// menu's load would read them, so that a record another copy of the program wrote since keeps
// its place; no other copy records meanwhile. While no file is at path, the tables are read from
// the file at formerPath, where there is one (ScoreFileToRead). A file the system will not give,
// or whose folder another program keeps locked through the wait, is left as it is: the game is
// not recorded, and the write says why.
GameRecord RecordGameResult(ScoreState& state, std::int32_t score,
                            const std::filesystem::path& path,
                            const std::filesystem::path& formerPath = {});

} // namespace velmor
