#pragma once

#include "platform/tables_client.h"
#include "run/unsent_games.h"

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

namespace velmor {

// The player's side of a table server: the client, and what is kept for it beside the score
// file (the player's identifier, whether to publish the name, the games waiting). Games played
// on the server's sessions are kept before they are sent and leave once the server answered.
class SharedTables : public QObject {
    Q_OBJECT

public:
    SharedTables(const QUrl& server, std::filesystem::path keepingFile, QObject* parent = nullptr);

    TablesClient& client() { return m_client; }
    const TablesKeeping& keeping() const { return m_keeping; }
    // The player's identifier, made and kept at its first use.
    QString player();

    // The name published (or taken off the boards), told to the server.
    void publish(bool publish, const QString& name, TablesClient::Answered answered);
    // The player's name and games gone from the server, and the identifier with them.
    void erase(TablesClient::Answered answered);

    // A session for one game on a board; opened(session, seed) once the server gave one.
    using Opened = std::function<void(const QString& session, std::uint64_t seed)>;
    void openSession(int speed, const QString& board, Opened opened, TablesClient::Answered failed);
    // A game played on a session, lost: kept, then sent with every game waiting. An error tells
    // why it could not be kept for a later run: it then waits for the server in this run alone.
    std::error_code gameEnded(UnsentGame game);
    // The file of what is kept for the server.
    const std::filesystem::path& keepingFile() const { return m_keepingFile; }
    // Every game waiting sent again (a game whose answer is still to come may go twice: the
    // server answers the second as the first).
    void sendWaiting();

signals:
    // The games waiting have changed.
    void waitingChanged();
    // A game the server refused for good: its score and why.
    void refused(std::int32_t score, const QString& why);

private:
    std::error_code keep();
    void send(const UnsentGame& game);

    TablesClient m_client;
    std::filesystem::path m_keepingFile;
    TablesKeeping m_keeping;
};

} // namespace velmor
