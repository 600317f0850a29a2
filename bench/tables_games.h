#pragma once

#include "tests/tables/bot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::tables {

// The games the benchmarks send and replay: the bot's, at the medium speed, each played well
// for a number of pieces spread from short games to long ones, on one seed (the game of a day).
inline std::vector<GameLog> BenchGames(std::uint64_t seed, int count) {
    std::vector<GameLog> games;
    games.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        games.push_back(PlayBotGame(2, seed, 20 + i * 1500 / count));
    }
    return games;
}

// The game with a number written as 24 keys before the first piece comes in, where they move
// nothing: as many logs as needed of one game, each different, each replaying alike.
inline std::string NumberedLog(GameLog log, std::uint32_t number) {
    for (int bit = 0; bit < 24; ++bit) {
        log.Keys.insert(log.Keys.begin(),
                        KeyPress{0, (number >> bit & 1U) ? LoggedKey::Left : LoggedKey::Right});
    }
    return EncodeGameLog(log);
}

} // namespace velmor::tables
