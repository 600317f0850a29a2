#pragma once

#include <filesystem>
#include <optional>

namespace velmor {

// On Windows %APPDATA%\Velmor\Velmor.dat, in the player's own roaming application data folder;
// elsewhere $XDG_DATA_HOME/Velmor/Velmor.dat, by default under the
// account's home (~/.local/share), the home taken from the password database when $HOME is
// unset. Always a full path.
std::filesystem::path DefaultScoreFilePath();

// The score file: the --score-file value when given, else $VELMOR_SCORE_FILE, else the default;
// a relative one is taken from the current folder once, at start.
std::filesystem::path ScoreFilePath(const std::optional<std::filesystem::path>& scoreFileOption);

// The file whose records the default score file starts from while it is not there yet: on
// Windows c:\Velmor.dat, where the game kept them before. Empty elsewhere, and wherever the player
// named the score file.
std::filesystem::path
FormerScoreFilePath(const std::optional<std::filesystem::path>& scoreFileOption);

} // namespace velmor
