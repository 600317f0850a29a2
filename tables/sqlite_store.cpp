/*
 * Keeps players, handed-out sessions, recorded games and each player's best per board in one
 * SQLite database. Calls that change something are packed as jobs and queued for a single writer
 * thread, which runs them in batches inside one transaction and wakes each caller after the
 * commit. Calls that just read borrow a connection from a pool, or open a new one, and give it
 * back when they end. Both kinds run their SQL through a short-lived query object over statements
 * cached per connection. The schema is brought up to date on the writer's connection before its
 * thread starts, so the thread and the readers find the tables in place.
 */
#include "tables/sqlite_store.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <map>
#include <utility>

namespace velmor::tables {

namespace {

// Each step brings the schema from the version before it to its own; a database is brought up
// to this program's version step by step when it opens, in one transaction.
constexpr std::array<const char*, 1> Migrations{
    R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE players(
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '',
  published INTEGER NOT NULL DEFAULT 0,
  hidden INTEGER NOT NULL DEFAULT 0);
CREATE INDEX players_name ON players(name);
CREATE TABLE sessions(
  id TEXT PRIMARY KEY,
  player TEXT NOT NULL,
  speed INTEGER NOT NULL,
  board INTEGER NOT NULL,
  day TEXT NOT NULL,
  seed INTEGER NOT NULL,
  started_ms INTEGER NOT NULL,
  game TEXT);
CREATE INDEX sessions_player ON sessions(player);
CREATE INDEX sessions_unused ON sessions(started_ms) WHERE game IS NULL;
CREATE TABLE games(
  id TEXT PRIMARY KEY,
  session TEXT NOT NULL UNIQUE,
  player TEXT NOT NULL,
  speed INTEGER NOT NULL,
  board INTEGER NOT NULL,
  day TEXT NOT NULL,
  score INTEGER NOT NULL,
  ticks INTEGER NOT NULL,
  at_ms INTEGER NOT NULL,
  digest BLOB NOT NULL UNIQUE,
  log BLOB NOT NULL,
  rank INTEGER NOT NULL,
  best INTEGER NOT NULL,
  hidden INTEGER NOT NULL DEFAULT 0);
CREATE INDEX games_player ON games(player, speed, board, day);
CREATE TABLE bests(
  player TEXT NOT NULL,
  speed INTEGER NOT NULL,
  board INTEGER NOT NULL,
  day TEXT NOT NULL,
  score INTEGER NOT NULL,
  at_ms INTEGER NOT NULL,
  game TEXT NOT NULL,
  PRIMARY KEY(player, speed, board, day));
CREATE INDEX bests_order ON bests(speed, board, day, score DESC, at_ms);
)sql",
};

// SQLite keeps the message of the latest failed call on the connection, so this has to be called
// before anything else uses that connection.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db));
}

} // namespace

// One open database with its prepared statements, each prepared once and reused.
class SqliteConnection {
public:
    // The connection is opened without SQLite's own mutex, so one thread at a time may use it. The
    // writer's thread and the lending of readers keep to that rule.
    explicit SqliteConnection(const std::filesystem::path& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open usually still leaves a handle, which holds the message and has to be
            // closed; it is null when SQLite could not allocate one. The message is copied first
            // because it belongs to the handle being closed.
            const std::string reason = m_db ? sqlite3_errmsg(m_db) : "out of memory";
            sqlite3_close(m_db);
            throw StoreError("cannot open " + path.string() + ": " + reason);
        }
        sqlite3_busy_timeout(m_db, 5000);
        Execute("PRAGMA journal_mode=WAL");
        // The commit of an accepted game reaches the disk before the player is told.
        Execute("PRAGMA synchronous=FULL");
    }
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    ~SqliteConnection() {
        for (auto& [sql, statement] : m_statements) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(m_db);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Statements without parameters: the pragmas, the schema and the transactions' bounds.
    void Execute(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail(m_db, sql);
        }
    }

    // The text must stay at its address for as long as the connection lives. A string built at run
    // time belongs in Execute instead: its address could be reused later by other text, and the
    // lookup would then return the wrong statement.
    sqlite3_stmt* Prepared(const char* sql) {
        auto [place, added] = m_statements.try_emplace(sql, nullptr);
        // A new entry is prepared directly into its place in the map. If that fails the entry is
        // taken out again, otherwise the next call would find the null pointer and take it for a
        // prepared statement.
        if (added && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &place->second,
                                        nullptr) != SQLITE_OK) {
            m_statements.erase(place);
            Fail(m_db, sql);
        }
        return place->second;
    }

    sqlite3* Handle() { return m_db; }

