/*
 * Checks two helpers: gsWait pumps events only while a positive delay runs, and gfintRandom stays
 * inside its inclusive range and spreads evenly across it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/timing.hpp"

namespace {

TEST(Wait, PumpsEventsUntilTheTimeIsUp)
{
    int pumped = 0;
    platform::setEventPumpHook([&pumped] { ++pumped; });
    gsWait(0);
    gsWait(-5);
    EXPECT_EQ(pumped, 0);
    const auto start = std::chrono::steady_clock::now();
    gsWait(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    EXPECT_GT(pumped, 0);
    platform::setEventPumpHook({});
}

TEST(Random, CoversTheRangeEvenly)
{
    platform::seedRandomFromClock();
    int counts[30] = {};
    for (int i = 0; i < 30000; ++i) {
        const int value = gfintRandom(0, 29);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 29);
        ++counts[value];
    }
    for (int count : counts) {
        // Over 30000 draws each of the 30 values expects about 1000 hits; the band from 800 to
        // 1200 allows for ordinary random spread but fails a range mapping that favours some
        // values.
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
    EXPECT_EQ(gfintRandom(-7, -7), -7);
}

} // namespace
