#include "platform/score_file_path.h"

#include <cstdlib>

namespace velmor {

namespace {

// An empty variable counts as unset, as the desktop's base-directory rules have it.
std::optional<std::filesystem::path> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::filesystem::path DefaultScoreFilePath() {
#ifdef _WIN32
    return std::filesystem::path("c:\\Velmor.dat");
#else
    std::filesystem::path dataHome;
    if (const auto xdg = Environment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        dataHome = *xdg;
    } else if (const auto home = Environment("HOME")) {
        dataHome = *home / ".local" / "share";
    }
    return dataHome / "Velmor" / "Velmor.dat";
#endif
}

} // namespace

std::filesystem::path ScoreFilePath(const std::optional<std::filesystem::path>& scoreFileOption) {
    if (scoreFileOption) {
        return *scoreFileOption;
    }
    if (const auto fromEnvironment = Environment("VELMOR_SCORE_FILE")) {
        return *fromEnvironment;
    }
    return DefaultScoreFilePath();
}

} // namespace velmor
