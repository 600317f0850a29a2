// The shared tables as they grow, on PostgreSQL and a Redis Cluster started here as an
// unprivileged user on loopback: games accepted a second and the answers' latency from 64 bots
// for SQLite on one server and PostgreSQL on one and three, every server on the same two cores;
// then a player's rank among 10^4, 10^5 and 10^6 entries counted by PostgreSQL and by the index.
//
// Usage: tables_scale VELMOR_TABLES
#include "tables/postgres_store.h"
#include "tables/ranked_store.h"
#include "tests/tables/engines.h"
#include "tests/tables/load.h"
#include "tests/tables/server_process.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace velmor::tables {
namespace {

using Clock = std::chrono::steady_clock;

// The 80 threads exceed the 64 bots, and the rates and bursts lie far above the 2560 games a run
// asks for.
const char* const Settings = "daily_secret = bench\nthreads = 80\n"
                             "address_rate = 1000000\naddress_burst = 1000000\n"
                             "player_rate = 1000000\nplayer_burst = 1000000\n";

// Gives each server its own folder but all of them one database, then spreads the bots over their
// ports; the servers last until the function returns.
void Load(const char* what, const char* program, int servers, const std::string& database) {
    std::vector<ScratchFolder> folders(static_cast<std::size_t>(servers));
    // Declared after the folders, so the servers are destroyed first, while their folders still
    // exist.
    std::vector<std::unique_ptr<ServerProcess>> running;
    LoadSettings load;
    for (ScratchFolder& folder : folders) {
        running.push_back(std::make_unique<ServerProcess>(
            folder.path(), Settings,
            std::vector<std::string>{"taskset", "-c", "0,1", program, "--unchecked-pace"},
            database));
        load.servers.push_back("127.0.0.1:" + std::to_string(running.back()->port()));
    }
    load.players = 64;
    load.gamesEach = 40;
    // The clock starts once every server object is constructed, so their start stays out of the
    // rate.
    const auto start = Clock::now();
    const LoadFigures figures = RunLoad(load);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("  %-24s %6.0f games a second, p50 %5.2f ms, p99 %6.2f ms (%ld games, %ld "
                "unsent)\n",
                what, static_cast<double>(figures.accepted) / seconds, figures.Percentile(0.5),
                figures.Percentile(0.99), figures.accepted, figures.unsent);
}

// Times the whole loop and divides, so the work of building a player's name counts too; times must
// be above zero.
template <typename Call> double MeanMs(int times, Call call) {
    const auto start = Clock::now();
    for (int i = 0; i < times; ++i) {
        call(i);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / times;
}

// A board of the medium speed with as many listed players, their bests spread at random.
void Ranks(Postgres& postgres, RedisCluster& cluster, int entries) {
    const std::string database = postgres.NewDatabase();
    PostgresStore record(database);
    const std::string count = std::to_string(entries);
    Postgres::Run(database, "INSERT INTO players(id, name, published) SELECT 'player-' || i, "
                            "'P' || i, true FROM generate_series(1, " +
                                count + ") i");
    // Scores are whole numbers from 0 to 100000, so a million entries must include ties.
    Postgres::Run(database, "INSERT INTO bests(player, speed, board, day, score, at_ms, game) "
                            "SELECT 'player-' || i, 2, 0, '', (random() * 100000)::int, i, "
                            "'game-' || i FROM generate_series(1, " +
                                count + ") i");
    // Gives the planner statistics on the rows just inserted, before any query is timed.
    Postgres::Run(database, "ANALYZE");
    const auto player = [entries](int i) {
        // 7919 shares no factor with a power of ten, so no player repeats within a run: with 10000
        // entries, i = 2 gives 15838 % 10000 = 5838, hence player-5839.
        return "player-" + std::to_string(1 + i * 7919 % entries);
    };
    const double counted =
        MeanMs(20, [&](int i) { record.PlayerStanding(player(i), 2, Board::All, ""); });
    // All sizes share the cluster, so the previous size's keys must go before the next index is
    // made.
    cluster.Flush();
    const auto start = Clock::now();
    // Drops the first eight characters and everything from the first comma on; without a comma,
    // substr runs to the end.
    RankedStore ranked(record, {cluster.Url().substr(8, cluster.Url().find(',') - 8)});
    // Polls for at most 1200 * 50 ms = 60 s.
    for (int wait = 0; wait < 1200 && !ranked.IndexWhole(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double made = std::chrono::duration<double>(Clock::now() - start).count();
    const double indexed =
        MeanMs(200, [&](int i) { ranked.PlayerStanding(player(i), 2, Board::All, ""); });
    std::printf("  %8d entries: PostgreSQL %7.2f ms, the index %5.2f ms (made in %.1f s)\n",
                entries, counted, indexed, made);
}

int Measure(const char* program) {
    Postgres postgres;
    std::puts("velmor-tables, 64 bots in simulated time, the servers on 2 cores:");
    {
        ScratchFolder folder;
        Load("SQLite, one server", program, 1, "sqlite:" + (folder.path() / "t.db").string());
    }
    Load("PostgreSQL, one server", program, 1, postgres.NewDatabase());
    Load("PostgreSQL, three servers", program, 3, postgres.NewDatabase());
    // Constructed only after the load runs, so the cluster takes no processor time from them.
    RedisCluster cluster;
    std::puts("a player's rank on a board, the mean of many:");
    for (const int entries : {10'000, 100'000, 1'000'000}) {
        Ranks(postgres, cluster, entries);
    }
    return 0;
}

} // namespace
} // namespace velmor::tables

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: tables_scale VELMOR_TABLES\n", stderr);
        return 2;
    }
    // Catching here makes the stack unwind, so the destructors of the servers and databases run
    // before the exit with 1.
    try {
        return velmor::tables::Measure(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tables_scale: %s\n", error.what());
        return 1;
    }
}
