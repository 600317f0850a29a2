#include "ui/program.h"

#include "platform/message_box.h"
#include "run/game_end.h"
#include "scores/score_file.h"
#include "scores/score_messages.h"
#include "scores/score_record.h"
#include "ui/game_window.h"
#include "ui/menu_window.h"

#include <QTimer>

#include <chrono>
#include <thread>

namespace velmor {

Program::Program(const std::filesystem::path& scoreFile,
                 const std::filesystem::path& formerScoreFile, std::optional<std::uint64_t> seed) {
    m_state.ScoreFile = scoreFile;
    m_state.FormerScoreFile = formerScoreFile;
    m_state.Seed = seed;
}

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

// The window closes with the end of the game, and, the last, ends the program.
void Program::endReplay() {
    EndReplay(*this, [this] { m_game->closeWithoutQuestion(); });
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
    done(error ? CannotKeepGameLogMessage(folder, ReasonText(error)) : std::string());
}

void Program::showMessage(const std::string& text, Then closed) {
    ShowExclamation(m_game, QString::fromStdString(text));
    closed();
}

void Program::showMenuWindow() {
    m_menu = new MenuWindow(m_state);
    connect(m_menu, &MenuWindow::gameRequested, this, &Program::startGame);
    m_menu->show();
    m_menu->activateWindow();
}

void Program::closeGameWindow() {
    m_game->closeWithoutQuestion();
    // The closed game window had the keyboard; the menu takes it back.
    m_menu->activateWindow();
}

} // namespace velmor
