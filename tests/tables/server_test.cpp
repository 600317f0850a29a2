/*
 * Tests the table server from outside, as a program of its own reached over HTTP. The fixture
 * gives each test a fresh folder, database and server, and fails it if that server does not exit
 * with 0. Most steps go the same way: open a session, play a bot's game on the seed it returns,
 * wait as long as the game's ticks last, send the log and look at the board. The rate limits need
 * other configurations, so those tests start servers of their own.
 */
#include "core/game.h"
#include "run/game_log.h"
#include "tests/tables/bot.h"
#include "tests/tables/scratch_folder.h"
#include "tests/tables/server_process.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <thread>

namespace velmor::tables {
namespace {

using Json = nlohmann::json;

// A status of 0 means that no answer came. A body that is not JSON parses to a discarded value
// instead of throwing, so a comparison fails and not the whole program.
struct Reply {
    int status = 0;
    std::string body;
    Json json() const { return Json::parse(body, nullptr, false); }
};

class ServerTest : public ::testing::Test {
protected:
    // The server stops as it should, with nothing for a sanitizer to tell.
    void TearDown() override { EXPECT_EQ(server.stop(), 0); }

    // The order of these three matters: the server needs the folder's path and the client the
    // server's port, and they are destroyed the other way round, the folder last.
    ScratchFolder folder;
    ServerProcess server{folder.path(),
                         "origin = https://page.example\ndaily_secret = the test's\n",
                         {VELMOR_TABLES_PROGRAM}};
    httplib::Client client{"127.0.0.1", server.port()};

    Reply Post(const std::string& path, const std::string& body, const char* type) {
        const auto result = client.Post(path, body, type);
        return result ? Reply{result->status, result->body} : Reply{};
    }
    Reply Get(const std::string& path) {
        const auto result = client.Get(path);
        return result ? Reply{result->status, result->body} : Reply{};
    }

    // Opens at speed 3, the one Board asks for and WaitForTicks reckons with; a test that changes
    // one must change all three.
    Json Session(const std::string& player, const std::string& board) {
        const Reply reply =
            Post("/v1/sessions", Json{{"speed", 3}, {"board", board}, {"player", player}}.dump(),
                 "application/json");
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.json();
    }
    Reply SendGame(const Json& session, const std::string& log) {
        return Post("/v1/sessions/" + session["id"].get<std::string>() + "/game", log,
                    "application/octet-stream");
    }
    Json Board(const std::string& board, const std::string& player) {
        return Get("/v1/boards/3/" + board + "?player=" + player).json();
    }
};

// The seed is text in the JSON, and is read as an unsigned number for PlayBotGame.
std::uint64_t SeedOf(const Json& session) {
    return std::stoull(session["seed"].get<std::string>());
}

// The time a log's ticks take at the fast speed, and a little more.
void WaitForTicks(const GameLog& log) {
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::int64_t{log.LossTick} * TickIntervals[3] + 200));
}

