#pragma once

#include "tables/store.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velmor::tables {

struct PostgresConnection;

// A player's best on one board, as a rank index kept beside the record needs it.
struct BoardBest {
    int speed = 0;
    Board board = Board::All;
    std::string day;
    std::string player;
    std::int32_t score = 0;
    bool listed = false; // published and not hidden: counted in the board's ranks
};

// The tables in a PostgreSQL database, which any number of servers share: every call is one
// transaction of its own, and the rows it depends on are locked for its length, so that two
// servers sent the same game at once record it once. The schema is made and brought up to date
// when the store opens, by one server at a time.
class PostgresStore final : public Store {
public:
    // The database's address, postgresql://USER@HOST:PORT/NAME as libpq takes it.
    explicit PostgresStore(std::string address);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    // The schema's version that this program writes.
    static int SchemaVersion();

    bool Healthy() override;
    std::string KeptSecret(std::string_view fresh) override;
    void AddSession(const Session& session) override;
    std::optional<Session> FindSession(std::string_view id) override;
    std::optional<Answer> EarlierAnswer(std::string_view session, std::string_view digest) override;
    RecordResult RecordGame(const NewGame& game) override;
    void ForgetUnusedSessions(std::int64_t beforeMs) override;
    std::vector<BoardEntry> TopEntries(int speed, Board board, std::string_view day,
                                       int count) override;
    std::optional<Standing> PlayerStanding(std::string_view player, int speed, Board board,
                                           std::string_view day) override;
    std::optional<StoredGame> FindGame(std::string_view id) override;
    std::optional<Player> FindPlayer(std::string_view id) override;
    void SetPlayer(std::string_view id, const Player& player) override;
    bool ErasePlayer(std::string_view id) override;
    int HideName(std::string_view name) override;
    bool HideGame(std::string_view id) override;

    // An index of the ranks made again, by one server at a time (false while another is at
    // it): the boards that have bests are given to `empty`, then every best, read after that,
    // to `each`, and `done` is called before another server may start.
    bool RemakeIndex(const std::function<void(const std::vector<BoardBest>&)>& empty,
                     const std::function<void(const BoardBest&)>& each,
                     const std::function<void()>& done);
    // What the index is kept by: one player's bests, and the listed entries of some players
    // on a board.
    std::vector<BoardBest> PlayerBests(std::string_view player);
    std::vector<BoardEntry> EntriesOf(int speed, Board board, std::string_view day,
                                      const std::vector<std::string>& players);
    // Who counts a new game's rank in place of PostgreSQL, when it can: the place of a score on
    // a board among the listed players other than the one given, or nothing.
    using RankCounter = std::function<std::optional<int>(
        std::string_view player, int speed, Board board, std::string_view day, std::int32_t score)>;
    // Set before the store is used, or taken away after.
    void CountRanksWith(RankCounter counter) { m_counter = std::move(counter); }

    // The player's best on a board, its rank left for the index to count.
    std::optional<Standing> BestOf(std::string_view player, int speed, Board board,
                                   std::string_view day);

private:
    class Lease;
    RecordResult RecordNow(const NewGame& game);
    // Runs work in a transaction of its own on a connection of the pool, committed when the
    // work returns; a failure of the database's is thrown as StoreError.
    template <typename Work> auto Transact(Work work);

    std::string m_address;
    RankCounter m_counter;
    std::mutex m_idle;
    std::vector<std::unique_ptr<PostgresConnection>> m_idleConnections;
};

} // namespace velmor::tables
