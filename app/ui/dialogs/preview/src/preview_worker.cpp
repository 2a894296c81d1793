/*
 * Runs loads one at a time on a single thread, with one pending slot that a newer request
 * overwrites. Run takes the path and the current generation together, loads without the lock, and
 * delivers only if the generation still matches. Request and Cancel raise the generation, which
 * also makes RenderStopped true for a render already under way.
 */
#include "preview/preview_worker.h"

namespace qm {

// The thread is the last member declared, so the mutex, conditions and flags exist before Run uses
// them.
PreviewWorker::PreviewWorker(Load load, Deliver deliver)
    : load_(std::move(load)), deliver_(std::move(deliver)), thread_([this] { Run(); })
{
}

PreviewWorker::~PreviewWorker()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        pending_.reset();
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t PreviewWorker::Request(const std::filesystem::path& path)
{
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        pending_ = path;
        generation = ++generation_;
        // An older render still stops, because its generation no longer matches.
        renderAbandoned_ = false;
    }
    wake_.notify_all();
    return generation;
}

void PreviewWorker::Cancel()
{
    std::lock_guard lock(mutex_);
    pending_.reset();
    ++generation_;
    // While a load is busy, Run signals idle itself when it ends.
    if (!busy_)
        idle_.notify_all();
}

void PreviewWorker::AbandonRender()
{
    std::lock_guard lock(mutex_);
    renderAbandoned_ = true;
}

bool PreviewWorker::RenderStopped(std::uint64_t generation) const
{
    std::lock_guard lock(mutex_);
    return stop_ || renderAbandoned_ || generation != generation_;
}

void PreviewWorker::WaitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !pending_; });
}

std::uint64_t PreviewWorker::Generation() const
{
    std::lock_guard lock(mutex_);
    return generation_;
}

void PreviewWorker::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
        if (stop_)
            return;
        const std::filesystem::path path = *pending_;
        pending_.reset();
        const std::uint64_t generation = generation_;
        busy_ = true;
        // Request and Cancel need not wait for a load, and RenderStopped can lock the mutex during
        // delivery without deadlock.
        lock.unlock();
        PreviewResult result;
        try {
            result = load_(path);
        } catch (...) {
            result = PreviewResult{};
        }
        bool current;
        {
            std::lock_guard check(mutex_);
            current = generation == generation_ && !stop_;
        }
        if (current)
            deliver_(generation, std::move(result), [this, generation] { return RenderStopped(generation); });
        result = PreviewResult{}; // a superseded result is freed here, on the loader
        lock.lock();
        // Cleared only after delivery, so WaitIdle also waits for the render.
        busy_ = false;
        if (!pending_)
            idle_.notify_all();
    }
}

} // namespace qm
