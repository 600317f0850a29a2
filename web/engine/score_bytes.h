#pragma once

#include "scores/score_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

// The score file as the page stores it: its bytes, or nothing before the first record.
using StoredScoreFile = std::optional<std::string_view>;

// Fills the tables (the caller has cleared them) from the stored bytes, as the desktop reads its
// file; true when the bytes are damaged (the whole entries before the damage are kept). The page
// hands over no more than one byte past the largest score file, so that no stored value can take
// the engine's memory: bytes past that size are damage.
bool ReadScoreBytes(ScoreState& state, StoredScoreFile stored);

struct RecordedBytes {
    bool Damaged = false; // the stored bytes read again before recording were damaged
    bool Changed = false; // the table of the game's speed took the score
    std::string Bytes;    // the new file, when it changed
};

// Records a lost game for PlayerName at SpeedLevel in the tables read again from the stored
// bytes, as the desktop records in its file.
RecordedBytes RecordInBytes(ScoreState& state, std::int32_t score, StoredScoreFile stored);

} // namespace velmor
