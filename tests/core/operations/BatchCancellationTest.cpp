/*
 * Tests cancelling a batch that turns a folder of pictures into icons, run either directly with a
 * stop token or through TBackgroundBatch with a test poster that runs posted tasks on the test
 * thread. SetUp writes eight 64 by 64 bitmaps and asks for three icon formats each. After each
 * run, CheckTargetHoldsOnlyWholeIcons requires that every file in the target folder is a complete
 * icon and that the temporary folder is empty. The tests check that the written count matches the
 * files, that progress and the replace question run on the test thread, and that a batch waiting
 * for an answer ends when it is cancelled.
 */
#include "core/operations/BatchProcessing.h"

#include "core/base/FilesCopyRoutines.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/ImageFormatConversions.h"
#include "support/CollectingPoster.h"
#include "support/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace gs {
namespace {

namespace fs = std::filesystem;

// Answers every replace question the same way, noting the thread it was asked on.
struct ThreadNotingReplacePrompt : ReplacePrompt {
    // Answers Yes, so an existing icon is replaced and the batch can go on writing.
    PromptAnswer AskReplace(const ReplaceQuestion&) override
    {
        ++Questions;
        AskedOn = std::this_thread::get_id();
        return PromptAnswer::Yes;
    }
    int Questions = 0;
    std::thread::id AskedOn;
};

// Answers Ok to every message without showing anything.
struct SilentPrompt : UserPrompt {
    PromptAnswer Ask(const std::string&, const std::string&, PromptButtons, PromptIcon) override
    {
        return PromptAnswer::Ok;
    }
};

// A folder of opaque pictures made into icons of three formats each.
class BatchCancellationTest : public test::DocumentTestBase {
protected:
    void SetUp() override
    {
        DocumentTestBase::SetUp();
        for (const char* folder : {"pictures", "icons", "temp"})
            fs::create_directories(FDir.File(folder));
        for (int i = 0; i < PictureCount; ++i) {
            TBitmap picture(64, 64, pf24bit);
            // The first channel differs for each picture (index 7 gives 140) and the others rise
            // with x and y, up to 63 * 4 = 252, so every value fits in a byte.
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    picture.SetPixel(x, y, {static_cast<std::uint8_t>(i * 20), static_cast<std::uint8_t>(x * 4),
                                            static_cast<std::uint8_t>(y * 4), 255});
            ASSERT_TRUE(SaveBitmapToFile(picture, Source() + "picture" + std::to_string(i) + ".bmp",
                                         test::WriteOptions, false));
        }
        // Three formats per icon, which CheckTargetHoldsOnlyWholeIcons expects in every file.
        FChoices.Formats = {{48, 48, ccWindowsXP}, {32, 32, ccWindowsXP}, {16, 16, ccWindowsXP}};
        FChoices.Resample = true;
    }

    std::string Source() const { return FDir.File("pictures") + "/"; }
    std::string Target() const { return FDir.File("icons") + "/"; }

    TBatchEnvironment Environment(unsigned workers)
    {
        TBatchEnvironment environment;
        environment.TemporaryFolder = FDir.File("temp") + "/";
        // Replace questions go to FReplacePrompt through the fixture's replacer.
        environment.Replacer = &FReplacer;
        environment.Workers = workers;
        environment.WriteOptions = test::WriteOptions;
        return environment;
    }

    TBatchReport CreateIcons(const TBatchEnvironment& environment)
    {
        return CreateIconsFromImages(Source(), Target(), FChoices, environment);
    }

    // Every file of the target folder is a whole icon of the three formats,
    // and nothing else lies there or in the temporary folder. Returns how
    // many icons there are.
    std::size_t CheckTargetHoldsOnlyWholeIcons()
    {
        std::size_t icons = 0;
        // Any file that is not a loadable three-format icon, such as a half-written or temporary
        // file, fails here.
        for (const auto& entry : fs::directory_iterator(Target())) {
            EXPECT_EQ(entry.path().extension(), ".ico") << "a leftover: " << entry.path();
            TMultiResIcon icon;
            EXPECT_TRUE(icon.LoadFromFile(entry.path().string())) << entry.path();
            EXPECT_EQ(icon.Count(), 3u) << entry.path();
            ++icons;
        }
        EXPECT_TRUE(fs::is_empty(FDir.File("temp"))) << "work folders are removed";
        return icons;
    }

