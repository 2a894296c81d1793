// Fixed messages of the model (a text and a caption, shown to the user and
// confirmed). The user interface installs a sink, which may be called from
// the worker thread; without one, messages are dropped.
//
// A build of work paths opens a MessageOnceScope: within it each distinct
// message reaches the sink once.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
};

void SetMessageSink(MessageSink* sink);
MessageSink* GetMessageSink();

// Passes the message to the sink, unless a MessageOnceScope of this thread
// has passed the same message already.
void ShowFixedMessage(std::string_view text, std::string_view caption);

class MessageOnceScope {
public:
    MessageOnceScope();
    ~MessageOnceScope();
    MessageOnceScope(const MessageOnceScope&) = delete;
    MessageOnceScope& operator=(const MessageOnceScope&) = delete;

    // True the first time this message is seen in the scope.
    bool FirstTime(std::string_view text, std::string_view caption);

private:
    std::set<std::pair<std::string, std::string>> shown_;
    MessageOnceScope* outer_;
};
