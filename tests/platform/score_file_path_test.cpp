/*
 * Checks which path the score file gets from a given path, the environment variables and the
 * account's home, in that order of precedence. The fixture starts each test from the same known
 * environment, so the user's own settings can't change a result. Tests then alter variables
 * through Set and compare the path returned for them.
 */
#include "platform/score_file_path.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmor {
namespace {

// Sets the variables the path depends on for one test and puts the old values back after it.
class ScoreFilePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"VELMOR_SCORE_FILE", "XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // Unset and empty are kept apart, as TearDown must restore either exactly. The value
            // is copied, because the pointer from getenv may not outlive the changes that follow.
            m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value)
                                                        : std::nullopt);
        }
        Set("VELMOR_SCORE_FILE", std::nullopt);
        Set("XDG_DATA_HOME", std::nullopt);
        Set("HOME", "/home/ana");
    }

    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            Set(name, value);
        }
    }

    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            // The 1 lets setenv replace a value that is already there; without it the HOME set by
            // SetUp would stay the user's own.
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(ScoreFilePathTest, TheCommandLineWinsOverEverything) {
    Set("VELMOR_SCORE_FILE", "/tmp/from-environment.dat");
    EXPECT_EQ(ScoreFilePath(std::filesystem::path("/tmp/given.dat")), "/tmp/given.dat");
}

TEST_F(ScoreFilePathTest, TheEnvironmentWinsOverTheDefault) {
    Set("VELMOR_SCORE_FILE", "/tmp/from-environment.dat");
    Set("XDG_DATA_HOME", "/data");
    EXPECT_EQ(ScoreFilePath(std::nullopt), "/tmp/from-environment.dat");
}

TEST_F(ScoreFilePathTest, TheDefaultLiesInTheUsersDataFolder) {
    EXPECT_EQ(ScoreFilePath(std::nullopt), "/home/ana/.local/share/Velmor/Velmor.dat");
    Set("XDG_DATA_HOME", "/data");
    // XDG_DATA_HOME replaces the whole "/home/ana/.local/share" part, not just the home in it.
    EXPECT_EQ(ScoreFilePath(std::nullopt), "/data/Velmor/Velmor.dat");
}

// Only Windows had another default before: no other system reads an earlier file.
TEST_F(ScoreFilePathTest, NoFormerFileIsReadOutsideWindows) {
    EXPECT_EQ(FormerScoreFilePath(std::nullopt), std::filesystem::path());
    EXPECT_EQ(FormerScoreFilePath(std::filesystem::path("/tmp/given.dat")),
              std::filesystem::path());
}

TEST_F(ScoreFilePathTest, EmptyOrRelativeVariablesAreNotUsed) {
    Set("VELMOR_SCORE_FILE", "");
    // Both values are skipped in turn, so the path falls through to the one built from HOME.
    Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(ScoreFilePath(std::nullopt), "/home/ana/.local/share/Velmor/Velmor.dat");
}

// The account's home as the password database gives it.
std::filesystem::path AccountHome() {
    const passwd* account = getpwuid(getuid());
    return account != nullptr ? account->pw_dir : "";
}

TEST_F(ScoreFilePathTest, WithoutAHomeVariableTheAccountsHomeIsUsed) {
    // With no account entry AccountHome is empty, hence not absolute, and the test stops here
    // rather than compare with a meaningless path.
    ASSERT_TRUE(AccountHome().is_absolute());
    const auto expected = AccountHome() / ".local/share/Velmor/Velmor.dat";
    // HOME is tried unset, empty and relative; all three must lead to the account's home.
    for (const auto& home : {std::optional<std::string>(), {""}, {"home"}}) {
        Set("HOME", home);
        EXPECT_EQ(ScoreFilePath(std::nullopt), expected) << home.value_or("unset");
        EXPECT_EQ(DefaultScoreFilePath(), expected) << home.value_or("unset");
    }
}

TEST_F(ScoreFilePathTest, ARelativePathIsTakenFromTheCurrentFolder) {
    const auto current = std::filesystem::current_path();
    EXPECT_EQ(ScoreFilePath(std::filesystem::path("scores/v.dat")), current / "scores/v.dat");
    // Unlike XDG_DATA_HOME, a relative value is accepted here and completed with the current
    // folder.
    Set("VELMOR_SCORE_FILE", "v.dat");
    EXPECT_EQ(ScoreFilePath(std::nullopt), current / "v.dat");
}

} // namespace
} // namespace velmor
