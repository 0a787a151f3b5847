/*
 * Tests the about box helpers that need no window. These cover the version text built from an
 * application identity, when the splash shows and its interval, the branding logo settings read
 * from an ini, and the about picture assembled from a splash bitmap and a logo file. The picture
 * tests run in a fixture that captures debug log output in FSink, so they can check what was
 * logged as important and what followed as detail. Every ini is parsed from in-memory text.
 */
#include "core/app/AboutBox.h"

#include "core/app/ApplicationIdentity.h"
#include "core/imaging/Bitmap.h"
#include "core/imaging/PngUnit.h"
#include "core/ini/AcceleratedIniFile.h"
#include "support/DebugLogRecording.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace gs {
namespace {

// Parses ini text from memory so each test can state its settings inline.
std::unique_ptr<TAcceleratedIniFile> IniFromText(const std::string& text)
{
    std::istringstream stream(text);
    return std::make_unique<TAcceleratedIniFile>(stream, false, false);
}

// A 32-bit bitmap of one colour, so any pixel the picture code leaves untouched can be compared
// exactly.
TBitmap Solid(int width, int height, TRGBQuad colour)
{
    TBitmap bitmap(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colour);
    return bitmap;
}

// Fields run blue, green, red, alpha; the blended-pixel test below reads Red and Blue by name and
// confirms this order.
constexpr TRGBQuad Grey{100, 100, 100, 255};
constexpr TRGBQuad Red{0, 0, 255, 255};
constexpr TRGBQuad Black{0, 0, 0, 255};

TEST(AboutBoxTest, VersionTextNamesTitleNumbersAndBuildKind)
{
    TVersionInfo version;
    version.Major = 2;
    version.Minor = 7;
    version.Release = 1;
    version.Build = 340;
    version.PreRelease = true;
    // A pre-release build adds a third line. With no edition name the title has no edition part,
    // and a release build still ends its second line with a newline.
    EXPECT_EQ(AboutVersionText(ApplicationIdentity("Studio", version)),
              "Harrowgate Glyphsmith - Studio Edition\nVersion: 2.7.1,  Build 340\nPre-release");
    EXPECT_EQ(AboutVersionText(ApplicationIdentity({}, TVersionInfo{})),
              "Harrowgate Glyphsmith\nVersion: 0.0.0,  Build 0\n");
}

TEST(AboutBoxTest, SplashShowsOnlyForANormalRunWithoutOmitRegularSplash)
{
    struct Case {
        RunMode Mode;
        bool Omit;
        bool Shows;
    };
    const Case cases[] = {
        {RunMode::Normal, false, true},  {RunMode::Normal, true, false},   {RunMode::Converter, false, false},
        {RunMode::Forward, false, false}, {RunMode::Install, false, false}, {RunMode::Uninstall, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        // Only a normal run without the omit setting shows the splash; every other mode is listed
        // to check that it stays hidden.
        EXPECT_EQ(ShowsSplash(c.Mode, c.Omit), c.Shows);
    }
    EXPECT_EQ(SplashInterval(true), 1500);
    EXPECT_EQ(SplashInterval(false), 10);
    EXPECT_FALSE(ReadOmitRegularSplash(*IniFromText("")));
    // "Yes" is read as true, and a missing key gives false.
    EXPECT_TRUE(ReadOmitRegularSplash(*IniFromText("[Branding]\nOmitRegularSplash=Yes\n")));
}

TEST(AboutBoxTest, BrandingLogoExistsOnlyWithItsKeyAndTakesDefaults)
{
    // Without an EditionLogo key no logo exists, even when other logo keys are set.
    EXPECT_FALSE(ReadBrandingLogo(*IniFromText("[Branding]\nLogoWidth=10\n")));
    const auto defaults = ReadBrandingLogo(*IniFromText("[Branding]\nEditionLogo=\n"));
    ASSERT_TRUE(defaults) << "an empty value still names a logo";
    EXPECT_EQ(defaults->FileName, "");
    EXPECT_EQ(defaults->Width, 180);
    EXPECT_EQ(defaults->Height, 190);
    EXPECT_EQ(defaults->X, 300);
    EXPECT_EQ(defaults->Y, 120);
    EXPECT_EQ(defaults->Blend, 254);
    // LogoBlend=900 is read but held to 255, the largest blend factor.
    const auto set = ReadBrandingLogo(*IniFromText(
        "[Branding]\nEditionLogo=logo.png\nLogoWidth=4\nLogoHeight=3\nLogoCoordX=2\nLogoCoordY=1\nLogoBlend=900\n"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->FileName, "logo.png");
    EXPECT_EQ(set->Width, 4);
    EXPECT_EQ(set->Height, 3);
    EXPECT_EQ(set->X, 2);
    EXPECT_EQ(set->Y, 1);
    EXPECT_EQ(set->Blend, 255) << "limited to a blend factor";
}

class AboutPictureTest : public test::DebugLogTest {
protected:
    test::TempDir FDir;
    // The temporary folder as a string with a trailing slash, the form in which the picture code
    // is handed its folder.
    std::string Folder() const { return FDir.Path().string() + "/"; }
    // Checks that every pixel of the outer row and column on all four sides is black, the
    // one-pixel frame the about picture gets.
    static void ExpectFramed(const TBitmap& picture)
    {
        for (int x = 0; x < picture.Width(); ++x) {
            EXPECT_EQ(picture.Pixel(x, 0), Black);
            EXPECT_EQ(picture.Pixel(x, picture.Height() - 1), Black);
        }
        for (int y = 0; y < picture.Height(); ++y) {
            EXPECT_EQ(picture.Pixel(0, y), Black);
            EXPECT_EQ(picture.Pixel(picture.Width() - 1, y), Black);
        }
    }
};

TEST_F(AboutPictureTest, WithoutEditionLogoThePictureIsTheSplashFramedAndNothingIsLogged)
{
    // LogoBlend alone does not make a logo, so the picture is only the framed splash, and nothing
    // is logged.
    const TBitmap picture = AboutPicture(Solid(20, 10, Grey), Folder(), *IniFromText("[Branding]\nLogoBlend=3\n"));
    ASSERT_EQ(picture.Width(), 20);
    ASSERT_EQ(picture.Height(), 10);
    ExpectFramed(picture);
    EXPECT_EQ(picture.Pixel(1, 1), Grey);
    EXPECT_EQ(picture.Pixel(18, 8), Grey);
    EXPECT_TRUE(FSink.Messages.empty());
    EXPECT_TRUE(FSink.Important.empty());
}

TEST_F(AboutPictureTest, AMissingLogoFileIsLoggedAndThePictureStaysWhole)
{
    const TBitmap picture =
        AboutPicture(Solid(20, 10, Grey), Folder(), *IniFromText("[Branding]\nEditionLogo=nologo.png\n"));
    ExpectFramed(picture);
    EXPECT_EQ(picture.Pixel(10, 5), Grey);
    // A missing logo gives one important entry, followed by one detail message naming the file.
    ASSERT_EQ(FSink.Important.size(), 1u);
    EXPECT_EQ(FSink.Important[0], "Branding logo could not be painted");
    ASSERT_EQ(FSink.Messages.size(), 1u) << "the reason follows";
    EXPECT_NE(FSink.Messages[0].find("nologo.png"), std::string::npos) << FSink.Messages[0];
}

TEST_F(AboutPictureTest, TheLogoIsStretchedToItsSizeAndBlendedAtItsPlace)
{
    // A 2 by 2 red logo is stretched to 6 by 4 and placed at 5,3, so it covers columns 5 to 10 and
    // rows 3 to 6; the loops skip the frame pixels.
    test::WriteFileBytes(FDir.Path() / "logo.png", EncodePng(Solid(2, 2, Red), "test"));
    const TBitmap full = AboutPicture(
        Solid(20, 10, Grey), Folder(),
        *IniFromText("[Branding]\nEditionLogo=logo.png\nLogoWidth=6\nLogoHeight=4\nLogoCoordX=5\nLogoCoordY=3\n"
                     "LogoBlend=255\n"));
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 19; ++x) {
            const bool inside = x >= 5 && x < 11 && y >= 3 && y < 7;
            EXPECT_EQ(full.Pixel(x, y), inside ? Red : Grey) << x << "," << y;
        }
    // Without LogoWidth and LogoHeight the default 180 by 190 covers pixel 8,5. Blend 128 takes
    // about half of each colour: red is (255 + 100) / 2 = 177 and blue is (0 + 100) / 2 = 50, with
    // a tolerance of 2 for rounding.
    const TBitmap half = AboutPicture(
        Solid(20, 10, Grey), Folder(),
        *IniFromText("[Branding]\nEditionLogo=logo.png\nLogoCoordX=5\nLogoCoordY=3\nLogoBlend=128\n"));
    const TRGBQuad mixed = half.Pixel(8, 5);
    EXPECT_NEAR(mixed.Red, (255 + 100) / 2, 2);
    EXPECT_NEAR(mixed.Blue, 100 / 2, 2);
    EXPECT_TRUE(FSink.Important.empty());
}

TEST_F(AboutPictureTest, SplashPictureLoadsFromTheDataFolderOrFallsBackToAPlainOne)
{
    // The installed splash from the test data folder is wider than 300, 32-bit and opaque at its
    // middle.
    const TBitmap installed = LoadSplashPicture(test::DataPath("").string());
    EXPECT_GT(installed.Width(), 300);
    EXPECT_EQ(installed.PixelFormat(), pf32bit);
    EXPECT_EQ(installed.Pixel(installed.Width() / 2, installed.Height() / 2).Reserved, 255);

    // The empty temporary folder holds no splash, so a plain picture of the plain size comes back,
    // opaque, with one message logged.
    const TBitmap plain = LoadSplashPicture(Folder());
    EXPECT_EQ(plain.Width(), PlainPictureWidth);
    EXPECT_EQ(plain.Height(), PlainPictureHeight);
    EXPECT_EQ(plain.Pixel(0, 0).Reserved, 255);
    EXPECT_EQ(FSink.Messages.size(), 1u) << "why the picture is plain";
}

} // namespace
} // namespace gs
