// How long the menu window takes to draw its picture and title for a screen's pixel ratio, which
// it does as it is made.
#include "assets/art.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_DrawPiecesPicture(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmor::drawPiecesPicture(scale));
    }
}
BENCHMARK(BM_DrawPiecesPicture)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);

void BM_DrawTitle(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmor::drawTitle(scale));
    }
}
BENCHMARK(BM_DrawTitle)->Arg(100)->Arg(150)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The title's letters need the font database, which needs an application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
