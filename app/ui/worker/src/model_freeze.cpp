#include "workthread/model_freeze.h"

#include <deque>
#include <utility>

bool g_ModelFrozen = false;

namespace {

std::deque<std::function<void()>>& Waiting()
{
    static std::deque<std::function<void()>> waiting;
    return waiting;
}

} // namespace

void RunWhenModelFree(std::function<void()> action)
{
    if (g_ModelFrozen)
        Waiting().push_back(std::move(action));
    else if (action)
        action();
}

ModelFreeze::ModelFreeze() { g_ModelFrozen = true; }

ModelFreeze::~ModelFreeze()
{
    g_ModelFrozen = false;
    // An action may start a job of its own, which freezes again and queues.
    while (!g_ModelFrozen && !Waiting().empty()) {
        std::function<void()> action = std::move(Waiting().front());
        Waiting().pop_front();
        if (action)
            action();
    }
}
