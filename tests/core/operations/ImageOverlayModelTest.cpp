/*
 * Checks the icon skinning operations. SkinCheckedLists runs a skinner over every format of each
 * checked entry and writes an entry's results only if all its formats succeed; failures come back
 * as TSkinProblem name and message. TFittedLayers keeps layers scaled to an icon size, and
 * SkinIcon must give the same pixels with them as with the raw layers. TImageOverlayModel gathers
 * overlay and background images from folders and keeps its settings inside those lists. It also
 * picks preview formats, and its image lists persist through ini sections. TRepaintPostponer folds
 * bursts of changes into one repaint.
 */
#include "core/operations/ImageOverlayModel.h"
#include "core/icons/BitmapList.h"
#include "core/imaging/PngUnit.h"
#include "core/ini/AcceleratedIniFile.h"
#include "support/IconTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace gs {
namespace {

using test::Filled;

constexpr TRGBQuad Red{0, 0, 255, 255};
constexpr TRGBQuad Blue{255, 0, 0, 255};
// Green uses 200, not 255, so it differs from every other colour used here.
constexpr TRGBQuad Green{0, 200, 0, 255};

// An icon of one colour in the given sizes, each format labelled 32 bits.
std::unique_ptr<TBitmapList> IconOf(TRGBQuad colour, std::initializer_list<int> sides)
{
    auto list = std::make_unique<TBitmapList>();
    for (int side : sides)
        list->AddBitmap("32", std::make_unique<TBitmap>(Filled(side, side, colour)));
    return list;
}

TEST(SkinCheckedListsTest, AnEntryIsSkinnedWholeOrNotAtAll)
{
    auto good = IconOf(Red, {16, 32});
    auto failing = IconOf(Red, {16, 24, 32});
    auto throwing = IconOf(Red, {16, 32});
    auto unchecked = IconOf(Red, {16});
    auto empty = std::make_unique<TBitmapList>();
    TCheckedBitmapLists entries{
        {"good", "", good.get(), true},        {"fails at 24", "", failing.get(), true},
        {"throws at 32", "", throwing.get(), true}, {"unchecked", "", unchecked.get(), false},
        {"no formats", "", empty.get(), true},  {"no list", "", nullptr, true},
    };
    // Paints every format green; the second icon's 24 x 24 format reports a
    // failure after its 16 x 16 one succeeded, and the third icon's last
    // format throws.
    int calls = 0;
    // Call order: good 16 and 32 are calls 1 and 2; failing 16 and 24 are calls 3 and 4, where 24
    // fails; throwing 16 and 32 are calls 5 and 6. So the throw hits only the third icon's last
    // format.
    const auto skinner = [&](const TBitmap& format, TBitmap& target) {
        ++calls;
        target = Filled(format.Width(), format.Height(), Green);
        if (format.Width() == 24)
            return false;
        if (format.Width() == 32 && calls == 6)
            throw std::runtime_error("out of memory");
        return true;
    };
    const std::vector<TSkinProblem> problems = SkinCheckedLists(entries, skinner);

    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].Name, "fails at 24");
    // The failure message names the failing format by its size, "24x24".
    EXPECT_NE(problems[0].Message.find("24x24"), std::string::npos) << problems[0].Message;
    EXPECT_EQ(problems[1].Name, "throws at 32");
    // An exception's own message becomes the problem message unchanged.
    EXPECT_EQ(problems[1].Message, "out of memory");

    for (std::size_t i = 0; i < good->Count(); ++i)
        EXPECT_EQ(good->Bitmaps(i)->Pixel(0, 0), Green) << "good format " << i;
    // The failed icons keep every format as it was, the ones skinned before
    // the failure included.
    for (TBitmapList* kept : {failing.get(), throwing.get(), unchecked.get()})
        for (std::size_t i = 0; i < kept->Count(); ++i)
            EXPECT_EQ(*kept->Bitmaps(i), Filled(kept->Bitmaps(i)->Width(), kept->Bitmaps(i)->Width(), Red));
    // Skipped calls: the unchecked entry is never run, the empty list has no formats and the null
    // list has no list; the failing entry also stops before its 32 x 32 format.
    EXPECT_EQ(calls, 2 + 2 + 2) << "the unchecked entry is never skinned; a failure stops its entry";
}

