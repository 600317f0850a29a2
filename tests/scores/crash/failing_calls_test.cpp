#include "tests/scores/crash/power_cut.h"
#include "tests/scores/crash/save_paths.h"

#include <gtest/gtest.h>

#include <iostream>

namespace velmor::crashtest {
namespace {

const char* FaultName(Fault fault) {
    switch (fault) {
    case Fault::NoSpace:
        return "ENOSPC";
    case Fault::InputOutput:
        return "EIO";
    case Fault::Interrupted:
        return "EINTR";
    default:
        return "a short write";
    }
}

bool Writes(const std::string& call) {
    return call == "write" || call == "pwrite" || call == "pwrite64";
}

// The calls a signal may interrupt before they do anything, which the save then makes again.
// Closing is not among them: the system lets go of the file even when interrupted.
bool TriedAgainWhenInterrupted(const std::string& call) {
    return Writes(call) || call == "read" || call == "open" || call == "fsync" || call == "flock";
}

// What breaks when the save's call number `call`, named name, fails with fault: empty when
// nothing does.
std::string ProblemWhenFailing(SaveScene& scene, const Reading& after, const std::string& name,
                               int call, Fault fault) {
    const Disk start = scene.reset();
    Recording recording;
    scene.save(recording, call, fault);
    const bool saved = recording.steps.back().saved;
    bool alwaysNew = true;
    std::string problem;
    std::set<std::string> seen;
    ForEachPowerCut(start, recording.steps, recording.steps.size(), seen, [&](const Disk& disk) {
        Materialise(disk, scene.root());
        const SaveScene::Verdict verdict = scene.check(after, saved);
        alwaysNew = alwaysNew && verdict.readsNew;
        if (problem.empty() && !verdict.broken.empty()) {
            problem = verdict.broken + ", with\n" + Listing(disk, scene.root());
        }
    });
    // Made again at once, even where the save would succeed without it (a lock not held).
    const auto next = static_cast<std::size_t>(call) + 1;
    if (problem.empty() && fault == Fault::Interrupted && TriedAgainWhenInterrupted(name) &&
        (next >= recording.calls.size() || recording.calls[next] != name)) {
        problem = "an interrupted " + name + " is not made again";
    }
    if (problem.empty() && !saved && alwaysNew) {
        problem = "the new tables are durable, yet the save is reported failed";
    }
    return problem;
}

class FailingCalls : public ::testing::TestWithParam<SavePath> {};

// Each call of a real save failing in turn. After each, every disk a power cut may then leave
// (the disk as it is among them) holds the old tables or the new whole, a next save cleans up
// what the failed one left, and the save's outcome is the truth: reported made, the new tables
// are durable; reported failed, they are not. A call interrupted before it did anything is made
// again, and the save goes on.
TEST_P(FailingCalls, EachCallFailingInTurnKeepsTheRecordsAndTellsTheTruth) {
    SaveScene scene(GetParam());
    scene.reset();
    Recording clean;
    const Reading after = scene.save(clean);
    ASSERT_TRUE(clean.steps.back().saved) << "the save itself failed";

    std::size_t runs = 0;
    std::vector<std::string> broken;
    for (std::size_t call = 0; call < clean.calls.size(); ++call) {
        for (const Fault fault :
             {Fault::NoSpace, Fault::InputOutput, Fault::Interrupted, Fault::ShortWrite}) {
            if (fault == Fault::ShortWrite && !Writes(clean.calls[call])) {
                continue;
            }
            ++runs;
            const std::string problem =
                ProblemWhenFailing(scene, after, clean.calls[call], static_cast<int>(call), fault);
            if (!problem.empty()) {
                broken.push_back(clean.calls[call] + " (call " + std::to_string(call) +
                                 ") failing with " + FaultName(fault) + ": " + problem);
            }
        }
    }
    std::cout << GetParam().name << ": " << clean.calls.size() << " calls, " << runs
              << " saves with one failing, " << broken.size() << " break a promise\n";
    for (std::size_t shown = 0; shown < broken.size() && shown < 10; ++shown) {
        ADD_FAILURE() << broken[shown];
    }
}

INSTANTIATE_TEST_SUITE_P(SavePaths, FailingCalls, ::testing::ValuesIn(SavePaths()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmor::crashtest
