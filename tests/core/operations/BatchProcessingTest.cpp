/*
 * Tests the batch operations that run over a folder's files. They make a multi-format icon from
 * every picture, recolour pictures, icons and libraries, and put skin layers onto icons. They also
 * check the summary text built from a TBatchReport. BatchTest makes folders under a temporary
 * directory and builds a TBatchEnvironment with a scratch folder, a worker count, write options
 * and a TFileReplacer. That replacer asks a FixedReplacePrompt before overwriting. Each run
 * returns a report of how many files were written, one problem line per failed file, and whether
 * it was cancelled.
 */
#include "core/operations/BatchProcessing.h"

#include "core/base/FilesCopyRoutines.h"
#include "core/icons/BitmapList.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/icons/IconTestBuilders.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/operations/ZipArchiver.h"
#include "support/DocumentTestSupport.h"
#include "support/IconTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gs {
namespace {

using test::FormatsOf;
using test::TFormat;

namespace fs = std::filesystem;

// Every pixel gets the same colour, so a single pixel checked after processing shows what happened
// to the whole picture.
TBitmap Picture(int width, int height, TPixelFormat format, TRGBQuad colour)
{
    TBitmap bitmap(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colour);
    return bitmap;
}

// Answers every replace question the same way and counts them.
struct FixedReplacePrompt : ReplacePrompt {
    explicit FixedReplacePrompt(PromptAnswer answer) : Answer(answer) {}
    // Counts each question, so a test can tell whether a remembered answer spared later questions.
    PromptAnswer AskReplace(const ReplaceQuestion&) override
    {
        ++Questions;
        return Answer;
    }
    // Public, so a test can switch the answer between two batches.
    PromptAnswer Answer;
    int Questions = 0;
};

// Answers Ok to every other message, so no batch waits on a dialog.
struct SilentPrompt : UserPrompt {
    PromptAnswer Ask(const std::string&, const std::string&, PromptButtons, PromptIcon) override
    {
        return PromptAnswer::Ok;
    }
};

class BatchTest : public test::DocumentTestBase {
protected:
    // Creates the folder and returns it with a trailing "/", so callers can append file names
    // directly.
    std::string Folder(const std::string& name) const
    {
        const std::string folder = FDir.File(name) + "/";
        fs::create_directories(folder);
        return folder;
    }
    // Every environment shares the fixture's replacer and the same "temp" scratch folder, so
    // replace answers it remembers carry over between runs until ResetReplaceAnswers is called.
    TBatchEnvironment Environment(unsigned workers = 2)
    {
        TBatchEnvironment environment;
        environment.TemporaryFolder = Folder("temp");
        environment.Replacer = &FReplacer;
        environment.Workers = workers;
        environment.WriteOptions = test::WriteOptions;
        return environment;
    }
    // Asks for 48, 32 and 16 pixel square formats with resampling, and the resulting icons list
    // them smallest first at 32 bits.
    static TImportChoices ThreeFormats()
    {
        TImportChoices choices;
        for (std::uint16_t size : {48, 32, 16})
            choices.Formats.emplace_back(size, size, ccWindowsXP);
        choices.Resample = true;
        choices.FilterIndex = 2;
        return choices;
    }

    // Starts by answering No, so existing target files are kept unless a test changes the answer.
    FixedReplacePrompt FReplacePrompt{PromptAnswer::No};
    SilentPrompt FPrompt;
    // Declared after both prompts it refers to, because members are built in declaration order.
    TFileReplacer FReplacer{FReplacePrompt, FPrompt};
};

TEST_F(BatchTest, MakesAnIconOfEveryPictureAndReportsTheUnreadable)
{
    const std::string source = Folder("pictures");
    ASSERT_TRUE(
        SaveBitmapToFile(Picture(64, 40, pf32bit, {10, 20, 30, 128}), source + "alpha.png", test::WriteOptions, false));
    ASSERT_TRUE(
        SaveBitmapToFile(Picture(100, 100, pf24bit, {200, 0, 0, 255}), source + "red.bmp", test::WriteOptions, false));
    ASSERT_TRUE(
        SaveBitmapToFile(Picture(70, 90, pf24bit, {0, 200, 0, 255}), source + "green.jpg", test::WriteOptions, false));
    test::WriteFileBytes(source + "broken.png", "not a picture");
    test::WriteFileBytes(source + "notes.txt", "ignored");
    ASSERT_TRUE(
        SaveBitmapToFile(Picture(8, 8, pf24bit, {}), Folder("pictures/sub") + "deeper.bmp", test::WriteOptions, false));

    // Total is 4: the three pictures plus broken.png. notes.txt is not counted, and the sub-folder
    // is not searched.
    std::vector<std::size_t> progress;
    TBatchEnvironment environment = Environment();
    // May be called from worker threads; the expected sequence 1 to 4 shows one call per file in
    // increasing order.
    environment.Progress = [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 4u);
        progress.push_back(done);
    };
    const std::string target = Folder("icons");
    const TBatchReport report = CreateIconsFromImages(source, target, ThreeFormats(), environment);
    EXPECT_EQ(report.Written, 3u);
    ASSERT_EQ(report.Problems.size(), 1u);
    // A problem line starts with the full path of the file and ": ".
    EXPECT_TRUE(report.Problems[0].starts_with(source + "broken.png: ")) << report.Problems[0];
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4}));
    for (const char* name : {"alpha.ico", "red.ico", "green.ico"})
        EXPECT_EQ(FormatsOf(target + name), (std::vector<TFormat>{{16, 32}, {32, 32}, {48, 32}})) << name;
    // Pictures in sub-folders are not converted.
    EXPECT_FALSE(fs::exists(target + "deeper.ico"));
    EXPECT_TRUE(fs::is_empty(environment.TemporaryFolder)) << "work folders are removed";

    // One worker gives the same files, byte for byte.
    const std::string sequential = Folder("sequential");
    CreateIconsFromImages(source, sequential, ThreeFormats(), Environment(1));
    for (const char* name : {"alpha.ico", "red.ico", "green.ico"})
        EXPECT_EQ(test::ReadFileBytes(sequential + name), test::ReadFileBytes(target + name)) << name;

    // An empty source folder writes nothing, and the message uses the plural even for zero.
    EXPECT_EQ(CreateIconsFromImages(Folder("empty"), target, ThreeFormats(), environment).Written, 0u);
    EXPECT_EQ(IconsCreatedMessage(0), "0 icons created.");
}

