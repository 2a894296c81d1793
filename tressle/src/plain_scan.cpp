#include "plain_scan.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "image_engraver.h"

namespace tressle {
namespace {

// Below this many row bytes in all, threads cost more than they save.
constexpr std::int64_t kThreadedBytes = 256 * 1024;
constexpr std::int32_t kMinLinesPerBand = 16;
constexpr int kBandsPerThread = 4;
constexpr std::size_t kWindowLines = 1 << 15;

struct Line {
    const std::uint8_t* row;
    double y;
    bool forward;
};

void ScanBand(const Line* first, const Line* last, std::int32_t width, ScanSink& sink) {
    std::vector<PixelRun> runs;
    for (const Line* line = first; line != last; ++line) ScanRowRuns(line->row, width, line->y, line->forward, sink, runs);
}

int ThreadsFor(const BandPlan& plan, std::int64_t bytes) {
    if (plan.threads > 0) return std::min(plan.threads, kMaxScanThreads);
    if (bytes < kThreadedBytes) return 1;
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores), 1, kMaxScanThreads);
}

// Hands out bands to the threads and keeps the first failure.
class BandWork {
public:
    BandWork(const std::vector<Line>& lines, std::int32_t perBand, std::int32_t width, ScanSink& like)
        : lines_(lines), perBand_(perBand), width_(width) {
        const std::size_t count = (lines.size() + static_cast<std::size_t>(perBand) - 1) / static_cast<std::size_t>(perBand);
        sinks_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) sinks_.push_back(like.EmptyLike());
    }

    std::size_t bands() const { return sinks_.size(); }

    void Run() {
        for (std::size_t b = next_++; b < sinks_.size() && !failed_; b = next_++) {
            try {
                const std::size_t begin = b * static_cast<std::size_t>(perBand_);
                const std::size_t end = std::min(lines_.size(), begin + static_cast<std::size_t>(perBand_));
                ScanBand(lines_.data() + begin, lines_.data() + end, width_, *sinks_[b]);
            } catch (...) {
                std::lock_guard lock(errorMutex_);
                if (!error_) error_ = std::current_exception();
                failed_ = true;
            }
        }
    }

    // After every thread has finished: the bands in order, or the failure.
    void Finish(ScanSink& sink) {
        if (error_) std::rethrow_exception(error_);
        for (auto& band : sinks_) sink.Append(*band);
    }

private:
    const std::vector<Line>& lines_;
    const std::int32_t perBand_;
    const std::int32_t width_;
    std::vector<std::unique_ptr<ScanSink>> sinks_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> failed_{false};
    std::mutex errorMutex_;
    std::exception_ptr error_;
};

// Runs work on the calling thread and up to threads - 1 helpers; helpers
// that cannot be started leave their share to the others.
void RunOnThreads(BandWork& work, int threads) {
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads > 1 ? threads - 1 : 0));
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back([&work] { work.Run(); });
        } catch (const std::system_error&) {
            break;
        }
    }
    work.Run();
    for (std::thread& t : helpers) t.join();
}

} // namespace

void ScanRowRuns(const std::uint8_t* row, std::int32_t width, double y, bool forward, ScanSink& out,
                 std::vector<PixelRun>& runs) {
    FindSetRuns(row, width, runs);
    if (forward) {
        for (const PixelRun& run : runs) out.Add(run.begin, run.end, y, 0, 255, 255);
    } else {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) out.Add(it->end, it->begin, y, 0, 255, 255);
    }
}

namespace {

// Scans a window of lines, in bands on threads when it is large enough.
void ScanWindow(const std::vector<Line>& lines, std::int32_t width, std::int32_t rowBytes, const BandPlan& plan,
                ScanSink& sink) {
    const std::int64_t bytes = static_cast<std::int64_t>(lines.size()) * rowBytes;
    int threads = ThreadsFor(plan, bytes);
    if (threads == 1 && plan.linesPerBand <= 0) {
        ScanBand(lines.data(), lines.data() + lines.size(), width, sink);
        return;
    }
    const auto count = static_cast<std::int32_t>(lines.size());
    const std::int32_t perBand = plan.linesPerBand > 0
                                     ? plan.linesPerBand
                                     : std::max(kMinLinesPerBand, count / (threads * kBandsPerThread) + 1);
    BandWork work(lines, perBand, width, sink);
    threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), work.bands()));
    RunOnThreads(work, threads);
    work.Finish(sink);
}

} // namespace

// The lines are planned a window at a time, so a tiny line step over a
// tall image never holds more than one window of them. A serpentine scan
// turns after each line that has a burnt pixel.
void ScanPlainImage(const EngraveImageInfo& info, const std::uint8_t* pixels, double pixelStep, int rowOrder,
                    int oneWay, const BandPlan& plan, ScanSink& sink) {
    std::vector<Line> window;
    window.reserve(kWindowLines);
    WalkScanLines(info.heightPx, pixelStep, rowOrder, oneWay, [&](std::int32_t r, double y, bool forward) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(r) * static_cast<std::size_t>(info.rowBytes);
        window.push_back({row, y, forward});
        if (window.size() == kWindowLines) {
            ScanWindow(window, info.widthPx, info.rowBytes, plan, sink);
            window.clear();
        }
        return AnySetPixel(row, info.widthPx);
    });
    if (!window.empty()) ScanWindow(window, info.widthPx, info.rowBytes, plan, sink);
}

} // namespace tressle
