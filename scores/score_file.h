#pragma once

#include "scores/score_state.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace velmor {

// What reading the score file found. A missing file is a normal first start, not damage.
struct ScoreFileRead {
    bool Damaged = false;
    // Where the damaged file was copied before anything could replace it; empty when even the
    // copy failed (the next write then refuses to replace the file).
    std::filesystem::path BackupPath;
};

// Why a write did not happen; Ok unless a write was tried and failed.
struct ScoreFileWrite {
    bool Ok = true;
    std::string Reason; // in the player's language, for the message box
};

// Runs after the new file is written whole beside the old one and before it replaces it; an
// error stops the write there. Only tests pass one, to stop a write at its most delicate moment.
using BeforeReplaceStep = std::function<std::error_code()>;

// Fills the tables from the file at path (the caller has cleared them). A file that breaks off
// or holds something other than the format keeps the whole entries read before the fault, with
// every count within 0..15, and is copied aside as <path>.bak.
ScoreFileRead ReadScoreFile(ScoreState& state, const std::filesystem::path& path);

// Replaces the file at path with the three tables, creating its folder if needed. The new file
// takes the old one's place in one step, so a stop at any moment leaves one of them whole.
// A damaged file there is first copied aside as <path>.bak. Counts must be within 0..15.
ScoreFileWrite WriteScoreFile(const ScoreState& state, const std::filesystem::path& path,
                              const BeforeReplaceStep& beforeReplace = {});

// A name as the file gives it back: without leading and trailing spaces.
std::string WithoutOuterSpaces(std::string_view text);

// The texts of the exclamation boxes that report a damaged or unwritable score file.
std::string DamagedFileMessage(const std::filesystem::path& path, const ScoreFileRead& read);
std::string WriteFailureMessage(const std::filesystem::path& path, const ScoreFileWrite& write);

} // namespace velmor
