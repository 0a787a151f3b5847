/*
 * Tests TBitmapList, which holds bitmaps labelled with a bit depth and builds icons from them,
 * along with EncodeIconImage. MakeIcon builds icons from size and depth pairs, and FormatsOf reads
 * those pairs back from an icon or a list for comparison. The tests cover the list's order
 * (deepest first) against the built icon's order (smallest first), label parsing, picking a
 * bitmap, ownership under KeepBitmaps, and saving to an .ico file or to one icon of a library.
 * They also cover refusing bad input and leaving out formats that cannot be encoded or decoded.
 * The second block checks palette reduction, the choice of PNG by size, and the reuse of stored
 * image data.
 */
#include "IconTestBuilders.h"

#include "core/icons/BitmapList.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace gs {
namespace {

// Storage of a new format whose encoding is already chosen.
TFormatStorage EncodedAs(TFormatEncoding encoding)
{
    // Only Encoding is set. The result is passed as AddBitmap's third argument to fix the encoding
    // of a new format.
    TFormatStorage storage;
    storage.Encoding = encoding;
    return storage;
}


using test::MakeSolidDib;
using test::TBytes;

struct TFormat {
    int Size;
    int Bits;
};

std::unique_ptr<TMultiResIcon> MakeIcon(const std::vector<TFormat>& formats)
{
    auto icon = std::make_unique<TMultiResIcon>();
    for (const TFormat& format : formats)
        icon->Images().Add(std::make_unique<TIconImage>(TIconDirEntry{0, 0, 0, 0, 1, 0},
                                                        MakeSolidDib(format.Size, format.Size, format.Bits)));
    return icon;
}

std::vector<TFormat> FormatsOf(const TMultiResIcon& icon)
{
    std::vector<TFormat> formats;
    for (std::size_t i = 0; i < icon.Count(); ++i)
        formats.push_back({icon.Images()[i]->PixelWidth(), icon.Images()[i]->BitCount()});
    return formats;
}

std::vector<TFormat> FormatsOf(const TBitmapList& list)
{
    std::vector<TFormat> formats;
    for (std::size_t i = 0; i < list.Count(); ++i)
        formats.push_back({list.Bitmaps(i)->Width(), list.BitCount(i)});
    return formats;
}

// EXPECT_EQ on vectors of TFormat needs this operator, and PrintTo makes failures readable.
bool operator==(const TFormat& a, const TFormat& b) { return a.Size == b.Size && a.Bits == b.Bits; }

void PrintTo(const TFormat& format, std::ostream* out) { *out << format.Size << "px/" << format.Bits; }

// 16 and 32 pixels, each at 8 and 32 bits, in a mixed file order.
std::unique_ptr<TMultiResIcon> MixedIcon() { return MakeIcon({{16, 8}, {32, 32}, {16, 32}, {32, 8}}); }

TEST(BitmapList, ListsDeepestFirstAndSavesSmallestFirst)
{
    auto icon = MixedIcon();
    TBitmapList list = TBitmapList::CreateFromIcon(*icon);
    // Deepest first, then larger first within a depth.
    const std::vector<TFormat> listOrder{{32, 32}, {16, 32}, {32, 8}, {16, 8}};
    EXPECT_EQ(FormatsOf(list), listOrder);
    EXPECT_EQ(FormatsOf(*icon), listOrder) << "the icon's images take the list's order";

    // Smallest first, then shallower first within a size.
    const std::vector<TFormat> fileOrder{{16, 8}, {16, 32}, {32, 8}, {32, 32}};
    EXPECT_EQ(FormatsOf(*list.BuildIcon()), fileOrder);
}

TEST(BitmapList, ReadsBitCountsFromLabels)
{
    const struct {
        const char* Label;
        int Bits;
        int Colours;
    } cases[] = {
        {"1", 1, 2}, {"4", 4, 16}, {"8", 8, 256}, {"16", 16, 65536}, {"24", 24, 0}, {"32", 32, 0},
        {"32 bits", 32, 0}, {"bits: 8", 8, 256}, {"-4", -4, 0}, {"none", 0, 0}, {"", 0, 0}, {"1x6", 16, 65536},
    };
    for (const auto& row : cases) {
        TBitmapList list;
        list.AddBitmap(row.Label, std::make_unique<TBitmap>(1, 1));
        EXPECT_EQ(list.BitCount(0), row.Bits) << row.Label;
        EXPECT_EQ(list.ColourCount(0), row.Colours) << row.Label;
    }
}

TEST(BitmapList, PicksLargestAndBestBelowALimit)
{
    auto icon = MixedIcon();
    TBitmapList list = TBitmapList::CreateFromIcon(*icon);
    EXPECT_EQ(list.LargestBitmap(), list.Bitmaps(0));
    // "Below" means strictly smaller: 32 pixels fit under 33, 16 fit under 17, and nothing fits
    // under 16, which falls back to entry 0.
    EXPECT_EQ(list.BestBitmapBelow(33, 33), list.Bitmaps(0));
    EXPECT_EQ(list.BestBitmapBelow(17, 17), list.Bitmaps(1));
    EXPECT_EQ(list.BestBitmapBelow(16, 16), list.Bitmaps(0)) << "nothing fits: entry 0";

    TBitmapList empty;
    EXPECT_EQ(empty.LargestBitmap(), nullptr);
    EXPECT_EQ(empty.BestBitmapBelow(64, 64), nullptr);
}

TEST(BitmapList, LargestIgnoresShallowerLargerFormats)
{
    TBitmapList list;
    // Only the deepest formats count, so the 48-pixel 8-bit bitmap loses to the 16-pixel 32-bit
    // one.
    list.AddBitmap("32", std::make_unique<TBitmap>(16, 16));
    list.AddBitmap("8", std::make_unique<TBitmap>(48, 48));
    EXPECT_EQ(list.LargestBitmap(), list.Bitmaps(0));
    // The larger 32-bit bitmap added later does not change the answer, because the result was
    // already worked out at the first call.
    list.AddBitmap("32", std::make_unique<TBitmap>(64, 64));
    EXPECT_EQ(list.LargestBitmap(), list.Bitmaps(0)) << "worked out once";
}

TEST(BitmapList, EncodesEachEntryAtItsLabel)
{
    TBitmap picture(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.SetPixel(x, y, TRGBQuad{10, 20, 30, static_cast<std::uint8_t>(x == 0 ? 0 : 128)});
    TBitmapList list;
    list.AddBitmap("24", std::make_unique<TBitmap>(picture));
    list.AddBitmap("32", std::make_unique<TBitmap>(picture));
    const auto icon = list.BuildIcon();
    ASSERT_EQ(icon->Count(), 2);
    EXPECT_EQ(icon->Images()[0]->BitCount(), 24);
    EXPECT_EQ(icon->Images()[1]->BitCount(), 32);
    EXPECT_EQ(test::Argb(icon->Images()[0]->GetBitmap(), 1, 1), 0xFF1E140Au) << "24 bits are opaque";
    EXPECT_EQ(test::Argb(icon->Images()[1]->GetBitmap(), 1, 1), 0x801E140Au) << "32 bits keep alpha";
    // A pixel with alpha 0 comes back as all zero, with its colour cleared.
    EXPECT_EQ(test::Argb(icon->Images()[1]->GetBitmap(), 0, 1), 0u);
}

TEST(BitmapList, LeavesOutFormatsThatCannotBeEncoded)
{
    TBitmapList list;
    list.AddBitmap("32", std::make_unique<TBitmap>(8, 8));
    list.AddBitmap("32", std::make_unique<TBitmap>());
    // An empty bitmap and the label "7", which is no usable depth, are both dropped, leaving one
    // image.
    list.AddBitmap("7", std::make_unique<TBitmap>(8, 8));
    EXPECT_EQ(list.BuildIcon()->Count(), 1);
}

TEST(BitmapList, KeptBitmapsOutliveTheList)
{
    TBitmap owned(2, 2);
    {
        TBitmapList list;
        list.AddBitmap("32", &owned);
        // The stack object is passed by pointer. KeepBitmaps(true) stops the list from deleting it
        // when the list is destroyed.
        list.KeepBitmaps(true);
    }
    EXPECT_EQ(owned.Width(), 2); // still alive; ASan would report a free of a stack object
}

TEST(BitmapList, SavesIconsAndRefusesProgramsAndOtherNames)
{
    test::TempDir dir;
    auto icon = MixedIcon();
    TBitmapList list = TBitmapList::CreateFromIcon(*icon);
    // Program files, other picture types and an index suffix on an .ico are refused, and no file
    // is created.
    for (const char* name : {"out.exe", "out.dll", "out.png", "out.ico,1"}) {
        EXPECT_THROW(list.SaveToFile((dir.Path() / name).string()), EIconError) << name;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / name)) << name;
    }
    const std::string ico = (dir.Path() / "out.ico").string();
    list.SaveToFile(ico);
    TBitmapList reread = TBitmapList::CreateFromFile(ico);
    EXPECT_EQ(FormatsOf(reread), FormatsOf(list));

