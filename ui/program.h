#pragma once

#include "platform/sound.h"
#include "run/game_end.h"
#include "run/game_log.h"
#include "scores/score_file.h"
#include "ui/program_state.h"

#include <QObject>
#include <QPointer>

namespace velmor {

class GameWindow;
class MenuWindow;

// The whole run: owns the values both windows share and switches between the menu window and
// the game window, game after game, until the player closes one of them.
class Program final : public QObject, private RunHost {
    Q_OBJECT

public:
    Program(const std::filesystem::path& scoreFile, const std::filesystem::path& formerScoreFile,
            std::optional<std::uint64_t> seed);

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
    void endGame();
    void endReplay();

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
};

} // namespace velmor
