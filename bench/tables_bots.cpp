// The load generator: bot players against any table servers, as their players' programs use
// them (tests/tables/load.h). Each bot plays whole games by the rules and sends their logs,
// keeps what it could not send and sends it again; at the end what was sent is compared with
// what the boards show.
//
// Usage: tables_bots HOST:PORT[,HOST:PORT...] [PLAYERS] [GAMES] [--real-time]
// Without --real-time the games are sent as soon as they are played, which a server accepts
// only when it was started with --unchecked-pace.
#include "tests/tables/load.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace velmor::tables {
namespace {

std::vector<std::string> Servers(std::string_view list) {
    std::vector<std::string> servers;
    while (!list.empty()) {
        const std::string_view server = list.substr(0, list.find(','));
        servers.emplace_back(server);
        list.remove_prefix(std::min(list.size(), server.size() + 1));
    }
    return servers;
}

int Run(int argc, char** argv) {
    LoadSettings load;
    load.servers = Servers(argv[1]);
    std::vector<std::string> numbers;
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--real-time") {
            load.simulatedTime = false;
        } else {
            numbers.emplace_back(argv[i]);
        }
    }
    load.players = numbers.empty() ? 64 : std::stoi(numbers[0]);
    load.gamesEach = numbers.size() < 2 ? 10 : std::stoi(numbers[1]);
    load.prefix = "bots" + std::to_string(std::chrono::system_clock::now().time_since_epoch() /
                                          std::chrono::seconds(1));
    const auto start = std::chrono::steady_clock::now();
    const LoadFigures figures = RunLoad(load);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const BoardCheck boards = CheckBoards(load, figures);
    std::printf("%d bots, %zu server(s), %.1f s: games finished %ld, sent %ld, accepted %ld "
                "(%.0f a second), refused %ld, resent %ld, unsent %ld\n",
                load.players, load.servers.size(), seconds, figures.finished, figures.sent,
                figures.accepted, static_cast<double>(figures.accepted) / seconds, figures.refused,
                figures.resent, figures.unsent);
    std::printf("  a game's answer: p50 %.2f ms, p99 %.2f ms\n", figures.Percentile(0.5),
                figures.Percentile(0.99));
    std::printf("  the boards: %ld players' bests checked, %ld not as the answers told\n",
                boards.playersChecked, boards.bestsWrong);
    return figures.unsent == 0 && boards.bestsWrong == 0 ? 0 : 1;
}

} // namespace
} // namespace velmor::tables

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: tables_bots HOST:PORT[,HOST:PORT...] [PLAYERS] [GAMES] [--real-time]\n",
                   stderr);
        return 2;
    }
    try {
        return velmor::tables::Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tables_bots: %s\n", error.what());
        return 1;
    }
}
