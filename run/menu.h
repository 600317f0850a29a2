#pragma once

#include "run/run_state.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace velmor {

// What the menu shows once it has loaded.
struct MenuLoad {
    // The rows of the lists of levels 1..3, as ListedEntries gives them.
    std::array<std::vector<ScoreEntry>, SpeedLevels> Lists;
    // The score file gave something to tell the player, who has not heard of it yet this run.
    bool TellProblem = false;
};

// Fills the emptied tables from the score file; true when it found damage, or a file it could
// not read, that the player is to hear of.
using ScoreFileReader = std::function<bool(ScoreState&)>;

// The menu's load: the tables emptied and read again from the score file, the lists made from
// them, the speed remembered from the last game (medium at the first load) and the pieces seeded
// with the run's seed, else the time of day.
MenuLoad LoadMenu(RunState& run, const ScoreFileReader& readScoreFile);

// True only the first time a damaged or unreadable score file is to be told in this run.
bool TakeDamageReport(RunState& run);

// Another score file took the place of the one the run read: its damage is news again.
void ForgetDamageReport(RunState& run);

// The next game's pieces drawn from seed, and its log told so: the menu's own seed, or a table
// server's session's.
void SeedPieces(RunState& run, std::uint64_t seed);

// The play button with the name box's text. A name empty without its outer spaces is refused
// (the player is told); otherwise the name, kept as the score file keeps it, and the chosen
// speed's gravity period are the next game's.
bool AcceptPlayer(RunState& run, std::string_view nameBoxText);

} // namespace velmor
