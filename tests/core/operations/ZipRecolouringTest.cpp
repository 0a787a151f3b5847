/*
 * Tests the recolouring of files inside a zip archive. IsCursorThemeArchive and ZipSaveFilter are
 * checked on their own. TUnpackedArchive unpacks through a ZipArchiver into a work folder under
 * the temporary folder and lists the pictures that can be recoloured; RecolourUnpackedArchive
 * recolours the chosen files and packs the whole folder into the output. FolderZip replaces real
 * zip handling with folder copies, so the packed "archive" is a folder whose files can be read
 * directly. The fixture fills a contents folder with two red pictures and one non-picture and sets
 * a hue shift of 120. The tests check that only complete results are packed and that the work
 * folder is removed, also when unpacking throws.
 */
#include "core/operations/ZipRecolouring.h"

#include "core/base/Exceptions.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/operations/ZipArchiver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stop_token>

namespace gs {
namespace {

namespace fs = std::filesystem;

TEST(ZipRecolouring, CursorThemesAreKnownByTheMarkerInTheirName)
{
    const struct {
        const char* Name;
        bool Refused;
    } cases[] = {
        {"/skins/arrows.hgcursors.zip", true},
        {"/skins/Arrows.HGCURSORS.zip", true},
        {"/skins/arrows.hgcursors", true},
        {"/skins/arrows.zip", false},
        {"/skins.hgcursors/arrows.zip", false}, // only the file name counts
    };
    // The marker is looked for in the file name only, in any letter case, with or without the .zip
    // suffix.
    for (const auto& row : cases)
        EXPECT_EQ(IsCursorThemeArchive(row.Name), row.Refused) << row.Name;
    // The filter is built from the extension as "<ext> Files (*<ext>)|*<ext>", followed by an All
    // Files entry.
    EXPECT_EQ(ZipSaveFilter(".wsz"), ".wsz Files (*.wsz)|*.wsz|All Files (*.*)|*.*");
}

// "Unpacks" by copying a folder and "packs" by copying the folder's files
// into a folder named after the archive; fails on request.
struct FolderZip : ZipArchiver {
    fs::path Contents;
    bool UnpackFails = false;
    int Packed = 0;
    // Ignores the archive path and copies Contents into the target; the one refused entry it
    // reports must come out of TUnpackedArchive::Refused unchanged.
    TUnzipReport UnZipFiles(const fs::path& target, const fs::path&) override
    {
        if (UnpackFails)
            throw EFileError("not a zip archive");
        fs::create_directories(target);
        fs::copy(Contents, target, fs::copy_options::recursive);
        return {0, {"../evil.png: outside the folder"}};
    }
    // Packed counts the calls so a test can prove nothing was packed; the archive path ends up as
    // a folder copy of the work folder.
    std::size_t ZipFiles(const fs::path& archive, const fs::path& folder) override
    {
        ++Packed;
        fs::copy(folder, archive, fs::copy_options::recursive);
        return 0;
    }
};

class ZipRecolouringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both pictures are 4×4 pure red (TRGBQuad is Blue, Green, Red, alpha), and skin.xml is no
        // picture; a hue shift of 120 moves red to green, which the first test reads back as Green
        // above 200.
        FZip.Contents = FDir.File("contents");
        fs::create_directories(FDir.File("contents/parts"));
        fs::create_directories(FDir.File("temp"));
        TBitmap red(4, 4, pf24bit);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                red.SetPixel(x, y, {0, 0, 220, 255});
        ASSERT_TRUE(SaveBitmapToFile(red, FDir.File("contents/button.bmp"), test::WriteOptions, false));
        ASSERT_TRUE(SaveBitmapToFile(red, FDir.File("contents/parts/glow.png"), test::WriteOptions, false));
        test::WriteFileBytes(FDir.File("contents/skin.xml"), "<skin/>");
        FSettings.HueShift = 120;
    }
    TBatchEnvironment Environment() const
    {
        TBatchEnvironment environment;
        environment.TemporaryFolder = FDir.File("temp") + "/";
        environment.Workers = 2;
        environment.WriteOptions = test::WriteOptions;
        // The token comes from the fixture's stop source, so a test can cancel the batch by
        // calling request_stop before the call.
        environment.Stop = FStop.get_token();
        return environment;
    }

