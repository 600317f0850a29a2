#include "platform/score_file_path.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
// The shell's declarations need the system's first.
#include <knownfolders.h>
#include <shlobj.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace velmor {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// The value as Windows keeps it, in wide characters: the C library's copy of the environment is
// in the ANSI code page, which has no room for most of the letters a folder's name may hold.
std::optional<std::wstring> EnvironmentValue(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);
    }
}

// The player's own application data folder, which roams with the account, as Windows names it.
std::optional<fs::path> RoamingAppData() {
    PWSTR folder = nullptr;
    std::optional<fs::path> found;
    if (SUCCEEDED(
            SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder))) {
        found = fs::path(folder);
    }
    CoTaskMemFree(folder);
    return found;
}

// Where the game kept its scores by default before it kept them in the player's own folder.
fs::path FormerDefault() {
    return L"c:\\Velmor.dat";
}
#else
std::optional<std::string> EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}
#endif

// An empty variable counts as unset, as the desktop's base-directory rules have it.
std::optional<fs::path> Environment(const fs::path::value_type* name) {
    const auto value = EnvironmentValue(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    return fs::path(*value);
}

// The variable that names the score file.
#ifdef _WIN32
constexpr const wchar_t* ScoreFileVariable = L"VELMOR_SCORE_FILE";
#else
constexpr const char* ScoreFileVariable = "VELMOR_SCORE_FILE";
#endif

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
    // Without a known folder (a profile Windows could not load) the scores stay where they were.
    const auto appData = RoamingAppData();
    return appData ? *appData / L"Velmor" / L"Velmor.dat" : FormerDefault();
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
    if (const auto fromEnvironment = Environment(ScoreFileVariable)) {
        return Absolute(*fromEnvironment);
    }
    return DefaultScoreFilePath();
}

fs::path FormerScoreFilePath([[maybe_unused]] const std::optional<fs::path>& scoreFileOption) {
#ifdef _WIN32
    if (!scoreFileOption && !Environment(ScoreFileVariable)) {
        return FormerDefault();
    }
#endif
    return {};
}

} // namespace velmor
