#include "ui/shared_tables.h"

#include "scores/score_file.h"

#include <QJsonObject>
#include <QUuid>

#include <fstream>
#include <iterator>

namespace velmor {

namespace {

// What was kept, or nothing kept yet (a file that is missing or not such is begun anew: it
// holds nothing a server does not hold too but the games waiting).
TablesKeeping ReadKeeping(const std::filesystem::path& file) {
    // The library throws on reading a folder in the file's place.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return {};
    }
    std::ifstream stream(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(stream), {}};
    return DecodeTablesKeeping(bytes).value_or(TablesKeeping{});
}

} // namespace

SharedTables::SharedTables(const QUrl& server, std::filesystem::path keepingFile, QObject* parent)
    : QObject(parent), m_client(server), m_keepingFile(std::move(keepingFile)),
      m_keeping(ReadKeeping(m_keepingFile)) {}

QString SharedTables::player() {
    if (m_keeping.Player.empty()) {
        m_keeping.Player = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        keep();
    }
    return QString::fromStdString(m_keeping.Player);
}

std::error_code SharedTables::keep() {
    return WriteWholeFile(m_keepingFile, EncodeTablesKeeping(m_keeping));
}

void SharedTables::publish(bool publish, const QString& name, TablesClient::Answered answered) {
    m_client.name(player(), name, publish,
                  [this, publish, answered = std::move(answered)](const TablesAnswer& answer) {
                      if (OutcomeOfSending(answer.Status) == SendOutcome::Taken) {
                          m_keeping.Publish = publish;
                          keep();
                      }
                      answered(answer);
                  });
}

void SharedTables::erase(TablesClient::Answered answered) {
    m_client.erase(player(), [this, answered = std::move(answered)](const TablesAnswer& answer) {
        if (OutcomeOfSending(answer.Status) == SendOutcome::Taken) {
            // The games waiting were the player's, on sessions now gone.
            ForgetPlayer(m_keeping);
            keep();
            emit waitingChanged();
        }
        answered(answer);
    });
}

void SharedTables::openSession(int speed, const QString& board, Opened opened,
                               TablesClient::Answered failed) {
    m_client.openSession(
        speed, board, player(),
        [opened = std::move(opened), failed = std::move(failed)](const TablesAnswer& answer) {
            const QJsonObject session = answer.json();
            bool isNumber = false;
            const std::uint64_t seed = session.value("seed").toString().toULongLong(&isNumber);
            if (answer.Status != 201 || !isNumber) {
                failed(answer);
                return;
            }
            opened(session.value("id").toString(), seed);
        });
}

// Kept before it is sent: a program stopped meanwhile sends it at its next start. Those that
// waited before go with it.
std::error_code SharedTables::gameEnded(UnsentGame game) {
    AddUnsentGame(m_keeping.Unsent, std::move(game));
    const std::error_code kept = keep();
    emit waitingChanged();
    sendWaiting();
    return kept;
}

void SharedTables::sendWaiting() {
    const std::vector<UnsentGame> waiting = m_keeping.Unsent;
    for (const UnsentGame& game : waiting) {
        send(game);
    }
}

void SharedTables::send(const UnsentGame& game) {
    // A game waits for the server it was played for; another server would refuse its session.
    if (game.Server != m_client.server().toString().toStdString()) {
        return;
    }
    const QString session = QString::fromStdString(game.Session);
    m_client.sendGame(session, QByteArray::fromStdString(game.Log),
                      [this, session, score = game.Score](const TablesAnswer& answer) {
                          const SendOutcome outcome = OutcomeOfSending(answer.Status);
                          if (outcome == SendOutcome::Waits) {
                              return;
                          }
                          SettleUnsentGame(m_keeping.Unsent, session.toStdString(), outcome);
                          keep();
                          emit waitingChanged();
                          if (outcome == SendOutcome::Refused) {
                              emit refused(score, answer.Error);
                          }
                      });
}

} // namespace velmor
