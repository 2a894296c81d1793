// The hand-over over a local socket: the receiver's checks, the sender's
// time-out, and lists applied only once the program is idle.
#include "work/hand_over.h"

#include "workthread/hand_over_message.h"
#include "workthread/model_freeze.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <fstream>
#include <future>

namespace {

// Polls done while running the event loop, because the receiver lives on this thread and can
// answer only when its events are processed. Returns false once more than ms have passed.
bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Sends raw bytes from another thread and returns the reply byte, or -1.
int SendRaw(const QString& socket, const std::vector<std::uint8_t>& bytes)
{
    // The client blocks in its waitFor calls, so it gets its own thread; here it would stop the
    // event loop that serves the receiver.
    auto reply = std::async(std::launch::async, [socket, bytes] {
        QLocalSocket s;
        s.connectToServer(socket);
        if (!s.waitForConnected(2000))
            return -1;
        s.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        s.waitForBytesWritten(2000);
        if (!s.waitForReadyRead(6000))
            return -1;
        char c = 0;
        // Going through unsigned char keeps a reply byte of 0xFF apart from the failure value: it
        // comes back as 255, not -1.
        return s.read(&c, 1) == 1 ? static_cast<int>(static_cast<unsigned char>(c)) : -1;
    });
    // The lambda's waits add up to at most 2000 + 2000 + 6000 = 10000 ms, the limit used here.
    // Calling get first would block this thread without serving the receiver.
    EXPECT_TRUE(WaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    return reply.get();
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Each test gets a fresh folder, and so its own socket name, with a receiver listening there and
// one list file that passes the path checks.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        socket = folder.filePath(QStringLiteral("kpx_class"));
        list = folder.filePath(QStringLiteral("Jobs.KPX")).toStdString();
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // path to it is sent.
        std::ofstream(list) << "1 1 0 0\n";
        instance = std::make_unique<SingleInstance>(socket);
        // Records the path without loading the list, so the tests see just what was handed over
        // and when.
        instance->SetApplier([this](const std::string& path) { applied.push_back(path); });
        ASSERT_TRUE(instance->Listen());
    }

    QTemporaryDir folder;
    QString socket;
    std::string list;
    std::unique_ptr<SingleInstance> instance;
    std::vector<std::string> applied;
};

TEST_F(HandOverTest, BadMessagesAreAnsweredZeroAndChangeNothing)
{
    // Builds the tag, n as four little-endian bytes and eight filler bytes. For 5000, which is
    // 0x1388, the length bytes are 88 13 00 00.
    auto withLength = [](std::uint32_t n) {
        std::vector<std::uint8_t> m = Bytes("KPX1");
        for (int shift = 0; shift < 32; shift += 8)
            m.push_back(static_cast<std::uint8_t>(n >> shift));
        m.resize(m.size() + 8, 'a');
        return m;
    };
    // The last byte of an encoded message is its closing 0; overwriting it leaves a correct length
    // without the terminator.
    std::vector<std::uint8_t> noZero = EncodeHandOver(list);
    noZero.back() = 'x';
    const std::string folderPath = folder.path().toStdString() + "/dir.kpx";
    std::filesystem::create_directories(folderPath);
    const std::string text = folder.filePath(QStringLiteral("jobs.txt")).toStdString();
    std::ofstream(text) << "1 1 0 0\n";
    // The first four break the message format: wrong tag, length 0, length above 4096, no closing
    // 0. The last three are well formed but name a .txt file, a relative path and a folder.
    const std::vector<std::vector<std::uint8_t>> bad{
        Bytes("KPX2xxxxxxxx"), withLength(0), withLength(5000), noZero, EncodeHandOver(text),
        EncodeHandOver("Jobs.KPX"), EncodeHandOver(folderPath),
    };
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(SendRaw(socket, bad[i]), 0) << i;
    EXPECT_TRUE(instance->Queue().empty());
    // Gives a wrongly accepted path the chance to be applied before the check that none was.
    QCoreApplication::processEvents();
    EXPECT_TRUE(applied.empty());

    // A good message after the refusals shows that the receiver still listens.
    EXPECT_EQ(SendRaw(socket, EncodeHandOver(list)), 1);
    // The reply means accepted and queued, so applying the list may come later and needs its own
    // wait.
    ASSERT_TRUE(WaitFor([&] { return !applied.empty(); }));
    EXPECT_EQ(applied, std::vector<std::string>{list});
}

TEST_F(HandOverTest, SenderGetsTheAnswerAndWaitsAtMostItsLimit)
{
    // HandOver blocks until its answer or its limit, so it runs on another thread while WaitFor
    // serves the receiver here.
    auto send = [&](SingleInstance& sender, const std::string& path, int ms) {
        auto result = std::async(std::launch::async, [&sender, path, ms] { return sender.HandOver(path, ms); });
        EXPECT_TRUE(WaitFor([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            10000));
        return result.get();
    };
    SingleInstance sender(socket);
    EXPECT_EQ(send(sender, list, 5000), HandOverSend::Accepted);
    EXPECT_EQ(send(sender, "relative.kpx", 5000), HandOverSend::Refused);

    // A peer that never answers.
    const QString silent = folder.filePath(QStringLiteral("silent"));
    // The server listens but nothing reads or replies, so the sender runs into its 200 ms limit.
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(silent));
    SingleInstance late(silent);
    EXPECT_EQ(send(late, list, 200), HandOverSend::NoAnswer);

    // No server has this name, so no events need serving and the call can be made on this thread.
    SingleInstance none(folder.filePath(QStringLiteral("nobody")));
    EXPECT_EQ(none.HandOver(list, 200), HandOverSend::NoInstance);
}

TEST_F(HandOverTest, ListsWaitWhileAJobRuns)
{
    {
        // Stands in for a running job. The list is still answered with 1, but its path must stay
        // queued through 300 ms of event processing.
        ModelFreeze freeze;
        EXPECT_EQ(SendRaw(socket, EncodeHandOver(list)), 1);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(applied.empty());
        EXPECT_EQ(instance->Queue().size(), 1u);
    }
    // The freeze ended with the block above, so the queued list may now be applied.
    ASSERT_TRUE(WaitFor([&] { return !applied.empty(); }));
}

} // namespace
