/*
 * Tests a folder watcher that runs a handler through a TMainThreadPoster when something under the
 * folder changes, using either inotify or polling. HeldPoster stands in for the main thread: it
 * keeps posted calls until the test runs them. This lets a test count queued calls and check
 * whether a stopped watch still reaches its handler. The fixture creates work/sub; Watch builds a
 * watch on "work" that counts handler calls in FCalls, and Deliver waits for a post and then runs
 * everything held.
 */
#include "platform/FolderWatch.h"

#include "core/base/MainThreadPoster.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

namespace gs {
namespace {

using namespace std::chrono_literals;

// Keeps the posted calls until the test runs them, so that a test decides
// when "the main thread" gets to them.
class HeldPoster : public TMainThreadPoster {
public:
    // Reports every caller as off the main thread, so the watch's calls arrive through Post.
    bool OnMainThread() const override { return false; }
    void Post(std::function<void()> call) override
    {
        const std::lock_guard lock(FMutex);
        FCalls.push_back(std::move(call));
        // Notifies while the mutex is held, so WaitForCall cannot miss a call pushed between its
        // check and its wait.
        FPosted.notify_all();
    }
    // Waits until at least one call is held; false after `timeout`.
    bool WaitForCall(std::chrono::milliseconds timeout = 5s)
    {
        std::unique_lock lock(FMutex);
        // The predicate guards against spurious wakeups and returns true at once when calls are
        // already held.
        return FPosted.wait_for(lock, timeout, [this] { return !FCalls.empty(); });
    }
    std::size_t Held()
    {
        const std::lock_guard lock(FMutex);
        return FCalls.size();
    }
    void RunAll()
    {
        // Swaps the queue out under the lock and runs the calls after releasing it, so a call that
        // posts again does not block on FMutex.
        std::deque<std::function<void()>> calls;
        {
            const std::lock_guard lock(FMutex);
            calls.swap(FCalls);
        }
        for (auto& call : calls)
            call();
    }

private:
    std::mutex FMutex;
    std::condition_variable FPosted;
    std::deque<std::function<void()>> FCalls;
};

class FolderWatchTest : public ::testing::Test {
protected:
    FolderWatchTest() { std::filesystem::create_directories(FDir.File("work/sub")); }

    // A watch on "work" that counts the handler's calls.
    std::unique_ptr<FolderWatch> Watch(FolderWatch::Method method = FolderWatch::Method::Notify)
    {
        auto watch = std::make_unique<FolderWatch>(FDir.File("work"), FPoster, [this] { ++FCalls; }, method);
        EXPECT_TRUE(watch->Watching());
        // Polling must be reported exactly when Poll was requested; with Notify the watch is
        // expected to use inotify here.
        EXPECT_EQ(watch->Polling(), method == FolderWatch::Method::Poll);
        return watch;
    }
    // Waits for the change to be posted, then runs it as the main thread would.
    void Deliver()
    {
        ASSERT_TRUE(FPoster.WaitForCall()) << "no change was reported";
        FPoster.RunAll();
    }

