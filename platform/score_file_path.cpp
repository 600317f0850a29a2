#include "platform/score_file_path.h"

#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace velmor {

namespace fs = std::filesystem;

namespace {

// An empty variable counts as unset, as the desktop's base-directory rules have it.
std::optional<fs::path> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

fs::path Absolute(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute;
}

#ifndef _WIN32
// $HOME, else the account's own entry (a service or a cleared environment may have no $HOME).
std::optional<fs::path> HomeFolder() {
    if (auto home = Environment("HOME"); home && home->is_absolute()) {
        return home;
    }
    const passwd* account = getpwuid(getuid());
    if (account != nullptr && account->pw_dir != nullptr &&
        fs::path(account->pw_dir).is_absolute()) {
        return fs::path(account->pw_dir);
    }
    return std::nullopt;
}
#endif

} // namespace

fs::path DefaultScoreFilePath() {
#ifdef _WIN32
    return fs::path("c:\\Velmor.dat");
#else
    fs::path dataHome;
    if (const auto xdg = Environment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        dataHome = *xdg;
    } else if (const auto home = HomeFolder()) {
        dataHome = *home / ".local" / "share";
    }
    // With no home at all, the folder the program started in.
    return Absolute(dataHome / "Velmor" / "Velmor.dat");
#endif
}

fs::path ScoreFilePath(const std::optional<fs::path>& scoreFileOption) {
    if (scoreFileOption) {
        return Absolute(*scoreFileOption);
    }
    if (const auto fromEnvironment = Environment("VELMOR_SCORE_FILE")) {
        return Absolute(*fromEnvironment);
    }
    return DefaultScoreFilePath();
}

} // namespace velmor
