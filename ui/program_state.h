#pragma once

#include "run/run_state.h"

#include <filesystem>

namespace velmor {

// The run's state, and where the desktop keeps its score file.
struct ProgramState : RunState {
    std::filesystem::path ScoreFile;
};

} // namespace velmor
