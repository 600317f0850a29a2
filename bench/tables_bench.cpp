// How many games one core replays a second, as the table server replays every game it is sent
// before recording it: the bot's games on four seeds, from short ones to long ones.
#include "bench/tables_games.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velmor;
using namespace velmor::tables;

void VerifyGames(benchmark::State& state) {
    std::vector<std::string> logs;
    std::vector<std::uint32_t> ticks;
    for (const std::uint64_t seed : {20270103U, 1U, 2U, 3U}) {
        for (const GameLog& game : BenchGames(seed, 16)) {
            logs.push_back(EncodeGameLog(game));
            ticks.push_back(game.LossTick);
        }
    }
    double ticksReplayed = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const GameLogReplay replay = ReplayGameLog(logs[next]);
        benchmark::DoNotOptimize(replay.Ticks);
        if (replay.Fault) {
            state.SkipWithError("a game did not replay whole");
        }
        ticksReplayed += ticks[next];
        next = (next + 1) % logs.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ticks_per_game"] = ticksReplayed / static_cast<double>(state.iterations());
    state.counters["ticks_per_second"] =
        benchmark::Counter(ticksReplayed, benchmark::Counter::kIsRate);
}
BENCHMARK(VerifyGames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
