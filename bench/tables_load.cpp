// Games accepted a second by velmor-tables over HTTP, kept on two cores, with 64 clients each
// on a connection of its own, and the latency of their answers. Each client opens a session of
// the day's game and sends a game on it, again and again for the time given; the games are the
// bot's, made before the clock starts, each sent as a log of its own. The server is started with
// its pace unchecked, so that games of minutes are sent in milliseconds.
//
// Usage: tables_load VELMOR_TABLES [SECONDS] [CLIENTS]
#include "bench/tables_games.h"
#include "tests/tables/scratch_folder.h"
#include "tests/tables/server_process.h"

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::tables;
using Clock = std::chrono::steady_clock;

struct ClientFigures {
    std::vector<double> gameMs;
    std::vector<double> sessionMs;
    long accepted = 0;
    long refused = 0;
};

std::string SessionRequest(int client) {
    return R"({"speed":2,"board":"today","player":"bench-player-)" + std::to_string(client) +
           R"("})";
}

// The seed is the value of "seed", a string of digits.
std::uint64_t SeedIn(const std::string& answer) {
    const auto at = answer.find(R"("seed":")") + 8;
    return std::stoull(answer.substr(at, answer.find('"', at) - at));
}

std::string IdIn(const std::string& answer) {
    const auto at = answer.find(R"("id":")") + 6;
    return answer.substr(at, answer.find('"', at) - at);
}

double Percentile(std::vector<double> values, double part) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(part * static_cast<double>(values.size() - 1))];
}

// The CPU time a process has had, user and system, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the program's name, which is in parentheses; utime and stime are the
    // 14th and 15th of the line.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number >= 14) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void RunClient(int port, int client, const std::vector<GameLog>& games,
               std::atomic<std::uint32_t>& numbers, Clock::time_point end, ClientFigures& out) {
    httplib::Client http("127.0.0.1", port);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    while (Clock::now() < end) {
        const std::uint32_t number = numbers++;
        const std::string log = NumberedLog(games[number % games.size()], number);
        auto start = Clock::now();
        const auto session = http.Post("/v1/sessions", SessionRequest(client), "application/json");
        out.sessionMs.push_back(MsSince(start));
        if (!session || session->status != 201) {
            ++out.refused;
            continue;
        }
        start = Clock::now();
        const auto game = http.Post("/v1/sessions/" + IdIn(session->body) + "/game", log,
                                    "application/octet-stream");
        out.gameMs.push_back(MsSince(start));
        ++(game && game->status == 201 ? out.accepted : out.refused);
    }
}

int Measure(const char* program, int seconds, int clients) {
    ScratchFolder folder;
    const ServerProcess server(folder.path(),
                               "daily_secret = bench\nthreads = 72\n"
                               "address_rate = 1000000\naddress_burst = 1000000\n"
                               "player_rate = 1000000\nplayer_burst = 1000000\n",
                               {"taskset", "-c", "0,1", program, "--unchecked-pace"});
    httplib::Client probe("127.0.0.1", server.port());
    const auto first = probe.Post("/v1/sessions", SessionRequest(0), "application/json");
    if (!first || first->status != 201) {
        std::fputs("tables_load: the server opens no session\n", stderr);
        return 1;
    }
    const std::vector<GameLog> games = BenchGames(SeedIn(first->body), 64);
    double ticks = 0;
    for (const GameLog& game : games) {
        ticks += game.LossTick;
    }

    std::atomic<std::uint32_t> numbers{0};
    std::vector<ClientFigures> figures(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(clients));
    const double cpuBefore = CpuSeconds(server.pid());
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    for (int client = 0; client < clients; ++client) {
        threads.emplace_back(RunClient, server.port(), client, std::cref(games), std::ref(numbers),
                             end, std::ref(figures[static_cast<std::size_t>(client)]));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double elapsed = MsSince(start) / 1000;
    const double cpu = CpuSeconds(server.pid()) - cpuBefore;
    ClientFigures all;
    for (const ClientFigures& one : figures) {
        all.gameMs.insert(all.gameMs.end(), one.gameMs.begin(), one.gameMs.end());
        all.sessionMs.insert(all.sessionMs.end(), one.sessionMs.begin(), one.sessionMs.end());
        all.accepted += one.accepted;
        all.refused += one.refused;
    }
    std::printf("velmor-tables on 2 cores, %d clients, %.1f s, games of %.0f ticks on average\n",
                clients, elapsed, ticks / static_cast<double>(games.size()));
    std::printf("  games accepted: %ld (%.0f a second), refused or failed: %ld\n", all.accepted,
                static_cast<double>(all.accepted) / elapsed, all.refused);
    std::printf("  game sent:      p50 %.2f ms, p99 %.2f ms\n", Percentile(all.gameMs, 0.5),
                Percentile(all.gameMs, 0.99));
    std::printf("  session opened: p50 %.2f ms, p99 %.2f ms\n", Percentile(all.sessionMs, 0.5),
                Percentile(all.sessionMs, 0.99));
    // On a machine that others use too, the server may not have had its two cores whole.
    std::printf("  the server's CPU: %.1f s of its 2 cores' %.1f s; %.0f games a CPU second, so "
                "%.0f a second on 2 cores of its own\n",
                cpu, 2 * elapsed, static_cast<double>(all.accepted) / cpu,
                2 * static_cast<double>(all.accepted) / cpu);
    return all.refused == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: tables_load VELMOR_TABLES [SECONDS] [CLIENTS]\n", stderr);
        return 2;
    }
    try {
        return Measure(argv[1], argc > 2 ? std::stoi(argv[2]) : 10,
                       argc > 3 ? std::stoi(argv[3]) : 64);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tables_load: %s\n", error.what());
        return 1;
    }
}