    // An empty list writes nothing, not even an empty file.
    TBitmapList().SaveToFile((dir.Path() / "empty.ico").string());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "empty.ico"));
}

TEST(BitmapList, ReplacesOneIconOfALibrary)
{
    test::TempDir dir;
    TIconList icons;
    icons.AddIcon("alpha", MakeIcon({{16, 32}}));
    icons.AddIcon("beta", MakeIcon({{16, 8}}));
    icons.AddIcon("gamma", MakeIcon({{32, 4}}));
    const std::string library = (dir.Path() / "set.icl").string();
    T16BitWriter(icons).SaveToFile(library);

    // ",1" picks the 0-based icon 1, "beta", from the library.
    TBitmapList list = TBitmapList::CreateFromFile(library + ",1");
    EXPECT_EQ(FormatsOf(list), (std::vector<TFormat>{{16, 8}}));
    list.AddBitmap("32", std::make_unique<TBitmap>(48, 48));
    list.SaveToFile(library + ",1");
    const std::string written = test::ReadFileBytes(library);
    // Index 7 lies outside the three icons, so the call throws and the file keeps the bytes
    // written just before.
    EXPECT_THROW(list.SaveToFile(library + ",7"), EIconError) << "outside the library";
    EXPECT_EQ(test::ReadFileBytes(library), written);

    TIconLibrary reread;
    ASSERT_NO_THROW(reread.LoadFromFile(library));
    ASSERT_EQ(reread.Icons().Count(), 3u);
    EXPECT_EQ(reread.Icons().Names(1), "beta");
    // The added 48-pixel 32-bit format is saved after the 16-pixel one, smallest first. The icons
    // on either side are unchanged.
    EXPECT_EQ(FormatsOf(*reread.Icons().Icons(1)), (std::vector<TFormat>{{16, 8}, {48, 32}}));
    EXPECT_EQ(test::AllArgb(reread.Icons().Icons(0)->Images()[0]->GetBitmap()),
              test::AllArgb(icons.Icons(0)->Images()[0]->GetBitmap()));
    EXPECT_EQ(FormatsOf(*reread.Icons().Icons(2)), (std::vector<TFormat>{{32, 4}}));
}

