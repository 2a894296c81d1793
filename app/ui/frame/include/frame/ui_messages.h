// The model's messages (MessageSink) shown through the message seam, on the
// GUI thread also when they come from another thread.
#pragma once

// Installs (true) or removes (false) the sink.
void InstallUiMessageSink(bool install);
