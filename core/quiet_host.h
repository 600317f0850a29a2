#pragma once

#include "core/game_host.h"

#include <cstdint>
#include <string_view>

namespace velmor {

// A host that shows and plays nothing, for a game played without windows (a log replayed, the
// tests' and the benchmark's games): it only notes that the game is lost.
class QuietGameHost final : public GameHost {
public:
    bool Lost = false;
    void setTimerPeriod(int) override {}
    void playSound(std::string_view) override {}
    void focusGameWindow() override {}
    void setScoreCaption(std::int32_t) override {}
    void showPause() override {}
    void endGame() override { Lost = true; }
};

} // namespace velmor
