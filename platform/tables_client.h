#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace velmor {

// A table server's answer: its HTTP status (0 when none came: no network, the server down) and
// its body.
struct TablesAnswer {
    int Status = 0;
    QByteArray Body;

    // The reason a refusal gives, or the network's when no answer came.
    QString Error;

    QJsonObject json() const;
};

// The calls of a table server's API (/v1/), each answered once, later, on the program's thread.
class TablesClient : public QObject {
    Q_OBJECT

public:
    using Answered = std::function<void(const TablesAnswer&)>;

    explicit TablesClient(QUrl server, QObject* parent = nullptr);

    const QUrl& server() const { return m_server; }

    void board(int speed, const QString& board, const QString& player, Answered answered);
    void openSession(int speed, const QString& board, const QString& player, Answered answered);
    void sendGame(const QString& session, const QByteArray& log, Answered answered);
    void name(const QString& player, const QString& name, bool publish, Answered answered);
    void erase(const QString& player, Answered answered);
    void game(const QString& id, Answered answered);

private:
    QUrl address(const QString& path) const;
    void answerOf(QNetworkReply* reply, Answered answered);

    QUrl m_server;
    QNetworkAccessManager* m_network;
};

} // namespace velmor
