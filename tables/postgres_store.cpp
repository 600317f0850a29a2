/*
 * Keeps players, sessions, games and each player's best per board in PostgreSQL. The constructor
 * brings the schema up to date on a connection of its own; after that the queries run as lambdas
 * given to Transact, which borrows a pooled connection through a Lease, commits and gives it back.
 * Transact may run a lambda more than once, so whatever it does outside the database must bear
 * repeating. The bests table is derived from games, and the two must change in one transaction.
 * The pool of idle connections is shared between threads under the m_idle mutex.
 */
#include "tables/postgres_store.h"

#include <pqxx/pqxx>

#include <array>
#include <bit>
#include <utility>
#ifdef VELMOR_ANSWERS_BEFORE_COMMIT
#include <chrono>
#include <thread>
#endif

namespace velmor::tables {

namespace {

// Each step brings the schema from the version before it to its own; the version is kept in
// the database, and a database is brought up to this program's version when a server opens it.
constexpr std::array<const char*, 1> Migrations{
    R"sql(
CREATE TABLE meta(key text PRIMARY KEY, value text NOT NULL);
CREATE TABLE players(
  id text PRIMARY KEY,
  name text NOT NULL DEFAULT '',
  published boolean NOT NULL DEFAULT false,
  hidden boolean NOT NULL DEFAULT false);
CREATE INDEX players_name ON players(name);
CREATE TABLE sessions(
  id text PRIMARY KEY,
  player text NOT NULL,
  speed integer NOT NULL,
  board integer NOT NULL,
  day text NOT NULL,
  seed bigint NOT NULL,
  started_ms bigint NOT NULL,
  game text);
CREATE INDEX sessions_player ON sessions(player);
CREATE INDEX sessions_unused ON sessions(started_ms) WHERE game IS NULL;
CREATE TABLE games(
  id text PRIMARY KEY,
  session text NOT NULL UNIQUE,
  player text NOT NULL,
  speed integer NOT NULL,
  board integer NOT NULL,
  day text NOT NULL,
  score integer NOT NULL,
  ticks bigint NOT NULL,
  at_ms bigint NOT NULL,
  digest bytea NOT NULL UNIQUE,
  log bytea NOT NULL,
  rank integer NOT NULL,
  best integer NOT NULL,
  hidden boolean NOT NULL DEFAULT false);
CREATE INDEX games_player ON games(player, speed, board, day);
CREATE TABLE bests(
  player text NOT NULL,
  speed integer NOT NULL,
  board integer NOT NULL,
  day text NOT NULL,
  score integer NOT NULL,
  at_ms bigint NOT NULL,
  game text NOT NULL,
  PRIMARY KEY(player, speed, board, day));
CREATE INDEX bests_order ON bests(speed, board, day, score DESC, at_ms);
)sql",
};

// Every server that opens the database takes this lock for its migration, so that two servers
// started at once do not both make the schema.
constexpr long long MigrationLock = 0x76656c6d6f72;
// And this one while it makes the rank index again.
constexpr long long IndexLock = MigrationLock + 1;

// A query and the name by which exec_prepared calls it. Arguments are matched by position, so a
// call must list them in the order of $1, $2 and so on, and a name missing from the list below
// fails only when the call is made.
struct Statement {
    const char* name;
    const char* sql;
};

// Every query of the store, prepared once on each connection.
constexpr std::array Statements{
    Statement{"healthy", "SELECT 1"},
    Statement{"keep_secret", "INSERT INTO meta(key, value) VALUES('daily_secret', $1)"
                             " ON CONFLICT DO NOTHING"},
    Statement{"kept_secret", "SELECT value FROM meta WHERE key = 'daily_secret'"},
    Statement{"add_player", "INSERT INTO players(id) VALUES($1) ON CONFLICT DO NOTHING"},
    Statement{"add_session", "INSERT INTO sessions(id, player, speed, board, day, seed, started_ms)"
                             " VALUES($1, $2, $3, $4, $5, $6, $7)"},
    Statement{"find_session", "SELECT player, speed, board, day, seed, started_ms FROM sessions"
                              " WHERE id = $1"},
    Statement{"lock_session", "SELECT player, speed, board, day, game FROM sessions WHERE id = $1"
                              " FOR UPDATE"},
    Statement{"lock_player", "SELECT 1 FROM players WHERE id = $1 FOR UPDATE"},
    Statement{"kept_answer", "SELECT id, score, ticks, rank, best FROM games WHERE session = $1"
                             " AND digest = $2"},
    Statement{"known_log", "SELECT 1 FROM games WHERE digest = $1"},
    Statement{"best", "SELECT score, game FROM bests WHERE player = $1 AND speed = $2"
                      " AND board = $3 AND day = $4"},
    Statement{"rank", "SELECT COUNT(*) FROM bests b JOIN players p ON p.id = b.player"
                      " WHERE b.speed = $1 AND b.board = $2 AND b.day = $3 AND b.score > $4"
                      " AND b.player <> $5 AND p.published AND NOT p.hidden"},
    Statement{"set_best", "INSERT INTO bests(player, speed, board, day, score, at_ms, game)"
                          " VALUES($1, $2, $3, $4, $5, $6, $7)"
                          " ON CONFLICT(player, speed, board, day) DO UPDATE SET"
                          " score = excluded.score, at_ms = excluded.at_ms, game = excluded.game"},
    Statement{"add_game", "INSERT INTO games(id, session, player, speed, board, day, score, ticks,"
                          " at_ms, digest, log, rank, best)"
                          " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13)"},
    Statement{"use_session", "UPDATE sessions SET game = $1 WHERE id = $2"},
    Statement{"forget_sessions", "DELETE FROM sessions WHERE game IS NULL AND started_ms < $1"},
    Statement{"top", "SELECT p.name, b.score, b.at_ms, b.game FROM bests b"
                     " JOIN players p ON p.id = b.player"
                     " WHERE b.speed = $1 AND b.board = $2 AND b.day = $3"
                     " AND p.published AND NOT p.hidden"
                     " ORDER BY b.score DESC, b.at_ms LIMIT $4"},
    Statement{"find_game", "SELECT log, board, day FROM games WHERE id = $1 AND NOT hidden"},
    Statement{"find_player", "SELECT name, published FROM players WHERE id = $1"},
    Statement{"set_player", "INSERT INTO players(id, name, published) VALUES($1, $2, $3)"
                            " ON CONFLICT(id) DO UPDATE SET name = excluded.name,"
                            " published = excluded.published"},
    Statement{"erase_bests", "DELETE FROM bests WHERE player = $1"},
    Statement{"erase_games", "DELETE FROM games WHERE player = $1"},
    Statement{"erase_sessions", "DELETE FROM sessions WHERE player = $1"},
    Statement{"erase_player", "DELETE FROM players WHERE id = $1"},
    Statement{"each_best", "SELECT b.speed, b.board, b.day, b.player, b.score,"
                           " p.published AND NOT p.hidden FROM bests b"
                           " JOIN players p ON p.id = b.player"},
    Statement{"player_bests", "SELECT b.speed, b.board, b.day, b.player, b.score,"
                              " p.published AND NOT p.hidden FROM bests b"
                              " JOIN players p ON p.id = b.player WHERE b.player = $1"},
    Statement{"boards", "SELECT DISTINCT speed, board, day FROM bests"},
    Statement{"entries_of", "SELECT p.name, b.score, b.at_ms, b.game FROM bests b"
                            " JOIN players p ON p.id = b.player"
                            " WHERE b.speed = $1 AND b.board = $2 AND b.day = $3"
                            " AND b.player = ANY($4::text[]) AND p.published AND NOT p.hidden"
                            " ORDER BY b.score DESC, b.at_ms"},
    Statement{"hide_name", "UPDATE players SET hidden = true WHERE name = $1"},
    Statement{"game_board", "SELECT player, speed, board, day FROM games WHERE id = $1"},
    Statement{"hide_game", "UPDATE games SET hidden = true WHERE id = $1"},
    Statement{"drop_best", "DELETE FROM bests WHERE player = $1 AND speed = $2 AND board = $3"
                           " AND day = $4"},
    Statement{"recount_best", "INSERT INTO bests(player, speed, board, day, score, at_ms, game)"
                              " SELECT player, speed, board, day, score, at_ms, id FROM games"
                              " WHERE player = $1 AND speed = $2 AND board = $3 AND day = $4"
                              " AND NOT hidden ORDER BY score DESC, at_ms LIMIT 1"},
};

// These numbers are stored in the rows: changing them would move the existing games to another
// board. BoardOf is the inverse and reads anything but 1 as Board::All.
int BoardColumn(Board board) {
    return board == Board::Today ? 1 : 0;
}

Board BoardOf(const pqxx::field& field) {
    return field.as<int>() == 1 ? Board::Today : Board::All;
}

// Marks the data as bytea. Sent as text, it could not hold a zero byte or bytes that are not valid
// in the database's encoding.
pqxx::binarystring Bytes(std::string_view bytes) {
    return {bytes.data(), bytes.size()};
}

// The field arrives in PostgreSQL's escaped text form; binarystring turns it back into the raw
// bytes.
std::string BytesOf(const pqxx::field& field) {
    return pqxx::binarystring(field).str();
}

// An owned copy that ends in a zero, which a string_view does not promise and C-string parameters
// need.
std::string Text(std::string_view text) {
    return std::string(text);
}

// Everything happens in one transaction, and PostgreSQL can roll back CREATE TABLE too, so a step
// that fails leaves both the schema and its version as they were.
void Migrate(pqxx::connection& connection) {
    pqxx::work transaction(connection);
    // Taken before the version is read: a second server waits here and then reads the version the
    // first one committed, so it finds no step to run. The lock ends with the transaction.
    transaction.exec_params("SELECT pg_advisory_xact_lock($1)", MigrationLock);
    transaction.exec("CREATE TABLE IF NOT EXISTS schema_version(version integer NOT NULL)");
    const pqxx::result kept = transaction.exec("SELECT version FROM schema_version");
    // No row means a new database, version 0. The step at index n leads from version n to n + 1,
    // so with one step a new database runs index 0 and ends at 1, and a database at 1 runs
    // nothing.
    const int from = kept.empty() ? 0 : kept[0][0].as<int>();
    const auto to = static_cast<int>(Migrations.size());
    // A newer schema is left alone, since this program cannot know what its later steps changed.
    if (from > to) {
        throw StoreError("the database holds a newer schema (" + std::to_string(from) +
                         ") than this program knows (" + std::to_string(to) + ")");
    }
    for (auto step = static_cast<std::size_t>(from); step < Migrations.size(); ++step) {
        // A step holds several statements in one text, which plain exec accepts and exec_params
        // does not.
        transaction.exec(Migrations.at(step));
    }
    // The table keeps a single row: inserted the first time, updated from then on.
    if (kept.empty()) {
        transaction.exec_params("INSERT INTO schema_version(version) VALUES($1)", to);
    } else {
        transaction.exec_params("UPDATE schema_version SET version = $1", to);
    }
    transaction.commit();
}

// How many listed players other than this one stand above a score on a board, and one: counted
// by the rank index when there is one that can.
int RankOf(pqxx::work& db, const std::string& player, int speed, Board board,
           const std::string& day, std::int32_t score,
           const PostgresStore::RankCounter& counter = {}) {
    // An empty counter, the default, or one that returns nothing leads to the SQL count below.
    if (counter) {
        if (const std::optional<int> rank = counter(player, speed, board, day, score)) {
            return *rank;
        }
    }
    // Only strictly higher scores count, so equal scores share a rank: with others at 90, 90 and
    // 70, a score of 90 ranks 1 and a score of 80 ranks 3. The player's own best is left out, or a
    // game below it would be pushed down by it.
    return db.exec_prepared1("rank", speed, BoardColumn(board), day, score, player)[0].as<int>() +
           1;
}

// Both the session and the digest must match, so another log sent for a used session finds
// nothing. The rank and the best are those stored when the game was recorded, not counted again.
std::optional<Answer> KeptAnswer(pqxx::work& db, std::string_view session,
                                 std::string_view digest) {
    const pqxx::result kept = db.exec_prepared("kept_answer", Text(session), Bytes(digest));
    if (kept.empty()) {
        return std::nullopt;
    }
    const pqxx::row row = kept[0];
    return Answer{row[0].as<std::string>(), row[1].as<std::int32_t>(), row[2].as<std::int64_t>(),
                  row[3].as<int>(), row[4].as<std::int32_t>()};
}

// Reads the columns by position, in the order that each_best and player_bests both select them; a
// change to one query must be made in the other and here.
BoardBest BoardBestOf(const pqxx::row& row) {
    return {row[0].as<int>(),         BoardOf(row[1]),           row[2].as<std::string>(),
            row[3].as<std::string>(), row[4].as<std::int32_t>(), row[5].as<bool>()};
}

// The entries of a board in its order, equal scores sharing a rank.
std::vector<BoardEntry> Ranked(const pqxx::result& rows) {
    // The rows must come by falling score, because a tie is looked for only in the entry just
    // before.
    std::vector<BoardEntry> entries;
    for (const pqxx::row& row : rows) {
        BoardEntry entry{0, row[0].as<std::string>(), row[1].as<std::int32_t>(),
                         row[2].as<std::int64_t>(), row[3].as<std::string>()};
        const bool tied = !entries.empty() && entries.back().score == entry.score;
        // The size is read before this entry is added, so it is the number of entries ahead.
        // Scores 90, 80, 80, 70 get ranks 1, 2, 2, 4.
        entry.rank = tied ? entries.back().rank : static_cast<int>(entries.size()) + 1;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A list of player identifiers (letters, digits and hyphens) as PostgreSQL writes an array.
std::string ArrayOf(const std::vector<std::string>& players) {
    // {"a", "b"} becomes {a,b}, and an empty list becomes {}, which matches no player. Nothing is
    // quoted, so a comma or a brace inside an identifier would change the array.
    std::string array = "{";
    for (const std::string& player : players) {
        // A size above 1 means that something already follows the opening brace, so a comma is
        // due.
        array += (array.size() > 1 ? "," : "") + player;
    }
    return array + "}";
}

} // namespace

// A connection with every statement of the store prepared on it.
struct PostgresConnection {
    // Prepared statements belong to one database session, so a new connection needs all of them
    // again. PostgreSQL checks the tables as it prepares, so Migrate must have run before.
    explicit PostgresConnection(const std::string& address) : connection(address) {
        for (const Statement& statement : Statements) {
            connection.prepare(statement.name, statement.sql);
        }
    }
    pqxx::connection connection;
};

// A connection of the pool lent to one call, given back when the call ends well; one that saw
// a failure is closed, so that a database started again is reached by a new one.
class PostgresStore::Lease {
public:
    explicit Lease(PostgresStore& store) : m_store(store) {
        {
            // The mutex covers only the vector. A new connection is opened after it is released,
            // so that a slow database does not hold up calls that could take an idle one.
            const std::lock_guard lock(store.m_idle);
            if (!store.m_idleConnections.empty()) {
                m_connection = std::move(store.m_idleConnections.back());
                store.m_idleConnections.pop_back();
            }
        }
        // Nothing idle was found. The pool sets no limit of its own, so calls running at once can
        // each open a connection, and those that end well stay for later use.
        if (!m_connection) {
            m_connection = std::make_unique<PostgresConnection>(store.m_address);
        }
    }
    ~Lease() {
        // Without Keep() the unique_ptr closes the connection as the lease goes.
        if (m_kept) {
            const std::lock_guard lock(m_store.m_idle);
            m_store.m_idleConnections.push_back(std::move(m_connection));
        }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease(Lease&&) = delete;
    Lease& operator=(Lease&&) = delete;

    pqxx::connection& operator*() { return m_connection->connection; }
    void Keep() { m_kept = true; }

private:
    PostgresStore& m_store;
    std::unique_ptr<PostgresConnection> m_connection;
    bool m_kept = false;
};

// Two calls that meet on a row (a log sent to two servers at once for two sessions) may find a
// unique key taken or their transactions in conflict: the call is run again, and then sees the
// other's commit.
template <typename Work> auto PostgresStore::Transact(Work work) {
    constexpr int Attempts = 3;
    // The loop has no end condition: it leaves by the return or by a throw. Two conflicts followed
    // by a success return normally; a third conflict becomes a StoreError.
    for (int attempt = 1;; ++attempt) {
        try {
            // The lease is declared before the transaction and so destroyed after it: a connection
            // goes back to the pool with no transaction open on it.
            Lease connection(*this);
            pqxx::work transaction(*connection);
            // The result is held until the commit has succeeded, so it cannot be void; lambdas
            // with nothing to tell return true.
            auto result = work(transaction);
            transaction.commit();
            // Reached only after the commit. An attempt that ends in a conflict therefore gives up
            // its connection too, and the next takes another.
            connection.Keep();
            return result;
        } catch (const pqxx::unique_violation& error) {
            // By now the unwinding has rolled the failed transaction back, so the next attempt
            // starts afresh and not on an aborted one.
            if (attempt == Attempts) {
                throw StoreError(error.what());
            }
        } catch (const pqxx::transaction_rollback& error) {
            if (attempt == Attempts) {
                throw StoreError(error.what());
            }
        } catch (const pqxx::failure& error) {
            // The two kinds caught above derive from failure, so this handler has to come last. A
            // lost connection ends here without another attempt, and an exception that is not a
            // pqxx::failure passes through unchanged.
            throw StoreError(error.what());
        }
    }
}

// A plain connection is used instead of a Lease, because a lease would prepare statements on
// tables that may not exist before Migrate. A database that cannot be reached makes the
// constructor throw.
PostgresStore::PostgresStore(std::string address) : m_address(std::move(address)) {
    try {
        pqxx::connection connection(m_address);
        Migrate(connection);
    } catch (const pqxx::failure& error) {
        throw StoreError(error.what());
    }
}

PostgresStore::~PostgresStore() = default;

// The version is the number of steps, so a new step goes at the end of the list; moving or
// removing one would renumber what databases have already recorded.
int PostgresStore::SchemaVersion() {
    return static_cast<int>(Migrations.size());
}

bool PostgresStore::Healthy() {
    try {
        // A pooled connection that the database has dropped fails here and is discarded, so one
        // false answer can be followed by a true one on a new connection.
        return Transact([](pqxx::work& db) { return !db.exec_prepared("healthy").empty(); });
    } catch (const StoreError&) {
        return false;
    }
}

std::string PostgresStore::KeptSecret(std::string_view fresh) {
    return Transact([&](pqxx::work& db) {
        // The first secret stored wins: the insert does nothing when one is there, and the select
        // then returns the kept one, whatever was offered. Servers sharing the database thus get
        // the same value.
        db.exec_prepared("keep_secret", Text(fresh));
        return db.exec_prepared1("kept_secret")[0].as<std::string>();
    });
}

void PostgresStore::AddSession(const Session& session) {
    Transact([&](pqxx::work& db) {
        // Makes sure the player has a row, which RecordNow locks and the board queries join to. A
        // known player's name and flags stay as they are.
        db.exec_prepared("add_player", session.player);
        // A bigint is signed, so the seed's bits are stored unchanged under another reading: 2^64
        // - 1 is kept as -1, and FindSession turns it back.
        db.exec_prepared("add_session", session.id, session.player, session.speed,
                         BoardColumn(session.board), session.day,
                         std::bit_cast<std::int64_t>(session.seed), session.startedMs);
        return true;
    });
}

std::optional<Session> PostgresStore::FindSession(std::string_view id) {
    return Transact([&](pqxx::work& db) -> std::optional<Session> {
        const pqxx::result found = db.exec_prepared("find_session", Text(id));
        if (found.empty()) {
            return std::nullopt;
        }
        const pqxx::row row = found[0];
        return Session{Text(id),
                       row[0].as<std::string>(),
                       row[1].as<int>(),
                       BoardOf(row[2]),
                       row[3].as<std::string>(),
                       std::bit_cast<std::uint64_t>(row[4].as<std::int64_t>()),
                       row[5].as<std::int64_t>()};
    });
}

std::optional<Answer> PostgresStore::EarlierAnswer(std::string_view session,
                                                   std::string_view digest) {
    // No lock is taken, so a recording still uncommitted elsewhere is not seen; RecordNow looks
    // again while it holds the session's row.
    return Transact([&](pqxx::work& db) { return KeptAnswer(db, session, digest); });
}

RecordResult PostgresStore::RecordGame(const NewGame& game) {
#ifdef VELMOR_ANSWERS_BEFORE_COMMIT
    // The fault that the table tests must find, in a program built for them alone: the game
    // answered while its commit is still to come.
    std::thread([this, game] {
        // The game was captured by value, since the caller's own may be gone when the half second
        // is over.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        try {
            RecordNow(game);
        } catch (const StoreError&) {
            // The game is lost, as such a server would lose it.
        }
    }).detach();
    // Nothing has been read from the database at this point: the rank of 1 and the game's own
    // score as the best are fixed values.
    return {Recording::Recorded, {game.id, game.score, game.ticks, 1, game.score}};
#else
    return RecordNow(game);
#endif
}

// The session's row is locked first, then its player's: a second sending of the same log, on
// any server, waits for the first one's commit and then finds its answer, and the player's best
// is changed by one game at a time.
RecordResult PostgresStore::RecordNow(const NewGame& game) {
    return Transact([&](pqxx::work& db) -> RecordResult {
        // FOR UPDATE holds the row until the transaction ends, so the test of its game column
        // below stays true through to the update that fills it.
        const pqxx::result session = db.exec_prepared("lock_session", game.session);
        if (session.empty()) {
            return {Recording::NoSession, {}};
        }
        // Column 4 is the game that used the session. The same log again gets its first answer
        // back, which lets a client that lost the answer repeat the request; a different log is
        // refused.
        if (!session[0][4].is_null()) {
            if (auto answer = KeptAnswer(db, game.session, game.digest)) {
                return {Recording::SentBefore, std::move(*answer)};
            }
            return {Recording::SessionUsed, {}};
        }
        const auto player = session[0][0].as<std::string>();
        const int speed = session[0][1].as<int>();
        const Board board = BoardOf(session[0][2]);
        const auto day = session[0][3].as<std::string>();
        // The result is ignored, as only the lock matters. Without it, with a best of 50 and games
        // of 70 and 60 from two sessions at once, both would read 50, and the 60 written last
        // would replace the 70.
        db.exec_prepared("lock_player", player);

        // Finds a log already recorded for another session. If two such calls both pass this test,
        // the unique digest column stops the later insert, Transact runs that call again, and the
        // log is found here.
        if (!db.exec_prepared("known_log", Bytes(game.digest)).empty()) {
            return {Recording::LogKnown, {}};
        }
        const pqxx::result earlier =
            db.exec_prepared("best", player, speed, BoardColumn(board), day);
        const std::optional<std::int32_t> best =
            earlier.empty() ? std::nullopt : std::optional(earlier[0][0].as<std::int32_t>());
        // An equal score reached later leaves the earlier game as the best.
        const bool newBest = !best || game.score > *best;
        // The rank is that of this game's score even when it is not the best: with an own best of
        // 90 and one listed rival at 80, a game of 70 is answered with rank 2 and best 90.
        Answer answer{game.id, game.score, game.ticks,
                      RankOf(db, player, speed, board, day, game.score, m_counter),
                      newBest ? game.score : *best};
        if (newBest) {
            db.exec_prepared("set_best", player, speed, BoardColumn(board), day, game.score,
                             game.atMs, game.id);
        }
        // The rank and the best are stored with the game so that KeptAnswer can later repeat this
        // same answer, although the board has moved on.
        db.exec_prepared("add_game", game.id, game.session, player, speed, BoardColumn(board), day,
                         game.score, game.ticks, game.atMs, Bytes(game.digest), Bytes(game.log),
                         answer.rank, answer.best);
        // Marks the session as used in the same transaction as the game, so neither is kept
        // without the other. It also puts the session out of reach of forget_sessions.
        db.exec_prepared("use_session", game.id, game.session);
        return {Recording::Recorded, std::move(answer)};
    });
}

void PostgresStore::ForgetUnusedSessions(std::int64_t beforeMs) {
    Transact([&](pqxx::work& db) {
        // Removes sessions started strictly before the given time that have no game; those with a
        // game stay.
        db.exec_prepared("forget_sessions", beforeMs);
        return true;
    });
}

std::vector<BoardEntry> PostgresStore::TopEntries(int speed, Board board, std::string_view day,
                                                  int count) {
    return Transact([&](pqxx::work& db) {
        // The query orders by score and then by time, as Ranked needs. When the limit falls inside
        // a tie, the scores reached earlier are the ones kept.
        return Ranked(db.exec_prepared("top", speed, BoardColumn(board), Text(day), count));
    });
}

std::optional<Standing> PostgresStore::PlayerStanding(std::string_view player, int speed,
                                                      Board board, std::string_view day) {
    return Transact([&](pqxx::work& db) -> std::optional<Standing> {
        const pqxx::result best =
            db.exec_prepared("best", Text(player), speed, BoardColumn(board), Text(day));
        if (best.empty()) {
            return std::nullopt;
        }
        const auto score = best[0][0].as<std::int32_t>();
        // No counter is passed, so this rank comes from the SQL count. The best is found whether
        // or not the player is listed, so an unlisted player is told the rank the score would
        // have.
        return Standing{RankOf(db, Text(player), speed, board, Text(day), score), score,
                        best[0][1].as<std::string>()};
    });
}

std::optional<Standing> PostgresStore::BestOf(std::string_view player, int speed, Board board,
                                              std::string_view day) {
    return Transact([&](pqxx::work& db) -> std::optional<Standing> {
        const pqxx::result best =
            db.exec_prepared("best", Text(player), speed, BoardColumn(board), Text(day));
        if (best.empty()) {
            return std::nullopt;
        }
        // The rank is left at 0, which means not counted; a caller that needs one has to get it
        // elsewhere.
        return Standing{0, best[0][0].as<std::int32_t>(), best[0][1].as<std::string>()};
    });
}

std::vector<BoardBest> PostgresStore::PlayerBests(std::string_view player) {
    return Transact([&](pqxx::work& db) {
        std::vector<BoardBest> bests;
        for (const pqxx::row& row : db.exec_prepared("player_bests", Text(player))) {
            // The bests of an unpublished or hidden player are returned as well, with the last
            // field false.
            bests.push_back(BoardBestOf(row));
        }
        return bests;
    });
}

// The lock is the transaction's: it goes with the commit, or with a server that dies. Each
// query of a transaction in READ COMMITTED sees what was committed before it began, so the
// bests are read after the boards were emptied.
bool PostgresStore::RemakeIndex(const std::function<void(const std::vector<BoardBest>&)>& empty,
                                const std::function<void(const BoardBest&)>& each,
                                const std::function<void()>& done) {
    return Transact([&](pqxx::work& db) {
        // The try form does not wait: false means that another transaction holds the lock and is
        // making the index. If Transact repeats this lambda after a conflict, the callbacks run
        // again from the emptying on.
        if (!db.exec_params1("SELECT pg_try_advisory_xact_lock($1)", IndexLock)[0].as<bool>()) {
            return false;
        }
        std::vector<BoardBest> boards;
        for (const pqxx::row& row : db.exec_prepared("boards")) {
            // Only the speed, the board and the day matter in these; the player, the score and the
            // flag are blanks.
            boards.push_back(
                {row[0].as<int>(), BoardOf(row[1]), row[2].as<std::string>(), {}, 0, false});
        }
        empty(boards);
        for (const pqxx::row& row : db.exec_prepared("each_best")) {
            each(BoardBestOf(row));
        }
        // Called before the commit, so the index is marked as done while the lock is still held.
        done();
        return true;
    });
}

std::vector<BoardEntry> PostgresStore::EntriesOf(int speed, Board board, std::string_view day,
                                                 const std::vector<std::string>& players) {
    return Transact([&](pqxx::work& db) {
        // The ranks here count only among the players asked for, not the whole board. Players who
        // are unlisted or have no best there are missing from the result, which follows the scores
        // and not the order of the list.
        return Ranked(
            db.exec_prepared("entries_of", speed, BoardColumn(board), Text(day), ArrayOf(players)));
    });
}

std::optional<StoredGame> PostgresStore::FindGame(std::string_view id) {
    return Transact([&](pqxx::work& db) -> std::optional<StoredGame> {
        // A hidden game gives no row, so the caller sees it as one that does not exist.
        const pqxx::result found = db.exec_prepared("find_game", Text(id));
        if (found.empty()) {
            return std::nullopt;
        }
        return StoredGame{BytesOf(found[0][0]), BoardOf(found[0][1]),
                          found[0][2].as<std::string>()};
    });
}

std::optional<Player> PostgresStore::FindPlayer(std::string_view id) {
    return Transact([&](pqxx::work& db) -> std::optional<Player> {
        // The hidden flag is not consulted or reported: a hidden player is still found, with the
        // name and the published choice.
        const pqxx::result found = db.exec_prepared("find_player", Text(id));
        if (found.empty()) {
            return std::nullopt;
        }
        return Player{found[0][0].as<std::string>(), found[0][1].as<bool>()};
    });
}

void PostgresStore::SetPlayer(std::string_view id, const Player& player) {
    Transact([&](pqxx::work& db) {
        // Creates the player if needed. The update leaves the hidden column alone, so taking a new
        // name does not undo an operator's hiding.
        db.exec_prepared("set_player", Text(id), player.name, player.published);
        return true;
    });
}

bool PostgresStore::ErasePlayer(std::string_view id) {
    return Transact([&](pqxx::work& db) {
        const std::string player = Text(id);
        // The schema has no foreign keys, so nothing is removed by cascade and a new table that
        // names players needs its own line here. One transaction keeps a player from being erased
        // by halves.
        db.exec_prepared("erase_bests", player);
        db.exec_prepared("erase_games", player);
        db.exec_prepared("erase_sessions", player);
        // The answer depends on the players row alone, not on what was deleted before it.
        return db.exec_prepared("erase_player", player).affected_rows() > 0;
    });
}

int PostgresStore::HideName(std::string_view name) {
    return Transact([&](pqxx::work& db) {
        // Hides whoever bears exactly this name now; someone who takes it later is not affected.
        // Rows hidden earlier match again and are counted too.
        return static_cast<int>(db.exec_prepared("hide_name", Text(name)).affected_rows());
    });
}

bool PostgresStore::HideGame(std::string_view id) {
    return Transact([&](pqxx::work& db) {
        // Finds hidden games as well, so hiding the same game twice returns true both times.
        const pqxx::result game = db.exec_prepared("game_board", Text(id));
        if (game.empty()) {
            return false;
        }
        const auto player = game[0][0].as<std::string>();
        const int speed = game[0][1].as<int>();
        // Kept as the stored number, since it only goes back into queries and needs no Board.
        const int board = game[0][2].as<int>();
        const auto day = game[0][3].as<std::string>();
        db.exec_prepared("hide_game", Text(id));
        // The player's best on that board made again from the games that are not hidden.
        db.exec_prepared("drop_best", player, speed, board, day);
        // With games of 90, 70 and 70, hiding the 90 makes the earlier 70 the best. If no visible
        // game is left, the select gives no row, nothing is inserted, and the player drops off
        // that board.
        db.exec_prepared("recount_best", player, speed, board, day);
        return true;
    });
}

} // namespace velmor::tables