TEST(BatchSummary, SaysHowFarTheBatchGotAndListsTheProblemsUpToALimit)
{
    TBatchReport report;
    report.Written = 2;
    // With no problems and no cancel flag, the summary is just the message line.
    EXPECT_EQ(BatchSummary(FilesWrittenMessage(report.Written), report), "2 files written.");
    EXPECT_EQ(FilesWrittenMessage(1), "1 file written.");

    report.Cancelled = true;
    report.Problems = {"/a/1.ico: not an icon file", "/a/2.ico: kept", "/a/3.ico: kept"};
    // The limit of 2 lists the first two problem lines, and the third is only counted in the
    // closing "... and 1 more." line.
    const std::string text = BatchSummary(IconsCreatedMessage(report.Written), report, 2);
    EXPECT_TRUE(text.starts_with("2 icons created.\nThe batch was cancelled")) << text;
    EXPECT_NE(text.find("\n/a/1.ico: not an icon file\n/a/2.ico: kept\n... and 1 more."), std::string::npos) << text;
    EXPECT_EQ(text.find("3.ico"), std::string::npos) << text;
}

// Both targets already exist, so with the prompt answering No each file is kept and reported as a
// problem.
TEST_F(BatchTest, ExistingTargetsAreReplacedOnlyWhenTheUserAgrees)
{
    const std::string source = Folder("pictures");
    ASSERT_TRUE(
        SaveBitmapToFile(Picture(16, 16, pf24bit, {1, 2, 3, 255}), source + "a.bmp", test::WriteOptions, false));
    ASSERT_TRUE(
        SaveBitmapToFile(Picture(16, 16, pf24bit, {1, 2, 3, 255}), source + "b.bmp", test::WriteOptions, false));
    const std::string target = Folder("icons");
    test::WriteFileBytes(target + "a.ico", "keep me");
    test::WriteFileBytes(target + "b.ico", "keep me too");

    TBatchReport report = CreateIconsFromImages(source, target, ThreeFormats(), Environment());
    EXPECT_EQ(report.Written, 0u);
    EXPECT_EQ(report.Problems.size(), 2u);
    EXPECT_EQ(test::ReadFileBytes(target + "a.ico"), "keep me");

    // The question counter and the replacer are both reset, so the count checked below covers only
    // the second batch.
    FReplacePrompt.Answer = PromptAnswer::YesToAll;
    FReplacePrompt.Questions = 0;
    FReplacer.ResetReplaceAnswers();
    report = CreateIconsFromImages(source, target, ThreeFormats(), Environment());
    EXPECT_EQ(report.Written, 2u);
    // Two existing files but only one question, because Yes to all covers the rest of the batch.
    EXPECT_EQ(FReplacePrompt.Questions, 1) << "yes to all is remembered";
    EXPECT_EQ(FormatsOf(target + "b.ico").size(), 3u);
}

