// The preview's one loader thread: the latest request wins, a superseded or
// unwanted result is freed on the loader, and each result is finished there
// (rendered) before it is handed to the deliver function. A render asks
// stopRender() now and then and gives up once it says true: its request was
// superseded or dropped, the worker is stopping, or the render was abandoned.
#pragma once

#include "preview/preview_load.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace qm {

class PreviewWorker {
public:
    // load runs on the loader; deliver on the loader too, with the request's
    // generation, and must post the result to the GUI thread itself.
    using Load = std::function<PreviewResult(const std::filesystem::path&)>;
    using StopRender = std::function<bool()>;
    using Deliver = std::function<void(std::uint64_t generation, PreviewResult result, const StopRender& stopRender)>;

    PreviewWorker(Load load, Deliver deliver);
    ~PreviewWorker(); // waits for a running load

    // A new request; earlier ones not yet started are dropped. Returns its
    // generation.
    std::uint64_t Request(const std::filesystem::path& path);
    // Drops any request not yet started; a running load is still delivered
    // with its (then stale) generation.
    void Cancel();
    // The running render gives up; its load's result is still delivered
    // (without a picture). The next request renders again.
    void AbandonRender();
    // Returns when no load runs and none waits.
    void WaitIdle();
    std::uint64_t Generation() const;

private:
    void Run();
    bool RenderStopped(std::uint64_t generation) const;

    Load load_;
    Deliver deliver_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<std::filesystem::path> pending_;
    std::uint64_t generation_ = 0;
    bool busy_ = false;
    bool renderAbandoned_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace qm