TEST(BitmapList, RefusesWhatItCannotOpen)
{
    test::TempDir dir;
    const auto path = [&](const char* name) { return (dir.Path() / name).string(); };
    test::WriteFileBytes(path("bad.ico"), std::string("\x01\x00\x01\x00\x00\x00", 6));
    // A header the reader refuses yields an empty list, not an exception.
    EXPECT_TRUE(TBitmapList::CreateFromFile(path("bad.ico")).Empty()) << "a refused header is an empty list";
    EXPECT_THROW(TBitmapList::CreateFromFile(path("picture.png")), EIconError);
    test::WriteFileBytes(path("junk.icl"), std::string(64, '\0'));
    EXPECT_THROW(TBitmapList::CreateFromFile(path("junk.icl,0")), EIconError);

    TIconList icons;
    icons.AddIcon("only", MakeIcon({{16, 32}}));
    T16BitWriter(icons).SaveToFile(path("one.icl"));
    // With one icon in the library, both an index past it and no index at all throw
    // std::out_of_range.
    EXPECT_THROW(TBitmapList::CreateFromFile(path("one.icl,1")), std::out_of_range);
    EXPECT_THROW(TBitmapList::CreateFromFile(path("one.icl")), std::out_of_range);
}

// Reading looks at a PNG picture's header only; pixel data that does not
// decode is found when the list is made, and that format is left out too.
TEST(BitmapList, LeavesOutPicturesThatDoNotDecode)
{
    test::TempDir dir;
    const std::string whole = test::ReadFileBytes(test::TestDataPath("icons/png_colour_types.ico"));
    // Overwrites the start of the compressed pixels of the first `count` PNG pictures.
    const auto garbled = [&](std::size_t count) {
        std::string bytes = whole;
        std::size_t pixels = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Each search starts after the previous IDAT found, so the first `count` PNG pictures
            // are broken one apiece.
            pixels = bytes.find("IDAT", pixels) + 4;
            bytes.replace(pixels + 2, 6, "broken");
        }
        const std::string file = (dir.Path() / ("garbled" + std::to_string(count) + ".ico")).string();
        test::WriteFileBytes(file, bytes);
        return file;
    };
    const TBitmapList list = TBitmapList::CreateFromFile(garbled(1));
    // The broken picture is left out, and its problem is recorded in Problems rather than thrown.
    EXPECT_EQ(list.Count(), 4u);
    ASSERT_EQ(list.Problems().size(), 1u);
    EXPECT_EQ(list.Problems()[0].rfind("the 4x2 32-bit image left out: ", 0), 0u) << list.Problems()[0];
    // Once every picture that was garbled is left out and nothing remains, opening throws instead.
    EXPECT_THROW(TBitmapList::CreateFromFile(garbled(5)), EIconError) << "nothing left to open";
}

} // namespace
} // namespace gs

