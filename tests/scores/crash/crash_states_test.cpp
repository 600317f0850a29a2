#include "tests/scores/crash/power_cut.h"
#include "tests/scores/crash/save_paths.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace velmor::crashtest {
namespace {

class CrashStates : public ::testing::TestWithParam<SavePath> {};

// Every disk a power cut may leave at every point of a real save, read by the program's own
// reader. A build whose flushes do nothing must break a promise on every path: otherwise the
// replay would not be seeing the flushes at all.
TEST_P(CrashStates, EveryPowerCutLeavesTheOldTablesOrTheNewWhole) {
    SaveScene scene(GetParam());
    const Disk start = scene.reset();
    Recording recording;
    const Reading after = scene.save(recording);
    const std::vector<Step>& steps = recording.steps;
    ASSERT_TRUE(steps.back().saved) << "the save itself failed";

    std::cout << GetParam().name << ", the changes the save makes:\n";
    for (const Step& step : steps) {
        std::cout << "  " << Described(step, scene.root()) << '\n';
    }
    std::set<std::string> seen[2]; // by whether only the new tables may be there
    std::size_t states = 0;
    std::vector<std::string> broken;
    std::map<std::string, std::size_t> torn; // by what the file reads as
    for (std::size_t done = 0; done <= steps.size(); ++done) {
        const bool mustBeNew =
            done > 0 && steps[done - 1].change == Change::SaveEnded && steps[done - 1].saved;
        const std::string point =
            done == 0 ? "before the save" : "after " + Described(steps[done - 1], scene.root());
        states +=
            ForEachPowerCut(start, steps, done, seen[mustBeNew ? 1 : 0], [&](const Disk& disk) {
                Materialise(disk, scene.root());
                const SaveScene::Verdict verdict = scene.check(after, mustBeNew);
                if (!verdict.torn.empty()) {
                    ++torn[verdict.torn];
                }
                if (!verdict.broken.empty()) {
                    broken.push_back("a power cut " + point + ": " + verdict.broken + ", with\n" +
                                     Listing(disk, scene.root()));
                }
            });
    }
    std::cout << GetParam().name << ": " << states << " power-cut states checked, " << broken.size()
              << " break a promise\n";
    for (const auto& [reading, count] : torn) {
        std::cout << "  written in place, a power cut leaves " << count
                  << " states of old and new bytes mixed that read " << reading << '\n';
    }
    if (FlushesDoNothing()) {
        EXPECT_FALSE(broken.empty())
            << "with every flush doing nothing, no power cut broke a promise";
        return;
    }
    for (std::size_t shown = 0; shown < broken.size() && shown < 5; ++shown) {
        ADD_FAILURE() << broken[shown];
    }
}

INSTANTIATE_TEST_SUITE_P(SavePaths, CrashStates, ::testing::ValuesIn(SavePaths()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmor::crashtest