    test::TempDir FDir;
    FolderZip FZip;
    RecolourSettings FSettings;
    std::stop_source FStop;
};

TEST_F(ZipRecolouringTest, RecolouredFilesArePackedWithTheOthersAndTheWorkFolderGoes)
{
    std::string workFolder;
    {
        // The block bounds the TUnpackedArchive's life; once it is destroyed, the work folder must
        // be gone, as checked after the block.
        const TUnpackedArchive unpacked(FDir.File("skin.zip"), FDir.File("temp") + "/", FZip);
        workFolder = unpacked.Folder();
        EXPECT_EQ(unpacked.Refused(), (std::vector<std::string>{"../evil.png: outside the folder"}));
        const std::vector<std::string> files = unpacked.RecolourableFiles();
        // Folder() ends with a separator, so paths are plain concatenations; the list reaches into
        // the sub-folder and leaves skin.xml out.
        EXPECT_EQ(files, (std::vector<std::string>{workFolder + "button.bmp", workFolder + "parts/glow.png"}));
        const TBatchReport report =
            RecolourUnpackedArchive(unpacked, files, FSettings, FDir.File("out.zip"), FZip, Environment());
        // The refused entry from unpacking does not count as a problem of the recolouring report.
        EXPECT_EQ(report.Written, 2u);
        EXPECT_TRUE(report.Problems.empty());
    }
    EXPECT_EQ(FZip.Packed, 1);
    // Because of FolderZip, out.zip is a folder, so the packed picture is read straight from it.
    EXPECT_GT(ReadImageFile(FDir.File("out.zip/parts/glow.png")).Pixel(0, 0).Green, 200) << "recoloured";
    EXPECT_TRUE(fs::exists(FDir.File("out.zip/skin.xml"))) << "the other files are packed too";
    EXPECT_FALSE(fs::exists(workFolder));
    EXPECT_TRUE(fs::is_empty(FDir.File("temp")));
}

TEST_F(ZipRecolouringTest, APartialOrEmptyResultIsNeverPacked)
{
    // broken.png makes one of the three pictures fail, so the result is partial and Written stays
    // 0 although two files could be recoloured.
    test::WriteFileBytes(FDir.File("contents/broken.png"), "not a picture");
    const TUnpackedArchive unpacked(FDir.File("skin.zip"), FDir.File("temp") + "/", FZip);
    const std::string target = FDir.File("out.zip");

    TBatchReport report =
        RecolourUnpackedArchive(unpacked, unpacked.RecolourableFiles(), FSettings, target, FZip, Environment());
    EXPECT_EQ(report.Written, 0u);
    ASSERT_FALSE(report.Problems.empty());
    EXPECT_EQ(report.Problems.back(), target + ": not written, not every file could be recoloured.");

    // An empty list of files is refused with its own message.
    report = RecolourUnpackedArchive(unpacked, {}, FSettings, target, FZip, Environment());
    EXPECT_EQ(report.Problems.back(), target + ": not written, no file was recoloured.");

    // Stop is requested before the call, so even a single file ends as a cancelled batch.
    FStop.request_stop();
    report = RecolourUnpackedArchive(unpacked, {unpacked.Folder() + "button.bmp"}, FSettings, target, FZip,
                                     Environment());
    EXPECT_TRUE(report.Cancelled);
    EXPECT_EQ(report.Problems.back(), target + ": not written, the batch was cancelled.");
    // Across the three refusals the archiver never packs and the target is never made.
    EXPECT_EQ(FZip.Packed, 0);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ZipRecolouringTest, AnArchiveThatCannotBeUnpackedLeavesNoWorkFolder)
{
    FZip.UnpackFails = true;
    // The constructor throws what UnZipFiles throws; any work folder is removed first, so temp is
    // empty afterwards.
    EXPECT_THROW(TUnpackedArchive(FDir.File("skin.zip"), FDir.File("temp") + "/", FZip), EFileError);
    EXPECT_TRUE(fs::is_empty(FDir.File("temp")));
}

} // namespace
} // namespace gs
