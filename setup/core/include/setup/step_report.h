// The outcome of each step of an installation, kept in order.
#pragma once

#include <string>
#include <vector>

namespace qm::setup {

enum class StepStatus { Ok, Notice, Failed };

struct StepResult {
    std::string step;
    StepStatus status = StepStatus::Ok;
    std::string detail;
};

class StepReport {
public:
    void Ok(std::string step, std::string detail = {});
    void Notice(std::string step, std::string detail);
    void Failed(std::string step, std::string detail);
    // A failure that ends the sequence: nothing after it runs.
    void Stop(std::string step, std::string detail);

    const std::vector<StepResult>& Steps() const { return steps_; }
    bool Stopped() const { return stopped_; }
    bool Succeeded() const;
    // The result of the step with this name; null when it did not run.
    const StepResult* Find(const std::string& step) const;
    // "[Finish]!" alone when every step worked; otherwise followed by one line
    // per step that failed or needs the user.
    std::string FinalText() const;

private:
    std::vector<StepResult> steps_;
    bool stopped_ = false;
};

} // namespace qm::setup
