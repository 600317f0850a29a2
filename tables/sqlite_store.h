#pragma once

#include "tables/store.h"

#include <filesystem>
#include <memory>
#include <mutex>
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

    std::filesystem::path m_path;
    // SQLite takes one writer at a time: the writes of this process queue here rather than in
    // the database's lock.
    std::mutex m_writing;
    std::unique_ptr<SqliteConnection> m_writer;
    std::mutex m_idle;
    std::vector<std::unique_ptr<SqliteConnection>> m_idleReaders;
};

} // namespace velmor::tables
