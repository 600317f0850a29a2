#include "web/engine/gravity_clock.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// Calls that come late by anything under a period, for ten minutes: every tick runs, and the
// last one is due exactly where the beat puts it, as if no call had ever been late.
TEST(GravityClock, LateCallsDoNotDriftOverTenMinutes) {
    for (const int period : {275, 125, 40}) {
        GravityClock clock;
        clock.restart(1000.0, period);
        const int ticks = 10 * 60 * 1000 / period;
        for (int k = 1; k <= ticks; ++k) {
            const double lateness = (k * 37 % period) + 0.731;
            const auto moment = clock.takeTick(clock.due() + lateness);
            ASSERT_TRUE(moment.has_value());
            ASSERT_EQ(*moment, 1000.0 + double(k) * period) << "period " << period << " tick " << k;
        }
        EXPECT_EQ(clock.due(), 1000.0 + double(ticks + 1) * period);
    }
}

TEST(GravityClock, NothingRunsBeforeItIsDueNorWhileStopped) {
    GravityClock clock;
    EXPECT_FALSE(clock.takeTick(5000.0));
    EXPECT_LT(clock.due(), 0.0);
    clock.restart(0.0, 125);
    EXPECT_FALSE(clock.takeTick(124.9));
    EXPECT_TRUE(clock.takeTick(125.0));
    clock.stop();
    EXPECT_FALSE(clock.takeTick(1000.0));
    EXPECT_LT(clock.due(), 0.0);
}

// A call later than whole periods runs one tick, on the beat, and the next keeps the beat.
TEST(GravityClock, AVeryLateCallRunsOneTickAndKeepsTheBeat) {
    GravityClock clock;
    clock.restart(0.0, 40);
    EXPECT_EQ(clock.takeTick(170.0), 160.0);
    EXPECT_EQ(clock.due(), 200.0);
    EXPECT_FALSE(clock.takeTick(199.0));
}

// Setting the period from inside a tick counts from that tick's due time; a restart after a
// box counts a whole period from the moment the box closed.
TEST(GravityClock, ARestartCountsAWholePeriodFromItsMoment) {
    GravityClock clock;
    clock.restart(0.0, 275);
    const auto moment = clock.takeTick(290.0);
    clock.restart(*moment, 125);
    EXPECT_EQ(clock.due(), 400.0);
    clock.stop();
    clock.restart(1234.5);
    EXPECT_EQ(clock.due(), 1359.5);
}

} // namespace
} // namespace velmor
