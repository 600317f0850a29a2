#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmor {

// The game's clock: ticks fall on a beat of whole periods from the moment the game last set the
// period, whatever the lateness of the calls that run them.
class GravityClock {
public:
    // The period counts from the moment the engine is at: a tick's due time inside a tick.
    void restart(double moment, int period) {
        m_period = period;
        m_due = moment + period;
        m_running = true;
    }
    void stop() { m_running = false; }
    // A box over the game holds the clock, and the game goes on from where it stood when the box
    // closes: the next tick comes once what was left of the period has run.
    void hold(double moment) {
        if (m_running) {
            m_left = std::max(0.0, m_due - moment);
            m_running = false;
        }
    }
    void resume(double moment) {
        m_due = moment + m_left;
        m_running = true;
    }

    bool running() const { return m_running; }
    int period() const { return m_period; }
    double due() const { return m_running ? m_due : -1.0; }

    // The due time of the tick that runs at now, skipping whole periods missed; none when no
    // tick is due. The next one is then one period later, unless the tick sets the period.
    std::optional<double> takeTick(double now) {
        if (!m_running || now < m_due) {
            return std::nullopt;
        }
        const double missed = std::floor((now - m_due) / m_period);
        const double moment = m_due + missed * m_period;
        m_due = moment + m_period;
        return moment;
    }

private:
    int m_period = 0;
    double m_due = 0.0;
    double m_left = 0.0;
    bool m_running = false;
};

} // namespace velmor