TEST_F(BatchTest, RecolouringKeepsNamesKindsFormatsAndLibraries)
{
    const std::string source = Folder("skin");
    const std::string sub = Folder("skin/parts");
    // The third field is Red, as the checks on Red and Green below confirm.
    const TRGBQuad red{0, 0, 220, 255};
    ASSERT_TRUE(SaveBitmapToFile(Picture(4, 4, pf24bit, red), source + "button.bmp", test::WriteOptions, false));
    ASSERT_TRUE(
        SaveBitmapToFile(Picture(4, 4, pf32bit, {0, 0, 220, 100}), sub + "glow.png", test::WriteOptions, false));
    TBitmapList formats;
    // Added under the key "8", and the recoloured icon keeps 8 as that format's bit depth,
    // although the bitmap is 32-bit.
    formats.AddBitmap("8", std::make_unique<TBitmap>(Picture(16, 16, pf32bit, red)));
    formats.AddBitmap("32", std::make_unique<TBitmap>(Picture(32, 32, pf32bit, red)));
    formats.SaveToFile(source + "app.ico");
    TIconList icons;
    icons.AddIcon("first", formats.BuildIcon());
    icons.AddIcon("second", formats.BuildIcon());
    T16BitWriter(icons).SaveToFile(source + "set.icl");

    RecolourSettings settings;
    settings.HueShift = 120; // red becomes green
    const std::string target = Folder("out");
    // An archiver that unpacks and packs nothing; none of the source files is an archive.
    class NoZip : public ZipArchiver {
        TUnzipReport UnZipFiles(const fs::path&, const fs::path&) override { return {}; }
        std::size_t ZipFiles(const fs::path&, const fs::path&) override { return 0; }
    } noZip;
    // The true argument takes sub-folders in, so button.bmp, parts/glow.png, app.ico and set.icl
    // make four written files.
    const TBatchReport report = RecolourFiles({source}, target, settings, true, noZip, Environment());
    EXPECT_EQ(report.Written, 4u);
    EXPECT_TRUE(report.Problems.empty());

    // The 24-bit format is kept while its red becomes green.
    const TBitmap button = ReadImageFile(target + "button.bmp");
    EXPECT_EQ(button.PixelFormat(), pf24bit);
    EXPECT_GT(button.Pixel(0, 0).Green, 200);
    EXPECT_LT(button.Pixel(0, 0).Red, 20);
    const TBitmap glow = ReadImageFile(target + "parts/glow.png");
    EXPECT_EQ(glow.Pixel(1, 1).Reserved, 100) << "alpha kept";
    // Sizes and bit depths of each format survive recolouring.
    EXPECT_EQ(FormatsOf(target + "app.ico"), (std::vector<TFormat>{{16, 8}, {32, 32}}));

    TIconLibrary library;
    ASSERT_NO_THROW(library.LoadFromFile(target + "set.icl"));
    ASSERT_EQ(library.Icons().Count(), 2u);
    // Entry names and their order in the library are kept.
    EXPECT_EQ(library.Icons().Names(1), "second");
    const TBitmap format = library.Icons().Icons(1)->Images()[1]->GetBitmap();
    EXPECT_GT(format.Pixel(3, 3).Green, 200);

    // Without sub-folders, parts/glow.png is left out and three files are written.
    const TBatchReport flat = RecolourFiles({source}, Folder("flat"), settings, false, noZip, Environment());
    EXPECT_EQ(flat.Written, 3u) << "without sub-folders";
}

TEST_F(BatchTest, SkinningPutsTheOverlayOnEveryFormat)
{
    TBitmapList formats;
    formats.AddBitmap("32", std::make_unique<TBitmap>(Picture(16, 16, pf32bit, {50, 50, 50, 255})));
    formats.AddBitmap("24", std::make_unique<TBitmap>(Picture(32, 32, pf32bit, {50, 50, 50, 255})));
    const std::string source = Folder("icons");
    formats.SaveToFile(source + "plain.ico");
    // A file named as an icon that does not load, so it becomes the one problem line.
    test::WriteFileBytes(source + "broken.ico", "no icon");

    const TBitmap overlay = Picture(8, 8, pf32bit, {0, 0, 255, 255});
    // A default layer adds nothing, so only the badge changes the icon.
    const TSkinLayer background;
    const TSkinLayer badge{&overlay, plStretchToFit, 0};
    const std::string target = Folder("skinned");
    const TBatchReport report = SkinIcons({source}, target, background, badge, Environment());
    EXPECT_EQ(report.Written, 1u);
    EXPECT_EQ(report.Problems.size(), 1u);
    // Skinning keeps every format's size and bit depth.
    EXPECT_EQ(FormatsOf(target + "plain.ico"), (std::vector<TFormat>{{16, 32}, {32, 24}}));
    TMultiResIcon skinned;
    ASSERT_TRUE(skinned.LoadFromFile(target + "plain.ico"));
    // The centre pixel of the first image now has the overlay's colour, because the 8x8 badge is
    // stretched over the whole format.
    EXPECT_EQ(skinned.Images()[0]->GetBitmap().Pixel(8, 8), (TRGBQuad{0, 0, 255, 255}));
}

} // namespace
} // namespace gs
