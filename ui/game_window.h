#pragma once

#include "core/game_host.h"
#include "core/game_state.h"
#include "core/random_source.h"
#include "run/game_recorder.h"

#include <QWidget>

#include <bitset>
#include <vector>

class QLabel;
class QPainter;
class QTimer;

namespace velmor {

class SoundPlayer;

// The window "Velmor" in which a game is played: the well, the next-piece preview, the score and
// the timer Timer1 that drives the game. Constructing it starts a new game, whose ticks and keys
// it tells the recorder; it deletes itself when it closes. Only the squares that change are
// repainted.
class GameWindow : public QWidget, private GameHost {
    Q_OBJECT

public:
    GameWindow(GameState& state, RandomSource& random, GameRecorder& recorder, SoundPlayer& sound,
               QWidget* parent = nullptr);

    // The close at the end of a game: no question is asked.
    void closeWithoutQuestion();

    // The game is a log's, shown again: its keys are pressed after the ticks they followed, and
    // of the player's keys only the pause key is taken.
    void replay(std::vector<KeyPress> keys);

signals:
    // The game is lost. Emitted from inside the tick that found it, with the timer already
    // stopped; the receiver ends the game and closes the window with closeWithoutQuestion()
    // (never deletes it outright: the tick is still on the stack).
    void gameLost();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A close by the player asks whether to quit; yes ends the program at once.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void describeForScreenReaders();
    void timer1Timer();
    void keyDown(int keyCode);
    void pressKey(int keyCode);
    void pressReplayedKeys();
    void showChangedSquares();
    void holdGravity();
    void resumeGravity();
    void paintRegion(QPainter& painter, const QRegion& dirty) const;

    void setTimerPeriod(int milliseconds) override;
    void playSound(std::string_view fileName) override;
    void focusGameWindow() override;
    void setScoreCaption(std::int32_t score) override;
    void showPause() override;
    void endGame() override;

    GameState& m_state;
    RandomSource& m_random;
    GameRecorder& m_recorder;
    SoundPlayer& m_sound;
    QTimer* m_timer1 = nullptr;
    // The gravity period the game set, and what was left of it when a box held the game.
    int m_period = 0;
    int m_periodLeft = 0;
    QLabel* m_label3 = nullptr;
    bool m_closingFromCode = false;
    bool m_replaying = false;
    ReplayedKeys m_replayed;
    // The squares changed since the last paint: a paint of just these paints nothing else.
    std::bitset<decltype(GameState::Shape1)::size()> m_cellsToPaint;
    std::bitset<decltype(GameState::Shape3)::size()> m_previewToPaint;
};

} // namespace velmor
