#include "BookWriteSteps.h"

namespace BookWriteSteps {

namespace {

std::function<void(Step)> &observer()
{
    // A function-local static, so the observer exists before any caller uses it.
    static std::function<void(Step)> watcher;
    return watcher;
}

} // namespace

void reached(Step step)
{
    if (observer())
        observer()(step);
}

void setObserver(std::function<void(Step)> watcher)
{
    observer() = std::move(watcher);
}

} // namespace BookWriteSteps
