#pragma once

#include "core/game_state.h"
#include "core/random_source.h"
#include "scores/score_state.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace velmor {

// The values that live for the whole run and that both windows share; the windows are made anew
// for every showing and keep nothing of their own between showings.
struct ProgramState {
    GameState Game;
    ScoreState Scores;
    // 1 from the menu's load selecting the remembered speed until the next option click, so that
    // the selection made while loading does not move the focus.
    int SuppressFocus = 0;
    SeededRandom Random;
    std::filesystem::path ScoreFile;
    // --seed: the menu seeds the pieces with it at every load instead of the time of day.
    std::optional<std::uint64_t> Seed;
    // A damaged or unreadable score file is reported once per run, not at every return to the
    // menu.
    bool DamageReported = false;

    // True only the first time a damaged or unreadable score file is to be reported.
    bool TakeDamageReport() { return !std::exchange(DamageReported, true); }
};

} // namespace velmor
