// Messages of the job bodies (JobState's sink): from the worker they are
// handed to the GUI thread, which shows a box over the wait dialog while
// the worker waits; on the GUI thread the box is shown directly.
#pragma once

#include "qtkit/message_box.h"
#include "worker/job_state.h"

JobState::MessageSink GuiJobMessageSink();

// Shows the box over the active modal widget on the GUI thread; a call from
// another thread waits there until the box is closed.
void ShowMessageOverModal(qm::ui::MessageRequest request);
