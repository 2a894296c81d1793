// A WorkerServices whose flags and progress may be read and set from another
// thread (the wait dialog); messages go to a sink given by the owner.
#pragma once

#include "worker/worker_services.h"

#include <atomic>
#include <functional>

class JobState final : public WorkerServices {
public:
    using MessageSink = std::function<void(const WorkerMessage&)>;

    explicit JobState(MessageSink sink = {}) : sink_(std::move(sink)) {}

    void SetProgress(double value) override { progress_.store(value); }
    void ShowMessage(const WorkerMessage& message) override
    {
        if (sink_)
            sink_(message);
    }
    void SetAborted() override { aborted_.store(true); }
    bool IsAborted() const override { return aborted_.load(); }
    bool IsCancelled() const override { return cancelled_.load(); }

    double Progress() const { return progress_.load(); }
    void RequestCancel() { cancelled_.store(true); }
    // Clears progress and both flags before the next job.
    void Reset()
    {
        progress_.store(0.0);
        aborted_.store(false);
        cancelled_.store(false);
    }

private:
    MessageSink sink_;
    std::atomic<double> progress_{0.0};
    std::atomic<bool> aborted_{false};
    std::atomic<bool> cancelled_{false};
};
