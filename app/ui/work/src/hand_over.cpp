/*
 * Lets a second start of the program pass its job list to the first. HandOver takes the lock and
 * tries to connect; if nothing answers, the lock stays held and Listen has to follow, which opens
 * the server and then releases it. On the receiving side OnConnection collects and checks a
 * message, queues the path and answers, and a timer later gives the queue to the applier through
 * ApplyWhenIdle, one path a tick.
 */
#include "work/hand_over.h"

#include "workthread/hand_over_message.h"

#include "workthread/model_freeze.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>
#include <vector>

namespace {

constexpr int kLockWaitMs = 5000;
constexpr int kConnectMs = 1000;
// The + 1 lets one surplus byte in, so that a message with data behind it is longer than `used`
// and gets refused.
constexpr std::size_t kMaxMessage = 8 + kHandOverMaxPath + 1;

void Answer(QLocalSocket* socket, std::uint8_t reply)
{
    const char byte = static_cast<char>(reply);
    socket->write(&byte, 1);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace

QString HandOverSocketPath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QDir(QString::fromLocal8Bit(runtime)).filePath(QStringLiteral("kpx_class"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kpx_class-%1").arg(::getuid()));
}

bool ProgramIdle()
{
    return QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr &&
           QWidget::mouseGrabber() == nullptr && !g_ModelFrozen;
}

SingleInstance::SingleInstance(QString socketPath)
    : path_(std::move(socketPath)), lock_(path_ + QStringLiteral(".lock"))
{
    idle_.setInterval(kHandOverIdlePollMs);
    QObject::connect(&idle_, &QTimer::timeout, this, [this] { ApplyWhenIdle(); });
}

void SingleInstance::ApplyWhenIdle()
{
    if (queue_.empty()) {
        idle_.stop();
        return;
    }
    if (!ProgramIdle() || !apply_)
        return;
    // The path is taken out before the call: if the applier runs an event loop, the timer can come
    // back here and must not find the same path again.
    const std::string path = queue_.front();
    queue_.pop_front();
    if (queue_.empty())
        idle_.stop();
    if (apply_)
        apply_(path);
}

SingleInstance::~SingleInstance()
{
    if (lock_.isLocked())
        lock_.unlock();
}

// QLockFile is not recursive, so a lock kept from HandOver counts as taken when Listen asks.
bool SingleInstance::Lock() { return lock_.isLocked() || lock_.tryLock(kLockWaitMs); }

HandOverSend SingleInstance::HandOver(const std::string& path, int replyMs)
{
    const std::vector<std::uint8_t> message = EncodeHandOver(path);
    Lock();
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(kConnectMs))
        return HandOverSend::NoInstance; // the lock is kept for Listen
    lock_.unlock();
    // Tested only after connecting, so that a path that cannot be encoded still gives NoInstance
    // when nobody listens.
    if (message.empty())
        return HandOverSend::Refused;
    socket.write(reinterpret_cast<const char*>(message.data()), static_cast<qint64>(message.size()));
    if (!socket.waitForBytesWritten(replyMs))
        return HandOverSend::NoAnswer;
    // The reply may have come in during the wait before, and waitForReadyRead waits for new data
    // only.
    if (socket.bytesAvailable() < 1 && !socket.waitForReadyRead(replyMs))
        return HandOverSend::NoAnswer;
    char reply = 0;
    if (socket.read(&reply, 1) != 1)
        return HandOverSend::NoAnswer;
    return reply == static_cast<char>(kHandOverAccepted) ? HandOverSend::Accepted : HandOverSend::Refused;
}

bool SingleInstance::Listen()
{
    if (server_)
        return server_->isListening();
    Lock();
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nothing answered while we held the lock: what is there is stale.
    QLocalServer::removeServer(path_);
    const bool ok = server_->listen(path_);
    QObject::connect(server_.get(), &QLocalServer::newConnection, this, [this] { OnConnection(); });
    // Held across listen, so that an instance waiting for the lock does not try to connect too
    // early.
    if (lock_.isLocked())
        lock_.unlock();
    return ok;
}

void SingleInstance::OnConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto* received = new QByteArray;
        auto* timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        // Buffer and timer live as long as the socket, which is deleted once disconnected.
        QObject::connect(socket, &QObject::destroyed, [received] { delete received; });
        QObject::connect(timeout, &QTimer::timeout, socket, [socket] { socket->abort(); });
        // One limit for the whole message: partial reads do not restart it.
        timeout->start(kHandOverReplyMs);
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket, received, timeout] {
            received->append(socket->read(static_cast<qint64>(kMaxMessage) - received->size()));
            std::string path;
            std::size_t used = 0;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(received->constData());
            const HandOverParse parse =
                ParseHandOver(std::span(bytes, static_cast<std::size_t>(received->size())), path, used);
            if (parse == HandOverParse::Incomplete && static_cast<std::size_t>(received->size()) < kMaxMessage)
                return;
            timeout->stop();
            // One message per connection: bytes arriving later must not queue a path twice.
            QObject::disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
            if (parse != HandOverParse::Complete || static_cast<std::size_t>(received->size()) != used ||
                !AcceptableJobListPath(path)) {
                Answer(socket, kHandOverRefused);
                return;
            }
            queue_.push_back(path);
            Answer(socket, kHandOverAccepted);
            idle_.start();
        });
    }
}
