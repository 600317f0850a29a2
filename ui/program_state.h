#pragma once

#include "run/run_state.h"

#include <filesystem>

namespace velmor {

// The run's state, and where the desktop keeps its score file.
struct ProgramState : RunState {
    std::filesystem::path ScoreFile;
    // Read while ScoreFile is not there yet: where an earlier version kept the scores, or empty.
    std::filesystem::path FormerScoreFile;
};

} // namespace velmor