// The two-layer overload must put into each format exactly what SkinIcon makes from it, and must
// keep the format's "32" label.
TEST(SkinCheckedListsTest, FormatsGetWhatSkinIconMakes)
{
    auto icon = IconOf(Red, {16, 48});
    const TBitmap originalSmall = *icon->Bitmaps(0);
    const TBitmap originalLarge = *icon->Bitmaps(1);
    TCheckedBitmapLists entries{{"icon", "icon.ico", icon.get(), true}};
    TBitmap overlay = Filled(32, 8, Blue);
    TBitmap background = Filled(8, 8, Green);
    // A TSkinLayer is an image, a placement and a transparency, here 40 for the background and 0
    // for the overlay.
    const TSkinLayer back{&background, plCentral, 40};
    const TSkinLayer over{&overlay, plBottom, 0};

    EXPECT_TRUE(SkinCheckedLists(entries, back, over).empty());
    TBitmap expectedSmall;
    TBitmap expectedLarge;
    ASSERT_TRUE(SkinIcon(originalSmall, expectedSmall, back, over));
    ASSERT_TRUE(SkinIcon(originalLarge, expectedLarge, back, over));
    EXPECT_EQ(*icon->Bitmaps(0), expectedSmall);
    EXPECT_EQ(*icon->Bitmaps(1), expectedLarge);
    // Guards that skinning changed the pixels; otherwise the equalities above could hold
    // trivially.
    EXPECT_NE(*icon->Bitmaps(1), originalLarge);
    EXPECT_EQ(icon->Strings(1), "32");
}

// A picture with detail in both directions and graded alpha, so that any
// difference in scaling or placing shows in the pixels.
TBitmap Patterned(int width, int height, TPixelFormat format)
{
    // The picture is drawn at 32 bits and then set to the requested format. Colour bytes wrap
    // through the uint8_t casts, and alpha runs from 40 to 239, never fully opaque or clear.
    TBitmap bitmap(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y,
                            TRGBQuad{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                                     static_cast<std::uint8_t>((x ^ y) * 5), static_cast<std::uint8_t>(40 + (x + y) % 200)});
    bitmap.SetPixelFormat(format);
    return bitmap;
}

TEST(FittedLayersTest, ScaledOnceTheyGiveSkinIconsOwnPixels)
{
    const TBitmap wide32 = Patterned(90, 30, pf32bit);
    const TBitmap tall24 = Patterned(20, 70, pf24bit);
    const TBitmap small32 = Patterned(6, 5, pf32bit);
    const TBitmap icons[] = {Patterned(16, 16, pf32bit), Patterned(48, 48, pf32bit), Patterned(32, 24, pf32bit)};
    TFittedLayers backgrounds;
    TFittedLayers overlays;
    // Three images of different shape and depth, under every placement, are each fitted to square
    // and non-square icon sizes.
    for (const TBitmap* image : {&wide32, &tall24, &small32})
        for (const TPlacementInfo& placement : Placements())
            // Each icon size twice: the second time the kept image serves.
            for (int round = 0; round < 2; ++round)
                for (const TBitmap& icon : icons) {
                    const TSkinLayer background{image, placement.Placement, 30};
                    // The overlay takes the next placement, wrapping at PlacementCount, so the two
                    // layers never share one.
                    const TSkinLayer overlay{&wide32, TPlacement((placement.Placement + 1) % PlacementCount), 0};
                    const TPoint size{icon.Width(), icon.Height()};
                    TBitmap expected;
                    TBitmap fitted;
                    ASSERT_TRUE(SkinIcon(icon, expected, background, overlay));
                    // Fitted layers come from each cache; the second round must reuse the kept
                    // scaled image and still match exactly.
                    ASSERT_TRUE(SkinIcon(icon, fitted, backgrounds.Fitted(background, size),
                                         overlays.Fitted(overlay, size)));
                    EXPECT_EQ(fitted, expected) << image->Width() << "x" << image->Height() << " "
                                                << placement.DisplayName << " on " << size.X << "x" << size.Y;
                }
    // A layer with no image fits to a layer with no image rather than failing.
    EXPECT_EQ(backgrounds.Fitted(TSkinLayer{}, {16, 16}).Image, nullptr);
}

