#pragma once

#include "platform/sound.h"
#include "run/game_end.h"
#include "run/game_log.h"
#include "run/unsent_games.h"
#include "scores/score_file.h"
#include "ui/program_state.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace velmor {

class GameWindow;
class MenuWindow;
class SharedTables;
class TablesWindow;

// The whole run: owns the values both windows share and switches between the menu window and
// the game window, game after game, until the player closes one of them.
class Program final : public QObject, private RunHost {
    Q_OBJECT

public:
    Program(const std::filesystem::path& scoreFile, const std::filesystem::path& formerScoreFile,
            std::optional<std::uint64_t> seed);

    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    Program(Program&&) = delete;
    Program& operator=(Program&&) = delete;

    // The shared tables of a table server, shown from the menu window in a window of their own;
    // the games waiting for it are sent at once. Without the toolkit's network, nothing.
    void playForTables(const QUrl& server);
    // Shows the first menu window.
    void start();
    // Shows a whole game's log again in the game window, at its speed and with its sounds; the
    // program ends with it, and nothing is recorded.
    void replay(const GameLog& log);

private:
    // Makes the score file's folder: whether a save may go there and replace what is there,
    // told before a game is played.
    ScoreFileWrite prepareScoreFile() const;
    void startGame();
    // The menu window's way to the shared tables' window: its right button's menu and Ctrl+T.
    void offerTables();
    void showTables();
    // A game on a session of the shared tables' board, for the menu's name, at the board's speed.
    void playOnTables(int speed, const QString& board);
    void endGame();
    void endReplay();
    // A listed game of the shared tables shown again, the menu back at its end.
    void watch(const QByteArray& log);
    std::string sendSessionGame(const KeptGame& game);

    void playSound(std::string_view fileName) override;
    void beep() override;
    void pause(int milliseconds, Then over) override;
    void recordInFile(RecordStep record, Recorded done) override;
    void keepGameLog(const KeptGame& game, Kept done) override;
    void showMessage(const std::string& text, Then closed) override;
    void showMenuWindow() override;
    void closeGameWindow() override;

    ProgramState m_state;
    SoundPlayer m_sound;
    QPointer<MenuWindow> m_menu;
    QPointer<GameWindow> m_game;
#ifdef VELMOR_SHARED_TABLES
    std::unique_ptr<SharedTables> m_tables;
    QPointer<TablesWindow> m_tablesWindow;
#endif
    // The session the game being played was opened on, sent at its end; none for the menu's own.
    std::optional<UnsentGame> m_session;
    // The game shown again is one the tables listed: the menu comes back at its end.
    bool m_watching = false;
};

} // namespace velmor
