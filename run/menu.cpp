/*
 * Readies the shared RunState for the next game: LoadMenu fills the tables, settles the speed and
 * seeds the pieces, and AcceptPlayer then takes the name and turns that speed into a tick period.
 */
#include "run/menu.h"

#include "core/game.h"
#include "scores/score_text.h"

#include <utility>

namespace velmor {

namespace {

constexpr int DefaultSpeedLevel = 2;

} // namespace

MenuLoad LoadMenu(RunState& run, const ScoreFileReader& readScoreFile) {
    ClearScoreTables(run.Scores);
    MenuLoad load;
    // The reader must come first: the run's single report is used up only when there is a problem
    // to tell.
    load.TellProblem = readScoreFile(run.Scores) && TakeDamageReport(run);
    for (int level = 1; level <= SpeedLevels; ++level) {
        load.Lists[static_cast<std::size_t>(level - 1)] = ListedEntries(run.Scores, level);
    }
    if (run.Scores.SpeedLevel == 0) {
        run.Scores.SpeedLevel = DefaultSpeedLevel;
    }
    SeedPieces(run, run.Seed.value_or(TimeOfDaySeed()));
    return load;
}

void SeedPieces(RunState& run, std::uint64_t seed) {
    run.PiecesSeed = seed;
    run.Random.seed(seed);
}

bool TakeDamageReport(RunState& run) {
    return !std::exchange(run.DamageReported, true);
}

void ForgetDamageReport(RunState& run) {
    run.DamageReported = false;
}

bool AcceptPlayer(RunState& run, std::string_view nameBoxText) {
    std::string name = WithoutOuterSpaces(nameBoxText);
    if (name.empty()) {
        return false;
    }
    run.Scores.PlayerName = std::move(name);
    // The level indexes TickIntervals as it is, without the minus one that LoadMenu's lists need.
    run.Game.TickInterval = TickIntervals[static_cast<std::size_t>(run.Scores.SpeedLevel)];
    return true;
}

} // namespace velmor
