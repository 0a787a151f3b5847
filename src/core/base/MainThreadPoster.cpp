/*
 * Runs a task inline without a poster or on the main thread, else posts it.
 */
#include "core/base/MainThreadPoster.h"

namespace gs {

void RunOnMainThread(TMainThreadPoster* poster, std::function<void()> task)
{
    if (poster == nullptr || poster->OnMainThread())
        task();
    else
        poster->Post(std::move(task));
}

} // namespace gs
