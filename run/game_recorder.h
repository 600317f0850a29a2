#pragma once

#include "run/game_log.h"

#include <cstdint>

namespace velmor {

// Writes a game's log as the rules play it: the front-end that runs the rules tells it of each
// gravity tick and each key the rules take, and takes the log at the game's end, whose last tick
// is the one that lost the game.
class GameRecorder {
public:
    // A new game at a speed (1..3), its pieces drawn from a generator seeded with seed.
    void start(int speed, std::uint64_t seed);
    void tick();
    // The pause key and the keys the game ignores are not kept.
    void key(int virtualKey);
    // The game lost at the last tick counted, with this score.
    GameLog finish(std::int32_t score) const;

private:
    GameLog m_log;
};

} // namespace velmor
