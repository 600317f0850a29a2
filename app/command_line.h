#pragma once

#include "run/game_log.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velmor {

class Translations;

// velmor [--score-file ARQUIVO] [--seed N] [--verify ARQUIVO] [--replay ARQUIVO] [--tables URL]
// [--help] [--version], read before the window system is reached, so that help, version, a log's
// check and mistakes need no display.
struct CommandLine {
    bool help = false;
    bool version = false;
    std::optional<std::filesystem::path> scoreFile;
    std::optional<std::uint64_t> seed;
    // A game's log to check, or to show again in the game window.
    std::optional<std::filesystem::path> verify;
    std::optional<std::filesystem::path> replay;
    // --tables URL: the table server whose shared tables the player plays for.
    std::optional<std::string> tables;
    // One line for the player when the command line is not understood; empty when it is.
    std::string error;
};

// The arguments are UTF-8 on Windows, the system's own bytes elsewhere. Its mistakes are told in
// the player's language.
CommandLine ReadCommandLine(int argc, const char* const* argv, const Translations& words);

// The help in the player's language, naming the score file used when neither --score-file nor
// VELMOR_SCORE_FILE is given.
std::string HelpText(const std::filesystem::path& defaultScoreFile, const Translations& words);

// What a command that needs no window says, and how it ends.
struct CommandResult {
    int exitCode = 0;
    std::string out;
    std::string err;
};

struct VerifiedGameLog {
    // --verify: the log's speed, seed, ticks and score (0), or why the file is not the log of a
    // whole game (1), in the player's language.
    CommandResult Result;
    // The whole game's, for --replay to show.
    GameLog Log;
};

VerifiedGameLog VerifyGameLogFile(const std::filesystem::path& file, const Translations& words);

} // namespace velmor
