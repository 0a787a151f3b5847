/*
 * Checks RunParallelTasks, which calls a function once for each index below a count, spread over a
 * given number of workers, and can stop early through a stop token. The tests cover worker counts
 * of zero and one, a failure in some tasks that still lets the others finish before the first
 * exception is rethrown, and a stop that starts no new index while tasks already taken complete.
 */
#include "core/base/ParallelTasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace gs {
namespace {

TEST(ParallelTasks, RunsEveryIndexOnceWhateverTheWorkerCount)
{
    // Zero workers and zero tasks are included. Each index must run exactly once; the counters are
    // atomic because workers share the vector.
    for (unsigned workers : {0u, 1u, 2u, 7u}) {
        for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{100}}) {
            std::vector<std::atomic<int>> runs(count);
            RunParallelTasks(count, [&](std::size_t index) { ++runs[index]; }, workers);
            for (std::size_t i = 0; i < count; ++i)
                EXPECT_EQ(runs[i].load(), 1) << "index " << i << ", " << workers << " workers";
        }
    }
}

TEST(ParallelTasks, FinishesTheOtherTasksThenRethrowsTheFirstFailure)
{
    std::atomic<int> finished{0};
    try {
        RunParallelTasks(50, [&](std::size_t index) {
            if (index == 30 || index == 10)
                throw std::runtime_error("task " + std::to_string(index));
            ++finished;
        }, 2);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // With two workers taking indices in order, index 10 fails before index 30, so its
        // exception is the one rethrown.
        EXPECT_STREQ(error.what(), "task 10");
    }
    // 50 tasks with 2 failures leave 48 finished: a failure does not cancel the other tasks.
    EXPECT_EQ(finished.load(), 48);
}

TEST(ParallelTasks, AStopStartsNoFurtherTaskAndLetsRunningOnesFinish)
{
    std::stop_source stop;
    std::vector<int> ran;
    RunParallelTasks(20, [&](std::size_t index) {
        ran.push_back(static_cast<int>(index));
        if (index == 4)
            stop.request_stop();
    }, 1, stop.get_token());
    // With one worker, indices run in order, so a stop during index 4 leaves exactly 0 to 4, and
    // ran needs no lock.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));

    for (unsigned workers : {2u, 4u}) {
        std::stop_source many;
        std::vector<std::atomic<int>> runs(200);
        std::atomic<int> started{0};
        RunParallelTasks(runs.size(), [&](std::size_t index) {
            ++runs[index];
            if (++started == 10)
                many.request_stop();
        }, workers, many.get_token());
        EXPECT_GE(started.load(), 10);
        // When the stop arrives, each other worker may already hold one index. At most workers - 1
        // tasks start after the tenth.
        EXPECT_LT(started.load(), 10 + static_cast<int>(workers)) << "only tasks already taken still run";
        for (const auto& count : runs)
            EXPECT_LE(count.load(), 1);
    }
}

} // namespace
} // namespace gs
