#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>

namespace gs {

// Runs task(0) ... task(count - 1) on a pool of worker threads, one index per
// task, and returns when all have finished. Tasks must not depend on each
// other's order; callers that report results keep them per index and report
// in index order, so the outcome equals a sequential run. `workers` 0 means
// one per processor. An exception escaping a task is rethrown here after
// every task has finished (the first by index when several failed). Once
// `stop` is requested no task is started; those running finish. Tasks that
// reach the main thread (prompts, documents, progress) do so through a
// TMainThreadPoster.
void RunParallelTasks(std::size_t count, const std::function<void(std::size_t index)>& task,
                      unsigned workers = 0, std::stop_token stop = {});

} // namespace gs
