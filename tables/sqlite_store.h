#pragma once

#include "tables/store.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmor::tables {

class SqliteConnection;

// The tables in one SQLite file, in write-ahead-log mode: readers never wait for the writer,
// and a commit is on the disk before it returns. The schema is made and brought up to date when
// the store opens.
class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::filesystem::path& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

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

private:
    class Reader;
    Reader Read();

    struct WriteJob {
        std::function<void(SqliteConnection&)> work;
        std::exception_ptr failure;
        std::promise<void> done;
    };
    // Runs work in the writer's next transaction and gives its result once that is committed.
    template <typename Work> auto Write(Work work);
    void WriteBatches();

    std::filesystem::path m_path;
    // SQLite takes one writer at a time: one connection writes, on a thread of its own.
    std::unique_ptr<SqliteConnection> m_writer;
    std::mutex m_queue;
    std::condition_variable m_queued;
    std::deque<WriteJob*> m_jobs;
    bool m_stopping = false;
    std::thread m_writerThread;
    std::mutex m_idle;
    std::vector<std::unique_ptr<SqliteConnection>> m_idleReaders;
};

} // namespace velmor::tables
