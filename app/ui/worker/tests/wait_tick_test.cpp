/*
 * Feeds hand-made samples to WaitTick and checks the bar and marks it returns, with the state of
 * one tick passed into the next. The tests also fix the timer periods and the job codes that count
 * as downloads or can be cancelled.
 */
#include "workthread/wait_tick.h"
#include "workthread/work_job.h"

#include <gtest/gtest.h>

#include <vector>

TEST(WaitTick, BarFollowsOneSampleLateAndCreepsWhenTheMarksWrap)
{
    std::vector<double> progress{0.0};
    progress.insert(progress.end(), 12, 30.0);
    progress.push_back(90.0);
    // Bars and marks of ticks 1 to 14.
    const std::vector<int> bars{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 30};
    const std::vector<int> marks{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4};
    WaitTickState s;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        // From tick 2 the sample is 30, yet the bar stays at the earlier 0 and gains 1 when the
        // marks fall from 5 to 1. The 90 of tick 14 then brings it to 30.
        s = WaitTick(s, progress[i], 0.0f, false);
        EXPECT_EQ(s.bar, bars[i]) << "tick " << i + 1;
        EXPECT_EQ(s.marks, marks[i]) << "tick " << i + 1;
    }
    // The bar stands at the previous sample however far it had crept.
    EXPECT_EQ(s.shownProgress, 30.0);
}

TEST(WaitTick, DownloadsShowTheTruncatedFractionAndNoMarks)
{
    const struct {
        float fraction;
        // The fraction is cut off, not rounded, and the bar is held to 0 to 100.
        int bar;
    } rows[] = {{0.0f, 0}, {0.999f, 99}, {0.5f, 50}, {1.0f, 100}, {-1.0f, 0}, {2.0f, 100}};
    for (const auto& row : rows) {
        const WaitTickState s = WaitTick(WaitTickState{}, 0.0, row.fraction, true);
        EXPECT_EQ(s.bar, row.bar) << row.fraction;
        EXPECT_EQ(s.marks, 0);
    }
    EXPECT_EQ(WaitTimerMs(true), 100);
    EXPECT_EQ(WaitTimerMs(false), 200);
}

TEST(WaitTick, CancelIsOfferedForBuildsDownloadsAndTheDataCheck)
{
    for (std::int32_t code = 0; code <= 10; ++code) {
        const bool cancellable = code == 2 || code == 3 || code == 5 || code == 6 || code == 7;
        EXPECT_EQ(IsCancellableJob(code), cancellable) << code;
        EXPECT_EQ(IsDownloadJob(code), code == 5 || code == 6) << code;
    }
}
