/*
 * Tests for the global debug log. The log keeps the last text it was given, and it passes texts to
 * an installed sink only in debug mode. Document messages go to a separate write-log channel
 * formatted as "name : text". Texts from other threads are queued through a poster and delivered
 * when it runs its pending work. Because the log is global, the fixture resets it before and after
 * each test.
 */
#include "core/base/DebugLog.h"

#include "support/CollectingPoster.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace gs {
namespace {

// Keeps each of the three sink channels in its own list, so a test can tell which channel a text
// went to.
struct RecordingSink : DebugSink {
    std::vector<std::string> Messages, Important, WriteLog;
    void DebugMessage(const std::string& text) override { Messages.push_back(text); }
    void DebugMessageImportant(const std::string& text) override { Important.push_back(text); }
    void DocumentWriteLog(const std::string& text) override { WriteLog.push_back(text); }
};

struct NamedDocument : DebugSender {
    std::string DebugDocumentFileName() const override { return "icon.ici"; }
};

class DebugLogTest : public ::testing::Test {
protected:
    // `Reset` runs first so that debug mode, a sink or a poster left over from an earlier test
    // cannot affect this one.
    void SetUp() override { DebugLog::Reset(); DebugLog::SetSink(&FSink); }
    void TearDown() override { DebugLog::Reset(); }
    RecordingSink FSink;
};

TEST_F(DebugLogTest, KeepsLastTextButShowsNothingOutsideDebugMode)
{
    DebugMessage("first");
    DebugMessageImportant("second");
    // The last text is recorded whether or not debug mode is on, and it is recorded for both the
    // plain and the important channel.
    EXPECT_EQ(DebugLog::LastDebugText(), "second");
    EXPECT_TRUE(FSink.Messages.empty());
    EXPECT_TRUE(FSink.Important.empty());
}

TEST_F(DebugLogTest, PassesTextsToTheSinkInDebugMode)
{
    DebugLog::SetDebugMode(true);
    DebugMessage("plain");
    DebugMessageImportant("important");
    EXPECT_EQ(FSink.Messages, std::vector<std::string>{"plain"});
    EXPECT_EQ(FSink.Important, std::vector<std::string>{"important"});
}

TEST_F(DebugLogTest, WriteLogNamesTheDocumentOrMarksAnUnknownSender)
{
    NamedDocument document;
    DebugDocumentMessage(&document, "saved");
    EXPECT_TRUE(FSink.WriteLog.empty());

    DebugLog::SetDebugMode(true);
    DebugDocumentMessage(&document, "saved");
    DebugDocumentMessage(nullptr, "lost");
    EXPECT_EQ(FSink.WriteLog, (std::vector<std::string>{"icon.ici : saved", "??? : lost"}));
}

TEST_F(DebugLogTest, TextsOfWorkersReachTheSinkOnTheMainThread)
{
    test::CollectingPoster poster;
    DebugLog::SetSink(&FSink, &poster);
    DebugLog::SetDebugMode(true);
    NamedDocument document;
    std::thread worker([&] {
        DebugMessage("from a worker");
        DebugDocumentMessage(&document, "written");
    });
    worker.join();
    // The worker's texts are held by the poster until `RunPending`, while the last text is updated
    // on the worker's thread at once.
    EXPECT_TRUE(FSink.Messages.empty());
    EXPECT_TRUE(FSink.WriteLog.empty());
    EXPECT_EQ(DebugLog::LastDebugText(), "from a worker") << "kept at once for a crash report";
    DebugMessage("from the main thread");
    // A text from the test's own thread reaches the sink directly, ahead of the queued worker
    // text.
    EXPECT_EQ(FSink.Messages, std::vector<std::string>{"from the main thread"});

    poster.RunPending();
    EXPECT_EQ(FSink.Messages, (std::vector<std::string>{"from the main thread", "from a worker"}));
    EXPECT_EQ(FSink.WriteLog, std::vector<std::string>{"icon.ici : written"});

    // A sink that went away receives nothing that was still queued.
    std::thread late([] { DebugMessageImportant("too late"); });
    late.join();
    // Removing the sink before the queue is run means the queued delivery finds no sink and drops
    // the text.
    DebugLog::SetSink(nullptr);
    poster.RunPending();
    EXPECT_TRUE(FSink.Important.empty());
}

} // namespace
} // namespace gs
