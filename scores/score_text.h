#pragma once

// The score file's text: its lines read into the three tables, and the tables made into its bytes.
// Pure functions over bytes, with no system call, so that every edition reads and makes the
// same bytes, wherever it keeps them.

#include "scores/score_state.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace velmor {

// No line of the format comes near this: a typed name has at most 12 characters. A longer line
// is not a name, and holding it whole could take all the memory there is.
inline constexpr std::size_t LongestLine = 1024;

// The largest file the format makes: the three counts and fifteen entries a level, every line at
// its longest with its CR LF. Anything larger is no score file the game could have written.
inline constexpr std::size_t LargestScoreFile =
    static_cast<std::size_t>(SpeedLevels + SpeedLevels * MaxEntries * 2) * (LongestLine + 2);

// What the bytes held. Damaged where they break off, hold something other than the format, a
// line longer than LongestLine, or anything but spaces and line ends after the tables: the tables
// then keep the whole entries read before the fault, with every count within 0..15.
struct ScoreText {
    ScoreState Tables;
    bool Damaged = false;
};

// Reads the tables from the whole bytes of a score file.
ScoreText ReadScoreText(std::string_view bytes);

// The bytes of a score file that holds the tables of state. Counts must be within 0..15.
std::string ScoreFileBytes(const ScoreState& state);

// The next bytes of a file, up to size into into: how many, 0 at its end, -1 when reading fails.
using ByteSource = std::function<std::ptrdiff_t(char* into, std::size_t size)>;

// The bytes held in memory as a source, given once.
ByteSource SourceOfBytes(std::string_view bytes);

enum class TablesRead { Whole, Damaged, Failed };

// Reads the tables into state (the caller has cleared them) from a file of any size, a block at a
// time as the source gives it. Failed when the source failed before the tables were read whole.
TablesRead ReadScoreTables(const ByteSource& source, ScoreState& state);

// A name as the file gives it back: without leading and trailing spaces.
std::string WithoutOuterSpaces(std::string_view text);

} // namespace velmor
