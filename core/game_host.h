#pragma once

#include <cstdint>
#include <string_view>

namespace velmor {

// Everything the rules ask of the world outside them. The game window implements it; tests
// record the calls.
class GameHost {
public:
    virtual ~GameHost() = default;

    virtual void setTimerPeriod(int milliseconds) = 0;
    // Starts a sound file (RowSound) and returns at once.
    virtual void playSound(std::string_view fileName) = 0;
    virtual void focusGameWindow() = 0;
    virtual void setScoreCaption(std::int32_t score) = 0;
    // The "Pause." box: returns when the player closes it. No tick runs meanwhile.
    virtual void showPause() = 0;
    // The game is lost. The tick that calls this does nothing more afterwards.
    virtual void endGame() = 0;
};

} // namespace velmor
