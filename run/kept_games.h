#pragma once

// The logs a player's front-end keeps of the games played: each under a name of its own, beside
// the score file; of them, those of the last games and those of the games that hold a place in
// the tables. The desktop keeps them as files, the page in its storage, by the same names.

#include "run/run_state.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmor {

inline constexpr std::size_t KeptLastGames = 20;
inline constexpr std::string_view GameLogExtension = ".velmorgame";
// The folder of the logs beside the score file.
inline constexpr const char* GamesFolderName = "games";

struct KeptGame {
    std::string Name;
    std::string Bytes;
    // Whether the record read the score file whole. Tables read from a damaged or unreadable file
    // may lack results whose games are kept, so then no log is forgotten.
    bool TablesWhole = true;
};

// The log of the run's next game begins: at the speed chosen, with the seed the menu gave the
// pieces.
void BeginGameLog(RunState& run);

// The run's next game is a whole game's log shown again: its speed's period, its pieces' seed,
// and its log begun anew.
void BeginReplay(RunState& run, const GameLog& log);

// The milliseconds since 1970 (UTC) on the system's clock.
std::int64_t UnixMilliseconds();

// The log of the game just lost, by the run's player, and the name it is kept under: when it
// ended (UTC), its speed, its score, its player, and a digest of its bytes, so that no two
// games share a name: "20270103-141502123-2-130-Ana-0123456789abcdef.velmorgame". The player's
// name is written with every character but letters, digits and spaces as %XX.
KeptGame LostGameLog(const RunState& run, std::int64_t unixMilliseconds);

// Of the names of the logs kept, those to keep no longer once `game` is kept, with the tables as
// they are: neither of the last KeptLastGames games nor of a table's result (the first game kept
// of that player, speed and score); none when the tables are not the score file's whole. A name
// that LostGameLog did not make is never given.
std::vector<std::string> GameLogsToForget(const std::vector<std::string>& names,
                                          const ScoreState& tables, const KeptGame& game);

// The desktop's folder of logs, beside the score file.
std::filesystem::path GamesFolder(const std::filesystem::path& scoreFile);

// Keeps the log in the folder as the score file is kept (a temporary file flushed, then renamed
// into place, then the folder flushed), then removes the logs no longer to keep and the
// temporary files of logs that runs stopped while writing left. An error tells why the log could
// not be kept.
std::error_code KeepGameLog(const std::filesystem::path& folder, const KeptGame& game,
                            const ScoreState& tables);

// Reads a log's file, at most one byte more than the largest log, so that a larger file reads as
// too large without being read whole. An error tells why it could not be read.
std::error_code ReadGameLogFile(const std::filesystem::path& file, std::string& bytes);

} // namespace velmor
