#include "tests/tables/bot.h"
#include "tests/tables/engines.h"
#include "tests/tables/load.h"
#include "tests/tables/scratch_folder.h"
#include "tests/tables/server_process.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace velmor::tables {
namespace {

using Json = nlohmann::json;

// Load tests come from one address and play faster than real time.
const char* const Settings = "daily_secret = the test's\n"
                             "threads = 80\n"
                             "address_rate = 1000000\naddress_burst = 1000000\n"
                             "player_rate = 1000000\nplayer_burst = 1000000\n";

// What a run left: the games the bots finished, those on the boards as the bots were told,
// those recorded twice, and those lost.
struct Count {
    long finished = 0;
    long onTheBoards = 0;
    long recordedTwice = 0;
    long lost = 0;
};

std::ostream& operator<<(std::ostream& out, const Count& count) {
    return out << "finished " << count.finished << ", on the boards " << count.onTheBoards
               << ", recorded twice " << count.recordedTwice << ", lost " << count.lost;
}

// Three servers on one PostgreSQL, each with its own folder, on loopback.
class SharedTables : public ::testing::Test {
protected:
    Postgres postgres;
    std::array<ScratchFolder, 3> folders;
    std::array<std::unique_ptr<ServerProcess>, 3> servers;

    SharedTables() {
        for (std::size_t server = 0; server < servers.size(); ++server) {
            Start(server);
        }
    }

    void Start(std::size_t server, std::vector<std::string> options = {}) {
        std::vector<std::string> command{VELMOR_TABLES_PROGRAM, "--unchecked-pace"};
        command.insert(command.end(), options.begin(), options.end());
        servers.at(server) = std::make_unique<ServerProcess>(folders.at(server).path(), Settings,
                                                             command, postgres.Url());
    }

    LoadSettings Load(int players, int games) const {
        LoadSettings load;
        for (const auto& server : servers) {
            load.servers.push_back("127.0.0.1:" + std::to_string(server->port()));
        }
        load.players = players;
        load.gamesEach = games;
        load.patience = std::chrono::seconds(60);
        return load;
    }

    // The record against what the bots were told: every game answered is there once, and every
    // player's best is the one the boards show.
    Count Counted(const LoadSettings& load, const LoadFigures& figures) const {
        std::set<std::string> recorded;
        std::istringstream ids(postgres.Query(postgres.Url(), "SELECT id FROM games"));
        for (std::string id; std::getline(ids, id);) {
            recorded.insert(id);
        }
        Count count;
        count.finished = figures.finished;
        std::set<std::string> told;
        for (const auto& [game, id] : figures.games) {
            told.insert(id);
            count.onTheBoards += recorded.contains(id) ? 1 : 0;
        }
        count.recordedTwice = figures.answeredTwice + static_cast<long>(recorded.size()) -
                              static_cast<long>(std::count_if(
                                  recorded.begin(), recorded.end(),
                                  [&](const std::string& id) { return told.contains(id); }));
        count.lost = count.finished - count.onTheBoards;
        const BoardCheck boards = CheckBoards(load, figures);
        EXPECT_EQ(boards.bestsWrong, 0) << "of " << boards.playersChecked << " players";
        return count;
    }

    static void ExpectWhole(const Count& count) {
        std::cout << "  " << count << "\n";
        EXPECT_GT(count.finished, 0);
        EXPECT_EQ(count.onTheBoards, count.finished);
        EXPECT_EQ(count.recordedTwice, 0);
        EXPECT_EQ(count.lost, 0);
    }

    httplib::Client Client(std::size_t server) const {
        return httplib::Client("127.0.0.1", servers.at(server)->port());
    }
};

TEST_F(SharedTables, ASessionBegunOnOneServerIsFinishedOnAnother) {
    const std::string player = "player-of-three";
    ASSERT_EQ(
        Client(2)
            .Put("/v1/players/" + player, R"({"name":"Ana","publish":true})", "application/json")
            ->status,
        200);
    const auto opened = Client(0).Post(
        "/v1/sessions", Json{{"speed", 2}, {"board", "all"}, {"player", player}}.dump(),
        "application/json");
    ASSERT_EQ(opened->status, 201);
    const Json session = Json::parse(opened->body);
    const std::string log =
        EncodeGameLog(PlayBotGame(2, std::stoull(session["seed"].get<std::string>()), 4));
    const auto sent = Client(1).Post("/v1/sessions/" + session["id"].get<std::string>() + "/game",
                                     log, "application/octet-stream");
    ASSERT_EQ(sent->status, 201) << sent->body;
    const Json board = Json::parse(Client(2).Get("/v1/boards/2/all?player=" + player)->body);
    ASSERT_EQ(board["entries"].size(), 1U);
    EXPECT_EQ(board["entries"][0]["name"], "Ana");
    EXPECT_EQ(board["player"]["game"], Json::parse(sent->body)["game"]);
}

// Each log sent to two servers at the same moment, as a player's program that sent it again
// to another server before the first one answered: both are answered alike, and one is recorded.
TEST_F(SharedTables, AGameSentToTwoServersAtOnceIsRecordedOnce) {
    constexpr int Games = 24;
    std::vector<std::thread> senders;
    std::vector<std::array<std::string, 2>> answers(Games);
    for (int game = 0; game < Games; ++game) {
        const std::string player = "player-twice-" + std::to_string(game);
        const auto opened = Client(0).Post(
            "/v1/sessions", Json{{"speed", 2}, {"board", "all"}, {"player", player}}.dump(),
            "application/json");
        ASSERT_EQ(opened->status, 201);
        const Json session = Json::parse(opened->body);
        const std::string path = "/v1/sessions/" + session["id"].get<std::string>() + "/game";
        const std::string log = EncodeGameLog(
            PlayBotGame(2, std::stoull(session["seed"].get<std::string>()), 3 + game % 7));
        for (std::size_t server : {1U, 2U}) {
            senders.emplace_back([this, server, path, log, &answer = answers[game][server - 1]] {
                const auto sent = Client(server).Post(path, log, "application/octet-stream");
                answer = sent && sent->status == 201 ? Json::parse(sent->body).dump() : "refused";
            });
        }
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    for (const auto& both : answers) {
        EXPECT_NE(both[0], "refused");
        EXPECT_EQ(both[0], both[1]);
    }
    EXPECT_EQ(postgres.Query(postgres.Url(), "SELECT COUNT(*) FROM games"),
              std::to_string(Games) + "\n");
}

TEST_F(SharedTables, SixtyFourPlayersOnThreeServersLoseNothing) {
    const LoadSettings load = Load(64, 5);
    const LoadFigures figures = RunLoad(load);
    EXPECT_EQ(figures.refused, 0);
    ExpectWhole(Counted(load, figures));
}

} // namespace
} // namespace velmor::tables
