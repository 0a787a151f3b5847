/*
 * Tests for icon skinning: the six placements and their name lookup, the size and offset an image
 * gets inside an icon, SkinIcon laying a background under an icon and an overlay over both, and
 * the lists of skin images built from application folders. FitPlacement gives a layer's fitted
 * size and PlacementOffset its top-left corner inside the icon. SkinIcon blends each layer by its
 * own alpha, reduced by the layer's Transparency, and never composites fuchsia overlay pixels.
 * TSkinImageList lists image files, loads each one on first use, and IconSkinSettings picks items
 * from two such lists by index.
 */
#include "core/imaging/ImageOverlaying.h"

#include "core/app/FolderTable.h"
#include "core/imaging/ImagingErrors.h"
#include "core/imaging/PngUnit.h"
#include "support/IconTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gs {
namespace {

using test::Filled;

// TRGBQuad fields are blue, green, red and alpha in that order, so red is the third value.
constexpr TRGBQuad Red{0, 0, 255, 255};
constexpr TRGBQuad Green{0, 255, 0, 255};
constexpr TRGBQuad Blue{255, 0, 0, 255};
constexpr TRGBQuad Fuchsia{255, 0, 255, 255};
// Fully transparent black; the untouched parts of the transparent 32-bit icons below must equal
// it.
constexpr TRGBQuad Clear{0, 0, 0, 0};

// A 32 x 32 icon: transparent left half, opaque green right half, and one
// half-transparent blue pixel at (4, 4).
TBitmap SampleIcon()
{
    // Pixels not set keep the new bitmap's content, which the tests treat as alpha 0 on the left
    // half; the pixel at (4, 4) is blue 200 at alpha 100.
    TBitmap icon(32, 32, pf32bit);
    for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 32; ++x)
            icon.SetPixel(x, y, Green);
    icon.SetPixel(4, 4, TRGBQuad{200, 0, 0, 100});
    return icon;
}

// True when every pixel of the rectangle has that colour.
::testing::AssertionResult AllPixels(const TBitmap& bitmap, TRect rect, TRGBQuad colour)
{
    // Right and Bottom are exclusive; the failure message prints the channels in blue, green, red,
    // alpha order.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x) {
            const TRGBQuad p = bitmap.Pixel(x, y);
            if (!(p == colour))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int(p.Blue) << "," << int(p.Green) << ","
                       << int(p.Red) << "," << int(p.Reserved);
        }
    return ::testing::AssertionSuccess();
}

TEST(ImageOverlayingTest, PlacementNames)
{
    const auto placements = Placements();
    // Six placements, each at the index equal to its enum value.
    ASSERT_EQ(placements.size(), 6u);
    const char* display[] = {"Stretch to fit", "Top", "Bottom", "Left", "Right", "Central"};
    const char* command[] = {"stretch-to-fit", "top", "bottom", "left", "right", "central"};
    for (int i = 0; i < PlacementCount; ++i) {
        EXPECT_EQ(placements[static_cast<std::size_t>(i)].Placement, i);
        EXPECT_STREQ(PlacementInfo(i).DisplayName, display[i]);
        EXPECT_STREQ(PlacementInfo(i).CommandLineName, command[i]);
        ASSERT_NE(FindPlacement(command[i]), nullptr);
        EXPECT_EQ(FindPlacement(command[i])->Placement, i);
    }
    // Command-line names match regardless of letter case, display names do not match, and an empty
    // name finds nothing.
    EXPECT_EQ(FindPlacement("Stretch-To-Fit")->Placement, plStretchToFit);
    EXPECT_EQ(FindPlacement("Stretch to fit"), nullptr);
    EXPECT_EQ(FindPlacement(""), nullptr);
    // PlacementInfo throws ERangeError outside 0 to 5.
    EXPECT_THROW(PlacementInfo(-1), ERangeError);
    EXPECT_THROW(PlacementInfo(6), ERangeError);
    // Backgrounds offer one placement fewer than overlays.
    EXPECT_EQ(BackgroundPlacementCount, 5);
}

