// The single-instance hand-over of job lists over a local socket that only
// its user may reach: $XDG_RUNTIME_DIR/kpx_class, else kpx_class-<uid> in
// the temporary folder. A lock file beside it covers connect-or-listen, so
// two instances starting together never both listen.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>

QString HandOverSocketPath();

enum class HandOverSend {
    NoInstance, // nothing listens: this instance takes the list itself
    Accepted,   // the running instance queued it
    Refused,    // the running instance refused it
    NoAnswer,   // the running instance did not answer in time
};

inline constexpr int kHandOverReplyMs = 5000;
inline constexpr int kHandOverIdlePollMs = 100;

// No modal widget, popup, mouse grab or job.
bool ProgramIdle();

// The sender's and the receiver's side, for one socket path.
class SingleInstance : public QObject {
public:
    explicit SingleInstance(QString socketPath = HandOverSocketPath());
    ~SingleInstance() override;

    // Sends the absolute path to a running instance. When none listens the
    // lock stays held until Listen.
    HandOverSend HandOver(const std::string& path, int replyMs = kHandOverReplyMs);

    // Starts the server (once); accepted lists are queued.
    bool Listen();
    bool Listening() const { return server_ != nullptr && server_->isListening(); }

    // Accepted lists wait here, in arrival order, until the program is
    // idle (no modal widget, popup, mouse grab or job) and an applier is
    // set; then each is passed to it.
    const std::deque<std::string>& Queue() const { return queue_; }
    void SetApplier(std::function<void(const std::string&)> apply) { apply_ = std::move(apply); }
    // One look of the idle poll (every 100 ms while lists wait).
    void ApplyWhenIdle();

private:
    bool Lock();
    void OnConnection();

    QString path_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    std::deque<std::string> queue_;
    std::function<void(const std::string&)> apply_;
    QTimer idle_;
};
