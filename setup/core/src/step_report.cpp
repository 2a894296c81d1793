/*
 * Collects the outcome of each setup step in order and turns the list into the closing text for
 * the user. Stop both records a failure and sets the flag that changes the headline; ending the
 * sequence is left to the caller.
 */
#include "setup/step_report.h"

#include "setup/setup_texts.h"

#include <algorithm>

namespace qm::setup {

void StepReport::Ok(std::string step, std::string detail)
{
    steps_.push_back({std::move(step), StepStatus::Ok, std::move(detail)});
}

void StepReport::Notice(std::string step, std::string detail)
{
    steps_.push_back({std::move(step), StepStatus::Notice, std::move(detail)});
}

void StepReport::Failed(std::string step, std::string detail)
{
    steps_.push_back({std::move(step), StepStatus::Failed, std::move(detail)});
}

void StepReport::Stop(std::string step, std::string detail)
{
    Failed(std::move(step), std::move(detail));
    stopped_ = true;
}

bool StepReport::Succeeded() const
{
    // Notices do not count against success, and an empty report succeeds.
    return std::none_of(steps_.begin(), steps_.end(),
                        [](const StepResult& s) { return s.status == StepStatus::Failed; });
}

// The pointer goes into steps_, so adding another step can invalidate it.
const StepResult* StepReport::Find(const std::string& step) const
{
    for (const StepResult& s : steps_) {
        if (s.step == step)
            return &s;
    }
    return nullptr;
}

std::string StepReport::FinalText() const
{
    std::string text = stopped_ ? kInstallStopped : kFinish;
    for (const StepResult& s : steps_) {
        // Steps that went well are left out, so a run with only those yields the headline alone.
        if (s.status == StepStatus::Ok)
            continue;
        text += '\n';
        text += s.status == StepStatus::Failed ? "✗ " : "• ";
        text += s.step;
        text += ": ";
        text += s.detail;
    }
    return text;
}

} // namespace qm::setup