private:
    sqlite3* m_db = nullptr;
    // Keyed by the text's address: every statement is a literal of this file.
    std::map<const char*, sqlite3_stmt*> m_statements;
};

namespace {

// One run of a prepared statement: parameters bound in order, rows stepped through, the
// statement reset for its next use when the query ends.
class Query {
public:
    // The statement is shared by everyone who passes the same literal on this connection, so two
    // live queries must not use the same one: the second would bind and step over the first one's
    // rows.
    Query(SqliteConnection& connection, const char* sql)
        : m_db(connection.Handle()), m_statement(connection.Prepared(sql)) {}
    // The reset ends the statement's read, and clearing drops the bound values, which a reset
    // alone would keep for the next query.
    ~Query() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Bind(std::int64_t value) {
        // SQLite numbers parameters from 1, hence the increment before use, while the column
        // numbers of the readers below start at 0. Calls to Bind and BindBytes share the counter,
        // so they must follow the order of the question marks.
        Check(sqlite3_bind_int64(m_statement, ++m_bound, value));
        return *this;
    }
    Query& Bind(int value) { return Bind(std::int64_t{value}); }
    // Today is stored as 1 and All as 0; BoardOf reads them back the same way, so the two must
    // change together, and not without a migration of the stored rows.
    Query& Bind(Board board) { return Bind(board == Board::Today ? 1 : 0); }
    Query& Bind(std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not outlive this
        // call. A view whose data pointer is null binds NULL, not an empty text.
        Check(sqlite3_bind_text64(m_statement, ++m_bound, text.data(), text.size(),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
        return *this;
    }
    Query& BindBytes(std::string_view bytes) {
        Check(sqlite3_bind_blob64(m_statement, ++m_bound, bytes.data(), bytes.size(),
                                  SQLITE_TRANSIENT));
        return *this;
    }

    // The next row; false when there is none left.
    bool Step() {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            Fail(m_db, sqlite3_sql(m_statement));
        }
        return false;
    }
    // A statement that changes rows: how many it changed.
    int Run() {
        while (Step()) {
        }
        // The count is that of the latest INSERT, UPDATE or DELETE on the connection, so it has to
        // be read before another statement runs. An insert skipped by OR IGNORE counts as 0.
        return sqlite3_changes(m_db);
    }

    std::int64_t Integer(int column) { return sqlite3_column_int64(m_statement, column); }
    std::int32_t Score(int column) { return sqlite3_column_int(m_statement, column); }
    bool IsNull(int column) { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    // Serves text and blob columns alike: the bytes are taken with their length, so a zero byte
    // inside a log does not cut it short. SQLite gives a null pointer for NULL and for an empty
    // blob, and both become an empty string.
    std::string Text(int column) {
        const auto* bytes = sqlite3_column_blob(m_statement, column);
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column));
        return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
    }
    Board BoardOf(int column) { return Integer(column) == 1 ? Board::Today : Board::All; }

private:
    void Check(int result) {
        if (result != SQLITE_OK) {
            Fail(m_db, "bind");
        }
    }

