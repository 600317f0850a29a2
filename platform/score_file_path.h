#pragma once

#include <filesystem>
#include <optional>

namespace velmor {

// The score file: the --score-file value when given, else $VELMOR_SCORE_FILE, else c:\Velmor.dat
// on Windows and $XDG_DATA_HOME/Velmor/Velmor.dat (~/.local/share by default) elsewhere.
std::filesystem::path ScoreFilePath(const std::optional<std::filesystem::path>& scoreFileOption);

} // namespace velmor
