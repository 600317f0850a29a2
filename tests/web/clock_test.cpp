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

// Setting the period from inside a tick counts from that tick's due time.
TEST(GravityClock, ARestartCountsAWholePeriodFromItsMoment) {
    GravityClock clock;
    clock.restart(0.0, 275);
    const auto moment = clock.takeTick(290.0);
    clock.restart(*moment, 125);
    EXPECT_EQ(clock.due(), 400.0);
}

// A box held over the game keeps what was left of the period: boxes opened and closed again and
// again never hold the piece up, and time in a box never counts.
TEST(GravityClock, AHeldClockGoesOnFromWhereItStood) {
    GravityClock clock;
    clock.restart(0.0, 275);
    clock.hold(200.0);
    EXPECT_LT(clock.due(), 0.0);
    EXPECT_FALSE(clock.takeTick(5000.0));
    clock.resume(5000.0);
    EXPECT_EQ(clock.due(), 5075.0);
    // A pause every 50 ms, each open 150 ms: the tick still comes after 75 ms of play.
    double now = 5000.0;
    int ticks = 0;
    for (int box = 0; box < 10; ++box) {
        now += 50.0;
        ticks += clock.takeTick(now) ? 1 : 0;
        clock.hold(now);
        now += 150.0;
        clock.resume(now);
    }
    EXPECT_EQ(ticks, 2) << "500 ms of play at 275 ms a tick, 75 ms left at the start";
}

} // namespace
} // namespace velmor
