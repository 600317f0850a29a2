// How many games one core replays a second: the bot's games, as the table server replays every
// game it is sent before recording it.
#include "bench/tables_games.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velmor;
using namespace velmor::tables;

void VerifyGames(benchmark::State& state) {
    std::vector<std::string> logs;
    std::int64_t ticks = 0;
    for (const GameLog& game : BenchGames(20270103, 64)) {
        logs.push_back(EncodeGameLog(game));
        ticks += game.LossTick;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const GameLogReplay replay = ReplayGameLog(logs[next]);
        benchmark::DoNotOptimize(replay.Ticks);
        if (replay.Fault) {
            state.SkipWithError("a game did not replay whole");
        }
        next = (next + 1) % logs.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ticks_per_game"] =
        static_cast<double>(ticks) / static_cast<double>(logs.size());
}
BENCHMARK(VerifyGames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
