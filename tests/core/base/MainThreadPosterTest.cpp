/*
 * Checks the helpers that move work onto the main thread through a poster. RunOnMainThread queues
 * a task from a worker, but runs it at once when called on the test's own thread or when the
 * poster is null. CallOnMainThread blocks the worker until the main thread returns a value or
 * throws, and it can give up through a stop token. CollectingPoster only queues tasks until the
 * test drains them with RunPending, so each test decides exactly when the main thread answers.
 * TImmediatePoster runs each task at once, one at a time.
 */
#include "core/base/MainThreadPoster.h"

#include "support/CollectingPoster.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace gs {
namespace {

using test::CollectingPoster;

TEST(MainThreadPoster, TasksFromWorkersRunOnlyWhenTheMainThreadRunsThem)
{
    CollectingPoster poster;
    std::vector<std::string> ran;
    std::thread worker([&] {
        RunOnMainThread(&poster, [&] { ran.push_back("first"); });
        RunOnMainThread(&poster, [&] { ran.push_back("second"); });
    });
    // join ensures both posts have happened, so the empty vector shows the tasks were queued
    // rather than merely late.
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the worker";
    EXPECT_EQ(poster.Pending(), 2u);

    RunOnMainThread(&poster, [&] { ran.push_back("here"); });
    EXPECT_EQ(ran, std::vector<std::string>{"here"}) << "the main thread runs its own task at once";
    // RunPending returns how many tasks it ran and runs them in posting order.
    EXPECT_EQ(poster.RunPending(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"here", "first", "second"}));

    // Without a poster the task runs directly on the calling thread.
    RunOnMainThread(nullptr, [&] { ran.push_back("no poster"); });
    EXPECT_EQ(ran.back(), "no poster");
}

TEST(MainThreadPoster, AWorkersQuestionIsAnsweredOnTheMainThread)
{
    CollectingPoster poster;
    std::thread::id askedOn;
    auto answer = std::async(std::launch::async, [&] {
        return CallOnMainThread<int>(&poster, [&] {
            askedOn = std::this_thread::get_id();
            return 42;
        });
    });
    // WaitForTask blocks until the worker's question is queued. The 50 ms wait then shows the
    // worker is still blocked on the answer.
    ASSERT_TRUE(poster.WaitForTask());
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "the worker waits for the answer";
    poster.RunPending();
    EXPECT_EQ(answer.get(), 42);
    // The lambda must have run on this thread, not on the async worker.
    EXPECT_EQ(askedOn, std::this_thread::get_id());

    auto failing = std::async(std::launch::async, [&] {
        return CallOnMainThread<int>(&poster, []() -> int { throw std::runtime_error("no answer"); });
    });
    ASSERT_TRUE(poster.WaitForTask());
    poster.RunPending();
    // The exception thrown by the task on the main thread is rethrown from the worker's future.
    EXPECT_THROW(failing.get(), std::runtime_error) << "the main thread's failure reaches the worker";
}

// The stop arrives while the question is still queued. CallOnMainThread then returns std::nullopt,
// and draining the queue afterwards drops the task without invoking it.
TEST(MainThreadPoster, AStoppedWaitGivesUpAndTheQuestionIsNeverAsked)
{
    CollectingPoster poster;
    std::stop_source stop;
    bool asked = false;
    auto answer = std::async(std::launch::async, [&] {
        return CallOnMainThread<bool>(&poster, [&] { return asked = true; }, stop.get_token());
    });
    ASSERT_TRUE(poster.WaitForTask());
    // The main thread, instead of answering, asks the work to stop and waits
    // for it: the worker must not keep waiting for an answer.
    stop.request_stop();
    EXPECT_EQ(answer.get(), std::nullopt);
    poster.RunPending();
    EXPECT_FALSE(asked) << "a question nobody waits for is dropped";
}

TEST(MainThreadPoster, TheImmediatePosterRunsTasksAtOnceOneAtATime)
{
    TImmediatePoster poster;
    std::string text;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            for (int k = 0; k < 200; ++k)
                RunOnMainThread(&poster, [&] { text += "ab"; });
        });
    for (std::thread& worker : workers)
        worker.join();
    // Four workers times 200 posts times two characters gives 1600, so every task ran exactly
    // once.
    EXPECT_EQ(text.size(), 1600u) << "no task lost or torn";
    // A task that posts again from inside a task runs the inner task at once, without deadlock, so
    // nested is 7 when returned.
    EXPECT_EQ(CallOnMainThread<int>(&poster, [&] {
                  int nested = 0;
                  RunOnMainThread(&poster, [&] { nested = 7; });
                  return nested;
              }),
              7)
        << "a task may post again";
}

} // namespace
} // namespace gs
