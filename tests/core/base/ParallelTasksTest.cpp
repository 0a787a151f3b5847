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
        EXPECT_STREQ(error.what(), "task 10");
    }
    EXPECT_EQ(finished.load(), 48);
}

} // namespace
} // namespace gs
