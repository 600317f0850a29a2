#pragma once

#include "scores/score_state.h"
#include "tests/file_bytes.h"
#include "texts/fill.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#endif

namespace velmor {

inline void PrintTo(const ScoreEntry& entry, std::ostream* out) {
    *out << '{' << ::testing::PrintToString(entry.Name) << ", " << entry.Score << '}';
}

namespace scoretest {

using filebytes::ReadBytes;
using filebytes::WriteBytes;
using text::Filled;
namespace file_text = text::score_file;

// A text of the game as a pattern of a death test's output: its letters as they are, each place
// filled with a pattern of its own.
inline std::string TextPattern(std::string_view text,
                               std::initializer_list<std::string_view> places) {
    std::string letters;
    for (const char c : text) {
        if (std::string_view(".[]{}()\\*+?^$|").find(c) != std::string_view::npos) {
            letters += '\\';
        }
        letters += c;
    }
    return Filled(letters, places);
}

// Each test works in a folder of its own under the system's temporary folder, never near a
// player's score file.
class ScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("velmor-") + test->test_suite_name() + "-" + test->name() +
                           "-" + std::to_string(std::random_device{}());
        std::replace(name.begin(), name.end(), '/', '-');
        m_folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(m_folder);
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::filesystem::path InFolder(std::string_view name) const { return m_folder / name; }

    std::filesystem::path m_folder;
};

// The names in the folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Sets the file's time a day back and gives the time it then holds: a system may keep it in
// coarser steps than the clock's (whole seconds, as Windows' C runtime sets it).
inline std::filesystem::file_time_type BackdatedADay(const std::filesystem::path& path) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::hours(24));
    return std::filesystem::last_write_time(path);
}

#ifndef _WIN32
// The administrator may do anything with any file, so checks of what a player may not do run in
// a child process as an account of no privilege.
inline void GiveUpAdministratorRights() {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        std::_Exit(2);
    }
}

// Another process holding the lock on the folder that every copy of the game takes to record a
// game, as a copy stopped in the middle of its save would, until this is destroyed.
class FolderLockedElsewhere {
public:
    explicit FolderLockedElsewhere(const std::filesystem::path& folder) {
        int locked[2];
        int release[2];
        if (pipe(locked) != 0 || pipe(release) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        m_holder = fork();
        if (m_holder == 0) {
            close(locked[0]);
            close(release[1]);
            const int opened = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            const char told = opened >= 0 && flock(opened, LOCK_EX) == 0 ? 'y' : 'n';
            char ignored = 0;
            if (write(locked[1], &told, 1) != 1 || read(release[0], &ignored, 1) < 0) {
                std::_Exit(1);
            }
            std::_Exit(0);
        }
        close(locked[1]);
        close(release[0]);
        m_release = release[1];
        char told = 'n';
        EXPECT_TRUE(read(locked[0], &told, 1) == 1 && told == 'y') << "the folder was not locked";
        close(locked[0]);
    }
    ~FolderLockedElsewhere() {
        close(m_release);
        waitpid(m_holder, nullptr, 0);
    }
    FolderLockedElsewhere(const FolderLockedElsewhere&) = delete;
    FolderLockedElsewhere& operator=(const FolderLockedElsewhere&) = delete;

private:
    pid_t m_holder = -1;
    int m_release = -1;
};
#endif

// The counted entries of levels 1..3, for comparing whole tables.
using Tables = std::vector<std::vector<ScoreEntry>>;

inline Tables TablesOf(const ScoreState& state) {
    Tables tables(SpeedLevels);
    for (int level = 1; level <= SpeedLevels; ++level) {
        const auto& row = state.ScoreTable[level];
        tables[level - 1].assign(row.begin() + 1, row.begin() + 1 + state.EntryCount[level]);
    }
    return tables;
}

inline ScoreState StateOf(const Tables& tables) {
    ScoreState state;
    for (int level = 1; level <= SpeedLevels; ++level) {
        const auto& entries = tables[level - 1];
        state.EntryCount[level] = static_cast<int>(entries.size());
        std::copy(entries.begin(), entries.end(), state.ScoreTable[level].begin() + 1);
    }
    return state;
}

// Level 1: Ana 120, Rui 80; level 2 empty; level 3: Bia 450.
inline const Tables ExampleTables = {{{"Ana", 120}, {"Rui", 80}}, {}, {{"Bia", 450}}};
inline const std::string ExampleBytes = " 2 \r\n 0 \r\n 1 \r\n"
                                        "Ana\r\n 120 \r\nRui\r\n 80 \r\n"
                                        "Bia\r\n 450 \r\n";

} // namespace scoretest
} // namespace velmor
