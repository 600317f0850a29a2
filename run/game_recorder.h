#pragma once

#include "run/game_log.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace velmor {

// Writes a game's log as the rules play it: the front-end that runs the rules tells it of each
// gravity tick as it begins and of each key the rules take, and takes the log at the game's end,
// whose last tick is the one that lost the game (the end of a game may come before the tick that
// lost it returns).
class GameRecorder {
public:
    // A new game at a speed (1..3), its pieces drawn from a generator seeded with seed.
    void start(int speed, std::uint64_t seed);
    void tick();
    // The pause key and the keys the game ignores are not kept.
    void key(int virtualKey);
    // The gravity ticks counted since the start.
    std::uint32_t ticks() const { return m_log.LossTick; }
    // The game lost at the last tick counted, with this score.
    GameLog finish(std::int32_t score) const;

private:
    // Its loss tick counts the ticks as they run, until the game ends at the last of them.
    GameLog m_log;
};

// The keys of a log's game shown again, handed to the rules after the ticks they followed.
class ReplayedKeys {
public:
    explicit ReplayedKeys(std::vector<KeyPress> keys = {}) : m_keys(std::move(keys)) {}

    // The virtual-key codes of the keys that followed this many ticks, each given once.
    std::vector<int> after(std::uint32_t ticks);

private:
    std::vector<KeyPress> m_keys;
    std::size_t m_next = 0;
};

} // namespace velmor
