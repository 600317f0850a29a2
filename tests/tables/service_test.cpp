/*
 * Runs the table service in-process against each of its stores, then tests how the two database
 * stores open their schema. Every service test gets an empty store of its own: a SQLite file in a
 * scratch folder, a new PostgreSQL database, or such a database with its ranks in Redis. Bot games
 * are played on a session's seed, encoded and submitted through the service, and the answers,
 * boards and stored records are then compared. The PostgreSQL server and the Redis Cluster are
 * shared by the whole program, so isolation rests on the new database and on emptying the cluster.
 */
#include "tables/postgres_store.h"
#include "tables/ranked_store.h"
#include "tables/service.h"
#include "tables/sqlite_store.h"
#include "tests/tables/bot.h"
#include "tests/tables/engines.h"
#include "tests/tables/scratch_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace velmor::tables {
namespace {

using namespace std::chrono;

// Noon of a fixed day: the day's seed, and so every game of the day below, is always the same.
const std::int64_t Noon =
    duration_cast<milliseconds>((sys_days{year{2027} / 1 / 3} + hours{12}).time_since_epoch())
        .count();

// A refusal is recorded with its reason, and then std::get throws, which ends the test body at
// that call. The reference points into the outcome: when the outcome is a temporary, copy what is
// needed within the same statement, as the tests do.
template <typename T> const T& Value(const Outcome<T>& outcome) {
    if (const auto* refused = std::get_if<Refused>(&outcome)) {
        ADD_FAILURE() << "refused: " << refused->reason;
    }
    return std::get<T>(outcome);
}

// An outcome that was not refused fails the expectation first, so the BadRequest returned in its
// place cannot make a test pass that expects BadRequest.
template <typename T> Refusal RefusalOf(const Outcome<T>& outcome) {
    EXPECT_TRUE(std::holds_alternative<Refused>(outcome));
    return std::holds_alternative<Refused>(outcome) ? std::get<Refused>(outcome).refusal
                                                    : Refusal::BadRequest;
}

// One PostgreSQL for every test of this program that asks for one, each test on a database of
// its own.
Postgres& SharedPostgres() {
    // Constructed on first call, so a run of the SQLite tests alone never starts a server, and
    // kept until the program ends.
    static Postgres server;
    return server;
}

// And one Redis Cluster, emptied for each test that uses it.
RedisCluster& SharedCluster() {
    static RedisCluster cluster;
    return cluster;
}

// The order matters: StoreName uses the values as indexes into its list of names.
enum class StoreKind { Sqlite, Postgres, PostgresRanked };

// Both PostgreSQL kinds get the same record here; what sets them apart is added by RanksOf. The
// folder is used by SQLite alone.
std::unique_ptr<Store> EmptyStore(StoreKind kind, const std::filesystem::path& folder) {
    if (kind == StoreKind::Sqlite) {
        return std::make_unique<SqliteStore>(folder / "tables.db");
    }
    return std::make_unique<PostgresStore>(SharedPostgres().NewDatabase());
}

// The ranks in the cluster beside the record, once the index is first made.
std::unique_ptr<RankedStore> RanksOf(StoreKind kind, Store& record) {
    if (kind != StoreKind::PostgresRanked) {
        return nullptr;
    }
    // The cluster outlives each test, so ranks left by the one before must go before this store
    // starts indexing.
    SharedCluster().Flush();
    std::string nodes = SharedCluster().Url().substr(std::string_view("redis://").size());
    // The cast holds because EmptyStore makes a PostgresStore for this kind.
    auto ranked =
        std::make_unique<RankedStore>(static_cast<PostgresStore&>(record),
                                      std::vector<std::string>{nodes.substr(0, nodes.find(','))});
    // Waits about ten seconds at most, 100 rounds of 100 ms; the expectation after the loop
    // reports an index that is still not whole.
    for (int round = 0; round < 100 && !ranked->IndexWhole(); ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(ranked->IndexWhole());
    return ranked;
}

// The service on an empty store of each kind, its clock set by each call and its pace
// unchecked, so that games played by the bot are sent at once.
class ServiceTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // The order of these members is needed: each is built from those above it and destroyed before
    // them, so the service goes first and the folder outlives the database file in it.
    ScratchFolder folder;
    std::unique_ptr<Store> record = EmptyStore(GetParam(), folder.path());
    std::unique_ptr<RankedStore> ranks = RanksOf(GetParam(), *record);
    // The tests that reach past the service use the same store as the service does, with ranks or
    // without.
    Store& store = ranks ? *ranks : *record;
    Service service{store, {"a secret of the test", false}};

    // A game of the day at speed 1 sent by a player, who publishes a name first when given one.
    Answer PlayToday(const std::string& player, int skilledPieces, const std::string& name,
                     std::int64_t atMs = Noon) {
        if (!name.empty()) {
            Value(service.NamePlayer(player, name, true));
        }
        // The bot must play the seed of this very session, since the log is submitted under the
        // session's id.
        const Session session = Value(service.OpenSession(player, 1, "today", atMs));
        return Value(service.SubmitGame(
            session.id, EncodeGameLog(PlayBotGame(1, session.seed, skilledPieces)), atMs));
    }

    std::vector<std::pair<std::string, int>> Board() {
        std::vector<std::pair<std::string, int>> lines;
        // Held in a variable because the loop walks entries inside it; a temporary outcome could
        // be gone before the first entry is read.
        const Outcome<BoardView> view = service.ShowBoard(1, "today", "", Noon);
        for (const BoardEntry& entry : Value(view).entries) {
            lines.emplace_back(entry.name, entry.rank);
        }
        return lines;
    }
};

// The two players open at different speeds, 1 and 3, and a second apart, yet share the seed: it
// depends on the day and not on speed or player.
TEST_P(ServiceTest, TheDaysGameHasOneSeedForEveryoneAndAnotherTheNextDay) {
    const std::int64_t nextDay = Noon + duration_cast<milliseconds>(days{1}).count();
    const Session first = Value(service.OpenSession("player-one", 1, "today", Noon));
    const Session second = Value(service.OpenSession("player-two", 3, "today", Noon + 1000));
    const Session later = Value(service.OpenSession("player-one", 1, "today", nextDay));
    EXPECT_EQ(first.seed, second.seed);
    EXPECT_NE(first.seed, later.seed);
    EXPECT_EQ(first.day, "2027-01-03");
    EXPECT_EQ(later.day, "2027-01-04");
    const Session any = Value(service.OpenSession("player-one", 1, "all", Noon));
    EXPECT_NE(any.seed, first.seed);
    EXPECT_NE(any.id, first.id);
}

TEST_P(ServiceTest, EqualScoresShareARankTheEarlierListedFirst) {
    // Two players of the same game with the same keys: one key more than the first's, pressed
    // before any piece is in, changes the log and not the game.
    const Session early = Value(service.OpenSession("player-early", 1, "today", Noon));
    GameLog log = PlayBotGame(1, early.seed, 20);
    Value(service.NamePlayer("player-early", "Ana", true));
    const Answer first = Value(service.SubmitGame(early.id, EncodeGameLog(log), Noon));
    log.Keys.insert(log.Keys.begin(), KeyPress{0, LoggedKey::Left});
    Value(service.NamePlayer("player-late", "Bia", true));
    // This session has the day's seed too, so the log made for the first player replays as the
    // same game here.
    const Session late = Value(service.OpenSession("player-late", 1, "today", Noon));
    const Answer second = Value(service.SubmitGame(late.id, EncodeGameLog(log), Noon + 5));
    const Answer lower = PlayToday("player-lower", 0, "Caio");
    ASSERT_EQ(first.score, second.score);
    ASSERT_LT(lower.score, first.score);
    EXPECT_EQ(first.rank, 1);
    EXPECT_EQ(second.rank, 1);
    // A rank counts the better scores before it: two players share 1, so the next is 3 and not 2.
    EXPECT_EQ(lower.rank, 3);
    EXPECT_EQ(Board(),
              (std::vector<std::pair<std::string, int>>{{"Ana", 1}, {"Bia", 1}, {"Caio", 3}}));
}

TEST_P(ServiceTest, ANameIsListedOnlyOncePublishedAndItsBestStandsWithoutIt) {
    const Answer quiet = PlayToday("player-quiet", 10, "");
    const Answer better = PlayToday("player-quiet", 20, "");
    PlayToday("player-other", 0, "Ana");
    EXPECT_EQ(Board(), (std::vector<std::pair<std::string, int>>{{"Ana", 1}}));
    const BoardView view = Value(service.ShowBoard(1, "today", "player-quiet", Noon));
    ASSERT_TRUE(view.player);
    // The larger score is computed, since more skilled pieces need not give the bot a higher one.
    EXPECT_EQ(view.player->score, std::max(quiet.score, better.score));
    EXPECT_EQ(better.best, std::max(quiet.score, better.score));
    // Publishing lists the games already sent, with no new one needed, and the spaces around the
    // name are trimmed.
    Value(service.NamePlayer("player-quiet", "  Quieta ", true));
    EXPECT_EQ(Value(service.ShowBoard(1, "today", "", Noon)).entries.front().name, "Quieta");
}

TEST_P(ServiceTest, NamesFollowTheNameBox) {
    // Length is counted in characters: this name has 10 in 13 bytes of UTF-8 and is accepted,
    // while the 13 characters of "thirteen char" are refused.
    EXPECT_EQ(Value(service.NamePlayer("player-one", "João Ñandú", true)).name, "João Ñandú");
    for (const char* refused :
         {"thirteen char", "tab\tname", "", "   ", "\xE2\x82\xAC\xE2\x98\x83"}) {
        EXPECT_EQ(RefusalOf(service.NamePlayer("player-one", refused, true)), Refusal::BadRequest)
            << refused;
    }
    EXPECT_EQ(RefusalOf(service.NamePlayer("short", "Ana", true)), Refusal::BadRequest);
    // Differs from the accepted "player-one" only in its underscore.
    EXPECT_EQ(RefusalOf(service.NamePlayer("player_one", "Ana", true)), Refusal::BadRequest);
}

TEST_P(ServiceTest, TheOperatorHidesANameOrAGameAndTheBestBeforeItStands) {
    const Answer weak = PlayToday("player-ana", 0, "Ana");
    const Answer strong = PlayToday("player-ana", 30, "Ana");
    PlayToday("player-bia", 10, "Bia");
    ASSERT_GT(strong.score, weak.score);
    EXPECT_TRUE(store.HideGame(strong.game));
    const BoardView view = Value(service.ShowBoard(1, "today", "player-ana", Noon));
    ASSERT_TRUE(view.player);
    EXPECT_EQ(view.player->score, weak.score);
    // Asked a day later, when the game could otherwise be watched, so the refusal comes from the
    // hiding and not from NotYet.
    EXPECT_EQ(RefusalOf(service.GameLog(strong.game,
                                        Noon + duration_cast<milliseconds>(days{1}).count())),
              Refusal::NoGame);
    EXPECT_EQ(store.HideName("Bia"), 1);
    EXPECT_EQ(Board(), (std::vector<std::pair<std::string, int>>{{"Ana", 1}}));
}

TEST_P(ServiceTest, AGameOfTheDayIsWatchedOnceItsDayIsOver) {
    const Session session = Value(service.OpenSession("player-one", 1, "today", Noon));
    const std::string log = EncodeGameLog(PlayBotGame(1, session.seed, 5));
    const Answer answer = Value(service.SubmitGame(session.id, log, Noon));
    EXPECT_EQ(RefusalOf(service.GameLog(answer.game, Noon)), Refusal::NotYet);
    // Noon plus twelve hours is midnight UTC, the first moment of the next day, and the log comes
    // back exactly as sent.
    EXPECT_EQ(
        Value(service.GameLog(answer.game, Noon + duration_cast<milliseconds>(hours{12}).count())),
        log);
}

TEST_P(ServiceTest, AnErasedPlayerLeavesNothing) {
    const Answer answer = PlayToday("player-gone", 5, "Ana");
    // A session with no game yet, so that erasing is checked on open sessions as well as on
    // finished games.
    const Session open = Value(service.OpenSession("player-gone", 2, "all", Noon));
    EXPECT_TRUE(Value(service.ErasePlayer("player-gone")));
    EXPECT_TRUE(Board().empty());
    EXPECT_FALSE(store.FindPlayer("player-gone"));
    EXPECT_FALSE(store.FindSession(open.id));
    EXPECT_EQ(RefusalOf(service.GameLog(answer.game,
                                        Noon + duration_cast<milliseconds>(days{1}).count())),
              Refusal::NoGame);
    EXPECT_EQ(RefusalOf(service.ErasePlayer("player-gone")), Refusal::NoPlayer);
}

// Checks one millisecond on either side of the lifetime; the exact moment itself is left open.
TEST_P(ServiceTest, SessionsNeverUsedAreForgottenAfterAWeek) {
    const Session unused = Value(service.OpenSession("player-one", 1, "all", Noon));
    service.ForgetOldSessions(Noon + Service::SessionLifetimeMs - 1);
    EXPECT_TRUE(store.FindSession(unused.id));
    service.ForgetOldSessions(Noon + Service::SessionLifetimeMs + 1);
    EXPECT_FALSE(store.FindSession(unused.id));
}

// Gives each run a readable suffix, such as "Sqlite" for value 0. A kind added without a name
// makes at() throw instead of reading past the array.
std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
    constexpr std::array<const char*, 3> Names{"Sqlite", "Postgres", "PostgresRanked"};
    return Names.at(static_cast<std::size_t>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Stores, ServiceTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres,
                                           StoreKind::PostgresRanked),
                         StoreName);