namespace gs {
namespace {

// A picture with `colours` different opaque colours and one pixel each of
// alpha 0 and alpha 10 (coloured).
TBitmap PictureWithColours(int size, int colours)
{
    TBitmap bitmap(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Colour indices cycle in raster order over 0 to colours - 1, with blue 7*i, green i
            // and red 200.
            const int i = (y * size + x) % colours;
            bitmap.SetPixel(x, y, {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i), 200, 255});
        }
    // Pixel (0, 0) becomes fully transparent, and pixel (1, 0) keeps a colour under alpha 10.
    bitmap.SetPixel(0, 0, {});
    bitmap.SetPixel(1, 0, {90, 80, 70, 10});
    return bitmap;
}

// The picture as a palette format shows it: what alpha 15 or less leaves is
// transparent, whatever colour it had.
TBitmap AsMasked(TBitmap bitmap)
{
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Pixel(x, y).Reserved <= 15)
                bitmap.SetPixel(x, y, {});
    return bitmap;
}

TEST(IconEncoding, PaletteFormatsWhoseColoursFitKeepEveryPixel)
{
    struct Case {
        int Bits;
        int Colours;
    };
    // Each case has no more colours than the depth holds: 256 at 8 bits, 16 at 4 and 2 at 1.
    for (const Case c : {Case{8, 200}, Case{8, 256}, Case{4, 16}, Case{4, 3}, Case{1, 2}}) {
        const TBitmap picture = PictureWithColours(32, c.Colours);
        const auto image = EncodeIconImage(picture, c.Bits);
        EXPECT_EQ(image->BitCount(), c.Bits);
        EXPECT_EQ(test::AllArgb(AsMasked(image->GetBitmap())), test::AllArgb(AsMasked(picture)))
            << c.Bits << " bits, " << c.Colours << " colours";
    }
    // More colours than the depth holds are reduced.
    const auto reduced = EncodeIconImage(PictureWithColours(32, 300), 8);
    // 300 colours cannot fit in an 8-bit palette, so some pixels must come out different.
    EXPECT_NE(test::AllArgb(reduced->GetBitmap()), test::AllArgb(AsMasked(PictureWithColours(32, 300))));
}

