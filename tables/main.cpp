#include "tables/config.h"
#include "tables/http_api.h"
#include "tables/postgres_store.h"
#include "tables/ranked_store.h"
#include "tables/service.h"
#include "tables/sqlite_store.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

namespace {

using namespace velmor::tables;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The signals that stop the server, blocked in every thread made from here on, so that only the
// keeper's thread takes them.
sigset_t BlockStopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    return stops;
}

// Until SIGTERM or SIGINT stops the server, sessions never used are forgotten every hour.
void Keep(Service& service, const sigset_t& stops) {
    const timespec hour{3600, 0};
    while (sigtimedwait(&stops, nullptr, &hour) < 0) {
        service.ForgetOldSessions(NowMs());
    }
}

int Hide(const Command& command, Store& store) {
    if (command.kind == Command::Kind::HideName) {
        const int players = store.HideName(command.subject);
        std::printf("%d player(s) named \"%s\" hidden\n", players, command.subject.c_str());
        return players > 0 ? 0 : 1;
    }
    if (!store.HideGame(command.subject)) {
        std::fprintf(stderr, "velmor-tables: no game %s\n", command.subject.c_str());
        return 1;
    }
    std::printf("game %s hidden\n", command.subject.c_str());
    return 0;
}

// The record, and the rank index beside it when there is one.
struct Stores {
    std::unique_ptr<Store> record;
    std::unique_ptr<Store> ranked;
    Store& served() const { return ranked ? *ranked : *record; }
};

Stores OpenStores(const Config& config) {
    Stores stores;
    if (config.postgres.empty()) {
        stores.record = std::make_unique<SqliteStore>(config.database);
        return stores;
    }
    auto record = std::make_unique<PostgresStore>(config.postgres);
    if (!config.ranks.empty()) {
        stores.ranked = std::make_unique<RankedStore>(*record, config.ranks);
    }
    stores.record = std::move(record);
    return stores;
}

int Serve(const Config& config, Store& store, const sigset_t& stops) {
    Service service(store, {config.dailySecret, config.paceChecked});
    service.ForgetOldSessions(NowMs());
    HttpApi api(service, config);
    const int port = api.Bind(config.host, config.port);
    if (port < 0) {
        std::fprintf(stderr, "velmor-tables: cannot listen on %s:%d\n", config.host.c_str(),
                     config.port);
        return 1;
    }
    // The line a test or a script waits for, with the port a free one turned out to be.
    std::printf("velmor-tables listening on %s:%d\n", config.host.c_str(), port);
    std::fflush(stdout);
    std::atomic<bool> stopped{false};
    std::atomic<bool> ended{false};
    std::thread keeper([&] {
        Keep(service, stops);
        stopped = true;
        // A signal may come as soon as the line above is out, before the server listens, when a
        // stop would find nothing to stop and the server would then serve for good.
        while (!api.Listening() && !ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        api.Stop();
    });
    const bool served = api.Serve();
    ended = true;
    const bool asked = stopped;
    // A server that ended on its own wakes the keeper.
    if (!asked) {
        kill(getpid(), SIGTERM);
    }
    keeper.join();
    return served || asked ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Command command = ParseCommandLine({argv + 1, argv + argc});
        if (command.kind == Command::Kind::Help) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (command.kind == Command::Kind::Version) {
            std::printf("velmor-tables %s\n", VELMOR_VERSION);
            return 0;
        }
        if (command.kind == Command::Kind::Serve) {
            const sigset_t stops = BlockStopSignals();
            Stores stores = OpenStores(command.config);
            return Serve(command.config, stores.served(), stops);
        }
        Stores stores = OpenStores(command.config);
        return Hide(command, stores.served());
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "velmor-tables: %s\n%s", error.what(), Usage);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmor-tables: %s\n", error.what());
        return 1;
    }
}
