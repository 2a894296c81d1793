/*
 * Passes messages to the installed sink, dropping repeats within the thread's current scope.
 */
#include "services/message_sink.h"

namespace {

MessageSink* g_sink = nullptr;
thread_local MessageOnceScope* t_scope = nullptr;

} // namespace

void SetMessageSink(MessageSink* sink) { g_sink = sink; }

MessageSink* GetMessageSink() { return g_sink; }

void ShowFixedMessage(std::string_view text, std::string_view caption)
{
    // Only the innermost scope is asked, and it records the message even without a sink.
    if (t_scope != nullptr && !t_scope->FirstTime(text, caption))
        return;
    if (g_sink != nullptr)
        g_sink->ShowMessage(text, caption);
}

// Scopes nest through outer_, so they must end in reverse order.
MessageOnceScope::MessageOnceScope() : outer_(t_scope) { t_scope = this; }

MessageOnceScope::~MessageOnceScope() { t_scope = outer_; }

bool MessageOnceScope::FirstTime(std::string_view text, std::string_view caption)
{
    return shown_.emplace(std::string(text), std::string(caption)).second;
}