TEST_F(ServerTest, AnswersItsHealthAndTheConfiguredOrigin) {
    // Compared as a whole, so a field added to the answer fails here.
    EXPECT_EQ(Get("/v1/health").json(), (Json{{"status", "ok"}}));
    const auto allowed = client.Options("/v1/sessions", {{"Origin", "https://page.example"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 204);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://page.example");
    const auto other = client.Get("/v1/health", {{"Origin", "https://other.example"}});
    ASSERT_TRUE(other);
    // The request itself is answered; it is the missing header that keeps a browser's page of
    // another origin from reading it.
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
}

// Every forged log refused with its reason, before and after the session has lasted long
// enough; none of them recorded anything, and the whole game is then taken, once.
TEST_F(ServerTest, ForgedLogsAreRefusedAndTheWholeGameIsRecordedOnce) {
    const std::string player = "player-of-the-test";
    ASSERT_EQ(
        client.Put("/v1/players/" + player, R"({"name":"Ana","publish":true})", "application/json")
            ->status,
        200);
    const Json session = Session(player, "all");
    // A second session of the same player, so that a log on its seed is wrong for the first
    // session by the seed alone.
    const Json other = Session(player, "all");
    const GameLog game = PlayBotGame(3, SeedOf(session), 1);
    const std::string bytes = EncodeGameLog(game);

    GameLog changed = game;
    // One key in the middle is replaced, the rest of the log left as played.
    changed.Keys.at(changed.Keys.size() / 2).Key = LoggedKey::Left;
    GameLog afterLoss = game;
    // The extra key stands at the old loss tick and the loss is moved one tick on, so the key lies
    // within the log's length and only the replay can tell that the game was over.
    afterLoss.Keys.push_back({game.LossTick, LoggedKey::Left});
    afterLoss.LossTick += 1;
    const std::string otherSeed = EncodeGameLog(PlayBotGame(3, SeedOf(other), 0));
    // The middle key may have been Left already, or the change may do no harm to the game; this
    // makes sure that the log is false before the server is asked to refuse it.
    ASSERT_TRUE(ReplayGameLog(EncodeGameLog(changed)).Fault);

    struct Forged {
        const char* what;
        std::string body;
        int status;
        const char* reason;
    };
    // Sent while the session is young. The first is the true game, refused for its haste alone,
    // and the same bytes are accepted further down; the last is 65537 bytes, one more than 64 KiB.
    const std::vector<Forged> atOnce{
        {"sent too fast", bytes, 422, "longer than the session"},
        {"truncated", bytes.substr(0, bytes.size() - 2), 400, "Truncated"},
        {"malformed", "not a game at all", 400, "NotAGameLog"},
        {"too large", std::string(64 * 1024 + 1, 'V'), 413, ""},
    };
    // These would be refused at once for their length in time, so they wait for the session to be
    // old enough and their own faults to show.
    const std::vector<Forged> later{
        {"a key changed", EncodeGameLog(changed), 422, ""},
        {"keys added after the loss", EncodeGameLog(afterLoss), 422, "KeysAfterLoss"},
        {"another session's seed", otherSeed, 422, "seed"},
    };
    // The board before any game; each refusal must leave it exactly so.
    const Json before = Board("all", player);
    for (const std::vector<Forged>* cases : {&atOnce, &later}) {
        for (const Forged& forged : *cases) {
            const Reply reply = SendGame(session, forged.body);
            EXPECT_EQ(reply.status, forged.status) << forged.what << ": " << reply.body;
            EXPECT_NE(reply.body.find(forged.reason), std::string::npos) << forged.what;
            EXPECT_EQ(Board("all", player), before) << forged.what;
        }
        // afterLoss is a tick longer than the game and the changed log, so one wait serves them
        // all, and the true game after them.
        WaitForTicks(afterLoss);
    }
    // The comparisons above prove only that nothing changed; this proves that there was no
    // standing to begin with.
    EXPECT_FALSE(before.contains("player"));

    // All seven refusals went to this same session, so a 201 also shows that a refused log does
    // not use it up.
    const Reply accepted = SendGame(session, bytes);
    ASSERT_EQ(accepted.status, 201) << accepted.body;
    EXPECT_EQ(accepted.json()["score"], game.Score);
    EXPECT_EQ(accepted.json()["rank"], 1);
    EXPECT_EQ(accepted.json()["best"], game.Score);
    const Json board = Board("all", player);
    ASSERT_EQ(board["entries"].size(), 1U);
    EXPECT_EQ(board["entries"][0]["name"], "Ana");
    EXPECT_EQ(board["entries"][0]["score"], game.Score);
    EXPECT_EQ(board["entries"][0]["rank"], 1);
    EXPECT_EQ(board["player"]["score"], game.Score);
    // The game is given back byte for byte as it was sent, not encoded anew.
    EXPECT_EQ(Get("/v1/games/" + accepted.json()["game"].get<std::string>()).body, bytes);

    // Sent again, as a client does that never had the answer: the same answer, one entry.
    const Reply again = SendGame(session, bytes);
    EXPECT_EQ(again.status, 201);
    EXPECT_EQ(again.body, accepted.body);
    EXPECT_EQ(Board("all", player), board);
    // The session is spent, for every other log, whole or not.
    for (const std::string& log :
         {EncodeGameLog(PlayBotGame(3, SeedOf(session), 0)), EncodeGameLog(changed)}) {
        // The first of these is a true game on the right seed, which shows that the 409 comes from
        // the session being spent and not from a fault in the log.
        const Reply another = SendGame(session, log);
        EXPECT_EQ(another.status, 409) << another.body;
    }
}

TEST_F(ServerTest, AGameOfTheDaySentAgainUnderAnotherSessionIsRefused) {
    const Json mine = Session("player-first", "today");
    const Json theirs = Session("player-copier", "today");
    // Two sessions of the day share a seed, so the copied log would replay without fault under
    // either; its refusal can only come from the game being there already.
    ASSERT_EQ(mine["seed"], theirs["seed"]);
    const GameLog game = PlayBotGame(3, SeedOf(mine), 0);
    // Both sessions are open by now, so one wait makes both old enough and the copy is not refused
    // for haste.
    WaitForTicks(game);
    ASSERT_EQ(SendGame(mine, EncodeGameLog(game)).status, 201);
    const Reply copied = SendGame(theirs, EncodeGameLog(game));
    EXPECT_EQ(copied.status, 409) << copied.body;
    EXPECT_FALSE(Board("today", "player-copier").contains("player"));
}

TEST_F(ServerTest, RefusesWhatItCannotTake) {
    // Each body but the first and the last is well-formed JSON with a single wrong field, so the
    // status answers for that field. The last is 2002 bytes of valid JSON, spaces and an empty
    // object, which leaves its size as the first thing to refuse.
    const struct {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"no JSON", "{", 400},
        {"a speed of 4", R"({"speed":4,"board":"all","player":"player-one"})", 400},
        {"another board", R"({"speed":1,"board":"week","player":"player-one"})", 400},
        {"a short player", R"({"speed":1,"board":"all","player":"short"})", 400},
        {"a speed as text", R"({"speed":"1","board":"all","player":"player-one"})", 400},
        {"a large body", std::string(2000, ' ') + "{}", 413},
    };
    for (const auto& refused : cases) {
        EXPECT_EQ(Post("/v1/sessions", refused.body, "application/json").status, refused.status)
            << refused.what;
    }
    // An id of the right form that no session was given: unknown, thus 404 and not 400.
    EXPECT_EQ(Post("/v1/sessions/0123456789abcdef0123456789abcdef/game", "VLOG", "a").status, 404);
    EXPECT_EQ(Get("/v1/boards/4/all").status, 400);
    EXPECT_EQ(Get("/v1/games/nothing").status, 404);
    EXPECT_EQ(client.Delete("/v1/players/player-never-seen")->status, 404);
}

TEST_F(ServerTest, TheOperatorHidesAGameAndANameWhileTheServerRuns) {
    // The path must be the one ServerProcess builds for itself, so that the operator's commands
    // and the running server share one database.
    const std::string database = "sqlite:" + (folder.path() / "tables.db").string();
    for (const char* player : {"player-ana-1", "player-bia-1"}) {
        // The std::string makes this compare the text; two const char pointers would be compared
        // as addresses.
        const std::string name = player == std::string("player-ana-1") ? "Ana" : "Bia";
        client.Put(std::string("/v1/players/") + player,
                   Json{{"name", name}, {"publish", true}}.dump(), "application/json");
    }
    const Json ana = Session("player-ana-1", "all");
    const Json bia = Session("player-bia-1", "all");
    const GameLog anaGame = PlayBotGame(3, SeedOf(ana), 0);
    const GameLog biaGame = PlayBotGame(3, SeedOf(bia), 0);
    // The longer of the two games sets the wait, which then covers both.
    WaitForTicks(anaGame.LossTick > biaGame.LossTick ? anaGame : biaGame);
    const Reply recorded = SendGame(ana, EncodeGameLog(anaGame));
    ASSERT_EQ(recorded.status, 201);
    ASSERT_EQ(SendGame(bia, EncodeGameLog(biaGame)).status, 201);
    ASSERT_EQ(Board("all", "player-ana-1")["entries"].size(), 2U);

    const std::string game = recorded.json()["game"];
    // Run as a second process beside the server, which must show the change in its next answer
    // without a restart.
    EXPECT_EQ(RunToEnd({VELMOR_TABLES_PROGRAM, "--database", database, "hide", "game", game}), 0);
    EXPECT_EQ(Get("/v1/games/" + game).status, 404);
    EXPECT_EQ(RunToEnd({VELMOR_TABLES_PROGRAM, "--database", database, "hide", "name", "Bia"}), 0);
    // Two entries were there: Ana's went with her game and Bia's with her name, so none is left.
    EXPECT_TRUE(Board("all", "player-ana-1")["entries"].empty());
    EXPECT_FALSE(Board("all", "player-ana-1").contains("player"));
    // No player has this name, and the command says so by its exit status.
    EXPECT_EQ(RunToEnd({VELMOR_TABLES_PROGRAM, "--database", database, "hide", "name", "Caio"}), 1);
}

TEST(ServerLimits, RequestsOfOnePlayerOrAddressAreLimitedInRate) {
    ScratchFolder folder;
    const ServerProcess server(folder.path(),
                               "player_rate = 0.001\nplayer_burst = 2\n"
                               "address_rate = 0.001\naddress_burst = 5\n",
                               {VELMOR_TABLES_PROGRAM});
    httplib::Client client("127.0.0.1", server.port());
    const auto open = [&](const char* player) {
        return client
            .Post("/v1/sessions", Json{{"speed", 1}, {"board", "all"}, {"player", player}}.dump(),
                  "application/json")
            ->status;
    };
    // The refused third request counts against the address as well: 201, 201, 429, 201, 201 make
    // five, and the sixth is refused though its player is new. Were refusals free, player-three
    // would be the fifth and pass. The rates are so low that no budget comes back in the meantime.
    EXPECT_EQ(open("player-one"), 201);
    EXPECT_EQ(open("player-one"), 201);
    EXPECT_EQ(open("player-one"), 429);
    EXPECT_EQ(open("player-two"), 201);
    EXPECT_EQ(open("player-two"), 201);
    // The address has spent its five.
    EXPECT_EQ(open("player-three"), 429);
    // The health is answered whatever the rate.
    EXPECT_EQ(client.Get("/v1/health")->status, 200);
}

// Behind a reverse proxy of its own, each player's address is the one the proxy names: the
// proxy's own address is not everyone's budget, and what a player wrote in the header before the
// proxy added its line counts for nothing.
TEST(ServerLimits, BehindItsProxyEachPlayersAddressHasItsOwnRate) {
    ScratchFolder folder;
    const ServerProcess server(folder.path(),
                               "proxy = 127.0.0.1\naddress_rate = 0.001\naddress_burst = 2\n",
                               {VELMOR_TABLES_PROGRAM});
    httplib::Client client("127.0.0.1", server.port());
    const auto openFrom = [&](const char* forwarded) {
        return client
            .Post("/v1/sessions", httplib::Headers{{"X-Forwarded-For", forwarded}},
                  Json{{"speed", 1}, {"board", "all"}, {"player", "player-one"}}.dump(),
                  "application/json")
            ->status;
    };
    // One player opens all six, so the 201s after the first 429 show that the address was refused
    // and not the player.
    EXPECT_EQ(openFrom("203.0.113.1"), 201);
    EXPECT_EQ(openFrom("203.0.113.1"), 201);
    EXPECT_EQ(openFrom("203.0.113.1"), 429);
    EXPECT_EQ(openFrom("203.0.113.2"), 201);
    // Read from the right, this names the address whose two are spent; read from the left, it
    // would name a fresh one and pass.
    EXPECT_EQ(openFrom("203.0.113.9, 203.0.113.1"), 429) << "a forged first line";
    // The last entry is the proxy itself, so the one before it counts, and that address has used
    // only one of its two.
    EXPECT_EQ(openFrom("203.0.113.2, 127.0.0.1"), 201) << "the proxy's own line passed over";
}

} // namespace
} // namespace velmor::tables
