#pragma once

#include "core/game.h"

#include <array>

namespace velmor {

// The end of a game's sound; the rules name the row's (RowSound).
inline constexpr const char* GameOverSound = "gameover.wav";
// Every sound a run plays: the files the build makes, and a front-end readies before a game.
inline constexpr std::array<const char*, 2> RunSounds{RowSound, GameOverSound};

} // namespace velmor
