/*
 * Tests a poster that queues calls from any thread to run on the Qt main thread, the blocking
 * CallOnMainThread helper built on it, and the dropping of calls whose context object has been
 * destroyed. ProcessEventsUntil drives the event loop, as the program's main loop would, until a
 * condition holds or ten seconds pass.
 */
#include "platform/QtMainThreadPoster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <memory>
#include <vector>

namespace gs {
namespace {

// Runs the main thread's events until `done` or ten seconds pass.
bool ProcessEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Checks done() once more, so a condition met right at the deadline still counts.
    return done();
}

TEST(QtMainThreadPosterTest, TasksOfAWorkerRunOnTheMainThreadInOrderOnceEventsAreProcessed)
{
    QtMainThreadPoster poster;
    EXPECT_TRUE(poster.OnMainThread());
    std::vector<int> ran;
    std::vector<QThread*> threads;
    std::thread worker([&] {
        EXPECT_FALSE(poster.OnMainThread());
        for (int i = 0; i < 3; ++i)
            poster.Post([&, i] {
                ran.push_back(i);
                threads.push_back(QThread::currentThread());
            });
    });
    worker.join();
    // The worker has finished, but no events have been processed yet, so nothing may have run.
    EXPECT_TRUE(ran.empty()) << "queued, not run on the worker";
    ASSERT_TRUE(ProcessEventsUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

TEST(QtMainThreadPosterTest, AWorkerWaitsForTheAnswerWhileTheEventLoopRuns)
{
    QtMainThreadPoster poster;
    auto answer = std::async(std::launch::async, [&] {
        // The worker blocks until the main thread processes events and answers; the result comes
        // wrapped in an optional.
        return CallOnMainThread<bool>(
            &poster, [] { return QThread::currentThread() == QCoreApplication::instance()->thread(); });
    });
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(answer.get(), std::optional<bool>(true));
}

TEST(QtMainThreadPosterTest, TasksForAContextThatWentAwayAreDropped)
{
    auto window = std::make_unique<QObject>();
    QtMainThreadPoster poster(window.get());
    bool ran = false;
    std::thread worker([&] { poster.Post([&] { ran = true; }); });
    worker.join();
    // The context is destroyed before any events run, while its call is still queued.
    window.reset();
    bool flushed = false;
    // A call through a poster with no context is posted afterwards; the test waits for it before
    // checking that the dropped call never ran.
    QtMainThreadPoster().Post([&] { flushed = true; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return flushed; }));
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace gs
