/*
 * Stamps each key with the ticks counted so far, and hands a log's keys back by that same count.
 */
#include "run/game_recorder.h"

namespace velmor {

void GameRecorder::start(int speed, std::uint64_t seed) {
    m_log = GameLog{};
    m_log.Speed = speed;
    m_log.Seed = seed;
}

void GameRecorder::tick() {
    ++m_log.LossTick;
}

void GameRecorder::key(int virtualKey) {
    if (const std::optional<LoggedKey> key = LoggedKeyOf(virtualKey)) {
        m_log.Keys.push_back({m_log.LossTick, *key});
    }
}

GameLog GameRecorder::finish(std::int32_t score) const {
    GameLog log = m_log;
    log.Score = score;
    return log;
}

std::vector<int> ReplayedKeys::after(std::uint32_t ticks) {
    std::vector<int> keys;
    // Ask for every tick count in turn, 0 included: a key whose count is skipped holds back all
    // later ones.
    for (; m_next < m_keys.size() && m_keys[m_next].Tick == ticks; ++m_next) {
        keys.push_back(VirtualKeyOf(m_keys[m_next].Key));
    }
    return keys;
}

} // namespace velmor
