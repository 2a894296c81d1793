/*
 * Gives each test its COM folder entries and a clean start, and checks at the end that nothing was
 * left behind. A simulated device is plugged in by its constructor and reports protocol violations
 * from its destructor, so the end of its scope is itself a check. SetUp resets the link seams,
 * which are shared by the whole process, and TearDown counts the links still open; dialogs holding
 * a link must be gone or closed by then.
 */
#include "tool_fixture.h"

#include "link_registry.h"
#include "link_seams.h"

#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace tooltest {

SimDevice::SimDevice(const std::string& folder, int port, sim::SimController::Options controller_options,
                     sim::SimPtyPort::Options options)
    : controller(controller_options), pty(std::make_unique<sim::SimPtyPort>(controller, folder, port, options))
{
    EXPECT_TRUE(pty->plug());
}

SimDevice::~SimDevice()
{
    // The port refers to the controller, so it goes first; after that no more traffic can add to
    // the violations read next.
    pty.reset();
    EXPECT_EQ(Violations(), std::vector<std::string>{});
}

std::vector<std::string> SimDevice::Violations() const
{
    std::vector<std::string> all = controller.violations();
    for (auto& v : store.violations())
        all.push_back(v);
    for (auto& v : machine.violations())
        all.push_back(v);
    return all;
}

// The symbolic link makes the terminal look like COM<port>. Both ends stay open for the object's
// life, and nothing reads the master end, so requests go unanswered.
SilentPort::SilentPort(const std::string& folder, int port)
{
    char name[128] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        return;
    const std::string link = folder + "/COM" + std::to_string(port);
    EXPECT_EQ(::symlink(name, link.c_str()), 0);
}

SilentPort::~SilentPort()
{
    for (int fd : {master_, slave_})
        if (fd >= 0)
            ::close(fd);
}

void UsePrivateHome()
{
    // The static initializer runs once per process, so later tests reuse the same folder.
    static const bool done = [] {
        // A writable array, because mkdtemp replaces the X characters in place.
        char name[] = "/tmp/qm_tool_home_XXXXXX";
        if (::mkdtemp(name) == nullptr)
            return false;
        const std::string home = name;
        const std::string runtime = home + "/run";
        ::mkdir(runtime.c_str(), 0700);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        return true;
    }();
    (void)done;
}

void ToolTest::SetUp()
{
    UsePrivateHome();
    zentrac::seams::reset();
    ASSERT_FALSE(folder_.path().empty());
}

void ToolTest::TearDown() { EXPECT_EQ(zentrac::LiveLinkCount(), 0u); }

QStringList ToolTest::MessageTexts() const
{
    QStringList texts;
    for (const auto& request : messages_.Requests())
        texts << request.text;
    return texts;
}

bool ToolTest::WaitFor(const std::function<bool()>& pred, int ms)
{
    return QTest::qWaitFor(pred, ms);
}

} // namespace tooltest