    test::TempDir FDir;
    HeldPoster FPoster;
    int FCalls = 0;
};

TEST_F(FolderWatchTest, ReportsWritesRenamesIntoTheFolderAndNewSubfolders)
{
    auto watch = Watch();
    struct Step {
        const char* Name;
        std::function<void()> Change;
    };
    // The steps build on each other: the subfolder created in one step is written to in the next.
    // This checks that folders created after the watch started are watched too.
    const Step steps[] = {
        {"a file written in place", [this] { test::WriteFileBytes(FDir.File("work/Icon0.png"), "one"); }},
        {"a file written beside and renamed over", [this] {
             test::WriteFileBytes(FDir.File("work/.Icon0.png.new"), "two");
             std::filesystem::rename(FDir.File("work/.Icon0.png.new"), FDir.File("work/Icon0.png"));
         }},
        {"a file renamed in from outside the folder", [this] {
             test::WriteFileBytes(FDir.File("outside.png"), "three");
             std::filesystem::rename(FDir.File("outside.png"), FDir.File("work/Icon1.png"));
         }},
        {"a file in an existing subfolder", [this] { test::WriteFileBytes(FDir.File("work/sub/a.png"), "a"); }},
        {"a new subfolder", [this] { std::filesystem::create_directories(FDir.File("work/new/deeper")); }},
        {"a file in the new subfolder", [this] { test::WriteFileBytes(FDir.File("work/new/deeper/b.png"), "b"); }},
        {"a file deleted", [this] { std::filesystem::remove(FDir.File("work/Icon1.png")); }},
    };
    // A slow machine may split one step into two bursts; each step must
    // reach the handler at least once.
    for (const Step& step : steps) {
        const int before = FCalls;
        step.Change();
        Deliver();
        EXPECT_GT(FCalls, before) << step.Name;
    }
}

TEST_F(FolderWatchTest, ABurstOfChangesIsReportedOnceWhileItsCallWaits)
{
    auto watch = Watch();
    // Fifty writes in quick succession form one burst.
    for (int i = 0; i < 50; ++i)
        test::WriteFileBytes(FDir.File("work/Icon" + std::to_string(i) + ".png"), std::string(1000, 'x'));
    ASSERT_TRUE(FPoster.WaitForCall());
    // Gives later events time to post again; only the single call already queued may be held.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(FPoster.Held(), 1u) << "changes after the post wait for the call already queued";
    FPoster.RunAll();
    // The whole burst leads to exactly one handler call.
    EXPECT_EQ(FCalls, 1);
}

TEST_F(FolderWatchTest, NoHandlerRunsAfterStopNotEvenForACallAlreadyQueued)
{
    auto watch = Watch();
    test::WriteFileBytes(FDir.File("work/Icon0.png"), "queued");
    // A call is already queued before Stop is called.
    ASSERT_TRUE(FPoster.WaitForCall());

    const auto begun = std::chrono::steady_clock::now();
    watch->Stop();
    // Stop must return well within a second while the watcher is idle.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 1s) << "stopping does not wait for a change";
    FPoster.RunAll();
    // The queued call still runs after Stop, but it must not reach the handler.
    EXPECT_EQ(FCalls, 0) << "the queued call must not reach a stopped window";

    test::WriteFileBytes(FDir.File("work/Icon1.png"), "after");
    // Once stopped, no new post appears within 300 ms of a fresh write.
    EXPECT_FALSE(FPoster.WaitForCall(300ms));
    // Destroying the watch and running any leftover calls still leaves the count at zero.
    watch.reset();
    FPoster.RunAll();
    EXPECT_EQ(FCalls, 0);
}

TEST_F(FolderWatchTest, AFolderThatIsNotThereIsNotWatched)
{
    // With either method a missing folder is not watched, and Stop may still be called on such a
    // watch.
    for (const auto method : {FolderWatch::Method::Notify, FolderWatch::Method::Poll}) {
        FolderWatch watch(FDir.File("missing"), FPoster, [this] { ++FCalls; }, method);
        EXPECT_FALSE(watch.Watching());
        watch.Stop();
    }
}

// Where inotify cannot watch, the folder is looked at every second: a
// rewrite of the same size is seen too, and stopping does not wait a second.
TEST_F(FolderWatchTest, APolledFolderReportsWritesRenamesAndDeletions)
{
    // The file exists before the watch starts. The later rewrite keeps the same three-byte size,
    // so only a check beyond size can see it.
    test::WriteFileBytes(FDir.File("work/Icon0.png"), "one");
    auto watch = Watch(FolderWatch::Method::Poll);
    const std::function<void()> changes[] = {
        [this] {
            test::WriteFileBytes(FDir.File("work/.Icon0.png.new"), "two");
            std::filesystem::rename(FDir.File("work/.Icon0.png.new"), FDir.File("work/Icon0.png"));
        },
        [this] { test::WriteFileBytes(FDir.File("work/sub/a.png"), "a"); },
        [this] { std::filesystem::remove(FDir.File("work/Icon0.png")); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        const int before = FCalls;
        changes[i]();
        Deliver();
        EXPECT_GT(FCalls, before) << "change " << i;
    }
    const auto begun = std::chrono::steady_clock::now();
    watch->Stop();
    // 500 ms is well under the one-second polling interval, so Stop cannot be waiting out a full
    // poll.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 500ms);
}

} // namespace
} // namespace gs
