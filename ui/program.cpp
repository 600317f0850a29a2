#include "ui/program.h"

#include "platform/message_box.h"
#include "run/game_end.h"
#include "run/menu.h"
#include "scores/score_file.h"
#include "scores/score_messages.h"
#include "scores/score_record.h"
#include "ui/game_window.h"
#include "ui/menu_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

#ifdef VELMOR_SHARED_TABLES
#include "texts/texts.h"
#include "ui/shared_tables.h"
#include "ui/tables_window.h"
#endif

#include <chrono>
#include <thread>

namespace velmor {

Program::Program(const std::filesystem::path& scoreFile,
                 const std::filesystem::path& formerScoreFile, std::optional<std::uint64_t> seed) {
    m_state.ScoreFile = scoreFile;
    m_state.FormerScoreFile = formerScoreFile;
    m_state.Seed = seed;
}

// The tables' window shows what the program's tables hold: it goes with them.
Program::~Program() {
#ifdef VELMOR_SHARED_TABLES
    delete m_tablesWindow;
#endif
}

#ifdef VELMOR_SHARED_TABLES
void Program::playForTables(const QUrl& server) {
    m_tables = std::make_unique<SharedTables>(server, TablesKeepingFile(m_state.ScoreFile));
    m_tables->sendWaiting();
}

// The menu's layout stays as it is: the way there is in no control of its own.
void Program::offerTables() {
    if (!m_tables) {
        return;
    }
    auto* tables = new QAction(
        QCoreApplication::translate("velmor::TablesWindow", text::tables::Title), m_menu);
    tables->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(tables, &QAction::triggered, this, &Program::showTables);
    m_menu->addAction(tables);
    m_menu->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Program::showTables() {
    if (!m_tablesWindow) {
        m_tablesWindow = new TablesWindow(
            *m_tables, [this] { return QString::fromStdString(m_state.Scores.PlayerName); });
        connect(m_tablesWindow, &TablesWindow::playRequested, this, &Program::playOnTables);
        connect(m_tablesWindow, &TablesWindow::watchRequested, this, &Program::watch);
        // The games that waited are tried again as the player looks for them.
        m_tables->sendWaiting();
    }
    m_tablesWindow->show();
    m_tablesWindow->activateWindow();
}

// The game waits for its session; the name goes to the server first where the player publishes.
void Program::playOnTables(int speed, const QString& board) {
    if (!m_menu || m_game || !m_menu->acceptPlayer()) {
        return;
    }
    const auto open = [this, speed, board] {
        m_tables->openSession(
            speed, board,
            [this, speed](const QString& session, std::uint64_t seed) {
                if (!m_menu || m_game) {
                    return;
                }
                m_state.Scores.SpeedLevel = speed;
                AcceptPlayer(m_state, m_state.Scores.PlayerName);
                SeedPieces(m_state, seed);
                m_session = UnsentGame{m_tables->client().server().toString().toStdString(),
                                       session.toStdString(),
                                       {},
                                       speed,
                                       0};
                startGame();
                m_menu->close();
            },
            [this](const TablesAnswer& answer) {
                if (m_tablesWindow) {
                    m_tablesWindow->tellUnavailable(answer);
                }
            });
    };
    if (!m_tables->keeping().Publish) {
        open();
        return;
    }
    m_tables->publish(true, QString::fromStdString(m_state.Scores.PlayerName),
                      [open](const TablesAnswer& /*answer*/) { open(); });
}
// The log is the server's: one that is not a whole game is told, and the menu stays.
void Program::watch(const QByteArray& log) {
    if (!m_menu || m_game) {
        return;
    }
    const GameLogReplay replayed = ReplayGameLog(log.toStdString());
    if (replayed.Fault) {
        if (m_tablesWindow) {
            m_tablesWindow->tell(
                QCoreApplication::translate("velmor::GameLog", GameLogFaultText(*replayed.Fault)));
        }
        return;
    }
    m_watching = true;
    replay(replayed.Log);
    m_menu->close();
}

// The lost game, where it was played on a session, kept for the server and sent; what the player
// is to hear of a game that could not be kept for a later run.
std::string Program::sendSessionGame(const KeptGame& game) {
    std::optional<UnsentGame> session = std::exchange(m_session, std::nullopt);
    if (!session) {
        return {};
    }
    session->Log = game.Bytes;
    session->Score = m_state.Game.Score;
    const std::error_code error = m_tables->gameEnded(std::move(*session));
    return error ? CannotKeepWaitingGameMessage(m_tables->keepingFile(), ReasonText(error))
                 : std::string();
}
#else
void Program::playForTables(const QUrl& /*server*/) {}
void Program::offerTables() {}
void Program::showTables() {}
void Program::playOnTables(int /*speed*/, const QString& /*board*/) {}
void Program::watch(const QByteArray& /*log*/) {}
std::string Program::sendSessionGame(const KeptGame& /*game*/) {
    return {};
}
#endif

// Windows lets a player make folders where no file may be made (the root of a disk): there the
// folder alone tells nothing.
ScoreFileWrite Program::prepareScoreFile() const {
    if (ScoreFileWrite folder = MakeScoreFolder(m_state.ScoreFile); !folder.Ok) {
        return folder;
    }
    ScoreFileWrite file = CheckScoreFileTakesSaves(m_state.ScoreFile);
#ifdef _WIN32
    if (file.Ok) {
        return TryNewScoreFile(m_state.ScoreFile);
    }
#endif
    return file;
}

void Program::start() {
    const ScoreFileWrite file = prepareScoreFile();
    showMenuWindow();
    // Told at the menu, before a game is played for a record that could not be kept; the game's
    // end still tries to save, for the player may have mended it meanwhile.
    if (!file.Ok && !m_state.DamageReported) {
        const QString message =
            QString::fromStdString(WriteFailureMessage(m_state.ScoreFile, file));
        QTimer::singleShot(0, m_menu, [menu = m_menu, message] { ShowExclamation(menu, message); });
    }
}

void Program::startGame() {
    BeginGameLog(m_state);
    m_game = new GameWindow(m_state.Game, m_state.Random, m_state.Recorder, m_sound);
    connect(m_game, &GameWindow::gameLost, this, &Program::endGame);
    m_game->show();
    // Keys go to the game at once, without a click into its window.
    m_game->activateWindow();
}

void Program::replay(const GameLog& log) {
    BeginReplay(m_state, log);
    m_game = new GameWindow(m_state.Game, m_state.Random, m_state.Recorder, m_sound);
    m_game->replay(log.Keys);
    connect(m_game, &GameWindow::gameLost, this, &Program::endReplay);
    m_game->show();
    m_game->activateWindow();
}

// The window closes with the end of the game, and, the last, ends the program; a game watched
// from the shared tables gives the menu back first.
void Program::endReplay() {
    EndReplay(*this, [this] {
        if (std::exchange(m_watching, false)) {
            showMenuWindow();
        }
        m_game->closeWithoutQuestion();
    });
}

void Program::endGame() {
    EndGame(m_state, m_state.ScoreFile, *this);
}

void Program::playSound(std::string_view fileName) {
    m_sound.play(fileName);
}

void Program::beep() {
    Beep();
}

// A sleep, not a busy loop: the frozen moment lasts the same on every machine.
void Program::pause(int milliseconds, Then over) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    over();
}

void Program::recordInFile(RecordStep record, Recorded done) {
    done(RecordInScoreFile(record, m_state.ScoreFile, m_state.FormerScoreFile));
}

void Program::keepGameLog(const KeptGame& game, Kept done) {
    const std::filesystem::path folder = GamesFolder(m_state.ScoreFile);
    const std::error_code error = KeepGameLog(folder, game, m_state.Scores);
    // Both beside the score file: one failure of its disk is told once.
    const std::string waiting = sendSessionGame(game);
    done(error ? CannotKeepGameLogMessage(folder, ReasonText(error)) : waiting);
}

void Program::showMessage(const std::string& text, Then closed) {
    ShowExclamation(m_game, QString::fromStdString(text));
    closed();
}

void Program::showMenuWindow() {
    m_menu = new MenuWindow(m_state);
    connect(m_menu, &MenuWindow::gameRequested, this, [this] {
        m_session.reset();
        startGame();
    });
    offerTables();
    m_menu->show();
    m_menu->activateWindow();
}

void Program::closeGameWindow() {
    m_game->closeWithoutQuestion();
    // The closed game window had the keyboard; the menu takes it back.
    m_menu->activateWindow();
}

} // namespace velmor