class ImageOverlayModelTest : public ::testing::Test {
protected:
    // Builds the folder layout the model scans, with one PNG in each folder. FFolders is the
    // Template folder plus the temp root that holds IconOverlays and IconBackgrounds; "mine" holds
    // a file only reachable by adding it.
    void SetUp() override
    {
        for (const char* folder : {"Template", "IconOverlays", "IconBackgrounds", "mine"})
            std::filesystem::create_directories(FTemp.Path() / folder);
        WritePng("Template/no_sign.png", Filled(4, 4, Red));
        WritePng("IconOverlays/badge.png", Filled(8, 8, Blue));
        WritePng("IconBackgrounds/plate.png", Filled(64, 64, Green));
        WritePng("mine/extra.png", Filled(8, 8, Green));
        FFolders = {At("Template"), FTemp.Path().string()};
    }
    void WritePng(const std::string& relative, const TBitmap& bitmap)
    {
        test::WriteFileBytes(FTemp.Path() / relative, EncodePng(bitmap, test::WriteOptions.Software));
    }
    std::string At(const std::string& relative) const { return (FTemp.Path() / relative).string(); }

    test::TempDir FTemp;
    TSkinImageFolders FFolders;
};

TEST_F(ImageOverlayModelTest, ImageListsAreKeptBetweenRuns)
{
    std::istringstream nothing;
    TAcceleratedIniFile settings(nothing, false, false);
    // A stale key "7" must vanish once StoreSkinImageList rewrites the section.
    settings.WriteString(OverlayFilesSection, "7", "left over from an older list");
    {
        TCheckedBitmapLists entries;
        TImageOverlayModel model(entries, FFolders);
        // The browsed file goes after the two overlay entries the model found itself, at position
        // 2.
        ASSERT_EQ(model.Overlays().AddFile(At("mine/extra.png")), 2);
        StoreSkinImageList(settings, OverlayFilesSection, model.Overlays());
        StoreSkinImageList(settings, BackgroundFilesSection, model.Backgrounds());
    }
    TStrings keys;
    settings.ReadSection(OverlayFilesSection, keys);
    // Keys are list positions; position 0 is not stored, so the section holds exactly "1" and "2".
    EXPECT_EQ(keys, (TStrings{"1", "2"}));
    EXPECT_EQ(settings.ReadString(OverlayFilesSection, "1", {}), At("IconOverlays/badge.png"));
    EXPECT_EQ(settings.ReadString(OverlayFilesSection, "2", {}), At("mine/extra.png"));
    EXPECT_EQ(settings.ReadString(BackgroundFilesSection, "1", {}), At("IconBackgrounds/plate.png"));

    // The next run finds the folder's images itself and adds only the
    // browsed file that still exists, once.
    settings.WriteString(OverlayFilesSection, "3", At("mine/gone.png"));
    TCheckedBitmapLists entries;
    TImageOverlayModel model(entries, FFolders);
    RestoreSkinImageList(settings, OverlayFilesSection, model.Overlays());
    RestoreSkinImageList(settings, BackgroundFilesSection, model.Backgrounds());
    // Three overlays: extra.png comes back once even though the restored list also names it.
    // Backgrounds stay at 2, as the folder's plate is not added twice.
    ASSERT_EQ(model.Overlays().Count(), 3);
    EXPECT_EQ(model.Overlays().Path(2), At("mine/extra.png"));
    EXPECT_EQ(model.Backgrounds().Count(), 2);
}

TEST_F(ImageOverlayModelTest, SettingsStayWithinTheLists)
{
    TCheckedBitmapLists entries;
    TImageOverlayModel model(entries, FFolders);
    // Field order is background index, placement and transparency, then overlay index, placement
    // and transparency, as the checks after SetSettings below confirm.
    EXPECT_EQ(model.Settings(), (IconSkinSettings{0, plStretchToFit, 0, 1, plStretchToFit, 0}));
    EXPECT_EQ(model.Background().Image, nullptr);
    ASSERT_NE(model.Overlay().Image, nullptr);
    EXPECT_EQ(model.Overlay().Image->Width(), 8);

    struct Row {
        const char* Name;
        IconSkinSettings Given;
        IconSkinSettings Taken;
    };
    // Out-of-list indices become 0. Transparency is clamped into 0 to 255. Unknown placements
    // become plStretchToFit, and so does a background asked to use plCentral.
    const Row rows[] = {
        {"valid", {1, plBottom, 30, 1, plCentral, 255}, {1, plBottom, 30, 1, plCentral, 255}},
        {"background has no Central", {1, plCentral, 0, 0, plCentral, 0}, {1, plStretchToFit, 0, 0, plCentral, 0}},
        {"choices outside the lists", {2, plTop, 0, -1, plTop, 0}, {0, plTop, 0, 0, plTop, 0}},
        {"transparency clamped", {0, plTop, -5, 0, plTop, 300}, {0, plTop, 0, 0, plTop, 255}},
        {"unknown placement", {0, TPlacement(9), 0, 0, TPlacement(-1), 0}, {0, plStretchToFit, 0, 0, plStretchToFit, 0}},
    };
    for (const Row& row : rows) {
        model.SetSettings(row.Given);
        EXPECT_EQ(model.Settings(), row.Taken) << row.Name;
    }
    model.SetSettings({1, plBottom, 30, 1, plCentral, 200});
    const TSkinLayer background = model.Background();
    ASSERT_NE(background.Image, nullptr);
    EXPECT_EQ(background.Image->Width(), 64);
    EXPECT_EQ(background.Placement, plBottom);
    EXPECT_EQ(background.Transparency, 30);
    EXPECT_EQ(model.Overlay().Transparency, 200);
    model.Reset();
    // Reset returns to what InitialSkinSettings derives from the overlay list.
    EXPECT_EQ(model.Settings(), InitialSkinSettings(model.Overlays()));
}

