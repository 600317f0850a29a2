// Until the windows exist: plays a few hundred ticks of a seeded game with random keys and prints
// the final well as text.
#include "core/game.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class ConsoleHost final : public velmor::GameHost {
public:
    bool over = false;
    void setTimerPeriod(int) override {}
    void playSound(std::string_view) override {}
    void focusGameWindow() override {}
    void setScoreCaption(std::int32_t) override {}
    void showPause() override {}
    void endGame() override { over = true; }
};

} // namespace

int main(int argc, char** argv) {
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    velmor::GameState state;
    state.TickInterval = 125;
    ConsoleHost host;
    velmor::SeededRandom random(seed);
    velmor::StartGame(state, host, random);
    const int keys[] = {velmor::VK_LEFT, velmor::VK_RIGHT, velmor::VK_UP, velmor::VK_DOWN};
    for (int tick = 0; tick < 600 && !host.over; ++tick) {
        velmor::KeyDown(state, host, keys[static_cast<int>(random.draw() * 4)]);
        velmor::GravityTick(state, host, random);
    }
    for (int row = velmor::WellRows; row >= 1; --row) {
        std::string line;
        for (int column = 1; column <= velmor::WellColumns; ++column) {
            line += state.Board.filled(column, row) ? 'X' : '.';
        }
        std::puts(line.c_str());
    }
    std::printf("score %d%s\n", state.Score, host.over ? ", game over" : "");
}
