#pragma once

#include "platform/sound.h"
#include "scores/end_game.h"
#include "scores/score_file.h"
#include "ui/program_state.h"

#include <QObject>
#include <QPointer>

namespace velmor {

class GameWindow;
class MenuWindow;

// The whole run: owns the values both windows share and switches between the menu window and
// the game window, game after game, until the player closes one of them.
class Program final : public QObject, private EndGameHost {
    Q_OBJECT

public:
    Program(const std::filesystem::path& scoreFile, const std::filesystem::path& formerScoreFile,
            std::optional<std::uint64_t> seed);

    // Shows the first menu window.
    void start();

private:
    // Makes the score file's folder: whether a save may go there and replace what is there,
    // told before a game is played.
    ScoreFileWrite prepareScoreFile() const;
    void startGame();
    void endGame();

    void playSound(std::string_view fileName) override;
    void beep() override;
    void pause() override;
    void reportReadFailure(const std::string& message) override;
    void reportWriteFailure(const std::string& message) override;
    void showMenuWindow() override;
    void closeGameWindow() override;

    ProgramState m_state;
    SoundPlayer m_sound;
    QPointer<MenuWindow> m_menu;
    QPointer<GameWindow> m_game;
};

} // namespace velmor
