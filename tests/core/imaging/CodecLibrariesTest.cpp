/*
 * Loads libpng and libjpeg by file name and checks each result's Usable flag, its Problem text and
 * its function pointers, then the message that CheckCodecLibrary builds from a problem. A missing
 * file must name itself in Problem. A library lacking the functions must report the first missing
 * one at the start of Problem and keep its pointers null.
 */
#include "core/imaging/CodecLibraries.h"
#include "core/imaging/ImageFileError.h"

#include <gtest/gtest.h>

// Opening libpng and libjpeg at run time: what a usable, a missing and a
// wrong library give.
namespace gs {
namespace {

TEST(CodecLibraries, TheSystemLibrariesHaveEveryFunction)
{
    // Only two pointers per library are spot-checked; Usable stands for the rest.
    const TPngLibrary png = LoadPngLibrary(PngLibraryFileName);
    EXPECT_TRUE(png.Usable()) << png.Problem;
    EXPECT_NE(png.Functions.CreateReadStruct, nullptr);
    EXPECT_NE(png.Functions.WriteEnd, nullptr);
    const TJpegLibrary jpeg = LoadJpegLibrary(JpegLibraryFileName);
    EXPECT_TRUE(jpeg.Usable()) << jpeg.Problem;
    EXPECT_NE(jpeg.Functions.StdError, nullptr);
    EXPECT_NE(jpeg.Functions.FinishCompress, nullptr);
}

TEST(CodecLibraries, AMissingOrWrongLibraryIsRefusedWithItsReason)
{
    const TPngLibrary missing = LoadPngLibrary("libglyphsmith-no-such-library.so.1");
    EXPECT_FALSE(missing.Usable());
    EXPECT_NE(missing.Problem.find("libglyphsmith-no-such-library.so.1"), std::string::npos) << missing.Problem;
    EXPECT_EQ(missing.Functions.CreateReadStruct, nullptr);

    // libjpeg loads but has none of libpng's functions, and the reverse;
    // nothing of such a library may be called.
    const TPngLibrary wrongPng = LoadPngLibrary(JpegLibraryFileName);
    EXPECT_FALSE(wrongPng.Usable());
    // rfind at position 0 tests that Problem starts with this text.
    EXPECT_EQ(wrongPng.Problem.rfind("missing png_create_read_struct, ", 0), 0u) << wrongPng.Problem;
    EXPECT_EQ(wrongPng.Functions.CreateReadStruct, nullptr);
    const TJpegLibrary wrongJpeg = LoadJpegLibrary(PngLibraryFileName);
    EXPECT_FALSE(wrongJpeg.Usable());
    EXPECT_EQ(wrongJpeg.Problem.rfind("missing jpeg_std_error, ", 0), 0u) << wrongJpeg.Problem;
    EXPECT_EQ(wrongJpeg.Functions.StdError, nullptr);
}

TEST(CodecLibraries, AnUnusableLibraryFailsWithAMessageNamingIt)
{
    // An empty problem string means the library is usable, so nothing is thrown.
    EXPECT_NO_THROW(CheckCodecLibrary("", "PNG", PngLibraryFileName));
    try {
        CheckCodecLibrary("missing png_read_info", "PNG", PngLibraryFileName);
        FAIL() << "no exception";
    } catch (const EImageFileError& error) {
        // The message joins the picture kind, the library file name and the problem in
        // parentheses.
        EXPECT_STREQ(error.what(),
                     "cannot read or write PNG pictures: libpng16.so.16 cannot be used (missing png_read_info)");
    }
}

} // namespace
} // namespace gs
