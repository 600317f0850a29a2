/*
 * Turns each request about boards, sessions, games and players into one HTTP call to the server,
 * and its reply into a TablesAnswer. Every request builds its URL with address() and hands the
 * reply to answerOf(), which calls the caller's callback once the reply finishes. Nothing here
 * blocks, so the callback runs later, from the event loop.
 */
#include "platform/tables_client.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <utility>

namespace velmor {

namespace {

// A server that does not answer in this time is taken as down: its game waits for the next try.
constexpr int AnswerMilliseconds = 10'000;

QByteArray Json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// A body that is not a JSON object gives an empty object, so looking up a key in it yields an
// undefined value rather than failing.
QJsonObject TablesAnswer::json() const {
    return QJsonDocument::fromJson(Body).object();
}

TablesClient::TablesClient(QUrl server, QObject* parent)
    : QObject(parent), m_server(std::move(server)), m_network(new QNetworkAccessManager(this)) {
    m_network->setTransferTimeout(AnswerMilliseconds);
}

QUrl TablesClient::address(const QString& path) const {
    QUrl url = m_server;
    // One trailing slash is dropped because every path passed in starts with one: a server path of
    // "/x/" and "/v1/sessions" give "/x/v1/sessions".
    url.setPath(url.path().chopped(url.path().endsWith('/') ? 1 : 0) + path);
    return url;
}

void TablesClient::answerOf(QNetworkReply* reply, Answered answered) {
    // With this client as the connection's context, a reply that finishes after the client is
    // destroyed calls nothing.
    connect(reply, &QNetworkReply::finished, this, [reply, answered = std::move(answered)] {
        TablesAnswer answer;
        // Without an HTTP response the attribute is absent and reads as 0, so Error takes the
        // network's own message; otherwise it takes the body's "error" text, empty where there is
        // none.
        answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.Body = reply->readAll();
        answer.Error =
            answer.Status == 0 ? reply->errorString() : answer.json().value("error").toString();
        // Deletion waits for the event loop, since the reply is still emitting its signal here.
        reply->deleteLater();
        answered(answer);
    });
}

void TablesClient::board(int speed, const QString& board, const QString& player,
                         Answered answered) {
    QUrl url = address(QString("/v1/boards/%1/%2").arg(speed).arg(board));
    url.setQuery(QUrlQuery{{"player", player}});
    answerOf(m_network->get(QNetworkRequest(url)), std::move(answered));
}

void TablesClient::openSession(int speed, const QString& board, const QString& player,
                               Answered answered) {
    QNetworkRequest request(address("/v1/sessions"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    answerOf(
        m_network->post(request, Json({{"speed", speed}, {"board", board}, {"player", player}})),
        std::move(answered));
}

// The log travels as raw bytes, not wrapped in JSON.
void TablesClient::sendGame(const QString& session, const QByteArray& log, Answered answered) {
    QNetworkRequest request(address(QString("/v1/sessions/%1/game").arg(session)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    answerOf(m_network->post(request, log), std::move(answered));
}

void TablesClient::name(const QString& player, const QString& name, bool publish,
                        Answered answered) {
    QNetworkRequest request(address(QString("/v1/players/%1").arg(player)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    answerOf(m_network->put(request, Json({{"name", name}, {"publish", publish}})),
             std::move(answered));
}

void TablesClient::erase(const QString& player, Answered answered) {
    answerOf(
        m_network->deleteResource(QNetworkRequest(address(QString("/v1/players/%1").arg(player)))),
        std::move(answered));
}

void TablesClient::game(const QString& id, Answered answered) {
    answerOf(m_network->get(QNetworkRequest(address(QString("/v1/games/%1").arg(id)))),
             std::move(answered));
}

} // namespace velmor
