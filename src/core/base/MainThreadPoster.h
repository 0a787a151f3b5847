#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

namespace gs {

// Hands work to the main thread, which owns the windows, the documents, the
// prompts and the debug window; worker threads reach those only through a
// poster. The editor queues tasks on the application object, the
// command-line tool (which has no event loop) runs them at once, one at a
// time, and tests collect them and run them when they choose.
class TMainThreadPoster {
public:
    virtual ~TMainThreadPoster() = default;
    // Queues the task to run on the main thread and returns without waiting
    // for it. Safe from any thread; tasks run in the order posted.
    virtual void Post(std::function<void()> task) = 0;
    // Whether the calling thread is the main thread, where a task is run at
    // once instead of being posted to itself.
    virtual bool OnMainThread() const = 0;
};

// For a program without an event loop: a posted task runs at once on the
// posting thread, one task at a time (a task may post again), so that what
// the tasks print comes out whole and in the order of posting. No thread
// counts as the main one; everything goes through the lock.
class TImmediatePoster : public TMainThreadPoster {
public:
    void Post(std::function<void()> task) override
    {
        const std::lock_guard lock(FLock);
        task();
    }
    bool OnMainThread() const override { return false; }

private:
    std::recursive_mutex FLock;
};

// Runs the task on the main thread: at once without a poster or when called
// there, else posted without waiting.
void RunOnMainThread(TMainThreadPoster* poster, std::function<void()> task);

namespace detail {

// What a worker waiting for the main thread and the posted call share; it
// lives as long as either side.
template <class Result>
struct TMainThreadCall {
    std::mutex Lock;
    std::condition_variable_any Done;
    std::optional<Result> Value;
    std::exception_ptr Error;
    bool Finished = false;
    bool Abandoned = false;
};

} // namespace detail

// Runs `call` on the main thread and waits for its result (an answer of the
// user); an exception it throws is rethrown here. Without a poster, or on the
// main thread, it runs at once. When `stop` is requested before the answer
// came, the wait ends with nullopt and a call the main thread has not begun
// is dropped: a worker waiting for an answer never holds up a main thread
// that waits for the workers to stop.
template <class Result>
std::optional<Result> CallOnMainThread(TMainThreadPoster* poster, std::function<Result()> call,
                                       std::stop_token stop = {})
{
    if (poster == nullptr || poster->OnMainThread())
        return call();
    auto state = std::make_shared<detail::TMainThreadCall<Result>>();
    poster->Post([state, call = std::move(call)] {
        {
            const std::lock_guard lock(state->Lock);
            if (state->Abandoned)
                return;
        }
        std::optional<Result> value;
        std::exception_ptr error;
        try {
            value.emplace(call());
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(state->Lock);
        state->Value = std::move(value);
        state->Error = error;
        state->Finished = true;
        state->Done.notify_all();
    });
    std::unique_lock lock(state->Lock);
    if (!state->Done.wait(lock, stop, [&state] { return state->Finished; })) {
        state->Abandoned = true;
        return std::nullopt;
    }
    if (state->Error)
        std::rethrow_exception(state->Error);
    return std::move(state->Value);
}

} // namespace gs
