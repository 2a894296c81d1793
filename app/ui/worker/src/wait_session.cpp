/*
 * Follows one job for a wait dialog: Open starts it, Tick is polled until it returns true, and
 * Result then tells how it went. The end is recognised by the worker's finished count reaching the
 * generation that StartJob returned. A cancel only asks, so the session goes on ticking until the
 * job has really stopped.
 */
#include "workthread/wait_session.h"

#include "workthread/work_thread.h"

WaitSession::WaitSession(CWorkThread& worker, std::function<float()> fraction)
    : worker_(worker), fraction_(std::move(fraction))
{
}

void WaitSession::Open()
{
    const std::int32_t code = worker_.Job().JobCode;
    download_ = IsDownloadJob(code);
    cancelEnabled_ = IsCancellableJob(code);
    cancelAsked_ = false;
    done_ = false;
    closeWhenDone_ = true;
    result_ = 0;
    shown_ = WaitTickState{};
    shown_.marks = download_ ? 0 : 1;
    // Comes last: from here on the worker may be using the record, whose code was read above.
    generation_ = worker_.StartJob();
}

bool WaitSession::JobEnded() const { return worker_.FinishedGeneration() >= generation_; }

bool WaitSession::CancelAction()
{
    closeWhenDone_ = false;
    // A job that had already ended when the first cancel came counts as finished, not cancelled.
    if (JobEnded() && !cancelAsked_) {
        done_ = true;
        result_ = 1;
        return true;
    }
    cancelAsked_ = true;
    cancelEnabled_ = false;
    worker_.RequestCancel();
    return false;
}

bool WaitSession::Cancel()
{
    if (!cancelEnabled_)
        return false;
    return CancelAction();
}

bool WaitSession::Tick()
{
    // An abort raised by the job itself takes the same way as a cancel by the user.
    if (!cancelAsked_ && worker_.State().IsAborted() && CancelAction())
        return true;
    if (JobEnded()) {
        done_ = true;
        if (cancelAsked_) {
            // A download that ended before it saw the cancel did land.
            const bool landed = download_ && worker_.Job().DownloadResult == LINK_OK;
            result_ = landed ? 1 : 0;
            return true;
        }
        result_ = 1;
        return closeWhenDone_;
    }
    // Repeated on each tick, so an interrupt that came before the transfer had begun is followed
    // by another.
    if (cancelAsked_)
        worker_.RequestCancel();
    const float fraction = download_ && fraction_ ? fraction_() : 0.0f;
    shown_ = WaitTick(shown_, worker_.State().Progress(), fraction, download_);
    return false;
}
