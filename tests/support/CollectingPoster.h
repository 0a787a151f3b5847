#pragma once

#include "core/base/MainThreadPoster.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace gs::test {

// A main-thread poster for tests: the thread that made it is the main
// thread, and posted tasks wait in a queue until the test runs them.
class CollectingPoster : public TMainThreadPoster {
public:
    CollectingPoster() : FMainThread(std::this_thread::get_id()) {}

    void Post(std::function<void()> task) override
    {
        const std::lock_guard lock(FLock);
        FTasks.push_back(std::move(task));
        FPosted.notify_all();
    }
    bool OnMainThread() const override { return std::this_thread::get_id() == FMainThread; }

    std::size_t Pending() const
    {
        const std::lock_guard lock(FLock);
        return FTasks.size();
    }
    // Runs the tasks posted so far and those they post, in order; returns
    // how many ran.
    std::size_t RunPending()
    {
        std::size_t ran = 0;
        for (;;) {
            std::function<void()> task;
            {
                const std::lock_guard lock(FLock);
                if (FTasks.empty())
                    return ran;
                task = std::move(FTasks.front());
                FTasks.pop_front();
            }
            task();
            ++ran;
        }
    }
    // Waits until a task is queued; false when none came within the time.
    bool WaitForTask(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock lock(FLock);
        return FPosted.wait_for(lock, timeout, [this] { return !FTasks.empty(); });
    }
    // Runs tasks as they come (the main thread's event loop) until `done`
    // holds after a task, or the time is up; false on time-out.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (WaitForTask(std::chrono::milliseconds(20)))
                RunPending();
        }
        return true;
    }

private:
    const std::thread::id FMainThread;
    mutable std::mutex FLock;
    std::condition_variable FPosted;
    std::deque<std::function<void()>> FTasks;
};

} // namespace gs::test
