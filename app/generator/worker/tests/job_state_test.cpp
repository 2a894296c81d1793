/*
 * Tests the job state from both sides: an error report seen by the message sink, and a cancel
 * request made on another thread.
 */
#include "worker/job_state.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(JobState, ErrorReportShowsTheMessageThenAborts)
{
    std::vector<std::string> shown;
    // Starts as true, so the test also fails if the sink is never called.
    bool abortedWhenShown = true;
    // The sink is built before the job exists, so it reaches the job through this pointer, set
    // before the first report.
    JobState* self = nullptr;
    JobState job([&](const WorkerMessage& m) {
        shown.push_back(std::string(m.text) + "|" + std::string(m.caption));
        abortedWhenShown = self->IsAborted();
    });
    self = &job;
    ReportJobError(job, kOpenEngraveOutlineMessage);
    EXPECT_EQ(shown, std::vector<std::string>{"雕刻图形必须闭合|laserWork"});
    EXPECT_FALSE(abortedWhenShown);
    EXPECT_TRUE(job.IsAborted());

    job.SetProgress(90.0);
    job.Reset();
    EXPECT_FALSE(job.IsAborted());
    EXPECT_EQ(job.Progress(), 0.0);
}

TEST(JobState, CancelSetOnAnotherThreadIsSeen)
{
    JobState job;
    std::thread ui([&] { job.RequestCancel(); });
    ui.join();
    EXPECT_TRUE(job.IsCancelled());
    job.ShowMessage(kHeadOverlapMessage); // no sink: nothing happens
}

} // namespace
