// A game played the way the desktop program plays it, without its windows: the menu's seed, the
// game's start, its ticks and keys in a given order, and the end of the game recording the result
// in a score file. The page's tests compare the browser's game and file with this one's.
//
// Usage: desktop_game SCORE_FILE SEED LEVEL NAME [EVENT...]
// An EVENT is a count of ticks or one key: L (left), R (right), U (turn), D (drop). Prints the
// fill colours of the well's 250 squares after the last event (0xRRGGBB in hex, square 0 first),
// then ticks on until the game is lost and prints the final score, and the game's log (its bytes
// in hex) as the desktop records it.
#include "core/game.h"
#include "core/quiet_host.h"
#include "core/random_source.h"
#include "run/game_recorder.h"
#include "scores/score_file.h"
#include "scores/score_record.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

using namespace velmor;

// Far more ticks than any game lasts: a game that does not end is a fault.
constexpr int LongestGame = 100000;
constexpr std::size_t WellSquares = std::size_t{WellColumns} * WellRows;

// A whole number of the command line; anything else ends the program as a usage error.
template <typename Number> Number Parsed(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        std::fprintf(stderr, "not a number: %.*s\n", static_cast<int>(text.size()), text.data());
        std::exit(2);
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: desktop_game SCORE_FILE SEED LEVEL NAME [EVENT...]\n");
        return 2;
    }
    const std::filesystem::path scoreFile = argv[1];
    ScoreState scores;
    ClearScoreTables(scores);
    ReadScoreFile(scores, scoreFile);
    scores.SpeedLevel = Parsed<int>(argv[3]);
    scores.PlayerName = WithoutOuterSpaces(argv[4]);

    GameState game;
    game.TickInterval = TickIntervals.at(static_cast<std::size_t>(scores.SpeedLevel));
    const auto seed = Parsed<std::uint64_t>(argv[2]);
    SeededRandom random(seed);
    QuietGameHost host;
    GameRecorder recorder;
    recorder.start(scores.SpeedLevel, seed);
    StartGame(game, host, random);

    const std::map<std::string_view, int> keys{
        {"L", VK_LEFT}, {"R", VK_RIGHT}, {"U", VK_UP}, {"D", VK_DOWN}};
    for (int index = 5; index < argc && !host.Lost; ++index) {
        const std::string_view event = argv[index];
        if (const auto key = keys.find(event); key != keys.end()) {
            KeyDown(game, host, key->second);
            recorder.key(key->second);
            continue;
        }
        for (int tick = Parsed<int>(event); tick > 0 && !host.Lost; --tick) {
            recorder.tick();
            GravityTick(game, host, random);
        }
    }
    for (std::size_t square = 0; square < WellSquares; ++square) {
        std::printf("%06" PRIx32 "%c", game.Shape1.fill(square),
                    square + 1 < WellSquares ? ' ' : '\n');
    }
    for (int tick = 0; tick < LongestGame && !host.Lost; ++tick) {
        recorder.tick();
        GravityTick(game, host, random);
    }
    if (!host.Lost) {
        std::fprintf(stderr, "the game did not end\n");
        return 1;
    }
    if (const GameRecord record = RecordGameResult(scores, game.Score, scoreFile);
        !record.Write.Ok) {
        std::fprintf(stderr, "%s\n", WriteFailureMessage(scoreFile, record.Write).c_str());
        return 1;
    }
    std::printf("%d\n", game.Score);
    for (const char byte : EncodeGameLog(recorder.finish(game.Score))) {
        std::printf("%02x", static_cast<unsigned char>(byte));
    }
    std::printf("\n");
    return 0;
}
