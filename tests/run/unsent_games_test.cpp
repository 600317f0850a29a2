/*
 * Checks the list of games that wait to be sent to a server, from the answer that settles a game
 * to the text that names those still waiting. The session identifies a game in the list, and the
 * encoded form must give back the same player, games and log bytes or be refused as a whole.
 */
#include "run/unsent_games.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// The length is given because the log holds a zero byte, where a plain C string would end after
// one byte. The newline and the FF byte test that the encoding keeps any log intact.
const UnsentGame First{"http://127.0.0.1:8080", "0123456789abcdef0123456789abcdef",
                       std::string("\x01\x00\xff\n velmor", 11), 1, 130};
const UnsentGame Second{"https://tables.example", "fedcba9876543210fedcba9876543210", "log", 3, 40};

TEST(UnsentGames, AnAnswerTellsWhetherTheGameWaits) {
    // Only the outcome Waits keeps a game for another try: here 0, 408, 429 and the 5xx statuses,
    // while the other 4xx ones refuse it for good.
    const struct {
        int status;
        SendOutcome outcome;
    } cases[] = {
        {201, SendOutcome::Taken},   {200, SendOutcome::Taken},   {0, SendOutcome::Waits},
        {408, SendOutcome::Waits},   {429, SendOutcome::Waits},   {500, SendOutcome::Waits},
        {503, SendOutcome::Waits},   {400, SendOutcome::Refused}, {404, SendOutcome::Refused},
        {409, SendOutcome::Refused}, {413, SendOutcome::Refused}, {422, SendOutcome::Refused},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutcomeOfSending(c.status), c.outcome) << c.status;
    }
}

TEST(UnsentGames, ASessionsGameWaitsOnceAndLeavesOnceAnswered) {
    std::vector<UnsentGame> games;
    AddUnsentGame(games, First);
    AddUnsentGame(games, Second);
    // The session is already in the list, so this adds nothing and the order stays.
    AddUnsentGame(games, First);
    ASSERT_EQ(games, (std::vector{First, Second}));

    SettleUnsentGame(games, First.Session, SendOutcome::Waits);
    EXPECT_EQ(games, (std::vector{First, Second}));
    SettleUnsentGame(games, First.Session, SendOutcome::Taken);
    EXPECT_EQ(games, (std::vector{Second}));
    SettleUnsentGame(games, Second.Session, SendOutcome::Refused);
    EXPECT_TRUE(games.empty());
}

TEST(UnsentGames, WhatIsKeptReadsBackAsKept) {
    for (const TablesKeeping& keeping : {
             TablesKeeping{},
             TablesKeeping{"ana-0123-4567", true, {First}},
             TablesKeeping{"12345678", false, {First, Second}},
         }) {
        EXPECT_EQ(DecodeTablesKeeping(EncodeTablesKeeping(keeping)), keeping);
    }
}

TEST(UnsentGames, APlayersIdentifier) {
    EXPECT_TRUE(IsPlayerId("12345678"));
    EXPECT_TRUE(IsPlayerId("0f4c1a2e-9b7d-4c3a-8e21-5d6f7a8b9c0d"));
    // The length may run from 8 to 64, both included; 7 and 65 are refused below.
    EXPECT_TRUE(IsPlayerId(std::string(64, 'a')));
    EXPECT_FALSE(IsPlayerId("1234567"));
    EXPECT_FALSE(IsPlayerId(std::string(65, 'a')));
    EXPECT_FALSE(IsPlayerId("ana_12345"));
    EXPECT_FALSE(IsPlayerId("ana 12345"));
}

TEST(UnsentGames, BytesThatAreNoListAreRefused) {
    const std::string whole = EncodeTablesKeeping({"12345678", false, {First}});
    // Each line added to the whole text breaks one rule of a game's line, which has five fields:
    // two texts, two numbers and the log in hexadecimal, two digits a byte.
    for (const std::string& bytes : {
             std::string(), std::string("velmor-unsent 2\n"),
             whole.substr(0, whole.size() - 1), // cut inside its last line
             whole + "x y 1 2 0g\n",            // not hexadecimal
             whole + "x y 1 2 abc\n",           // half a byte
             whole + "x y one 2 ab\n", whole + "x y 1 2 ab extra\n",
             whole + "x y 1 2 \n", // no log
         }) {
        EXPECT_FALSE(DecodeTablesKeeping(bytes)) << bytes;
    }
}

// Takes the place of the translation and gives each text back unchanged, so the test sees the
// Portuguese source texts.
std::string AsWritten(const char* /*context*/, const char* text) {
    return text;
}

TEST(UnsentGames, ThePlayerIsToldWhichGamesWait) {
    EXPECT_EQ(WaitingGamesText({}, AsWritten), "");
    // Speed 1 reads as Lento and speed 3 as Rápido, each followed by its score, in the order of
    // the list.
    EXPECT_EQ(WaitingGamesText({First, Second}, AsWritten),
              "Partidas à espera do servidor: Lento 130, Rápido 40");
}

TEST(UnsentGames, TheFileIsBesideTheScoreFile) {
    // The folder and the stem stay; just the extension changes, from .dat to .tables.
    EXPECT_EQ(TablesKeepingFile("/home/ana/.local/share/Velmor/Velmor.dat"),
              "/home/ana/.local/share/Velmor/Velmor.tables");
}

} // namespace
} // namespace velmor
