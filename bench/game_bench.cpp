// How long the rules take for a gravity tick and for a key command in a long game played with a
// fixed seed and random keys, and how many squares each tick gives the window to repaint.
#include "core/game.h"
#include "core/quiet_host.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace velmor;

constexpr int SteeringKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_UP};

struct Game {
    GameState state;
    QuietGameHost host;
    SeededRandom random{2024};

    Game() { restart(); }
    void restart() {
        host.Lost = false;
        state.TickInterval = 40;
        StartGame(state, host, random);
        state.Shape1.takeChanged();
    }
    int randomKey() { return SteeringKeys[static_cast<int>(random.draw() * 7)]; }
};

template <typename Step> double Timed(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration is one tick, after one key as a player would press between ticks; only the tick
// is timed. The counters tell how many squares the window had to repaint.
void BM_GravityTick(benchmark::State& run) {
    Game game;
    double squares = 0;
    std::size_t most = 0;
    std::size_t mostFalling = 0;
    for (auto _ : run) {
        KeyDown(game.state, game.host, game.randomKey());
        game.state.Shape1.takeChanged();
        const int rowBefore = game.state.PieceY;
        const bool falling = game.state.CurrentKind != 0;
        run.SetIterationTime(Timed([&] { GravityTick(game.state, game.host, game.random); }));
        const std::size_t changed = game.state.Shape1.takeChanged().size();
        squares += static_cast<double>(changed);
        most = std::max(most, changed);
        // A piece that moved down one row rather than locking.
        if (falling && game.state.PieceY == rowBefore - 1) {
            mostFalling = std::max(mostFalling, changed);
        }
        if (game.host.Lost) {
            game.restart();
        }
    }
    run.counters["squares/tick"] = squares / static_cast<double>(run.iterations());
    run.counters["most squares in a tick"] = static_cast<double>(most);
    run.counters["most squares in a falling tick"] = static_cast<double>(mostFalling);
}
BENCHMARK(BM_GravityTick)->UseManualTime();

// Each iteration is one key command; three keys between ticks, and only the keys are timed.
void BM_KeyCommand(benchmark::State& run) {
    Game game;
    int keysSinceTick = 0;
    for (auto _ : run) {
        const int key = game.randomKey();
        run.SetIterationTime(Timed([&] { KeyDown(game.state, game.host, key); }));
        if (++keysSinceTick == 3) {
            GravityTick(game.state, game.host, game.random);
            if (game.host.Lost) {
                game.restart();
            }
            keysSinceTick = 0;
        }
    }
}
BENCHMARK(BM_KeyCommand)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
