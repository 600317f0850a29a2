#pragma once

#include "tables/postgres_store.h"
#include "tables/redis_cluster.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmor::tables {

// The record in PostgreSQL with the boards' order and the players' ranks in a Redis Cluster: a
// sorted set a board, the listed players' bests in it, so that a rank is counted in the time
// of a lookup rather than of a count of the board. PostgreSQL stays the truth: a game is
// written to the index after its commit, and the index is made again from the record whenever
// a node comes back empty, the index is emptied or a write to it failed. Until it is whole
// again the boards are answered from PostgreSQL, more slowly.
class RankedStore final : public Store {
public:
    RankedStore(PostgresStore& record, std::vector<std::string> nodes);
    ~RankedStore() override;
    RankedStore(const RankedStore&) = delete;
    RankedStore& operator=(const RankedStore&) = delete;

    // Whether the ranks are answered from the index now.
    bool IndexWhole() const { return m_whole; }

    bool Healthy() override { return m_record.Healthy(); }
    std::string KeptSecret(std::string_view fresh) override { return m_record.KeptSecret(fresh); }
    void AddSession(const Session& session) override { m_record.AddSession(session); }
    std::optional<Session> FindSession(std::string_view id) override {
        return m_record.FindSession(id);
    }
    std::optional<Answer> EarlierAnswer(std::string_view session,
                                        std::string_view digest) override {
        return m_record.EarlierAnswer(session, digest);
    }
    RecordResult RecordGame(const NewGame& game) override;
    void ForgetUnusedSessions(std::int64_t beforeMs) override {
        m_record.ForgetUnusedSessions(beforeMs);
    }
    std::vector<BoardEntry> TopEntries(int speed, Board board, std::string_view day,
                                       int count) override;
    std::optional<Standing> PlayerStanding(std::string_view player, int speed, Board board,
                                           std::string_view day) override;
    std::optional<StoredGame> FindGame(std::string_view id) override {
        return m_record.FindGame(id);
    }
    std::optional<Player> FindPlayer(std::string_view id) override {
        return m_record.FindPlayer(id);
    }
    void SetPlayer(std::string_view id, const Player& player) override;
    bool ErasePlayer(std::string_view id) override;
    int HideName(std::string_view name) override;
    bool HideGame(std::string_view id) override;

    // The sorted set of a board.
    static std::string BoardKey(int speed, Board board, std::string_view day);

private:
    // Runs a change to the index; when it fails, the index is made again.
    template <typename Work> void Change(Work change);
    void SetBests(const std::vector<BoardBest>& bests);
    // The place of a score among the listed players other than this one, while the index is
    // whole.
    std::optional<int> IndexedRank(std::string_view player, int speed, Board board,
                                   std::string_view day, std::int32_t score);
    void Unwhole();
    void Watch();
    bool Marked();
    bool Rebuild();

    PostgresStore& m_record;
    ClusterClient m_cluster;
    std::atomic<bool> m_whole{false};
    std::atomic<bool> m_stale{true};
    std::mutex m_stopLock;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::thread m_watcher;
};

} // namespace velmor::tables
