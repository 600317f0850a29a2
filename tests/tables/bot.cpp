/*
 * Plays a whole game without a person and returns its record. For each skilled piece BestKeys
 * tries turns and shifts on copies of the game, WellValue rates the well that each try leaves, and
 * the main loop presses the chosen keys at timed ticks. Ticks and keys reach the recorder in the
 * order the game takes them, so the record keeps the game's own sequence.
 */
#include "tests/tables/bot.h"

#include "core/game.h"
#include "core/quiet_host.h"
#include "run/game_recorder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace velmor::tables {

namespace {

// How good a well is after a drop: full rows count for it; height, holes and unevenness against.
double WellValue(const GameState& state) {
    int full = 0;
    int holes = 0;
    int heights = 0;
    int bumps = 0;
    int lastHeight = -1;
    for (int row = 1; row <= WellRows; ++row) {
        bool rowFull = true;
        for (int column = 1; column <= WellColumns; ++column) {
            rowFull = rowFull && state.Board.filled(column, row);
        }
        full += rowFull ? 1 : 0;
    }
    for (int column = 1; column <= WellColumns; ++column) {
        int height = 0;
        // Looks down from the top row and stops at the first filled cell, whose row is the height;
        // an empty column gives 0. With only rows 1 and 3 filled, the height is 3 and row 2 is a
        // hole.
        for (int row = WellRows; row >= 1 && height == 0; --row) {
            height = state.Board.filled(column, row) ? row : 0;
        }
        for (int row = 1; row < height; ++row) {
            holes += state.Board.filled(column, row) ? 0 : 1;
        }
        heights += height;
        bumps += lastHeight < 0 ? 0 : std::abs(height - lastHeight);
        lastHeight = height;
    }
    // A hole costs 3.6, about as much as seven rows of height at 0.51 each.
    return 0.76 * full - 0.51 * heights - 0.36 * holes * 10 - 0.18 * bumps;
}

// The keys that bring the falling piece to its best place, the drop last.
std::vector<int> BestKeys(const GameState& state) {
    QuietGameHost host;
    std::vector<int> best{VK_DOWN};
    double bestValue = -1e9;
    for (int turns = 0; turns < 4; ++turns) {
        for (int shift = -WellColumns / 2 - 1; shift <= WellColumns / 2 + 1; ++shift) {
            std::vector<int> keys(static_cast<std::size_t>(turns), VK_UP);
            keys.insert(keys.end(), static_cast<std::size_t>(std::abs(shift)),
                        shift < 0 ? VK_LEFT : VK_RIGHT);
            keys.push_back(VK_DOWN);
            GameState tried = state;
            for (const int key : keys) {
                KeyDown(tried, host, key);
            }
            const double value = WellValue(tried);
            // Only a strictly better value wins, so among equals the fewest turns, then the
            // leftmost shift, stay.
            if (value > bestValue) {
                bestValue = value;
                best = keys;
            }
        }
    }
    return best;
}

} // namespace

GameLog PlayBotGame(int speed, std::uint64_t seed, int skilledPieces) {
    const int interval = TickIntervals.at(static_cast<std::size_t>(speed));
    // Rounds up to whole ticks so that no key comes early: at 100 ms a tick, 300 ms takes 3 ticks
    // and 110 ms takes 2.
    const int firstKeyTicks = (300 + interval - 1) / interval;
    const int keyGapTicks = (110 + interval - 1) / interval;
    GameState state;
    state.TickInterval = interval;
    QuietGameHost host;
    SeededRandom random(seed);
    GameRecorder recorder;
    recorder.start(speed, seed);
    StartGame(state, host, random);
    std::vector<int> keys;
    std::size_t pressed = 0;
    int wait = 0;
    int pieces = 0;
    for (std::uint32_t tick = 0; !host.Lost && tick < LongestGameTicks; ++tick) {
        GravityTick(state, host, random);
        recorder.tick();
        if (host.Lost) {
            break;
        }
        // A piece comes in one row above the well and falls a row at its first tick.
        if (state.CurrentKind != 0 && state.PieceY == WellRows) {
            const bool skilled = pieces++ < skilledPieces;
            keys = skilled ? BestKeys(state) : std::vector<int>{VK_DOWN};
            // A fair player lets a placed piece fall rather than drop it.
            if (skilled) {
                // BestKeys puts the drop last, so this removes the drop alone; a piece already in
                // place is left with no keys.
                keys.pop_back();
            }
            pressed = 0;
            wait = skilled ? firstKeyTicks : 0;
        }
        // The wait counts down only while keys remain. A wait of 3 set in this tick presses three
        // ticks later; a wait of 0 presses at once.
        if (state.CurrentKind != 0 && pressed < keys.size() && wait-- == 0) {
            KeyDown(state, host, keys[pressed]);
            recorder.key(keys[pressed++]);
            wait = keyGapTicks - 1;
        }
    }
    return recorder.finish(state.Score);
}

} // namespace velmor::tables
