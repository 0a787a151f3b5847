/*
 * Tests the round trip between icon files and editable icon documents, where a document is a work
 * folder holding definition.ici and one PNG per format. Each test builds a source file (ICO, CUR,
 * ICL library, ANI animation or ICNS) with the helpers below and converts it with IconToDocument,
 * which returns the document path. It then opens that path with TSkinFile, may replace a PNG or
 * edit a value, and writes back through SaveDocument or DocumentToIcon. Last, it reloads the
 * source to compare formats, pixels and raw bytes. A ",N" suffix on a file name picks one icon of
 * a library or one frame of an animation.
 */
#include "core/document/IconDocument.h"

#include "core/base/FileServices.h"
#include "core/icons/AnimatedCursor.h"
#include "core/icons/BitmapList.h"
#include "core/icons/IcnsFile.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/icons/IconTestBuilders.h"
#include "core/imaging/ImageFormatConversions.h"
#include "support/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace gs {
namespace {

// Storage of a new cursor format with its hot spot.
TFormatStorage WithHotspot(std::uint16_t x, std::uint16_t y)
{
    TFormatStorage storage;
    storage.HotspotX = x;
    storage.HotspotY = y;
    return storage;
}


namespace fs = std::filesystem;
using test::AllArgb;

// One format as the tests compare it, by pixel width and bit count; the defaulted == lets vectors
// of formats be compared with EXPECT_EQ.
struct TFormat {
    int Width;
    int Bits;
    bool operator==(const TFormat&) const = default;
};

// Lists the formats in the icon's current image order, so the result depends on whether and how
// the icon was sorted after loading. Heights are not recorded because every format built here is
// square.
std::vector<TFormat> FormatsOf(const TMultiResIcon& icon)
{
    std::vector<TFormat> formats;
    for (std::size_t i = 0; i < icon.Count(); ++i)
        formats.push_back({icon.Images()[i]->PixelWidth(), icon.Images()[i]->BitCount()});
    return formats;
}

// Square bitmap of `size` pixels with every pixel set to `colour`.
TBitmap SolidBitmap(int size, TRGBQuad colour)
{
    TBitmap bitmap(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            bitmap.SetPixel(x, y, colour);
    return bitmap;
}

// Each (size, bits) pair adds a solid bitmap named by its bit count as text, so {48, 8} is added
// as "8"; the first test shows it comes out as the 48-pixel 8-bit format.
std::unique_ptr<TMultiResIcon> SolidIcon(std::initializer_list<std::pair<int, int>> formats, TRGBQuad colour)
{
    TBitmapList list;
    for (const auto& [size, bits] : formats)
        list.AddBitmap(std::to_string(bits), std::make_unique<TBitmap>(SolidBitmap(size, colour)));
    return list.BuildIcon();
}

// Fixture whose Temp() folder is the root under which every conversion of a test creates its work
// folder.
class IconDocumentTest : public test::DocumentTestBase {
protected:
    // The temporary folder exists, as TMPDIR does.
    std::string Temp() const
    {
        // Created on every call, so the folder exists before any conversion and fs::is_empty in
        // the failure test has a folder to inspect.
        fs::create_directories(FDir.File("temp"));
        return FDir.File("temp") + "/";
    }

    // Replaces a format's PNG as an outside editor would: a new file with a
    // new time stamp.
    static void ReplacePicture(const std::string& file, const TBitmap& picture)
    {
        // A short pause so the replacement gets a modification time different from the picture the
        // document may already have decoded.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(SaveBitmapToFile(picture, file, test::WriteOptions, false));
    }
};

// Sections run deepest first and, within a depth, widest first: the two 32-bit formats (32, then
// 16) come before the 8-bit 48-pixel one. Each HashCode reads width, height, bits.
TEST_F(IconDocumentTest, OneSectionAndPicturePerFormatDeepestFirst)
{
    const std::string icon = FDir.File("three.ico");
    SolidIcon({{16, 32}, {48, 8}, {32, 32}}, {1, 2, 3, 255})->SaveToFile(icon);

    // False asks for a fresh work folder; the recovery test passes true to reuse a leftover one.
    const std::string path = IconToDocument(icon, false, Temp(), test::WriteOptions);
    EXPECT_TRUE(path.starts_with(Temp() + "three_"));
    EXPECT_TRUE(path.ends_with("/definition.ici"));
    // The work folder records which file it was made from, and WorkFolderSource reads that record
    // back.
    EXPECT_EQ(WorkFolderSource(ExtractFilePath(path)), icon);

    TSkinFile document(path, DetectDocumentMode);
    EXPECT_EQ(document.DocumentType(), IconDocumentType);
    EXPECT_EQ(document.ReadString("Source", "File", ""), icon);
    const struct {
        const char* Section;
        const char* HashCode;
    } sections[] = {{"Icon0", "32,32,32"}, {"Icon1", "16,16,32"}, {"Icon2", "48,48,8"}};
    for (const auto& row : sections) {
        EXPECT_EQ(document.ReadString(row.Section, "HashCode", ""), row.HashCode);
        EXPECT_EQ(document.ReadString(row.Section, "Image", ""), std::string(row.Section) + ".png");
        EXPECT_TRUE(fs::exists(ExtractFilePath(path) + row.Section + ".png"));
    }
    // Exactly one section per format, so no fourth section exists.
    EXPECT_FALSE(document.SectionExists("Icon3"));
}

TEST_F(IconDocumentTest, ARealIconRoundTripsWithOneFormatReplaced)
{
    const std::string icon = FDir.File("python.ico");
    fs::copy_file(test::CorpusPath("ico/python.ico"), icon);
    TMultiResIcon before;
    ASSERT_TRUE(before.LoadFromFile(icon));
    // Sorting by depth gives the same index order as the document's IconN sections, so index 1
    // below is Icon1.
    before.SortByDepth(); // the document's order

    const std::string path = IconToDocument(icon, false, Temp(), test::WriteOptions);
    TSkinFile document(path, DetectDocumentMode);
    // Saving writes to the source file name, so it is pointed back at the icon it came from.
    document.SetSourceFileName(icon);
    // Decoding Icon1 now makes the save have to notice a replaced file, not just read a fresh one.
    ASSERT_NE(document.GetImage("Icon1", "Image"), nullptr); // cached before the change
    const TBitmap replacement = SolidBitmap(32, {200, 100, 50, 255});
    // The replacement takes the width of the format it replaces, so the format keeps its size.
    const int width = document.ReadInteger("Icon1", "Width", 0);
    ReplacePicture(ExtractFilePath(path) + "Icon1.png", SolidBitmap(width, {200, 100, 50, 255}));
    document.SaveDocument();
    // A successful save leaves the document unmodified.
    EXPECT_FALSE(document.Modified());

    TMultiResIcon after;
    ASSERT_TRUE(after.LoadFromFile(icon));
    // The saved file keeps its own order, smallest first here, which differs from the document's
    // depth order.
    EXPECT_EQ(FormatsOf(after), (std::vector<TFormat>{{16, 32}, {32, 32}, {48, 32}}));
    after.SortByDepth();
    for (std::size_t i = 0; i < after.Count(); ++i) {
        if (i == 1)
            EXPECT_EQ(AllArgb(after.Images()[i]->GetBitmap()), AllArgb(SolidBitmap(width, {200, 100, 50, 255})));
        else
            EXPECT_EQ(AllArgb(after.Images()[i]->GetBitmap()), AllArgb(before.Images()[i]->GetBitmap())) << i;
    }
}

TEST_F(IconDocumentTest, OneIconOfALibraryRoundTripsAndTheOthersKeepTheirBytes)
{
    TIconList icons;
    for (int i = 0; i < 5; ++i)
        icons.AddIcon("icon" + std::to_string(i),
                      SolidIcon({{16, 8}, {32, 32}}, {static_cast<std::uint8_t>(40 * i), 0, 0, 255}));
    const std::string library = FDir.File("Tools.icl");
    T16BitWriter(icons).SaveToFile(library);
    TIconLibrary before;
    ASSERT_NO_THROW(before.LoadFromFile(library));

    // ",3" selects the library's fourth icon, counted from zero, named "icon3".
    const std::string path = IconToDocument(library + ",3", false, Temp(), test::WriteOptions);
    TSkinFile document(path, DetectDocumentMode);
    document.SetSourceFileName(library + ",3");
    EXPECT_EQ(document.GetTitle(TitleDisplayName), "Tools (icon3)") << "named as the library names the icon";
    // Icon0 is the deepest and widest format of the chosen icon, the 32-pixel 32-bit one.
    ReplacePicture(ExtractFilePath(path) + "Icon0.png", SolidBitmap(32, {9, 9, 9, 255}));
    document.SaveDocument();

    TIconLibrary after;
    ASSERT_NO_THROW(after.LoadFromFile(library));
    ASSERT_EQ(after.Icons().Count(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        // Every icon keeps its name, the changed one included.
        EXPECT_EQ(after.Icons().Names(i), before.Icons().Names(i));
        if (i == 3)
            continue;
        const TMultiResIcon& a = *after.Icons().Icons(i);
        const TMultiResIcon& b = *before.Icons().Icons(i);
        ASSERT_EQ(a.Count(), b.Count());
        for (std::size_t f = 0; f < a.Count(); ++f)
            EXPECT_EQ(a.Images()[f]->Data(), b.Images()[f]->Data()) << "icon " << i << " format " << f;
    }
    // A copy, so sorting it does not reorder the images inside the loaded library.
    TMultiResIcon changed(*after.Icons().Icons(3));
    changed.SortByDepth();
    EXPECT_EQ(AllArgb(changed.Images()[0]->GetBitmap()), AllArgb(SolidBitmap(32, {9, 9, 9, 255})));
}

// A picture of `colours` different opaque colours and a transparent corner.
TBitmap ManyColours(int size, int colours)
{
    TBitmap bitmap(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel index modulo `colours` selects the colour; with size 16 and 12 colours, pixel
            // (3, 1) gets i = (16 + 3) % 12 = 7, so its first two channels are 7 and 248.
            const int i = (y * size + x) % colours;
            bitmap.SetPixel(x, y, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 77, 255});
        }
    // The zero-initialised quad has alpha 0, which makes the corner transparent.
    bitmap.SetPixel(0, 0, {});
    return bitmap;
}

// An 8-bit image whose palette lists its colours backwards, in an order our
// own encoder would never choose.
std::unique_ptr<TIconImage> BackwardsPaletteImage()
{
    test::TDibSpec layout;
    layout.Width = layout.Height = 32;
    layout.BitCount = 8;
    for (int i = 0; i < 256; ++i)
        layout.Palette.push_back({static_cast<std::uint8_t>(255 - i), 10, static_cast<std::uint8_t>(i)});
    for (int i = 0; i < 32 * 32; ++i)
        layout.Pixels.push_back(static_cast<std::uint32_t>(i % 254));
    layout.Mask.assign(32 * 32, 0);
    // One pixel of the mask is set, so the image has a masked pixel as well as its palette.
    layout.Mask[5] = 1;
    return std::make_unique<TIconImage>(TIconDirEntry{32, 32, 0, 0, 1, 8}, test::MakeDib(layout));
}

TEST_F(IconDocumentTest, FormatsNobodyChangedKeepTheirBytesAndPngStaysPng)
{
    TMultiResIcon original;
    // Five formats of differing kinds: a 256-pixel PNG, a 48-pixel 32-bit image, the 8-bit image
    // with its reversed palette, and 16-pixel 4-bit and 1-bit images.
    original.Images().Add(EncodeIconImage(ManyColours(256, 1000), 32, TFormatEncoding::Png));
    original.Images().Add(EncodeIconImage(ManyColours(48, 300), 32));
    original.Images().Add(BackwardsPaletteImage());
    original.Images().Add(EncodeIconImage(ManyColours(16, 12), 4));
    original.Images().Add(EncodeIconImage(ManyColours(16, 2), 1));
    const std::string icon = FDir.File("kept.ico");
    ASSERT_TRUE(original.SaveToFile(icon));
    const auto sizeBefore = fs::file_size(icon);
    TMultiResIcon before;
    ASSERT_TRUE(before.LoadFromFile(icon));
    // SortBySize reproduces the order in which the save writes the formats, so each index below
    // pairs a format with itself.
    before.SortBySize(); // the order of saving

    const std::string path = IconToDocument(icon, false, Temp(), test::WriteOptions);
    TSkinFile document(path, DetectDocumentMode);
    document.SetSourceFileName(icon);
    // The 48-pixel format is the second deepest, largest first.
    ASSERT_EQ(document.ReadInteger("Icon1", "Width", 0), 48);
    ReplacePicture(ExtractFilePath(path) + "Icon1.png", ManyColours(48, 7));
    document.SaveDocument();

    TMultiResIcon after;
    ASSERT_TRUE(after.LoadFromFile(icon));
    ASSERT_EQ(after.Count(), before.Count());
    for (std::size_t i = 0; i < after.Count(); ++i) {
        const TIconImage& was = *before.Images()[i];
        const TIconImage& is = *after.Images()[i];
        // Each format keeps its encoding; the PNG is not rewritten as a bitmap, nor a bitmap as
        // PNG.
        EXPECT_EQ(is.IsPng(), was.IsPng()) << i;
        if (is.PixelWidth() == 48)
            EXPECT_EQ(AllArgb(is.GetBitmap()), AllArgb(ManyColours(48, 7)));
        else
            EXPECT_EQ(is.Data(), was.Data()) << "format of " << is.PixelWidth() << " pixels, " << is.BitCount();
    }
    // Only the changed format was encoded again, at the size it had.
    EXPECT_EQ(fs::file_size(icon), sizeBefore);
}

TEST_F(IconDocumentTest, CursorsKeepTheirHotSpotsAndSaveAsConverts)
{
    TBitmapList formats;
    // Both formats are added under "32"; the 32-pixel one has its hot spot at (7, 9), the 16-pixel
    // one at (3, 4).
    formats.AddBitmap("32", std::make_unique<TBitmap>(ManyColours(32, 5)), WithHotspot(7, 9));
    formats.AddBitmap("32", std::make_unique<TBitmap>(ManyColours(16, 5)), WithHotspot(3, 4));
    const std::string cursor = FDir.File("arrow.cur");
    formats.SaveToFile(cursor);

    const std::string path = IconToDocument(cursor, false, Temp(), test::WriteOptions);
    TSkinFile document(path, DetectDocumentMode);
    // Hot spots reach the document as HotspotX and HotspotY of each section, widest format first.
    EXPECT_EQ(document.ReadInteger("Icon0", "HotspotX", -1), 7);
    EXPECT_EQ(document.ReadInteger("Icon1", "HotspotY", -1), 4);
    // An edit made in the document only, without replacing any picture.
    document.WriteInteger("Icon0", "HotspotX", 12);
    for (const char* saved : {"arrow2.cur", "arrow.ico"}) {
        document.SetSourceFileName(FDir.File(saved));
        // The extension of the source file name decides the output: the .cur keeps a cursor, the
        // .ico is converted to an icon.
        DocumentToIcon(document);
    }

    TMultiResIcon asCursor;
    ASSERT_TRUE(asCursor.LoadFromFile(FDir.File("arrow2.cur")));
    EXPECT_EQ(asCursor.ResourceType(), CursorResourceType);
    asCursor.SortByDepth();
    // The edited X of 12 is saved with the Y of 9 that the file already had.
    EXPECT_EQ(std::make_pair(asCursor.Images()[0]->HotspotX(), asCursor.Images()[0]->HotspotY()),
              std::make_pair(std::uint16_t{12}, std::uint16_t{9}));
    EXPECT_EQ(asCursor.Images()[1]->HotspotX(), 3);
    TMultiResIcon asIcon;
    ASSERT_TRUE(asIcon.LoadFromFile(FDir.File("arrow.ico")));
    EXPECT_EQ(asIcon.ResourceType(), IconResourceType);
    // In ICO and CUR directory entries one field holds the planes or the hot spot's X, so the
    // converted icon must store 1 there instead of the hot spot.
    EXPECT_EQ(asIcon.Images()[0]->Entry().Planes, 1);
}

TEST_F(IconDocumentTest, AFrameOfAnAnimatedCursorIsSavedBackKeepingRatesAndSequence)
{
    TAnimatedCursor animation;
    for (std::uint8_t shade : {40, 80, 120}) {
        TBitmapList frame;
        frame.SetResourceType(CursorResourceType);
        frame.AddBitmap("32", std::make_unique<TBitmap>(SolidBitmap(32, {shade, shade, shade, 255})),
                        WithHotspot(3, 4));
        // Three frames of one 32-pixel cursor format, shades 40, 80 and 120, all with hot spot (3,
        // 4).
        animation.AddFrame(*frame.BuildIcon());
    }
    animation.SetRates({5, 10, 15, 20});
    // Four rates and four steps that show frame 1 twice, so saving must keep both lists apart from
    // the frame count.
    animation.SetSequence({0, 1, 2, 1});
    const std::string file = FDir.File("busy.ani");
    animation.SaveToFile(file);

    // ",1" opens the second frame, the one shown twice in the sequence.
    const std::string path = IconToDocument(file + ",1", false, Temp(), test::WriteOptions);
    TSkinFile document(path, DetectDocumentMode);
    document.SetSourceFileName(file + ",1");
    EXPECT_EQ(document.ReadInteger("Icon0", "HotspotY", -1), 4);
    ReplacePicture(ExtractFilePath(path) + "Icon0.png", SolidBitmap(32, {9, 200, 9, 255}));
    document.SaveDocument();

    TAnimatedCursor after;
    after.LoadFromFile(file);
    ASSERT_EQ(after.FrameCount(), 3u);
    EXPECT_EQ(after.Rates(), animation.Rates());
    EXPECT_EQ(after.Sequence(), animation.Sequence());
    // The untouched frames 0 and 2 keep their exact bytes.
    EXPECT_EQ(after.FrameBytes(0), animation.FrameBytes(0));
    EXPECT_EQ(after.FrameBytes(2), animation.FrameBytes(2));
    const TIconImage& changed = *after.Frame(1).Images()[0];
    EXPECT_EQ(after.Frame(1).ResourceType(), CursorResourceType);
    // The rewritten frame stays a cursor and keeps its hot spot.
    EXPECT_EQ(changed.HotspotY(), 4);
    EXPECT_EQ(AllArgb(changed.GetBitmap()), AllArgb(SolidBitmap(32, {9, 200, 9, 255})));
}

TEST_F(IconDocumentTest, AnIcnsFileKeepsEveryFormatThroughTheEditorAndSaveAsIcoLeavesOutTheLargeOnes)
{
    TBitmapList formats;
    for (int side : {16, 128, 512, 1024})
        formats.AddBitmap("32", std::make_unique<TBitmap>(ManyColours(side, 3)));
    const std::string file = FDir.File("app.icns");
    // SaveToFile returns messages about formats it could not store; none here, so the ICNS holds
    // all four sizes.
    ASSERT_TRUE(formats.SaveToFile(file).empty());
    const std::unique_ptr<TMultiResIcon> before = ReadIcnsIcon(AsBytes(test::ReadFileBytes(file)));

    std::vector<std::string> leftOut;
    // The last argument collects formats the document leaves out; an ICNS source keeps all of
    // them.
    const std::string path = IconToDocument(file, false, Temp(), test::WriteOptions, &leftOut);
    EXPECT_TRUE(leftOut.empty());
    TSkinFile document(path, DetectDocumentMode);
    document.SetSourceFileName(file);
    // All formats are 32-bit, so the order is by width alone, 1024 first.
    EXPECT_EQ(document.ReadInteger("Icon0", "Width", 0), 1024);
    ASSERT_EQ(document.ReadInteger("Icon1", "Width", 0), 512);
    // A changed large format is stored whole, the others byte for byte.
    ReplacePicture(ExtractFilePath(path) + "Icon1.png", ManyColours(512, 7));
    document.SaveDocument();
    const std::unique_ptr<TMultiResIcon> after = ReadIcnsIcon(AsBytes(test::ReadFileBytes(file)));
    ASSERT_EQ(after->Count(), 4);
    for (std::size_t i = 0; i < after->Count(); ++i) {
        const TIconImage& is = *after->Images()[i];
        if (is.PixelWidth() == 512)
            EXPECT_EQ(AllArgb(is.GetBitmap()), AllArgb(ManyColours(512, 7)));
        else
            EXPECT_EQ(is.Data(), before->Images()[i]->Data()) << is.PixelWidth();
    }

    document.SetSourceFileName(FDir.File("app.ico"));
    // DocumentToIcon returns one message per format that the target can't hold; an ICO leaves out
    // sizes above 256 pixels, here 512 and 1024.
    EXPECT_EQ(DocumentToIcon(document),
              (std::vector<std::string>{"the 512x512 32-bit format is left out: it is larger than 256 pixels",
                                        "the 1024x1024 32-bit format is left out: it is larger than 256 pixels"}));
    TMultiResIcon asIco;
    ASSERT_TRUE(asIco.LoadFromFile(FDir.File("app.ico")));
    EXPECT_EQ(FormatsOf(asIco), (std::vector<TFormat>{{16, 32}, {128, 32}}));
}

TEST_F(IconDocumentTest, SavesSectionsUpToIcon100WithTwentyFourBitsByDefault)
{
    const std::string folder = FDir.File("work") + "/";
    fs::create_directories(folder);
    for (const char* name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(SaveBitmapToFile(SolidBitmap(16, {5, 6, 7, 255}), folder + name, test::WriteOptions, false));
    // A hand-written document: Icon0 states 32 bits, Icon5 states none, Icon101 lies past the last
    // section read, and Icon7's image can't be read.
    test::WriteFileBytes(folder + "definition.ici",
                         "[Source]\r\nFile=x\r\n[Icon0]\r\nImage=a.png\r\nPixelFormat=32\r\n"
                         "[Icon5]\r\nImage=b.png\r\n[Icon101]\r\nImage=c.png\r\nPixelFormat=32\r\n"
                         "[Icon7]\r\nImage=unreadable.png\r\n");
    TSkinFile document(folder + "definition.ici", DetectDocumentMode);
    const std::string icon = FDir.File("out.ico");
    document.SetSourceFileName(icon);
    // The source file name set above replaces the document's File=x as the place to write.
    DocumentToIcon(document);

    TMultiResIcon written;
    ASSERT_TRUE(written.LoadFromFile(icon));
    // Only Icon0 and Icon5 are written, and the gap from Icon1 to Icon4 does not stop the read.
    // Icon5 gets 24 bits for lack of a PixelFormat, and the file lists it before the 32-bit
    // format.
    EXPECT_EQ(FormatsOf(written), (std::vector<TFormat>{{16, 24}, {16, 32}}));
}

TEST_F(IconDocumentTest, LeftoverWorkFoldersAreFoundByTheirMarkerNotByTheirName)
{
    const std::string icon = FDir.File("app.ico");
    SolidIcon({{16, 32}}, {1, 1, 1, 255})->SaveToFile(icon);

    const std::string first = IconToDocument(icon, false, Temp(), test::WriteOptions);
    // A file no conversion made, showing below whether recovery rebuilds the folder or reuses it.
    test::WriteFileBytes(ExtractFilePath(first) + "stray.txt", "left by an editor");
    // True asks for recovery, which returns the existing folder of that icon and leaves its
    // contents in place.
    EXPECT_EQ(IconToDocument(icon, true, Temp(), test::WriteOptions), first) << "recovered";
    EXPECT_TRUE(fs::exists(ExtractFilePath(first) + "stray.txt"));

    // Without recovery a new folder is made beside the old one, which stays untouched.
    const std::string fresh = IconToDocument(icon, false, Temp(), test::WriteOptions);
    EXPECT_NE(fresh, first);
    EXPECT_TRUE(fs::exists(ExtractFilePath(first) + "stray.txt")) << "the old folder is left alone";

    // Another icon of the same name has work folders of its own.
    const std::string other = FDir.File("sub/app.ico");
    fs::create_directories(FDir.File("sub"));
    fs::copy_file(icon, other);
    const std::string second = IconToDocument(other, false, Temp(), test::WriteOptions);
    // The record inside the folder holds the full source path, so a second app.ico in another
    // folder does not claim the first's work folders.
    EXPECT_EQ(WorkFolderSource(ExtractFilePath(first)), icon);
    EXPECT_EQ(FindWorkDocuments(other, Temp()), std::vector<std::string>{second});

    // A link planted in the temporary folder is not a leftover of ours, even
    // when what it points at carries our marker.
    fs::create_directory_symlink(ExcludeTrailingPathDelimiter(ExtractFilePath(second)), Temp() + "app_ZZZZZZZZ");
    EXPECT_EQ(FindWorkDocuments(other, Temp()), std::vector<std::string>{second});
}

TEST_F(IconDocumentTest, AFailedConversionLeavesNothingBehind)
{
    // A hundred bytes of text are no icon library, so conversion fails.
    test::WriteFileBytes(FDir.File("lib.icl"), std::string(100, 'x'));
    EXPECT_THROW(IconToDocument(FDir.File("lib.icl,0"), false, Temp(), test::WriteOptions), EIconError);
    // The failed conversion removes whatever it had begun in the temporary folder.
    EXPECT_TRUE(fs::is_empty(Temp()));
}

} // namespace
} // namespace gs
