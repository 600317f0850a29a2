/*
 * Checks how settings reach a Config from a config text and from command-line words, and which
 * input is refused. The first test compares the fields that well-formed input fills; the second
 * expects std::invalid_argument for each malformed text or word list.
 */
#include "tables/config.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmor::tables {
namespace {

TEST(Config, TheFileGivesEverySettingAndTheCommandLineWins) {
    Config config;
    ReadConfigText("# the tables\n"
                   "listen = 0.0.0.0:9000   # everywhere\n"
                   "database = sqlite:/var/lib/t.db\n"
                   "origin = https://a.example\n"
                   "origin = https://b.example\n"
                   "\n"
                   "daily_secret = s3cret\n"
                   "threads = 8\n"
                   "player_rate = 0.5\n",
                   config);
    EXPECT_EQ(config.host, "0.0.0.0");
    EXPECT_EQ(config.port, 9000);
    EXPECT_EQ(config.database, "/var/lib/t.db");
    // A repeated origin adds to the list, in the order written, instead of replacing the one
    // before.
    EXPECT_EQ(config.origins, (std::vector<std::string>{"https://a.example", "https://b.example"}));
    EXPECT_EQ(config.dailySecret, "s3cret");
    EXPECT_EQ(config.threads, 8);
    EXPECT_DOUBLE_EQ(config.perPlayer.perSecond, 0.5);

    // Options come first, and the words after them form the command and its subject. Port 0 is
    // accepted, although 70000 is refused below.
    const Command command = ParseCommandLine(
        {"--listen", "127.0.0.1:0", "--database", "sqlite:t.db", "hide", "name", "Ana"});
    EXPECT_EQ(command.kind, Command::Kind::HideName);
    EXPECT_EQ(command.subject, "Ana");
    EXPECT_EQ(command.config.port, 0);
    EXPECT_TRUE(command.config.paceChecked);

    // /dev/null reads as an empty config file. A PostgreSQL address is kept whole in postgres and
    // leaves database empty, whereas an sqlite one goes to database without its prefix.
    const Command shared = ParseCommandLine(
        {"--config", "/dev/null", "--database", "postgresql://velmor@db.example:5432/velmor"});
    EXPECT_EQ(shared.config.postgres, "postgresql://velmor@db.example:5432/velmor");
    EXPECT_TRUE(shared.config.database.empty());
    EXPECT_TRUE(shared.config.ranks.empty());

    const Command ranked = ParseCommandLine({"--database", "postgresql://velmor@db/velmor",
                                             "--ranks", "redis://10.0.0.1:7000,10.0.0.2:7001"});
    EXPECT_EQ(ranked.config.ranks, (std::vector<std::string>{"10.0.0.1:7000", "10.0.0.2:7001"}));
}

TEST(Config, RefusesWhatItCannotRead) {
    for (const char* text :
         {"listen 127.0.0.1:80", "listen = 127.0.0.1", "listen = :80", "listen = h:70000",
          "database = /t.db", "database = sqlite:", "database = postgres:db", "threads = 0",
          "threads = many", "player_rate = -1", "colour = red"}) {
        Config config;
        EXPECT_THROW(ReadConfigText(text, config), std::invalid_argument) << text;
    }
    // In turn: no database, an option without its value, an unknown option, ranks beside an sqlite
    // database, a ranks node without a port, and a hide command that is not taken.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--listen", "127.0.0.1:80"},
          std::vector<std::string>{"--database"},
          std::vector<std::string>{"--database", "sqlite:t.db", "--fast"},
          std::vector<std::string>{"--database", "sqlite:t.db", "--ranks", "redis://h:1"},
          std::vector<std::string>{"--database", "postgresql://db/v", "--ranks", "redis://h"},
          std::vector<std::string>{"--database", "sqlite:t.db", "hide", "player", "x"}}) {
        EXPECT_THROW(ParseCommandLine(words), std::invalid_argument) << words.front();
    }
}

} // namespace
} // namespace velmor::tables
