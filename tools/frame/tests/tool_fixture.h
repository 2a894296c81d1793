// What the service tool tests share: simulated controllers published as
// COM<n> of a fresh COM folder, silent terminals, a private HOME, and the
// recorders of the message and prompt seams.
#pragma once

#include "pty_fixture.h"
#include "sim_machine.h"
#include "sim_pty.h"
#include "sim_store.h"

#include "qtkit/message_box.h"
#include "qtkit/prompts.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace tooltest {

// Controllers of a test with several: the link's message sequence runs
// across all of them, so no one controller sees it consecutive.
inline constexpr sim::SimController::Options kSharedSequence{.answer_keep_alive = true, .check_sequence = false};

// A simulated controller with its stores and machine behind COM<port>.
struct SimDevice {
    SimDevice(const std::string& folder, int port, sim::SimController::Options controller_options = {},
              sim::SimPtyPort::Options options = {});
    ~SimDevice();
    std::vector<std::string> Violations() const;

    sim::SimController controller;
    sim::SimStore store{controller};
    sim::SimMachine machine{controller};
    std::unique_ptr<sim::SimPtyPort> pty;
};

// A terminal behind COM<port> that never answers.
class SilentPort {
public:
    SilentPort(const std::string& folder, int port);
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

private:
    int master_ = -1;
    int slave_ = -1;
};

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QStringList MessageTexts() const;
    // Processes events until pred holds or ms pass; the last value of pred.
    static bool WaitFor(const std::function<bool()>& pred, int ms = 10000);

    ztest::ComFolder folder_;
    qm::ui::MessageRecorder messages_;
    qm::ui::PromptRecorder prompts_;
};

// A private HOME and XDG folders for the whole test program.
void UsePrivateHome();

} // namespace tooltest