    static constexpr int PictureCount = 8;
    TImportChoices FChoices;
    ThreadNotingReplacePrompt FReplacePrompt;
    SilentPrompt FPrompt;
    // Declared after the two prompts it refers to, because members are built in declaration order.
    TFileReplacer FReplacer{FReplacePrompt, FPrompt};
};

TEST_F(BatchCancellationTest, CancelledAfterThreeFilesExactlyThoseThreeAreWritten)
{
    std::stop_source stop;
    // One worker finishes the files one at a time, so exactly three are done when the stop comes.
    TBatchEnvironment environment = Environment(1);
    environment.Stop = stop.get_token();
    environment.Progress = [&](std::size_t done, std::size_t) {
        if (done == 3)
            stop.request_stop();
    };
    const TBatchReport report = CreateIcons(environment);
    EXPECT_TRUE(report.Cancelled);
    EXPECT_EQ(report.Written, 3u);
    EXPECT_TRUE(report.Problems.empty()) << "files not started are no problem";
    EXPECT_EQ(CheckTargetHoldsOnlyWholeIcons(), 3u);

    // A stop that comes after the last file cancels nothing.
    fs::remove_all(Target());
    fs::create_directories(Target());
    std::stop_source late;
    // Two workers this time; the stop is requested only once the count reaches the total.
    environment = Environment(2);
    environment.Stop = late.get_token();
    environment.Progress = [&](std::size_t done, std::size_t total) {
        if (done == total)
            late.request_stop();
    };
    const TBatchReport whole = CreateIcons(environment);
    EXPECT_FALSE(whole.Cancelled);
    EXPECT_EQ(whole.Written, static_cast<std::size_t>(PictureCount));
}

TEST_F(BatchCancellationTest, CancelledInTheBackgroundTheWrittenFilesAreWholeAndCounted)
{
    test::CollectingPoster poster;
    TBatchEnvironment environment = Environment(2);
    environment.Poster = &poster;
    std::optional<TBatchReport> report;
    std::size_t progressReports = 0;
    std::optional<TBackgroundBatch> batch;
    // Progress must arrive on the test thread; the first report cancels the batch, so at least one
    // file is already written.
    environment.Progress = [&](std::size_t, std::size_t) {
        EXPECT_TRUE(poster.OnMainThread());
        if (++progressReports == 1)
            batch->Cancel();
    };
    // The batch runs CreateIcons with the given environment in the background and hands its report
    // to the callback.
    batch.emplace([this](const TBatchEnvironment& given) { return CreateIcons(given); }, environment,
                  [&](const TBatchReport& finished) { report = finished; });
    // Runs posted tasks on this thread until the report has arrived.
    ASSERT_TRUE(poster.RunUntil([&] { return report.has_value(); }));
    // Destroys the batch, then runs any tasks still queued so none is left behind.
    batch.reset();
    poster.RunPending();

    EXPECT_GE(report->Written, 1u);
    EXPECT_EQ(CheckTargetHoldsOnlyWholeIcons(), report->Written);
    // Progress is reported once per written file, even when the batch is cancelled.
    EXPECT_EQ(progressReports, report->Written) << "one progress report per finished file";
    if (report->Cancelled) {
        EXPECT_LT(report->Written, static_cast<std::size_t>(PictureCount));
    }
}

TEST_F(BatchCancellationTest, TheReplaceQuestionIsAskedAndAnsweredOnTheMainThread)
{
    // An existing picture2.ico makes the batch ask the replace question once.
    test::WriteFileBytes(Target() + "picture2.ico", "an older icon");
    test::CollectingPoster poster;
    TBatchEnvironment environment = Environment(2);
    environment.Poster = &poster;
    std::optional<TBatchReport> report;
    TBackgroundBatch batch([this](const TBatchEnvironment& given) { return CreateIcons(given); }, environment,
                           [&](const TBatchReport& finished) { report = finished; });
    ASSERT_TRUE(poster.RunUntil([&] { return report.has_value(); }));

    EXPECT_EQ(FReplacePrompt.Questions, 1);
    // The question was asked on the test thread, where the poster runs its tasks.
    EXPECT_EQ(FReplacePrompt.AskedOn, std::this_thread::get_id());
    EXPECT_FALSE(report->Cancelled);
    EXPECT_EQ(report->Written, static_cast<std::size_t>(PictureCount)) << "the answer Yes reached the batch";
    EXPECT_EQ(CheckTargetHoldsOnlyWholeIcons(), static_cast<std::size_t>(PictureCount));
}

TEST_F(BatchCancellationTest, ABatchWaitingForAnAnswerEndsWhenCancelledWithoutOne)
{
    test::WriteFileBytes(Target() + "picture0.ico", "an older icon");
    test::CollectingPoster poster;
    TBatchEnvironment environment = Environment(2);
    environment.Poster = &poster;
    std::optional<TBatchReport> report;
    {
        TBackgroundBatch batch([this](const TBatchEnvironment& given) { return CreateIcons(given); }, environment,
                               [&](const TBatchReport& finished) { report = finished; });
        // Waits only until the question task has been posted; it is not run while the batch
        // exists.
        ASSERT_TRUE(poster.WaitForTask()) << "the question is on its way";
        // The window closes instead of answering: it cancels and waits for
        // the batch, which must not wait for the answer any longer.
    }
    // The question task runs after the batch is gone and must not ask.
    poster.RunPending();
    EXPECT_EQ(FReplacePrompt.Questions, 0) << "a question nobody waits for is not asked";
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(report->Cancelled);
    EXPECT_EQ(report->Written, 0u);
    EXPECT_EQ(test::ReadFileBytes(Target() + "picture0.ico"), "an older icon");
    // Only the old icon remains in the target folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(Target()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace gs