TEST_F(ImageOverlayModelTest, PreviewsOfTheEntries)
{
    auto icon = IconOf(Red, {16, 256, 48, 64});
    auto large = IconOf(Red, {128, 96});
    TCheckedBitmapLists entries{{"icon", "", icon.get(), true}, {"none", "", nullptr, true},
                                {"large", "", large.get(), true}};
    TImageOverlayModel model(entries, FFolders);
    ASSERT_NE(model.RowBitmap(0), nullptr);
    // The row preview takes the largest format no bigger than 64, here 64 out of 16, 256, 48 and
    // 64.
    EXPECT_EQ(model.RowBitmap(0)->Width(), 64) << "the largest below 65 x 65";
    ASSERT_NE(model.BigPictureBitmap(0), nullptr);
    EXPECT_EQ(model.BigPictureBitmap(0)->Width(), 256);
    // With only formats above 64 (128, 96), the smallest of them is taken.
    EXPECT_EQ(model.RowBitmap(2)->Width(), 96) << "only larger formats: the smallest";
    EXPECT_EQ(model.RowBitmap(1), nullptr);
    EXPECT_EQ(model.BigPictureBitmap(3), nullptr);
    // BigPictureEntry keeps a valid index, including one whose list is null, and maps -1 and
    // out-of-range ones to 0. It gives -1 when there are no entries.
    EXPECT_EQ(model.BigPictureEntry(-1), 0);
    EXPECT_EQ(model.BigPictureEntry(1), 1);
    EXPECT_EQ(model.BigPictureEntry(5), 0);
    EXPECT_EQ(model.BigPictureEntry(2), 2);
    TCheckedBitmapLists none;
    EXPECT_EQ(TImageOverlayModel(none, FFolders).BigPictureEntry(0), -1);

    // Thumbnails keep the aspect ratio inside their box.
    EXPECT_EQ(FitIntoBox({256, 128}, 128), (TPoint{128, 64}));
    EXPECT_EQ(FitIntoBox({10, 40}, 64), (TPoint{16, 64}));
    // The longer side fills the box and the shorter keeps the ratio: 1000 x 1 gives 64 x 1, and a
    // zero side gives 0 x 0.
    EXPECT_EQ(FitIntoBox({1000, 1}, 64), (TPoint{64, 1}));
    EXPECT_EQ(FitIntoBox({0, 5}, 64), (TPoint{0, 0}));
    const TBitmap thumbnail = BoxThumbnail(Filled(32, 16, Blue), 64);
    EXPECT_EQ(thumbnail.Width(), 64);
    EXPECT_EQ(thumbnail.Height(), 32);
    EXPECT_TRUE(BoxThumbnail(TBitmap(), 64).Empty());
}

TEST(RepaintPostponerTest, ABurstOfChangesRepaintsOnceAfterAQuietTick)
{
    TRepaintPostponer postponer;
    // Schedule answers true only when it starts the timer. Tick answers true only on a tick with
    // no Schedule since the previous one, and then stops the timer.
    EXPECT_FALSE(postponer.Tick()) << "a tick of a stopped timer does nothing";
    EXPECT_TRUE(postponer.Schedule()) << "the first change starts the timer";
    EXPECT_FALSE(postponer.Schedule());
    EXPECT_FALSE(postponer.Schedule());
    EXPECT_FALSE(postponer.Tick()) << "changes since the last tick postpone the repaint";
    EXPECT_TRUE(postponer.Running());
    EXPECT_TRUE(postponer.Tick()) << "a quiet tick repaints";
    EXPECT_FALSE(postponer.Running());
    EXPECT_TRUE(postponer.Schedule()) << "the next change starts the timer again";
}

} // namespace
} // namespace gs
