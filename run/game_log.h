#pragma once

// A game as its log keeps it: the speed, the seed and every key with the gravity ticks before it,
// up to the tick that lost the game, and the score. The rules are the same wherever they run, so
// the log replays to the very game that was played: its bytes are the same from every front-end,
// and a replay finds a log that is not a whole game. The bytes are laid out in docs/game-log.md.

#include "core/game_state.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The layout of a log's bytes, and the rules that replay it; a log of any other is refused.
inline constexpr int GameLogFormat = 1;
inline constexpr int GameRulesVersion = 1;

// The most bytes a log may have: some million keys, days of play.
inline constexpr std::size_t LargestGameLog = std::size_t{1} << 22;
// The most gravity ticks a game may last: over a week at the fast speed.
inline constexpr std::uint32_t LongestGameTicks = std::uint32_t{1} << 24;

// The keys a game takes, in the order of their virtual-key codes. The pause key is not a move:
// it is never logged, nor is any key the game does not listen to.
enum class LoggedKey : std::uint8_t { Left, Up, Right, Down };

// A key of the game and the number of gravity ticks that ran before it.
struct KeyPress {
    std::uint32_t Tick = 0;
    LoggedKey Key = LoggedKey::Left;

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

struct GameLog {
    int Speed = 0; // 1 slow, 2 medium, 3 fast
    std::uint64_t Seed = 0;
    // In the order they were pressed, so their ticks never fall.
    std::vector<KeyPress> Keys;
    // The tick that lost the game, counted from 1: the number of ticks the game lasted. Every
    // key came before it.
    std::uint32_t LossTick = 0;
    std::int32_t Score = 0;

    friend bool operator==(const GameLog&, const GameLog&) = default;
};

// The logged key of a virtual-key code; none for the pause key and the keys the game ignores.
std::optional<LoggedKey> LoggedKeyOf(int virtualKey);
int VirtualKeyOf(LoggedKey key);

// Why bytes are not the log of a whole game.
enum class GameLogFault {
    // Read from the bytes alone.
    TooLarge,      // more than LargestGameLog bytes
    NotAGameLog,   // they do not begin as a log does
    UnknownFormat, // a layout other than GameLogFormat
    UnknownRules,  // rules other than GameRulesVersion
    UnknownSpeed,  // a speed other than 1, 2 or 3
    Truncated,     // they end inside the log
    Malformed,     // a number written longer than it needs or too large, or bytes after the end
    TooLong,       // more than LongestGameTicks ticks
    // Found by the replay.
    KeysAfterLoss, // the game was lost before a key of the log
    LostEarlier,   // the game was lost after the last key, but before the log's loss tick
    NoLoss,        // the game was not lost at the log's loss tick
    WrongScore,    // the game ended with another score than the log's
};

// Why, in a sentence of the game's own language (Portuguese), marked for the translators under
// the context "velmor::GameLog".
const char* GameLogFaultText(GameLogFault fault);

// The bytes of a log. The log is one the game played: a speed of 1 to 3, keys in order, every
// key before the loss tick, no more than LongestGameTicks ticks, a score not below 0.
std::string EncodeGameLog(const GameLog& log);

struct DecodedGameLog {
    std::optional<GameLogFault> Fault; // none: the bytes are a log
    GameLog Log;                       // what was read before the fault
};

// Reads a log from its bytes, refusing what the bytes alone show is not one; nothing it makes is
// larger than the bytes. The log read gives the same bytes again.
DecodedGameLog DecodeGameLog(std::string_view bytes);

struct GameLogReplay {
    std::optional<GameLogFault> Fault; // none: a whole game, lost as its log says
    GameLog Log;                       // as read from the bytes
    // The ticks replayed: for a whole game the log's loss tick; otherwise where the replay
    // stopped (for a game lost too soon, the tick that lost it).
    std::uint32_t Ticks = 0;
    // The well, the preview and the score where the replay stopped.
    GameState Final;
};

// Plays a log's game again by the rules, from its seed, its keys and its ticks: a whole game is
// lost at the log's loss tick and not before, with the log's score.
GameLogReplay ReplayGameLog(std::string_view bytes);

} // namespace velmor
