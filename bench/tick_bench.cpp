// The period of the timer that drives the game, tick after tick, against the bare window's:
// each window runs on the display of the environment for the given seconds (10 by default),
// the game at the fastest speed with a fixed seed, a new one begun whenever one is lost.
// Prints one line per window: "<window> p50 <ms> p90 <ms> p99 <ms> max <ms> ticks <n>".
#include "bench/bare_window.h"
#include "core/game_state.h"
#include "core/random_source.h"
#include "platform/sound.h"
#include "run/game_recorder.h"
#include "ui/game_window.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace velmor;
using Clock = std::chrono::steady_clock;

// The time between one timeout of a window's Timer1 and the next, in milliseconds.
class TickLog {
public:
    void watch(QWidget& window) {
        m_last.reset();
        QObject::connect(window.findChild<QTimer*>(QStringLiteral("Timer1")), &QTimer::timeout,
                         &window, [this] { record(); });
    }

    void print(const char* window) {
        std::sort(m_periods.begin(), m_periods.end());
        const auto at = [this](double share) {
            return m_periods[static_cast<std::size_t>(share *
                                                      static_cast<double>(m_periods.size() - 1))];
        };
        std::printf("%s p50 %.2f p90 %.2f p99 %.2f max %.2f ticks %zu\n", window, at(0.5), at(0.9),
                    at(0.99), m_periods.back(), m_periods.size());
    }

private:
    void record() {
        const Clock::time_point now = Clock::now();
        if (m_last) {
            m_periods.push_back(std::chrono::duration<double, std::milli>(now - *m_last).count());
        }
        m_last = now;
    }

    std::vector<double> m_periods;
    std::optional<Clock::time_point> m_last;
};

void RunFor(std::chrono::milliseconds span) {
    QTimer::singleShot(span, qApp, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

void BareTicks(std::chrono::milliseconds span) {
    BareWindow window;
    TickLog log;
    log.watch(window);
    window.show();
    RunFor(span);
    log.print("bare");
}

void GameTicks(std::chrono::milliseconds span) {
    GameState state;
    state.TickInterval = 40;
    SeededRandom random(7);
    GameRecorder recorder;
    SoundPlayer sound;
    TickLog log;
    QPointer<GameWindow> window;
    std::function<void()> newGame = [&] {
        recorder.start(3, 7);
        window = new GameWindow(state, random, recorder, sound);
        QObject::connect(window, &GameWindow::gameLost, window, [&] {
            window->closeWithoutQuestion();
            QTimer::singleShot(0, qApp, newGame);
        });
        log.watch(*window);
        window->show();
    };
    newGame();
    RunFor(span);
    delete window.data();
    log.print("game");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A lost game's window closes before the next one opens.
    QApplication::setQuitOnLastWindowClosed(false);
    const std::chrono::milliseconds span(argc > 1 ? std::stoi(argv[1]) * 1000 : 10'000);
    BareTicks(span);
    GameTicks(span);
    return 0;
}
