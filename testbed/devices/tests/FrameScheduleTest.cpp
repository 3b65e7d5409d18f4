// Frame timing of a live source: a steady cadence, and dropped frames when it falls behind.
#include <gtest/gtest.h>

#include "FrameSchedule.h"

using namespace testbed;

TEST(FrameScheduleTest, SteadyCadenceFromTheFirstFrame) {
    FrameSchedule schedule(333333);
    FrameSlot first = schedule.Next(1000);
    EXPECT_EQ(0u, first.number);
    EXPECT_EQ(1000, first.start);
    EXPECT_EQ(1000 + 333333, first.stop);
    // Asked early (the source is ahead): the next frame, due later.
    FrameSlot second = schedule.Next(1200);
    EXPECT_EQ(1u, second.number);
    EXPECT_EQ(1000 + 333333, second.start);
    EXPECT_EQ(first.stop, second.start) << "no gap between frames";
}

TEST(FrameScheduleTest, FallingBehindDropsFrames) {
    FrameSchedule schedule(1000);
    schedule.Next(0);
    FrameSlot late = schedule.Next(5500);
    EXPECT_EQ(5u, late.number) << "frames 1 to 4 were dropped";
    EXPECT_EQ(5000, late.start);
    FrameSlot next = schedule.Next(5600);
    EXPECT_EQ(6u, next.number);
    EXPECT_EQ(6000, next.start);
}

TEST(FrameScheduleTest, StreamTimeBeforeZeroStartsAtZero) {
    FrameSchedule schedule(1000);
    EXPECT_EQ(0, schedule.Next(-300).start);
    FrameSchedule zero(0);
    const FrameSlot a = zero.Next(0);
    const FrameSlot b = zero.Next(0);
    EXPECT_LT(a.start, b.start) << "a zero interval still moves on";
}
