// While a job runs, the GUI leaves the drawing and the layer table alone:
// g_ModelFrozen is set before the worker wakes and cleared after the GUI
// has seen the job's end. What would touch the model meanwhile (hand-overs,
// device changes, closing the link) waits and runs after the job, in order.
// GUI thread only.
#pragma once

#include <functional>

extern bool g_ModelFrozen;

// Runs `action` now, or once the running job has ended.
void RunWhenModelFree(std::function<void()> action);

// Freezes the model for its lifetime; the end runs the waiting actions.
class ModelFreeze {
public:
    ModelFreeze();
    ~ModelFreeze();
    ModelFreeze(const ModelFreeze&) = delete;
    ModelFreeze& operator=(const ModelFreeze&) = delete;
};
