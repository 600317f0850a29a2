#pragma once

#include "core/game_state.h"
#include "core/random_source.h"
#include "run/game_recorder.h"
#include "scores/score_state.h"

#include <cstdint>
#include <optional>

namespace velmor {

// What lives for the whole run and every window shares: the game, the tables, the chosen speed
// and the last player's name, the pieces' source and its seed. Each front-end keeps one for as
// long as the program or the page lives; its windows are made anew for every showing and keep
// nothing of their own between showings.
struct RunState {
    GameState Game;
    ScoreState Scores;
    SeededRandom Random;
    // --seed, ?seed=: the menu seeds the pieces with it at every load instead of the time of day.
    std::optional<std::uint64_t> Seed;
    // The seed the menu's last load gave the pieces: the next game's, for its log.
    std::uint64_t PiecesSeed = 0;
    // The log of the game being played, written as it goes.
    GameRecorder Recorder;
    // A damaged or unreadable score file is told once, not at every return to the menu.
    bool DamageReported = false;
};

} // namespace velmor
