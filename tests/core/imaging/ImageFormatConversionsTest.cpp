/*
 * Tests how image files are recognised by name and by content signature, the table of known image
 * file kinds, and disk operations. The disk operations are saving and reading back in each
 * writable kind, choosing a written format from an accepted set, replacing existing files through
 * TFileReplacer, and importing files into a folder. Disk tests share a fixture with a temporary
 * directory and a replacer wired to a counting replace prompt and a general prompt that answers
 * Cancel, so no test waits on a question.
 */
#include "core/imaging/ImageFormatConversions.h"

#include "ImageFileTestHelpers.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/imaging/BmpCodec.h"
#include "core/imaging/JpegCodec.h"
#include "core/imaging/PngUnit.h"
#include "core/imaging/TgaCodec.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace gs {
namespace {

using test::AsBytes;
using test::SamePixels;

// Answers Cancel to every question.
struct NoUserPrompt : UserPrompt {
    PromptAnswer Ask(const std::string&, const std::string&, PromptButtons, PromptIcon) override
    {
        return PromptAnswer::Cancel;
    }
};

// Counts replace questions and answers each as DeclineReplacePrompt does, which the replacer test
// shows to be a refusal.
struct CountingDecline : DeclineReplacePrompt {
    int Asked = 0;
    PromptAnswer AskReplace(const ReplaceQuestion& question) override
    {
        ++Asked;
        return DeclineReplacePrompt::AskReplace(question);
    }
};

TEST(ImageFormatConversionsTest, KindsByFileNameIgnoreCase)
{
    struct Row {
        const char* Name;
        TImageKind Kind;
    };
    // Matching ignores case and looks only at the last extension: "a.png.txt" is other,
    // "a.svg.png" is PNG, and a bare "png" without a dot is other.
    const Row rows[] = {
        {"a.bmp", ikBMP},     {"a.BMP", ikBMP},    {"dir.x/a.Tga", ikTGA}, {"a.jpg", ikJPEG},
        {"a.JPEG", ikJPEG},   {"a.jfif", ikJPEG},  {"a.jpe", ikJPEG},      {"a.jif", ikJPEG},
        {"a.PNG", ikPNG},     {"a.gif", ikOther},  {"a.png.txt", ikOther}, {"png", ikOther},
        {"", ikOther},        {"a.jpgx", ikOther}, {"a.svg", ikSVG},     {"a.SVGZ", ikSVG},
        {"a.svg.png", ikPNG}, {"a.svgx", ikOther},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ImageKindOfFileName(row.Name), row.Kind) << row.Name;
}

TEST(ImageFormatConversionsTest, ExtensionsAndTableAgree)
{
    // Only kinds 1, 2, 3, 4 and 7 have an extension; the other indices up to 8 give an empty
    // string.
    const char* extensions[] = {"", "bmp", "tga", "jpg", "png", "", "", "svg", ""};
    for (int kind = 0; kind <= 8; ++kind)
        EXPECT_EQ(ImageKindExtension(kind), extensions[kind]) << kind;
    ASSERT_EQ(ImageFileKinds().size(), 5u);
    for (const TImageFileKind& entry : ImageFileKinds()) {
        EXPECT_TRUE(entry.CanRead());
        // Drawings are read only: nothing is ever written as SVG.
        EXPECT_EQ(entry.CanWrite(), entry.Kind != ikSVG) << entry.Name;
        EXPECT_EQ(ImageKindOfFileName(std::string("x.") + entry.Extension), entry.Kind);
        for (const std::string& ending : entry.Endings)
            EXPECT_EQ(ImageKindOfFileName("x" + ending), entry.Kind);
    }
    // A kind's filter lists all of its endings, and the combined pattern lists every kind in table
    // order.
    EXPECT_EQ(FindImageFileKind(ikJPEG)->Filter(), "JPEG images (*.jpg *.jpeg *.jfif *.jpe *.jif)");
    EXPECT_EQ(AllImageFilePatterns(), "*.bmp *.tga *.jpg *.jpeg *.jfif *.jpe *.jif *.png *.svg *.svgz");
    EXPECT_EQ(FindImageFileKind(ikOther), nullptr);
}

TEST(ImageFormatConversionsTest, SignaturesNameTheKind)
{
    const TBitmap bitmap = test::PatternBitmap(4, 4, pf24bit);
    EXPECT_EQ(ImageFileKindOfBytes(AsBytes(EncodeBmp(bitmap)))->Kind, ikBMP);
    EXPECT_EQ(ImageFileKindOfBytes(AsBytes(EncodePng(bitmap, test::WriteOptions.Software)))->Kind, ikPNG);
    EXPECT_EQ(ImageFileKindOfBytes(AsBytes(EncodeJpeg(bitmap)))->Kind, ikJPEG);
    // TGA is not identified by this signature check; IsTgaFile recognises it separately.
    EXPECT_EQ(ImageFileKindOfBytes(AsBytes(EncodeTga(bitmap))), nullptr);
    EXPECT_EQ(ImageFileKindOfBytes(AsBytes("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"))->Kind, ikSVG);
    EXPECT_TRUE(IsTgaFile(AsBytes(EncodeTga(bitmap))));
}

class ImageFileDiskTest : public ::testing::Test {
protected:
    test::TempDir FDir;
    CountingDecline FDecline;
    NoUserPrompt FNoPrompt;
    // Declared after the two prompts it is given, so both are constructed before it.
    TFileReplacer FReplacer{FDecline, FNoPrompt};
};

TEST_F(ImageFileDiskTest, SavedFilesLoadBackInEveryKind)
{
    const TBitmap original = test::PatternBitmap(20, 10, pf32bit);
    struct Row {
        const char* Name;
        TPixelFormat Format;
        int Tolerance;
        bool Alpha;
    };
    // JPEG is lossy, so it reads back as 24-bit, within 80 per channel and without alpha; the
    // other kinds must match exactly, alpha included.
    const Row rows[] = {
        {"p.bmp", pf32bit, 0, true},
        {"p.TGA", pf32bit, 0, true},
        {"p.png", pf32bit, 0, true},
        {"p.jpeg", pf24bit, 80, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        ASSERT_TRUE(SaveBitmapToFile(original, FDir.File(row.Name), test::WriteOptions, false));
        const TBitmap loaded = ReadImageFile(FDir.File(row.Name));
        EXPECT_EQ(loaded.PixelFormat(), row.Format);
        EXPECT_TRUE(SamePixels(loaded, original, row.Tolerance, row.Alpha));
    }
}

TEST_F(ImageFileDiskTest, NamesOfOtherKindsWriteNothing)
{
    // A name of an unknown kind throws and leaves no file behind.
    EXPECT_THROW(SaveBitmapToFile(test::PatternBitmap(2, 2, pf24bit), FDir.File("x.gif"), test::WriteOptions, false),
                 EImageFileError);
    EXPECT_FALSE(std::filesystem::exists(FDir.File("x.gif")));
}

TEST_F(ImageFileDiskTest, TheSignatureWinsOverAMisleadingName)
{
    const TBitmap original = test::PatternBitmap(3, 3, pf32bit);
    test::WriteFileBytes(FDir.File("really-a-png.bmp"), EncodePng(original, test::WriteOptions.Software));
    // The file's content decides how it is read, whatever its extension says.
    EXPECT_EQ(ReadImageFile(FDir.File("really-a-png.bmp")), original);
}

TEST_F(ImageFileDiskTest, ReadFailuresThrowWithTheReason)
{
    test::WriteFileBytes(FDir.File("broken.png"), "\x89PNG\r\n\x1a\n broken");
    test::WriteFileBytes(FDir.File("unknown.xyz"), "whatever");
    const std::pair<const char*, const char*> rows[] = {
        {"missing.png", "Error Opening File "},
        {"broken.png", "PNG"},
        {"unknown.xyz", "unsupported image file: "},
    };
    for (const auto& [name, text] : rows) {
        SCOPED_TRACE(name);
        try {
            ReadImageFile(FDir.File(name));
            // Reached only when the read does not throw.
            ADD_FAILURE() << "no exception";
        } catch (const EImageFileError& error) {
            EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
        }
    }
}

TEST_F(ImageFileDiskTest, AcceptedKindsChooseTheWrittenFormat)
{
    const TImageKindSet bmp = ImageKindBit(ikBMP);
    const TImageKindSet tga = ImageKindBit(ikTGA);
    const TImageKindSet png = ImageKindBit(ikPNG);
    const TImageKindSet jpeg = ImageKindBit(ikJPEG);
    struct Row {
        const char* Name;
        TImageKindSet Accepted;
        TPixelFormat Format;
        const char* Extension; // empty: nothing written
        TPixelFormat ReadBack;
    };
    // PNG is preferred when accepted; AcceptPngWithAlpha and AcceptTgaWithAlpha count only for a
    // 32-bit bitmap; BMP widens 8-bit to 24-bit but keeps 32-bit; JPEG is never chosen; with no
    // usable kind the result is an empty string and nothing is written.
    const Row rows[] = {
        {"PngFirst", bmp | tga | png, pf24bit, "png", pf24bit},
        {"PngForAlphaOnly", bmp | AcceptPngWithAlpha, pf32bit, "png", pf32bit},
        {"BmpWhenNoAlpha", bmp | AcceptPngWithAlpha, pf24bit, "bmp", pf24bit},
        {"TgaForAlpha", bmp | AcceptTgaWithAlpha, pf32bit, "tga", pf32bit},
        {"TgaAlways", tga, pf8bit, "tga", pf8bit},
        {"BmpWidensToTwentyFour", bmp, pf8bit, "bmp", pf24bit},
        {"BmpKeepsThirtyTwo", bmp, pf32bit, "bmp", pf32bit},
        {"JpegIsNeverChosen", jpeg, pf24bit, "", pf24bit},
        {"AlphaBitsNeedAlpha", AcceptPngWithAlpha | AcceptTgaWithAlpha, pf24bit, "", pf24bit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const TBitmap bitmap = test::PatternBitmap(6, 5, row.Format);
        // The base ends in '.', so the written name is the base plus the chosen extension.
        const std::string base = FDir.File(row.Name) + ".";
        const std::string written = SaveBitmapInAcceptedFormat(bitmap, base, row.Accepted, test::WriteOptions, false);
        if (std::string(row.Extension).empty()) {
            EXPECT_EQ(written, "");
            continue;
        }
        EXPECT_EQ(written, base + row.Extension);
        const TBitmap loaded = ReadImageFile(written);
        EXPECT_EQ(loaded.PixelFormat(), row.ReadBack);
        EXPECT_TRUE(SamePixels(loaded, bitmap));
    }
}

TEST_F(ImageFileDiskTest, ExistingTargetsAreClearedThroughTheReplacer)
{
    const std::string target = FDir.File("t.png");
    test::WriteFileBytes(target, "old");
    const TBitmap bitmap = test::PatternBitmap(2, 2, pf24bit);
    // With the ask flag set, the existing file leads to a replace question; the decline keeps the
    // old bytes and the save reports false.
    EXPECT_FALSE(SaveBitmapToFile(bitmap, target, test::WriteOptions, true, &FReplacer)); // asked, declined
    EXPECT_EQ(FDecline.Asked, 1);
    EXPECT_EQ(test::ReadFileBytes(target), "old");
    // The accepted-format save asks too and returns an empty name when declined, bringing the
    // count to 2.
    EXPECT_EQ(
        SaveBitmapInAcceptedFormat(bitmap, FDir.File("t."), ImageKindBit(ikPNG), test::WriteOptions, true, &FReplacer),
        "");
    // Without the ask flag the replacer overwrites without asking, so the count stays at 2.
    EXPECT_TRUE(SaveBitmapToFile(bitmap, target, test::WriteOptions, false, &FReplacer)); // silent
    EXPECT_EQ(FDecline.Asked, 2);
    EXPECT_EQ(ReadImageFile(target), bitmap);
}

TEST_F(ImageFileDiskTest, ImportKeepsAnAcceptedFileAlreadyInTheFolder)
{
    const std::string png = FDir.File("in.png");
    SaveBitmapToFile(test::PatternBitmap(3, 3, pf32bit), png, test::WriteOptions, false);
    const auto stamp = std::filesystem::last_write_time(png);
    const std::string folder = FDir.Path().string() + "/";
    // A file already in the folder in an accepted kind is returned as it is, with or without a
    // trailing slash, and is not rewritten (same timestamp) and not asked about.
    EXPECT_EQ(ImportImageFileToFolder(png, folder, ImageKindBit(ikPNG), test::WriteOptions, &FReplacer), png);
    EXPECT_EQ(ImportImageFileToFolder(png, FDir.Path().string(), ImageKindBit(ikPNG), test::WriteOptions), png);
    EXPECT_EQ(std::filesystem::last_write_time(png), stamp);
    EXPECT_EQ(FDecline.Asked, 0);
}

TEST_F(ImageFileDiskTest, ImportConvertsIntoTheFolder)
{
    std::filesystem::create_directory(FDir.Path() / "work");
    const std::string folder = (FDir.Path() / "work").string();
    const TBitmap original = test::PatternBitmap(5, 4, pf24bit);
    const std::string bmp = FDir.File("Picture.bmp");
    SaveBitmapToFile(original, bmp, test::WriteOptions, false);
    // A BMP outside the folder, and a PNG in it that is not accepted as such.
    EXPECT_EQ(ImportImageFileToFolder(bmp, folder, ImageKindBit(ikPNG), test::WriteOptions), folder + "/Picture.png");
    EXPECT_EQ(ReadImageFile(folder + "/Picture.png"), ReadImageFile(bmp));
    EXPECT_EQ(ImportImageFileToFolder(folder + "/Picture.png", folder, ImageKindBit(ikTGA), test::WriteOptions),
              folder + "/Picture.tga");
    EXPECT_THROW(ImportImageFileToFolder(FDir.File("missing.bmp"), folder, ImageKindBit(ikPNG), test::WriteOptions),
                 EImageFileError);
}

} // namespace
} // namespace gs