    sqlite3* m_db;
    sqlite3_stmt* m_statement;
    int m_bound = 0;
};

// A transaction rolled back unless committed; a writer's takes the write lock at its start, so
// that what it reads cannot change before it writes.
class Transaction {
public:
    Transaction(SqliteConnection& connection, bool writes) : m_connection(connection) {
        m_connection.Execute(writes ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    ~Transaction() {
        if (!m_done) {
            // Run directly and not through Execute, because a failure there would throw out of a
            // destructor.
            sqlite3_exec(m_connection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        m_connection.Execute("COMMIT");
        // Set after COMMIT has succeeded; if it throws, the destructor still rolls the transaction
        // back.
        m_done = true;
    }

private:
    SqliteConnection& m_connection;
    bool m_done = false;
};

// How many listed players other than this one stand above a score on a board.
int RankOf(SqliteConnection& db, std::string_view player, int speed, Board board,
           std::string_view day, std::int32_t score) {
    // The result is the count plus one. With listed bests of 90, 70 and 70, a score of 70 has one
    // above it and ranks 2, so equal scores share a rank. Leaving out the player's own row keeps
    // an earlier, higher best from pushing down a later game, and lets RecordGame ask before or
    // after it changes that row.
    Query query(db, "SELECT COUNT(*) FROM bests b JOIN players p ON p.id = b.player"
                    " WHERE b.speed = ? AND b.board = ? AND b.day = ? AND b.score > ?"
                    " AND b.player <> ? AND p.published = 1 AND p.hidden = 0");
    query.Bind(speed).Bind(board).Bind(day).Bind(std::int64_t{score}).Bind(player);
    query.Step();
    return static_cast<int>(query.Integer(0)) + 1;
}

// The player's best on a board made again from the games that are not hidden.
void RecountBest(SqliteConnection& db, std::string_view player, int speed, Board board,
                 std::string_view day) {
    // The old row has to go first, since the primary key allows one best per player and board. If
    // no game is left that is not hidden, the insert below selects nothing and the player drops
    // off the board.
    Query(db, "DELETE FROM bests WHERE player = ? AND speed = ? AND board = ? AND day = ?")
        .Bind(player)
        .Bind(speed)
        .Bind(board)
        .Bind(day)
        .Run();
    Query(db, "INSERT INTO bests(player, speed, board, day, score, at_ms, game)"
              " SELECT player, speed, board, day, score, at_ms, id FROM games"
              " WHERE player = ? AND speed = ? AND board = ? AND day = ? AND hidden = 0"
              " ORDER BY score DESC, at_ms LIMIT 1")
        .Bind(player)
        .Bind(speed)
        .Bind(board)
        .Bind(day)
        .Run();
}

// SQLite's integers are signed, so the seed's 64 bits are kept as they are: the largest seed is
// stored as -1, and FindSession casts it back to the same value.
std::int64_t SeedColumn(std::uint64_t seed) {
    return std::bit_cast<std::int64_t>(seed);
}

} // namespace

namespace {

// The schema brought up to this program's version, step by step, in one transaction.
void Migrate(SqliteConnection& db, const std::filesystem::path& path) {
    db.Execute("PRAGMA foreign_keys=ON");
    Transaction transaction(db, true);
    std::int64_t from = 0;
    {
        // The inner scope ends the query, and with it the read, before the schema is changed. A
        // new database answers 0.
        Query version(db, "PRAGMA user_version");
        version.Step();
        from = version.Integer(0);
    }
    if (from > static_cast<std::int64_t>(Migrations.size())) {
        throw StoreError(path.string() + " holds a newer schema (" + std::to_string(from) +
                         ") than this program knows (" + std::to_string(Migrations.size()) + ")");
    }
    // The entry at index n takes version n to n + 1, so entries may be added at the end but not
    // reordered or removed. With one entry, a new database at 0 runs entry 0 and is marked 1; a
    // database already at 1 runs none.
    for (auto step = static_cast<std::size_t>(from); step < Migrations.size(); ++step) {
        db.Execute(Migrations.at(step));
    }
    // The pragma takes no parameter; the number is this program's own.
    db.Execute(("PRAGMA user_version=" + std::to_string(Migrations.size())).c_str());
    transaction.Commit();
}

} // namespace

// A connection lent to one reading call and given back when the call ends.
class SqliteStore::Reader {
public:
    Reader(SqliteStore& store, std::unique_ptr<SqliteConnection> connection)
        : m_store(store), m_connection(std::move(connection)) {}
    // A query made on the borrowed connection must be gone by now, as the next borrower may be
    // another thread. Callers get this by declaring the Reader first, since locals are destroyed
    // in reverse order.
    ~Reader() {
        const std::lock_guard lock(m_store.m_idle);
        m_store.m_idleReaders.push_back(std::move(m_connection));
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Reader(Reader&&) = delete;
    Reader& operator=(Reader&&) = delete;

    SqliteConnection& operator*() { return *m_connection; }

private:
    SqliteStore& m_store;
    std::unique_ptr<SqliteConnection> m_connection;
};

// The return type is deduced, so this definition has to stand before the first call. Work must not
// call Write itself: it runs on the writer's thread, which would then wait for a job that it alone
// can run.
template <typename Work> auto SqliteStore::Write(Work work) {
    using Result = decltype(work(std::declval<SqliteConnection&>()));
    std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
    WriteJob job;
    // Capturing by reference and queueing a pointer to a local are sound because this call does
    // not return before the job is done. The result goes into an optional, so it needs no default
    // constructor; work that returns nothing stores a bool instead.
    job.work = [&](SqliteConnection& db) {
        if constexpr (std::is_void_v<Result>) {
            work(db);
            result = true;
        } else {
            result = work(db);
        }
    };
    std::future<void> done = job.done.get_future();
    {
        const std::lock_guard lock(m_queue);
        m_jobs.push_back(&job);
    }
    m_queued.notify_one();
    done.wait();
    // The writer sets the failure before it fulfils the promise, so it can be read here without a
    // lock. It is the work's own exception, or that of the transaction around the batch.
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
    if constexpr (!std::is_void_v<Result>) {
        return std::move(*result);
    }
}

SqliteStore::SqliteStore(const std::filesystem::path& path)
    : m_path(path), m_writer(std::make_unique<SqliteConnection>(path)) {
    // Done on the constructing thread while no other thread uses the connection. If it throws, the
    // writer's thread was never started and there is none to join.
    Migrate(*m_writer, path);
    m_writerThread = std::thread([this] { WriteBatches(); });
}

SqliteStore::~SqliteStore() {
    {
        const std::lock_guard lock(m_queue);
        m_stopping = true;
    }
    m_queued.notify_one();
    // Jobs still queued are run before the thread ends, because WriteBatches leaves its loop when
    // the queue is empty. No other call may be in progress when the store is destroyed.
    m_writerThread.join();
}

// The calls that write wait here while the writer's thread runs them: every call queued while
// the one before committed goes into the next transaction, each in a savepoint of its own, so
// that one flush to the disk commits them all. A call's answer is given only after the commit.
void SqliteStore::WriteBatches() {
    constexpr std::size_t LargestBatch = 256;
    SqliteConnection& db = *m_writer;
    std::vector<WriteJob*> batch;
    while (true) {
        {
            std::unique_lock lock(m_queue);
            m_queued.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Woken with an empty queue, the thread can only have been told to stop.
            if (m_jobs.empty()) {
                return;
            }
            // With 300 calls waiting, this pass takes 256 and the next takes the other 44 without
            // sleeping, as the queue is not empty. The lock is released before any SQL runs, so
            // callers can go on queueing.
            while (!m_jobs.empty() && batch.size() < LargestBatch) {
                batch.push_back(m_jobs.front());
                m_jobs.pop_front();
            }
        }
        try {
            Transaction transaction(db, true);
            for (WriteJob* job : batch) {
                db.Execute("SAVEPOINT job");
                try {
                    job->work(db);
                    db.Execute("RELEASE job");
                } catch (...) {
                    // A failed job undoes its own changes and leaves its neighbours' alone.
                    // ROLLBACK TO keeps the savepoint itself open, so it still has to be released
                    // before the next job opens one of the same name.
                    job->failure = std::current_exception();
                    db.Execute("ROLLBACK TO job");
                    db.Execute("RELEASE job");
                }
            }
            transaction.Commit();
        } catch (...) {
            // Reached when the shared transaction itself fails, for example at BEGIN or COMMIT.
            // Nothing of the batch was kept then, so jobs whose work succeeded are failed too, and
            // a job's earlier failure is replaced by this one.
            for (WriteJob* job : batch) {
                job->failure = std::current_exception();
            }
        }
        for (WriteJob* job : batch) {
            // Once its promise is fulfilled a job may vanish with its caller's stack frame, so
            // nothing may touch it afterwards; clearing the batch just drops the pointers.
            job->done.set_value();
        }
        batch.clear();
    }
}

int SqliteStore::SchemaVersion() {
    return static_cast<int>(Migrations.size());
}

// The pool grows to the largest number of reads that ran at once and keeps those connections until
// the store is destroyed. A new one is opened outside the lock, so a slow open does not hold up
// other readers.
SqliteStore::Reader SqliteStore::Read() {
    std::unique_ptr<SqliteConnection> connection;
    {
        const std::lock_guard lock(m_idle);
        if (!m_idleReaders.empty()) {
            connection = std::move(m_idleReaders.back());
            m_idleReaders.pop_back();
        }
    }
    if (!connection) {
        connection = std::make_unique<SqliteConnection>(m_path);
    }
    return {*this, std::move(connection)};
}

bool SqliteStore::Healthy() {
    Reader db = Read();
    Query query(*db, "SELECT COUNT(*) FROM meta");
    return query.Step();
}

std::string SqliteStore::KeptSecret(std::string_view fresh) {
    return Write([&](SqliteConnection& db) {
        // The insert is ignored when a secret is already kept, and reading the row back gives the
        // same answer in both cases. Two first calls at once also agree, because the writer runs
        // them one after the other.
        Query(db, "INSERT OR IGNORE INTO meta(key, value) VALUES('daily_secret', ?)")
            .Bind(fresh)
            .Run();
        Query kept(db, "SELECT value FROM meta WHERE key = 'daily_secret'");
        kept.Step();
        std::string secret = kept.Text(0);
        return secret;
    });
}

void SqliteStore::AddSession(const Session& session) {
    Write([&](SqliteConnection& db) {
        // A player's first session makes their row with an empty name and not published; an
        // existing row keeps its name and flags. If the session's id is already taken, the insert
        // below throws and the savepoint undoes this row as well.
        Query(db, "INSERT OR IGNORE INTO players(id) VALUES(?)").Bind(session.player).Run();
        Query(db, "INSERT INTO sessions(id, player, speed, board, day, seed, started_ms)"
                  " VALUES(?, ?, ?, ?, ?, ?, ?)")
            .Bind(session.id)
            .Bind(session.player)
            .Bind(session.speed)
            .Bind(session.board)
            .Bind(session.day)
            .Bind(SeedColumn(session.seed))
            .Bind(session.startedMs)
            .Run();
    });
}

std::optional<Session> SqliteStore::FindSession(std::string_view id) {
    Reader db = Read();
    Query query(*db, "SELECT player, speed, board, day, seed, started_ms, game IS NOT NULL"
                     " FROM sessions WHERE id = ?");
    query.Bind(id);
    if (!query.Step()) {
        return std::nullopt;
    }
    return Session{
        std::string(id),  query.Text(0),        static_cast<int>(query.Integer(1)),
        query.BoardOf(2), query.Text(3),        std::bit_cast<std::uint64_t>(query.Integer(4)),
        query.Integer(5), query.Integer(6) == 1};
}

namespace {

// The answer kept with a game recorded for this session, if the game is this log.
std::optional<Answer> KeptAnswer(SqliteConnection& db, std::string_view session,
                                 std::string_view digest) {
    // Rank and best are read as they were stored when the game was recorded, so later games by
    // anyone do not change the answer. Hidden games are answered too.
    Query query(db, "SELECT id, score, ticks, rank, best FROM games WHERE session = ?"
                    " AND digest = ?");
    query.Bind(session).BindBytes(digest);
    if (!query.Step()) {
        return std::nullopt;
    }
    return Answer{query.Text(0), query.Score(1), query.Integer(2),
                  static_cast<int>(query.Integer(3)), query.Score(4)};
}

} // namespace

// No answer here does not mean that the session is free: it may hold another log. RecordGame
// checks again inside its own transaction.
std::optional<Answer> SqliteStore::EarlierAnswer(std::string_view session,
                                                 std::string_view digest) {
    Reader db = Read();
    return KeptAnswer(*db, session, digest);
}

RecordResult SqliteStore::RecordGame(const NewGame& game) {
    return Write([&](SqliteConnection& db) -> RecordResult {
        Query session(db, "SELECT player, speed, board, day, game FROM sessions WHERE id = ?");
        session.Bind(game.session);
        if (!session.Step()) {
            return {Recording::NoSession, {}};
        }
        // A used session gives the old answer if it was this very log, and refuses any other.
        if (!session.IsNull(4)) {
            if (auto answer = KeptAnswer(db, game.session, game.digest)) {
                return {Recording::SentBefore, std::move(*answer)};
            }
            return {Recording::SessionUsed, {}};
        }
        const std::string player = session.Text(0);
        const auto speed = static_cast<int>(session.Integer(1));
        const Board board = session.BoardOf(2);
        const std::string day = session.Text(3);

        // The digest column is unique, so without this check a log already recorded on another
        // session would end in a StoreError from the insert instead of LogKnown.
        Query known(db, "SELECT 1 FROM games WHERE digest = ?");
        known.BindBytes(game.digest);
        if (known.Step()) {
            return {Recording::LogKnown, {}};
        }

        Query earlier(db, "SELECT score FROM bests WHERE player = ? AND speed = ? AND board = ?"
                          " AND day = ?");
        earlier.Bind(player).Bind(speed).Bind(board).Bind(day);
        const std::optional<std::int32_t> best =
            earlier.Step() ? std::optional(earlier.Score(0)) : std::nullopt;
        // An equal score reached later leaves the earlier game as the best.
        const bool newBest = !best || game.score > *best;
        // The rank is that of this game's score, not of the player's best. With a best of 900, a
        // new score of 500 and other listed players at 800 and 600, the answer says rank 3 and
        // best 900.
        Answer answer{game.id, game.score, game.ticks,
                      RankOf(db, player, speed, board, day, game.score),
                      newBest ? game.score : *best};
        if (newBest) {
            Query(db, "INSERT OR REPLACE INTO bests(player, speed, board, day, score, at_ms, game)"
                      " VALUES(?, ?, ?, ?, ?, ?, ?)")
                .Bind(player)
                .Bind(speed)
                .Bind(board)
                .Bind(day)
                .Bind(std::int64_t{game.score})
                .Bind(game.atMs)
                .Bind(game.id)
                .Run();
        }
        Query(db, "INSERT INTO games(id, session, player, speed, board, day, score, ticks, at_ms,"
                  " digest, log, rank, best) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(game.id)
            .Bind(game.session)
            .Bind(player)
            .Bind(speed)
            .Bind(board)
            .Bind(day)
            .Bind(std::int64_t{game.score})
            .Bind(game.ticks)
            .Bind(game.atMs)
            .BindBytes(game.digest)
            .BindBytes(game.log)
            .Bind(answer.rank)
            .Bind(std::int64_t{answer.best})
            .Run();
        // This marks the session as used: later sendings take the branch above, and
        // ForgetUnusedSessions passes it over.
        Query(db, "UPDATE sessions SET game = ? WHERE id = ?")
            .Bind(game.id)
            .Bind(game.session)
            .Run();
        return {Recording::Recorded, std::move(answer)};
    });
}

void SqliteStore::ForgetUnusedSessions(std::int64_t beforeMs) {
    Write([&](SqliteConnection& db) {
        // A session started exactly at the given time stays. Sending a game for a deleted one gets
        // NoSession from RecordGame.
        Query(db, "DELETE FROM sessions WHERE game IS NULL AND started_ms < ?")
            .Bind(beforeMs)
            .Run();
    });
}

std::vector<BoardEntry> SqliteStore::TopEntries(int speed, Board board, std::string_view day,
                                                int count) {
    Reader db = Read();
    Query query(*db, "SELECT p.name, b.score, b.at_ms, b.game FROM bests b"
                     " JOIN players p ON p.id = b.player"
                     " WHERE b.speed = ? AND b.board = ? AND b.day = ?"
                     " AND p.published = 1 AND p.hidden = 0"
                     " ORDER BY b.score DESC, b.at_ms LIMIT ?");
    query.Bind(speed).Bind(board).Bind(day).Bind(count);
    std::vector<BoardEntry> entries;
    while (query.Step()) {
        BoardEntry entry{0, query.Text(0), query.Score(1), query.Integer(2), query.Text(3)};
        // Scores 900, 700, 700 and 500 get ranks 1, 2, 2 and 4: a tie copies the rank above it,
        // and the next lower score takes its position in the list. This agrees with RankOf as long
        // as the rows start from the top of the board.
        const bool tied = !entries.empty() && entries.back().score == entry.score;
        entry.rank = tied ? entries.back().rank : static_cast<int>(entries.size()) + 1;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<Standing> SqliteStore::PlayerStanding(std::string_view player, int speed, Board board,
                                                    std::string_view day) {
    Reader db = Read();
    // Puts both queries in one read transaction, so the best and its rank come from the same state
    // of the database. It is never committed, since there is nothing to write; the rollback at the
    // end just closes it.
    Transaction transaction(*db, false);
    Query best(*db, "SELECT score, game FROM bests WHERE player = ? AND speed = ? AND board = ?"
                    " AND day = ?");
    best.Bind(player).Bind(speed).Bind(board).Bind(day);
    if (!best.Step()) {
        return std::nullopt;
    }
    return Standing{RankOf(*db, player, speed, board, day, best.Score(0)), best.Score(0),
                    best.Text(1)};
}

std::optional<StoredGame> SqliteStore::FindGame(std::string_view id) {
    Reader db = Read();
    Query query(*db, "SELECT log, board, day FROM games WHERE id = ? AND hidden = 0");
    query.Bind(id);
    if (!query.Step()) {
        return std::nullopt;
    }
    return StoredGame{query.Text(0), query.BoardOf(1), query.Text(2)};
}

std::optional<Player> SqliteStore::FindPlayer(std::string_view id) {
    Reader db = Read();
    Query query(*db, "SELECT name, published FROM players WHERE id = ?");
    query.Bind(id);
    if (!query.Step()) {
        return std::nullopt;
    }
    return Player{query.Text(0), query.Integer(1) == 1};
}

void SqliteStore::SetPlayer(std::string_view id, const Player& player) {
    Write([&](SqliteConnection& db) {
        // The update leaves the hidden flag out, so a player hidden by HideName stays hidden after
        // changing their name or publishing again.
        Query(db, "INSERT INTO players(id, name, published) VALUES(?, ?, ?)"
                  " ON CONFLICT(id) DO UPDATE SET name = excluded.name,"
                  " published = excluded.published")
            .Bind(id)
            .Bind(player.name)
            .Bind(player.published ? 1 : 0)
            .Run();
    });
}

bool SqliteStore::ErasePlayer(std::string_view id) {
    return Write([&](SqliteConnection& db) {
        Query(db, "DELETE FROM bests WHERE player = ?").Bind(id).Run();
        Query(db, "DELETE FROM games WHERE player = ?").Bind(id).Run();
        Query(db, "DELETE FROM sessions WHERE player = ?").Bind(id).Run();
        // The answer depends on the player's row alone, whatever the deletes before it removed.
        // All four are in one job, so a failure in any of them leaves the player whole.
        const bool erased = Query(db, "DELETE FROM players WHERE id = ?").Bind(id).Run() > 0;
        return erased;
    });
}

int SqliteStore::HideName(std::string_view name) {
    return Write([&](SqliteConnection& db) {
        // The name has to match exactly, and players already hidden are counted again. Their bests
        // stay stored; RankOf and TopEntries skip them by the flag.
        return Query(db, "UPDATE players SET hidden = 1 WHERE name = ?").Bind(name).Run();
    });
}

bool SqliteStore::HideGame(std::string_view id) {
    return Write([&](SqliteConnection& db) {
        Query game(db, "SELECT player, speed, board, day FROM games WHERE id = ?");
        game.Bind(id);
        if (!game.Step()) {
            return false;
        }
        const std::string player = game.Text(0);
        const auto speed = static_cast<int>(game.Integer(1));
        const Board board = game.BoardOf(2);
        const std::string day = game.Text(3);
        // The flag has to be set before the recount, which picks from games that are not hidden.
        // With games of 900 and 700, hiding the 900 makes 700 the best. Hiding the same game twice
        // does no harm and gives true again.
        Query(db, "UPDATE games SET hidden = 1 WHERE id = ?").Bind(id).Run();
        RecountBest(db, player, speed, board, day);
        return true;
    });
}

} // namespace velmor::tables