// The inner scopes close each store before the file is opened again, and the raw connection is
// closed before the last attempt.
TEST(SqliteStore, ReopensItsOwnSchemaAndRefusesANewerOne) {
    ScratchFolder folder;
    { SqliteStore made(folder.path() / "tables.db"); }
    {
        SqliteStore reopened(folder.path() / "tables.db");
        ASSERT_TRUE(reopened.Healthy());
    }
    // The schema's version as a later program would leave it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "tables.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_THROW(SqliteStore{folder.path() / "tables.db"}, StoreError);
}

// The threads race to create the schema in one empty database. The counter is atomic because they
// all add to it, and the joins come before it is read and before the locals they capture go away.
TEST(PostgresStore, ServersStartedAtOnceMakeTheSchemaOnceAndANewerOneIsRefused) {
    const std::string database = SharedPostgres().NewDatabase();
    constexpr int Servers = 3;
    std::vector<std::thread> servers;
    servers.reserve(Servers);
    std::atomic<int> opened = 0;
    for (int server = 0; server < Servers; ++server) {
        servers.emplace_back([&] {
            PostgresStore store(database);
            opened += store.Healthy() ? 1 : 0;
        });
    }
    for (std::thread& server : servers) {
        server.join();
    }
    EXPECT_EQ(opened, Servers);
    // The schema's version as a later program would leave it.
    Postgres::Run(database, "UPDATE schema_version SET version = 99");
    // The braces matter: with parentheses this statement would declare a variable named database
    // instead of opening a store.
    EXPECT_THROW(PostgresStore{database}, StoreError);
}

// Relies on nothing listening at the port that FreePort gives, so the failure to connect must
// surface as a StoreError from the constructor.
TEST(PostgresStore, ADatabaseThatCannotBeReachedIsAStoreError) {
    EXPECT_THROW(
        PostgresStore{"postgresql://velmor@127.0.0.1:" + std::to_string(FreePort()) + "/velmor"},
        StoreError);
}

} // namespace
} // namespace velmor::tables