TEST(IconEncoding, NewFormatsBecomePngBySizeAndKeepTheirAlpha)
{
    struct Case {
        int Size;
        int Bits;
        std::optional<int> PngFrom;
        bool Png;
    };
    // PngFrom is the size from which a new 32-bit format becomes PNG: 256 pixels from 256 is PNG,
    // and 128 from 256 is not. Without PngFrom nothing becomes PNG, and an 8-bit format never
    // does.
    for (const Case c : {Case{256, 32, 256, true}, Case{128, 32, 256, false}, Case{128, 32, 128, true},
                         Case{256, 32, std::nullopt, false}, Case{256, 8, 64, false}}) {
        TBitmapList list;
        list.AddBitmap(std::to_string(c.Bits), std::make_unique<TBitmap>(PictureWithColours(c.Size, 50)));
        const auto icon = list.BuildIcon({c.PngFrom});
        ASSERT_EQ(icon->Count(), 1u);
        EXPECT_EQ(icon->Images()[0]->IsPng(), c.Png) << c.Size << " pixels from " << c.PngFrom.value_or(0);
    }
    // A PNG format keeps the colour under low alpha; a bitmap format clears it.
    TBitmapList list;
    list.AddBitmap("32", std::make_unique<TBitmap>(PictureWithColours(16, 5)), EncodedAs(TFormatEncoding::Png));
    list.AddBitmap("32", std::make_unique<TBitmap>(PictureWithColours(24, 5)), EncodedAs(TFormatEncoding::Bitmap));
    const auto icon = list.BuildIcon();
    // The alpha-10 pixel {90, 80, 70} keeps its colour as 0x0A46505A.
    EXPECT_EQ(test::Argb(icon->Images()[0]->GetBitmap(), 1, 0), 0x0A46505Au);
    // The bitmap format keeps the alpha of 10 but clears the colour to black.
    EXPECT_EQ(test::Argb(icon->Images()[1]->GetBitmap(), 1, 0), 0x0A000000u);
}

TEST(IconEncoding, AStoredImageIsWrittenBackOnlyWhileItsPixelsAreUnchanged)
{
    TMultiResIcon original;
    original.Images().Add(EncodeIconImage(PictureWithColours(32, 20), 8));
    TBitmapList list = TBitmapList::CreateFromIcon(original);
    const TByteBlock stored = original.Images()[0]->Data();
    // Before any edit, BuildIcon writes back the stored bytes unchanged.
    EXPECT_EQ(list.BuildIcon()->Images()[0]->Data(), stored);

    list.Bitmaps(0)->SetPixel(5, 5, {1, 2, 3, 255});
    const auto changed = list.BuildIcon();
    // After one pixel changes, the image is encoded afresh, and the new pixel reads back as
    // 0xFF030201.
    EXPECT_NE(changed->Images()[0]->Data(), stored);
    EXPECT_EQ(test::Argb(changed->Images()[0]->GetBitmap(), 5, 5), 0xFF030201u);
}

} // namespace
} // namespace gs
