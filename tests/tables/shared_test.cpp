#include "tests/tables/bot.h"
#include "tests/tables/engines.h"
#include "tests/tables/load.h"
#include "tests/tables/scratch_folder.h"
#include "tests/tables/server_process.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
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

// Three servers on one PostgreSQL, with their ranks in a Redis Cluster, each server with its
// own folder, on loopback.
class SharedTables : public ::testing::Test {
protected:
    Postgres postgres;
    RedisCluster cluster;
    std::array<ScratchFolder, 3> folders;
    std::array<std::unique_ptr<ServerProcess>, 3> servers;

    SharedTables() {
        for (std::size_t server = 0; server < servers.size(); ++server) {
            Start(server);
        }
    }

    void Start(std::size_t server, const char* program = VELMOR_TABLES_PROGRAM, int port = 0) {
        servers.at(server) = std::make_unique<ServerProcess>(
            folders.at(server).path(), Settings,
            std::vector<std::string>{program, "--unchecked-pace", "--ranks", cluster.Url()},
            postgres.Url(), port);
    }

    // A server killed at once, as by a power cut, and started again on its port.
    void KillAndRestart(std::size_t server, const char* program = VELMOR_TABLES_PROGRAM) {
        const int port = servers.at(server)->port();
        kill(servers.at(server)->pid(), SIGKILL);
        servers.at(server).reset();
        Start(server, program, port);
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

    // The record against what the bots finished and were told: a finished game is on the
    // boards when its session holds a game; it is recorded twice when its bot was told of
    // another game than the one recorded, or of two.
    Count Counted(const LoadFigures& figures) const {
        std::map<std::string, std::string> recorded;
        std::istringstream rows(Postgres::Query(postgres.Url(), "SELECT session, id FROM games"));
        for (std::string row; std::getline(rows, row);) {
            recorded[row.substr(0, row.find('|'))] = row.substr(row.find('|') + 1);
        }
        Count count;
        count.finished = figures.finished;
        count.recordedTwice = figures.answeredTwice;
        for (const auto& [game, session] : figures.sessions) {
            const auto found = recorded.find(session);
            count.onTheBoards += found != recorded.end() ? 1 : 0;
            const auto told = figures.games.find(game);
            count.recordedTwice += told != figures.games.end() && (found == recorded.end() ||
                                                                   found->second != told->second)
                                       ? 1
                                       : 0;
        }
        count.lost = count.finished - count.onTheBoards;
        return count;
    }

    // Nothing lost or doubled, and every player's best on the boards as its answers told it.
    void ExpectWhole(const LoadSettings& load, const LoadFigures& figures) const {
        const Count count = Counted(figures);
        std::cout << "  " << count << "\n";
        EXPECT_GT(count.finished, 0);
        EXPECT_EQ(count.onTheBoards, count.finished);
        EXPECT_EQ(count.recordedTwice, 0);
        EXPECT_EQ(count.lost, 0);
        const BoardCheck boards = CheckBoards(load, figures);
        EXPECT_EQ(boards.bestsWrong, 0) << "of " << boards.playersChecked << " players";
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
    EXPECT_EQ(Postgres::Query(postgres.Url(), "SELECT COUNT(*) FROM games"),
              std::to_string(Games) + "\n");
}

// The load of 64 players, with a fault brought in once a number of their games are answered;
// the bots keep sending what they keep until every game is answered.
LoadFigures RunWithFault(LoadSettings load, const std::function<void()>& fault) {
    std::atomic<long> answered = 0;
    load.answered = &answered;
    LoadFigures figures;
    std::thread bots([&] { figures = RunLoad(load); });
    for (int wait = 0; wait < 600 && answered < 400; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    fault();
    bots.join();
    return figures;
}

TEST_F(SharedTables, SixtyFourPlayersOnThreeServersLoseNothing) {
    const LoadSettings load = Load(64, 5);
    const LoadFigures figures = RunLoad(load);
    EXPECT_EQ(figures.refused, 0);
    ExpectWhole(load, figures);
}

TEST_F(SharedTables, AServerKilledAndStartedAgainLosesNothing) {
    const LoadSettings load = Load(64, 20);
    const LoadFigures figures = RunWithFault(load, [this] { KillAndRestart(1); });
    std::cout << "  sent " << figures.sent << ", resent " << figures.resent << "\n";
    ExpectWhole(load, figures);
}

TEST_F(SharedTables, PostgresStoppedForTenSecondsLosesNothing) {
    const LoadSettings load = Load(64, 20);
    const LoadFigures figures = RunWithFault(load, [this] {
        postgres.Stop();
        const auto refused = Client(0).Post(
            "/v1/sessions",
            Json{{"speed", 2}, {"board", "all"}, {"player", "player-while-away"}}.dump(),
            "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 503);
        EXPECT_TRUE(refused->has_header("Retry-After"));
        std::this_thread::sleep_for(std::chrono::seconds(10));
        postgres.Start();
    });
    std::cout << "  sent " << figures.sent << ", resent " << figures.resent << "\n";
    EXPECT_GT(figures.resent, 0);
    ExpectWhole(load, figures);
}

// The number of players a board of the index holds, as the cluster itself tells.
std::string IndexedPlayers(const RedisCluster& cluster) {
    return cluster.Ask({"ZCARD", "velmor:board:2:all:"});
}

TEST_F(SharedTables, ARedisNodeKilledLeavesTheRanksAnsweredAndTheIndexWholeAgain) {
    const LoadSettings load = Load(64, 20);
    const LoadFigures figures = RunWithFault(load, [this] {
        cluster.Kill(1);
        for (std::size_t server = 0; server < servers.size(); ++server) {
            const auto board = Client(server).Get("/v1/boards/2/all?player=bot-player-1");
            ASSERT_TRUE(board);
            EXPECT_EQ(board->status, 200);
        }
        cluster.Start(1);
    });
    for (int wait = 0; wait < 300 && IndexedPlayers(cluster) != "64\n"; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(IndexedPlayers(cluster), "64\n");
    ExpectWhole(load, figures);
}

TEST_F(SharedTables, EveryGameSentToTwoServersAtOnceIsRecordedOnce) {
    LoadSettings load = Load(64, 5);
    load.twoAtOnce = true;
    const LoadFigures figures = RunLoad(load);
    EXPECT_EQ(figures.refused, 0);
    ExpectWhole(load, figures);
}

// The checks above find the faults they are there for: a server that answers before its
// commit loses games when it is killed, and a client that forgets what it could not send loses
// them when the database is away.
TEST_F(SharedTables, TheCountsFindAServerThatAnswersBeforeItCommits) {
    for (std::size_t server = 0; server < servers.size(); ++server) {
        Start(server, VELMOR_TABLES_ANSWERS_EARLY);
    }
    const LoadSettings load = Load(64, 20);
    const LoadFigures figures =
        RunWithFault(load, [this] { KillAndRestart(1, VELMOR_TABLES_ANSWERS_EARLY); });
    const Count count = Counted(figures);
    std::cout << "  " << count << "\n";
    EXPECT_GT(count.lost, 0);
}

TEST_F(SharedTables, TheCountsFindAClientThatForgetsWhatItCouldNotSend) {
    LoadSettings load = Load(64, 20);
    load.forgetsUnsent = true;
    const LoadFigures figures = RunWithFault(load, [this] {
        postgres.Stop();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        postgres.Start();
    });
    const Count count = Counted(figures);
    std::cout << "  " << count << "\n";
    EXPECT_GT(count.lost, 0);
}

// The site's configuration that the README gives for Debian's nginx, on ports of the test's own
// and a certificate made for it: nginx starts with it and passes the tables' requests over TLS
// to the three servers.
TEST_F(SharedTables, NginxServesTheTablesOverTlsWithTheConfigurationGiven) {
    ScratchFolder folder;
    GiveToUnprivileged(folder.path());
    const std::filesystem::path& at = folder.path();
    // Made by the user that nginx runs as, who alone reads the key.
    ASSERT_EQ(Child(Unprivileged({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                  "-days", "1", "-subj", "/CN=127.0.0.1", "-keyout",
                                  (at / "key.pem").string(), "-out", (at / "cert.pem").string()}),
                    at / "openssl.out")
                  .Wait(),
              0);
    const int port = FreePort();
    std::ifstream given(VELMOR_NGINX_SITE);
    std::string site((std::istreambuf_iterator<char>(given)), std::istreambuf_iterator<char>());
    const auto replace = [&site](const std::string& from, const std::string& to) {
        const auto place = site.find(from);
        ASSERT_NE(place, std::string::npos) << from;
        site.replace(place, from.size(), to);
    };
    replace("listen 443", "listen 127.0.0.1:" + std::to_string(port));
    replace("    listen [::]:443 ssl http2;\n", "");
    replace("/etc/ssl/certs/velmor-tables.pem", (at / "cert.pem").string());
    replace("/etc/ssl/private/velmor-tables.key", (at / "key.pem").string());
    for (std::size_t server = 0; server < servers.size(); ++server) {
        replace("127.0.0.1:808" + std::to_string(server + 1),
                "127.0.0.1:" + std::to_string(servers.at(server)->port()));
    }
    std::ofstream(at / "site.conf") << site;
    std::ofstream(at / "nginx.conf") << "error_log " << (at / "error.log").string() << ";\n"
                                     << "pid " << (at / "nginx.pid").string() << ";\n"
                                     << "events {}\nhttp {\n  access_log off;\n"
                                     << "  client_body_temp_path " << at.string() << ";\n"
                                     << "  proxy_temp_path " << at.string() << ";\n"
                                     << "  fastcgi_temp_path " << at.string() << ";\n"
                                     << "  uwsgi_temp_path " << at.string() << ";\n"
                                     << "  scgi_temp_path " << at.string() << ";\n"
                                     << "  include " << (at / "site.conf").string() << ";\n}\n";
    Child nginx(Unprivileged({"nginx", "-p", at.string(), "-c", (at / "nginx.conf").string(), "-g",
                              "daemon off;"}),
                at / "nginx.out");
    const std::string address = "https://127.0.0.1:" + std::to_string(port);
    std::string answer;
    for (int wait = 0; wait < 100 && answer.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        answer = Output({"curl", "-sk", address + "/v1/health"});
    }
    EXPECT_EQ(answer, R"({"status":"ok"})")
        << Output({"cat", (at / "nginx.out").string(), (at / "error.log").string()});
    for (std::size_t server = 0; server < servers.size(); ++server) {
        EXPECT_EQ(Output({"curl", "-sk", "-o", "/dev/null", "-w", "%{http_code}", "-X", "POST",
                          "-d", R"({"speed":2,"board":"all","player":"player-tls"})",
                          address + "/v1/sessions"}),
                  "201");
    }
    nginx.Stop(SIGQUIT);
}

} // namespace
} // namespace velmor::tables
