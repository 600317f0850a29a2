#pragma once

#include <filesystem>
#include <optional>

namespace velmor {

// c:\Velmor.dat on Windows; elsewhere $XDG_DATA_HOME/Velmor/Velmor.dat, by default under the
// account's home (~/.local/share), the home taken from the password database when $HOME is
// unset. Always a full path.
std::filesystem::path DefaultScoreFilePath();

// The score file: the --score-file value when given, else $VELMOR_SCORE_FILE, else the default;
// a relative one is taken from the current folder once, at start.
std::filesystem::path ScoreFilePath(const std::optional<std::filesystem::path>& scoreFileOption);

} // namespace velmor
