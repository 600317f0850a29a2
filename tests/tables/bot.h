#pragma once

#include "run/game_log.h"

#include <cstdint>

namespace velmor::tables {

// A whole game played by the rules and recorded as a front-end records it. The bot plays its
// first pieces as a fair player does, at a person's pace (its first key 300 ms after a piece
// comes in, then one every 110 ms): it turns and shifts each to the place that leaves the well
// lowest and with the fewest holes, and drops it. Every piece after those it drops at once, so
// the game soon ends.
GameLog PlayBotGame(int speed, std::uint64_t seed, int skilledPieces);

} // namespace velmor::tables
