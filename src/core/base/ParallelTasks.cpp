/*
 * Each worker claims the next index from a shared atomic counter until the index passes count or a
 * stop is requested, and the calling thread is one of the workers. A task's exception goes into
 * the slot of its own index.
 */
#include "core/base/ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace gs {

void RunParallelTasks(std::size_t count, const std::function<void(std::size_t index)>& task, unsigned workers,
                      std::stop_token stop)
{
    if (workers == 0)
        workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < count && !stop.stop_requested(); index = next++) {
            try {
                task(index);
            } catch (...) {
                errors[index] = std::current_exception();
            }
        }
    };
    // There are never more threads than tasks: 8 workers and 3 tasks start 2 threads beside the
    // caller.
    const std::size_t threads = std::min<std::size_t>(workers, count);
    std::vector<std::jthread> pool;
    for (std::size_t i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work(); // the calling thread is one of the workers
    // Clearing the pool joins every thread, so the errors are read only after all workers have
    // finished.
    pool.clear();
    for (const auto& error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace gs
