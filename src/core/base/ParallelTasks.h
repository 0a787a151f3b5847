#pragma once

#include <cstddef>
#include <functional>

namespace gs {

// Runs task(0) ... task(count - 1) on a pool of worker threads, one index per
// task, and returns when all have finished. Tasks must not depend on each
// other's order; callers that report results keep them per index and report
// in index order, so the outcome equals a sequential run. `workers` 0 means
// one per processor. An exception escaping a task is rethrown here after
// every task has finished (the first by index when several failed).
void RunParallelTasks(std::size_t count, const std::function<void(std::size_t index)>& task,
                      unsigned workers = 0);

} // namespace gs
