// What choosing and loading the player's language costs the program as it starts: the time to
// choose it from the desktop's environment, load the game's and the toolkit's translations and
// install them, and the memory they hold while the program runs, in each language.
#include "run/language.h"
#include "ui/language.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// The process's resident memory, in kB.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

const char* const Locales[] = {"pt_BR.UTF-8", "en_US.UTF-8"};

void BM_ChooseAndLoadLanguage(benchmark::State& state) {
    const velmor::DesktopLanguages desktop{"", "", "", Locales[state.range(0)]};
    const std::vector<std::string> have = velmor::TranslatedLanguages();
    for (auto _ : state) {
        velmor::Translations words(
            velmor::ChooseLanguage(velmor::PreferredLanguages(desktop), have));
        words.install();
        benchmark::DoNotOptimize(&words);
    }
    // What one set of translations keeps in memory, installed as the program keeps it.
    const long before = ResidentKilobytes();
    auto kept = std::make_unique<velmor::Translations>(
        velmor::ChooseLanguage(velmor::PreferredLanguages(desktop), have));
    kept->install();
    state.counters["resident_kB"] = static_cast<double>(ResidentKilobytes() - before);
    state.SetLabel(Locales[state.range(0)]);
}
BENCHMARK(BM_ChooseAndLoadLanguage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