TEST(ImageOverlayingTest, FitPlacement)
{
    struct Row {
        const char* Name;
        TPlacement Placement;
        TPoint Icon, Image, Expected;
    };
    // Outside stretch, an image shrinks by one factor to fit the icon, truncating, and is never
    // enlarged: 256 x 128 in 32 x 32 becomes 32 x 16, 30 x 20 in 10 x 10 gives 20 * 10 / 30 =
    // 6.67, so 6, and 1000 x 1 keeps at least one row. Stretch always takes the icon's size, but
    // an empty image or icon always gives 0 x 0.
    const Row rows[] = {
        {"stretch enlarges", plStretchToFit, {32, 32}, {7, 5}, {32, 32}},
        {"stretch shrinks and distorts", plStretchToFit, {32, 32}, {256, 128}, {32, 32}},
        {"wide image on top", plTop, {32, 32}, {256, 128}, {32, 16}},
        {"wide image on a wide icon", plBottom, {48, 32}, {256, 128}, {48, 24}},
        {"tall image", plLeft, {32, 32}, {100, 200}, {16, 32}},
        {"same aspect", plCentral, {32, 32}, {64, 64}, {32, 32}},
        {"same size", plRight, {32, 32}, {32, 32}, {32, 32}},
        {"wider only", plCentral, {32, 32}, {40, 10}, {32, 8}},
        {"as high, narrower", plCentral, {32, 32}, {10, 32}, {10, 32}},
        {"smaller in both keeps its size", plCentral, {32, 32}, {10, 20}, {10, 20}},
        {"smaller in both, any placement", plBottom, {256, 256}, {31, 31}, {31, 31}},
        {"a sliver keeps one pixel", plTop, {32, 32}, {1000, 1}, {32, 1}},
        {"thirds truncate", plTop, {10, 10}, {30, 20}, {10, 6}},
        {"empty image", plCentral, {32, 32}, {0, 10}, {0, 0}},
        {"empty image, stretched", plStretchToFit, {32, 32}, {10, 0}, {0, 0}},
        {"empty icon", plTop, {0, 0}, {10, 10}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(FitPlacement(row.Placement, row.Icon, row.Image), row.Expected);
    }
}

TEST(ImageOverlayingTest, PlacementOffset)
{
    struct Row {
        const char* Name;
        TPlacement Placement;
        TPoint Fitted, Expected;
    };
    // For a 32 x 32 icon, top and bottom centre across (32 - 11) / 2 = 10 and put the image at y 0
    // or 32 - 20 = 12; left and right centre down (32 - 20) / 2 = 6 and put it at x 0 or 32 - 11 =
    // 21; central does both, and a full-width 32 x 16 image gets y 8 for left, right and central.
    const Row rows[] = {
        {"stretch", plStretchToFit, {32, 32}, {0, 0}},
        {"top", plTop, {32, 16}, {0, 0}},
        {"bottom", plBottom, {32, 16}, {0, 16}},
        {"left", plLeft, {32, 16}, {0, 8}},
        {"right", plRight, {32, 16}, {0, 8}},
        {"central", plCentral, {32, 16}, {0, 8}},
        {"top, odd rest", plTop, {11, 20}, {10, 0}},
        {"bottom, odd rest", plBottom, {11, 20}, {10, 12}},
        {"left, small", plLeft, {11, 20}, {0, 6}},
        {"right, small", plRight, {11, 20}, {21, 6}},
        {"central, small", plCentral, {11, 20}, {10, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(PlacementOffset(row.Placement, TPoint{32, 32}, row.Fitted), row.Expected);
    }
}

TEST(ImageOverlayingTest, NoBackgroundAndNoOverlayCopiesTheIcon)
{
    const TBitmap icon = SampleIcon();
    const TBitmap empty;
    // A default layer and a layer pointing at an empty bitmap both count as no layer.
    const TSkinLayer nones[] = {TSkinLayer{}, TSkinLayer{&empty, plTop, 0}};
    for (const TSkinLayer& none : nones) {
        TBitmap target = Filled(5, 5, Red);
        // The target's previous 5 x 5 content is replaced, not drawn on.
        EXPECT_TRUE(SkinIcon(icon, target, none, none));
        EXPECT_EQ(target, icon);
    }
    // A 24-bit icon stays 24 bit.
    const TBitmap icon24 = Filled(16, 16, Blue, pf24bit);
    TBitmap target;
    EXPECT_TRUE(SkinIcon(icon24, target, TSkinLayer{}, TSkinLayer{}));
    EXPECT_EQ(target, icon24);
}

TEST(ImageOverlayingTest, EmptyIconGivesAnEmptyTarget)
{
    const TBitmap overlay = Filled(8, 8, Red);
    TBitmap target = Filled(5, 5, Red);
    // An empty icon gives an empty target even with overlays, and SkinIcon still reports success.
    EXPECT_TRUE(SkinIcon(TBitmap(), target, TSkinLayer{&overlay}, TSkinLayer{&overlay}));
    EXPECT_TRUE(target.Empty());
}

TEST(ImageOverlayingTest, BackgroundTransparency)
{
    const TBitmap icon = SampleIcon();
    const TBitmap background = Filled(32, 32, Red);
    struct Row {
        const char* Name;
        int Transparency;
        TRGBQuad UnderTransparent; // where the icon has alpha 0
        TRGBQuad UnderHalf;        // under the blue pixel of alpha 100
    };
    // The background's alpha is 255 minus Transparency, clamped to 0 to 255, so 100 gives 155, -40
    // gives 255 and 999 gives 0. Blue 200 under k = 155 goes 200 - 200 * 155 / 255 = 78, and red
    // goes 255 * 155 / 255 = 155. Under alpha 0 the background's red colour is still written, at
    // alpha 0.
    const Row rows[] = {
        // The icon's colour moves towards the background's by 155/255.
        {"opaque", 0, Red, TRGBQuad{78, 0, 155, 255}},
        {"clamped below 0", -40, Red, TRGBQuad{78, 0, 155, 255}},
        // Background alpha 155 over alpha 100: k = 55.
        {"faded", 100, TRGBQuad{0, 0, 255, 155}, TRGBQuad{157, 0, 55, 155}},
        // Nothing of the background is visible: the icon's own pixels.
        {"invisible", 255, TRGBQuad{0, 0, 255, 0}, TRGBQuad{200, 0, 0, 100}},
        {"clamped above 255", 999, TRGBQuad{0, 0, 255, 0}, TRGBQuad{200, 0, 0, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TBitmap target;
        ASSERT_TRUE(SkinIcon(icon, target, TSkinLayer{&background, plStretchToFit, row.Transparency}, TSkinLayer{}));
        EXPECT_EQ(target.PixelFormat(), pf32bit);
        // The region starts at y 5 so it skips the half-transparent pixel at (4, 4); the opaque
        // right half must come through unchanged.
        EXPECT_TRUE(AllPixels(target, TRect{0, 5, 16, 32}, row.UnderTransparent));
        EXPECT_TRUE(AllPixels(target, TRect{16, 0, 32, 32}, Green));
        EXPECT_EQ(target.Pixel(4, 4), row.UnderHalf);
    }
}

TEST(ImageOverlayingTest, InvisibleBackgroundKeepsTheIconsAlpha)
{
    const TBitmap icon = SampleIcon();
    const TBitmap background = Filled(32, 32, Red);
    TBitmap target;
    ASSERT_TRUE(SkinIcon(icon, target, TSkinLayer{&background, plStretchToFit, 255}, TSkinLayer{}));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const TRGBQuad expected = icon.Pixel(x, y);
            // Where the icon has alpha 0, only alpha is compared, since the colour there comes
            // from the background.
            ASSERT_EQ(target.Pixel(x, y).Reserved, expected.Reserved) << x << "," << y;
            if (expected.Reserved != 0) {
                ASSERT_EQ(target.Pixel(x, y), expected) << x << "," << y;
            }
        }
}

TEST(ImageOverlayingTest, OverlayTransparency)
{
    const TBitmap icon = Filled(32, 32, Green);
    // Red at alpha 200; an overlay of the icon's size is laid down unscaled.
    const TBitmap overlay = Filled(32, 32, TRGBQuad{0, 0, 255, 200});
    struct Row {
        const char* Name;
        int Transparency;
        TRGBQuad Expected;
    };
    // Transparency lowers the overlay's alpha of 200 by that amount, and k is 255 minus the
    // result; at k = 55 green goes 0 + 255 * 55 / 255 = 55 and red goes 255 - 55 = 200.
    const Row rows[] = {
        // k = 55: s + (d - s) * 55 / 255.
        {"own alpha", 0, TRGBQuad{0, 55, 200, 255}},
        // Alpha 100, k = 155.
        {"faded", 100, TRGBQuad{0, 155, 100, 255}},
        {"invisible", 255, Green},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TBitmap target;
        ASSERT_TRUE(SkinIcon(icon, target, TSkinLayer{}, TSkinLayer{&overlay, plCentral, row.Transparency}));
        EXPECT_TRUE(AllPixels(target, TRect{0, 0, 32, 32}, row.Expected));
    }
}

TEST(ImageOverlayingTest, WideOverlayOnTopAndBottom)
{
    const TBitmap icon(32, 32, pf32bit);
    const TBitmap overlay = Filled(256, 128, Red);
    struct Row {
        const char* Name;
        TPlacement Placement;
        TRect Covered, Untouched;
    };
    // The 256 x 128 overlay fits to 32 x 16, so top covers rows 0 to 15 and bottom rows 16 to 31,
    // while the rest of the transparent icon stays Clear.
    const Row rows[] = {
        {"top", plTop, TRect{0, 0, 32, 16}, TRect{0, 16, 32, 32}},
        {"bottom", plBottom, TRect{0, 16, 32, 32}, TRect{0, 0, 32, 16}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TBitmap target;
        ASSERT_TRUE(SkinIcon(icon, target, TSkinLayer{}, TSkinLayer{&overlay, row.Placement, 0}));
        EXPECT_TRUE(AllPixels(target, row.Covered, Red));
        EXPECT_TRUE(AllPixels(target, row.Untouched, Clear));
    }
}

TEST(ImageOverlayingTest, StretchToFitCoversTheIcon)
{
    const TBitmap icon = SampleIcon();
    // Sizes larger, smaller and equal to the icon, and 24- and 8-bit formats, must all fill the
    // whole icon when stretched.
    const TBitmap images[] = {Filled(7, 5, Red), Filled(300, 40, Red), Filled(32, 32, Red, pf24bit),
                              Filled(3, 3, Red, pf8bit)};
    for (const TBitmap& image : images) {
        SCOPED_TRACE(std::to_string(image.Width()) + "x" + std::to_string(image.Height()));
        TBitmap overlaid;
        ASSERT_TRUE(SkinIcon(icon, overlaid, TSkinLayer{}, TSkinLayer{&image, plStretchToFit, 0}));
        EXPECT_TRUE(AllPixels(overlaid, TRect{0, 0, 32, 32}, Red));
        // Behind the icon, the background shows only where the icon is not opaque.
        TBitmap underlaid;
        ASSERT_TRUE(SkinIcon(icon, underlaid, TSkinLayer{&image, plStretchToFit, 0}, TSkinLayer{}));
        EXPECT_TRUE(AllPixels(underlaid, TRect{0, 5, 16, 32}, Red));
        EXPECT_TRUE(AllPixels(underlaid, TRect{16, 0, 32, 32}, Green));
    }
}

// Fuchsia overlay pixels leave the icon's own pixel in place, with or without alpha, while the
// blue block covers it exactly.
TEST(ImageOverlayingTest, FuchsiaOverlayPixelsAreNeverComposited)
{
    const TBitmap icon = SampleIcon();
    // A fuchsia-keyed picture: a blue block inside a fuchsia field, once
    // without alpha and once with the key colour opaque.
    for (TPixelFormat format : {pf24bit, pf32bit}) {
        SCOPED_TRACE(format);
        TBitmap overlay = Filled(32, 32, Fuchsia);
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x)
                overlay.SetPixel(x, y, Blue);
        overlay.SetPixelFormat(format);
        TBitmap target;
        ASSERT_TRUE(SkinIcon(icon, target, TSkinLayer{}, TSkinLayer{&overlay, plStretchToFit, 0}));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool inBlock = x >= 10 && x < 20 && y >= 10 && y < 20;
                ASSERT_EQ(target.Pixel(x, y), inBlock ? Blue : icon.Pixel(x, y)) << x << "," << y;
            }
    }
    // Scaled down, the key colour's field stays a key colour away from the edges.
    TBitmap big = Filled(64, 64, Fuchsia, pf24bit);
    TBitmap target;
    ASSERT_TRUE(SkinIcon(icon, target, TSkinLayer{}, TSkinLayer{&big, plStretchToFit, 0}));
    EXPECT_EQ(target, icon);
}

TEST(ImageOverlayingTest, SmallImageKeepsItsSizeAndPlace)
{
    const TBitmap icon(32, 32, pf32bit);
    // A checkered 8 x 4 image: any resampling would blur it.
    TBitmap overlay(8, 4, pf32bit);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            overlay.SetPixel(x, y, (x + y) % 2 ? Red : Blue);
    struct Row {
        const char* Name;
        TPlacement Placement;
        TPoint At;
    };
    // The 8 x 4 image stays 8 x 4: top gives x (32 - 8) / 2 = 12, bottom gives y 32 - 4 = 28, left
    // and right give y (32 - 4) / 2 = 14, and right gives x 32 - 8 = 24.
    const Row rows[] = {
        {"top", plTop, {12, 0}},    {"bottom", plBottom, {12, 28}}, {"left", plLeft, {0, 14}},
        {"right", plRight, {24, 14}}, {"central", plCentral, {12, 14}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TBitmap target;
        ASSERT_TRUE(SkinIcon(icon, target, TSkinLayer{}, TSkinLayer{&overlay, row.Placement, 0}));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int ox = x - row.At.X;
                const int oy = y - row.At.Y;
                const bool inside = ox >= 0 && ox < 8 && oy >= 0 && oy < 4;
                // Any pixel outside the placed image must stay Clear, so a resampled or shifted
                // image would fail here.
                ASSERT_EQ(target.Pixel(x, y), inside ? overlay.Pixel(ox, oy) : Clear) << x << "," << y;
            }
    }
}

TEST(ImageOverlayingTest, BackgroundPlacedBehindTheIcon)
{
    // A 256 x 128 background at the bottom of a transparent icon fills the
    // lower half; the upper half stays transparent.
    const TBitmap icon(32, 32, pf32bit);
    const TBitmap background = Filled(256, 128, Blue);
    TBitmap target;
    ASSERT_TRUE(SkinIcon(icon, target, TSkinLayer{&background, plBottom, 0}, TSkinLayer{}));
    EXPECT_TRUE(AllPixels(target, TRect{0, 16, 32, 32}, Blue));
    EXPECT_TRUE(AllPixels(target, TRect{0, 0, 32, 16}, Clear));
}

TEST(ImageOverlayingTest, OverlayGoesOverBackgroundAndIcon)
{
    const TBitmap icon = SampleIcon();
    const TBitmap background = Filled(32, 32, Blue);
    const TBitmap overlay = Filled(4, 4, Red);
    TBitmap target;
    ASSERT_TRUE(SkinIcon(icon, target, TSkinLayer{&background, plStretchToFit, 0},
                         TSkinLayer{&overlay, plRight, 0}));
    // The 4 x 4 overlay on the right sits at x 28 and y 14, over the opaque green half.
    EXPECT_TRUE(AllPixels(target, TRect{28, 14, 32, 18}, Red));
    // The blue background shows where the icon is transparent; green stays where the overlay does
    // not reach.
    EXPECT_TRUE(AllPixels(target, TRect{0, 5, 16, 32}, Blue));
    EXPECT_TRUE(AllPixels(target, TRect{16, 0, 28, 32}, Green));
}

// An application folder with the templates folder and two image folders.
class SkinImageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The overlay folder holds images out of name order, a sub-folder with an upper-case
        // extension, an undecodable file and a text file, to test listing and loading.
        FApp = FTemp.Path() / "app";
        for (const char* folder : {"Template", "IconOverlays/sub", "IconBackgrounds"})
            std::filesystem::create_directories(FApp / folder);
        WritePng("Template/no_sign.png", Filled(4, 4, Blue));
        WritePng("IconOverlays/b.png", Filled(32, 32, Red));
        WritePng("IconOverlays/a.png", Filled(16, 16, Green));
        WritePng("IconOverlays/sub/c.PNG", Filled(8, 8, Blue));
        test::WriteFileBytes(FApp / "IconOverlays/broken.png", "not a picture");
        test::WriteFileBytes(FApp / "IconOverlays/notes.txt", "ignored");
        WritePng("IconBackgrounds/plate.png", Filled(64, 64, Blue));
        // The application folder is passed with a trailing slash.
        SetApplicationFolders(FFolders, FApp.string() + "/");
    }

    void WritePng(const std::string& relative, const TBitmap& bitmap)
    {
        test::WriteFileBytes(FApp / relative, EncodePng(bitmap, test::WriteOptions.Software));
    }

    std::string At(const std::string& relative) const { return (FApp / relative).string(); }

    // The folders the program hands the lists: its templates and application folders.
    TSkinImageFolders SkinFolders() const
    {
        // The template folder supplies item 0 and the application folder the image folders.
        return {FFolders.Path(Folder::TEMPLATES), FFolders.Path(Folder::TGM)};
    }

    test::TempDir FTemp;
    std::filesystem::path FApp;
    TFolderTable FFolders;
};

TEST_F(SkinImageListTest, ListsFromTheApplicationFolder)
{
    const TSkinImageList overlays = MakeOverlayList(SkinFolders());
    // Item 0 is the template's no_sign.png, then the overlay folder's files sorted by path,
    // searching sub-folders, taking .PNG in any case, keeping broken.png and leaving out
    // notes.txt.
    ASSERT_EQ(overlays.Count(), 5);
    EXPECT_EQ(overlays.Path(0), At("Template/no_sign.png"));
    EXPECT_EQ(overlays.Path(1), At("IconOverlays/a.png"));
    EXPECT_EQ(overlays.Path(2), At("IconOverlays/b.png"));
    EXPECT_EQ(overlays.Path(3), At("IconOverlays/broken.png"));
    EXPECT_EQ(overlays.Path(4), At("IconOverlays/sub/c.PNG"));
    // Indices outside the list give an empty path.
    EXPECT_EQ(overlays.Path(5), "");
    EXPECT_EQ(overlays.Path(-1), "");

    const TSkinImageList backgrounds = MakeBackgroundList(SkinFolders());
    ASSERT_EQ(backgrounds.Count(), 2);
    EXPECT_EQ(backgrounds.Path(1), At("IconBackgrounds/plate.png"));

    // The rows show Overlay is 1 when the list holds more than item 0, and 0 when it holds only
    // item 0.
    EXPECT_EQ(InitialSkinSettings(overlays), (IconSkinSettings{0, plStretchToFit, 0, 1, plStretchToFit, 0}));
    EXPECT_EQ(InitialSkinSettings(backgrounds).Overlay, 1);
}

TEST_F(SkinImageListTest, MissingFoldersGiveOnlyNone)
{
    std::filesystem::remove_all(FApp / "IconOverlays");
    const TSkinImageList overlays = MakeOverlayList(SkinFolders());
    ASSERT_EQ(overlays.Count(), 1);
    EXPECT_EQ(overlays.Path(0), At("Template/no_sign.png"));
    EXPECT_EQ(InitialSkinSettings(overlays).Overlay, 0);
}

TEST_F(SkinImageListTest, ImagesLoadOnceAndStayPut)
{
    TSkinImageList overlays = MakeOverlayList(SkinFolders());
    // Images load on first request, and the pointer returned stays valid for the list's lifetime.
    const TBitmap* first = overlays.Image(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 32);
    // Later changes on disk and added items do not disturb a loaded image.
    WritePng("IconOverlays/b.png", Filled(5, 5, Red));
    // Twenty added items must not move or reload images already loaded, nor may a changed file on
    // disk.
    for (int i = 0; i < 20; ++i)
        overlays.AddFile(At("IconOverlays/a.png"));
    EXPECT_EQ(overlays.Image(2), first);
    EXPECT_EQ(first->Width(), 32);

    // An undecodable file gives null each time, as do indices outside the list; item 0 loads as
    // the 4 x 4 template.
    EXPECT_EQ(overlays.Image(3), nullptr); // broken.png
    EXPECT_EQ(overlays.Image(3), nullptr);
    EXPECT_EQ(overlays.Image(-1), nullptr);
    EXPECT_EQ(overlays.Image(overlays.Count()), nullptr);
    ASSERT_NE(overlays.Image(0), nullptr);
    EXPECT_EQ(overlays.Image(0)->Width(), 4);
}

TEST_F(SkinImageListTest, BrowsedFiles)
{
    TSkinImageList backgrounds = MakeBackgroundList(SkinFolders());
    // AddFile returns the new item's index, 2 in a two-item list; a missing file, a folder or an
    // empty path gives -1 and leaves the list unchanged.
    EXPECT_EQ(backgrounds.AddFile(At("IconOverlays/sub/c.PNG")), 2);
    EXPECT_EQ(backgrounds.AddFile(At("IconOverlays/missing.png")), -1);
    EXPECT_EQ(backgrounds.AddFile(At("IconOverlays")), -1);
    EXPECT_EQ(backgrounds.AddFile(""), -1);
    EXPECT_EQ(backgrounds.Count(), 3);
    EXPECT_EQ(backgrounds.Path(2), At("IconOverlays/sub/c.PNG"));
}

TEST_F(SkinImageListTest, SettingsChooseFromTheLists)
{
    TSkinImageList overlays = MakeOverlayList(SkinFolders());
    TSkinImageList backgrounds = MakeBackgroundList(SkinFolders());
    const TBitmap icon(32, 32, pf32bit);
    struct Row {
        const char* Name;
        int Background, Overlay;
        TRGBQuad Expected;
    };
    // Index 0 counts as none even though its image loads, and undecodable or out-of-range indices
    // count as none too, with SkinIcon still reporting success.
    const Row rows[] = {
        {"item 0 is none", 0, 0, Clear},
        {"overlay b", 0, 2, Red},
        {"background plate", 1, 0, Blue},
        {"overlay over background", 1, 2, Red},
        {"undecodable is none", 0, 3, Clear},
        {"outside the lists is none", 7, -2, Clear},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        IconSkinSettings settings;
        settings.Background = row.Background;
        settings.Overlay = row.Overlay;
        TBitmap target;
        ASSERT_TRUE(SkinIcon(icon, target, settings, backgrounds, overlays));
        EXPECT_TRUE(AllPixels(target, TRect{0, 0, 32, 32}, row.Expected));
    }
}

} // namespace
} // namespace gs
