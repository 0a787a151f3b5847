/*
 * Tests the per-folder cache of decoded pictures that documents read their images through, and the
 * list that shares one cache among documents of the same folder. A cache scans its folder at the
 * first lookup or after MarkStale, listing files of the allowed kinds in case-insensitive name
 * order. GetBitmap decodes a file on demand and decodes it again whenever the file's stamp
 * changes, the stamp telling apart size, modification time and a file swapped in by renaming.
 * Replacements of decoded pictures are collected for TakeReplacedImages unless AcceptOwnWrites
 * takes them as the program's own. TImageCacheList counts references per normalised folder path,
 * and TImageCacheReference holds one of those references.
 */
#include "core/document/ImageCache.h"

#include "core/base/DebugLog.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/ini/IniTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

namespace gs {
namespace {

namespace fs = std::filesystem;

// A bitmap of one colour; the colour tells the versions of a file apart.
TBitmap Filled(int width, int height, TPixelFormat format, std::uint8_t red)
{
    // Built at 32 bits and only then converted, so every pixel has its colour before any reduction
    // to a smaller format.
    TBitmap bitmap(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, TRGBQuad{10, 20, red, 255});
    // The requested format decides how the file is encoded, such as paletted BMP or greyscale
    // JPEG, in the pixel format tests below.
    bitmap.SetPixelFormat(format);
    return bitmap;
}

// The bytes of `bitmap` encoded in the kind its file name says.
std::string Encoded(const std::string& fileName, const TBitmap& bitmap)
{
    // The kind comes from the extension alone; an unknown one throws, so a wrongly named test file
    // fails loudly rather than writing nothing.
    const TImageFileKind* kind = FindImageFileKind(ImageKindOfFileName(fileName));
    if (!kind)
        throw std::invalid_argument("no image kind for " + fileName);
    return kind->Encode(bitmap, test::WriteOptions);
}

// Writes the image in place (the file keeps its inode).
void WriteImage(const fs::path& path, const TBitmap& bitmap)
{
    fs::create_directories(path.parent_path());
    test::WriteFileBytes(path, Encoded(path.filename().string(), bitmap));
}

// Every pixel of a Filled bitmap has the same colour, so the first pixel's red channel identifies
// the version of the file.
std::uint8_t RedOf(const TBitmap* bitmap) { return bitmap->Pixel(0, 0).Red; }

// Names in index order; calling Count() is enough to make a stale cache scan its folder.
std::vector<std::string> Names(TImageCache& cache)
{
    std::vector<std::string> names;
    for (int i = 0; i < cache.Count(); ++i)
        names.push_back(cache.NameAt(i));
    return names;
}

class ImageCacheTest : public test::IniTestBase {
protected:
    // With a trailing separator, the form Folder() of the cache returns.
    std::string Folder() const { return FDir.Path().string() + "/"; }
    fs::path PathOf(const std::string& name) const { return FDir.Path() / name; }
    // A cache of the test folder for icon documents.
    TImageCache MakeCache(TImageKindSet kinds = 0x7A, int documentType = 15) const
    {
        return TImageCache(Folder(), kinds, documentType);
    }

    test::TempDir FDir;
};

TEST_F(ImageCacheTest, LookupIgnoresCaseAndFolderSeparator)
{
    WriteImage(PathOf("Icon3.png"), Filled(5, 4, pf32bit, 200));
    WriteImage(PathOf("Sub/Deep.bmp"), Filled(2, 3, pf24bit, 7));
    TImageCache cache(Folder(), 0x7A, 15);

    // Lookup ignores case, and a second spelling gives back the same decoded bitmap.
    const TBitmap* bitmap = cache.GetBitmap("icon3.PNG");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 5);
    EXPECT_EQ(bitmap->Height(), 4);
    EXPECT_EQ(RedOf(bitmap), 200);
    EXPECT_EQ(cache.GetBitmap("ICON3.png"), bitmap) << "one entry, decoded once";

    // A backslash works as a folder separator in lookups.
    const TBitmap* deep = cache.GetBitmap("sub\\DEEP.BMP");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(RedOf(deep), 7);
    // Listed names keep the case found on disk and use forward slashes.
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"Icon3.png", "Sub/Deep.bmp"}));
}

TEST_F(ImageCacheTest, FileAddedAfterScanIsListedByFirstLookupAndReturnedBySecond)
{
    WriteImage(PathOf("a.png"), Filled(1, 1, pf32bit, 1));
    TImageCache cache = MakeCache();
    // Count() runs the first scan, after which the cache is no longer stale.
    ASSERT_EQ(cache.Count(), 1);
    ASSERT_FALSE(cache.IsStale());

    WriteImage(PathOf("late.png"), Filled(3, 3, pf32bit, 99));
    // A name missing from the list gives nothing at first, but the lookup adds the file so that
    // the next one decodes it.
    EXPECT_EQ(cache.GetBitmap("Late.png"), nullptr);
    EXPECT_GE(cache.IndexOf("late.png"), 0);
    const TBitmap* bitmap = cache.GetBitmap("Late.png");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(RedOf(bitmap), 99);
    // Added entries keep the list in name order.
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"a.png", "Late.png"}));
}

TEST_F(ImageCacheTest, ChangedFileIsDecodedAgainAtNextLookup)
{
    struct Case {
        const char* Name;
        // Changes the file to show red 222 in a way the stamp must notice.
        void (*Change)(const fs::path& path);
    };
    const Case cases[] = {
        {"content of another size", [](const fs::path& path) { WriteImage(path, Filled(6, 6, pf32bit, 222)); }},
        {"same size, modification time moved",
         [](const fs::path& path) {
             const auto before = fs::last_write_time(path);
             WriteImage(path, Filled(4, 4, pf32bit, 222));
             // Same size; the time is moved 10 seconds on, so only the time differs.
             fs::last_write_time(path, before + std::chrono::seconds(10));
         }},
        {"replaced by renaming, modification time kept",
         [](const fs::path& path) {
             const auto before = fs::last_write_time(path);
             const fs::path fresh = path.parent_path() / "fresh.png";
             WriteImage(fresh, Filled(4, 4, pf32bit, 222));
             fs::last_write_time(fresh, before);
             // Same size and time as before, yet a different file reaches the path by renaming,
             // and the stamp still tells the two apart.
             fs::rename(fresh, path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempDir dir;
        const fs::path path = dir.Path() / "f.png";
        WriteImage(path, Filled(4, 4, pf32bit, 111));
        // Only the PNG bit, per the kinds test below, which is enough for f.png.
        TImageCache cache(dir.Path().string(), 0x10, 15);
        const TBitmap* first = cache.GetBitmap("f.png");
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(RedOf(first), 111);
        const TFileStamp before = FileStampOf(path.string());

        c.Change(path);
        EXPECT_NE(FileStampOf(path.string()), before);
        const TBitmap* second = cache.GetBitmap("f.png");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(RedOf(second), 222);
        // Decoding again refills the existing bitmap, so pointers held by callers stay valid.
        EXPECT_EQ(second, first) << "the bitmap object stays, its pixels change";
    }
}

TEST_F(ImageCacheTest, UnchangedFileKeepsItsStampAndBitmap)
{
    WriteImage(PathOf("same.bmp"), Filled(2, 2, pf24bit, 5));
    // A single cached entry used directly, without a cache around it.
    TCachedImage image(PathOf("same.bmp").string());
    // Validate decodes the file and records its stamp; called again on an unchanged file it
    // succeeds without a change of stamp.
    ASSERT_TRUE(image.Validate());
    const TFileStamp stamp = image.FileTime();
    EXPECT_TRUE(stamp.Exists);
    EXPECT_EQ(FileStampOf(PathOf("same.bmp").string()), stamp);
    EXPECT_TRUE(image.Validate());
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Height(), 2);

    // Unloading forgets the stamp as well as the pixels, so the next GetBitmap decodes afresh.
    image.Unload();
    EXPECT_FALSE(image.Loaded());
    EXPECT_FALSE(image.FileTime().Exists);
    EXPECT_NE(image.GetBitmap(), nullptr) << "an unloaded entry decodes again";
}

TEST_F(ImageCacheTest, KindsSelectWhichFilesTheScanLists)
{
    for (const char* name : {"a.bmp", "b.tga", "c.jpg", "d.png", "e.jpeg"})
        WriteImage(PathOf(name), Filled(2, 2, pf24bit, 1));
    test::WriteFileBytes(PathOf("notes.txt"), "text");

    struct Case {
        const char* Name;
        TImageKindSet Kinds;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"none: BMP only", 0, {"a.bmp"}},
        {"TGA bit", 0x04, {"a.bmp", "b.tga"}},
        {"TGA with alpha bit", 0x20, {"a.bmp", "b.tga"}},
        {"JPEG bit", 0x08, {"a.bmp", "c.jpg", "e.jpeg"}},
        {"PNG bit", 0x10, {"a.bmp", "d.png"}},
        {"PNG with alpha bit", 0x40, {"a.bmp", "d.png"}},
        {"template folder", 0x1E, {"a.bmp", "b.tga", "c.jpg", "d.png", "e.jpeg"}},
        {"icon documents", 0x7A, {"a.bmp", "b.tga", "c.jpg", "d.png", "e.jpeg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageCache cache = MakeCache(c.Kinds);
        EXPECT_EQ(Names(cache), c.Expected);
    }
}

TEST_F(ImageCacheTest, SubfoldersAreScannedUnlessTurnedOff)
{
    WriteImage(PathOf("top.png"), Filled(1, 1, pf32bit, 1));
    WriteImage(PathOf("sub/inner.png"), Filled(1, 1, pf32bit, 2));
    // A folder whose name starts with a dot is skipped by the scan.
    WriteImage(PathOf(".hidden/secret.png"), Filled(1, 1, pf32bit, 3));
    // A link back up the tree must not make the scan go round forever.
    fs::create_directory_symlink(FDir.Path(), PathOf("sub/loop"));

    TImageCache all = MakeCache();
    // The link sub/loop adds nothing, so the scan does not follow it back up the tree.
    EXPECT_EQ(Names(all), (std::vector<std::string>{"sub/inner.png", "top.png"}));

    TImageCache flat = MakeCache();
    flat.SetScanSubfolders(false);
    EXPECT_EQ(Names(flat), (std::vector<std::string>{"top.png"}));
    // As with a late file, the first lookup of an unlisted sub-folder file gives nothing and adds
    // it.
    EXPECT_EQ(flat.GetBitmap("SUB\\Inner.png"), nullptr);
    const TBitmap* inner = flat.GetBitmap("sub/inner.PNG");
    ASSERT_NE(inner, nullptr) << "a sub-folder file can still be added by name, in any case";
    EXPECT_EQ(RedOf(inner), 2);
    // Path() joins the cache folder with the name as listed, in forward-slash form.
    EXPECT_EQ(flat.Find("sub/inner.png")->Path(), PathOf("sub/inner.png").string());
}

TEST_F(ImageCacheTest, ReplacedPicturesAreReportedOnceAndNewOrUntouchedOnesNever)
{
    WriteImage(PathOf("a.png"), Filled(2, 2, pf32bit, 10));
    WriteImage(PathOf("b.png"), Filled(2, 2, pf32bit, 20));
    TImageCache cache = MakeCache();
    ASSERT_NE(cache.GetBitmap("a.png"), nullptr);
    ASSERT_NE(cache.GetBitmap("b.png"), nullptr);
    // First decodes are no replacements, so nothing is reported yet.
    EXPECT_FALSE(cache.TakeReplacedImages()) << "decoding a picture the first time is no change";

    // Files beside the pictures (the document's own file) change nothing.
    test::WriteFileBytes(PathOf("definition.ici"), "[Source]\n");
    WriteImage(PathOf("new.png"), Filled(2, 2, pf32bit, 30));
    // A rescan that finds a new file and an unrelated one reports nothing, however often the new
    // picture is read.
    cache.MarkStale();
    ASSERT_NE(cache.GetBitmap("a.png"), nullptr);
    cache.GetBitmap("new.png");
    cache.GetBitmap("new.png");
    EXPECT_FALSE(cache.TakeReplacedImages());

    // Two saves of the same size a moment apart, well within one second:
    // the stamp's fractions of a second tell them apart.
    WriteImage(PathOf("a.png"), Filled(2, 2, pf32bit, 11));
    EXPECT_EQ(RedOf(cache.GetBitmap("a.png")), 11);
    // TakeReplacedImages clears what it reports, so the second call is false.
    EXPECT_TRUE(cache.TakeReplacedImages());
    EXPECT_FALSE(cache.TakeReplacedImages()) << "reported once";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteImage(PathOf("a.png"), Filled(2, 2, pf32bit, 12));
    EXPECT_EQ(RedOf(cache.GetBitmap("a.png")), 12);
    EXPECT_TRUE(cache.TakeReplacedImages());

    // A decoded picture whose file went counts too, also when a rescan drops it.
    fs::remove(PathOf("b.png"));
    cache.MarkStale();
    cache.GetBitmap("a.png");
    EXPECT_TRUE(cache.TakeReplacedImages());
}

TEST_F(ImageCacheTest, TheProgramsOwnWritesAreReadAtOnceAndNotReportedLater)
{
    WriteImage(PathOf("a.png"), Filled(2, 2, pf32bit, 10));
    WriteImage(PathOf("gone.png"), Filled(2, 2, pf32bit, 20));
    TImageCache cache = MakeCache();
    ASSERT_NE(cache.GetBitmap("a.png"), nullptr);
    ASSERT_NE(cache.GetBitmap("gone.png"), nullptr);

    WriteImage(PathOf("a.png"), Filled(2, 2, pf32bit, 11));
    WriteImage(PathOf("added.png"), Filled(2, 2, pf32bit, 30));
    fs::remove(PathOf("gone.png"));
    // Takes the current state of the folder as the program's own writing, so later rescans neither
    // redecode late nor report these changes.
    cache.AcceptOwnWrites();
    // What the folder's watcher does when the writes reach it afterwards.
    cache.MarkStale();
    EXPECT_EQ(RedOf(cache.GetBitmap("a.png")), 11);
    // The own writes still take effect: a.png shows its new pixels, added.png is listed and
    // gone.png dropped.
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"a.png", "added.png"}));
    EXPECT_FALSE(cache.TakeReplacedImages());
}

TEST_F(ImageCacheTest, ResetWithoutFullDropsOnlyVanishedFiles)
{
    WriteImage(PathOf("keep.png"), Filled(2, 2, pf32bit, 10));
    WriteImage(PathOf("gone.png"), Filled(2, 2, pf32bit, 20));
    TImageCache cache = MakeCache();
    const TBitmap* kept = cache.GetBitmap("keep.png");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(cache.GetBitmap("gone.png"), nullptr);

    fs::remove(PathOf("gone.png"));
    // A reset without full keeps entries whose files still exist, with their decoded bitmaps, and
    // logs the message checked below in the spelling the code uses.
    cache.Reset(false);
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"keep.png"}));
    EXPECT_TRUE(cache.Find("keep.png")->Loaded()) << "the remaining entry keeps its decoded bitmap";
    EXPECT_EQ(cache.GetBitmap("keep.png"), kept);
    EXPECT_NE(std::find(FSink.Messages.begin(), FSink.Messages.end(), "Reseting image cache!"), FSink.Messages.end());

    cache.Reset(true);
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"keep.png"}));
    // A full reset keeps listing the file but drops every decoded bitmap.
    EXPECT_FALSE(cache.Find("keep.png")->Loaded()) << "a full reset starts from nothing";
}

TEST_F(ImageCacheTest, FileDeletedWithoutRescanGivesNothing)
{
    WriteImage(PathOf("x.bmp"), Filled(2, 2, pf24bit, 1));
    TImageCache cache = MakeCache();
    ASSERT_NE(cache.GetBitmap("x.bmp"), nullptr);
    fs::remove(PathOf("x.bmp"));
    // The lookup notices the file is gone and unloads the entry, but keeps it listed.
    EXPECT_EQ(cache.GetBitmap("x.bmp"), nullptr);
    EXPECT_FALSE(cache.Find("x.bmp")->Loaded());
    EXPECT_EQ(cache.Count(), 1) << "dropped only by the next rescan";
}

TEST_F(ImageCacheTest, MarkStaleRescansAtNextLookup)
{
    WriteImage(PathOf("a.png"), Filled(1, 1, pf32bit, 1));
    TImageCache cache = MakeCache();
    // A new cache is stale until something makes it scan, here Count().
    EXPECT_TRUE(cache.IsStale()) << "a new cache scans at its first lookup";
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_FALSE(cache.IsStale());

    WriteImage(PathOf("b.png"), Filled(1, 1, pf32bit, 2));
    fs::remove(PathOf("a.png"));
    cache.MarkStale();
    // After MarkStale the rescan runs before the lookup, so a file added since is found at once
    // and a removed one is dropped.
    EXPECT_NE(cache.GetBitmap("b.png"), nullptr) << "the rescan lists the new file before the lookup";
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"b.png"}));
}

TEST_F(ImageCacheTest, ListIsWalkedInCaseInsensitiveNameOrder)
{
    for (const char* name : {"c.bmp", "B.bmp", "a.bmp", "Ab.bmp"})
        WriteImage(PathOf(name), Filled(1, 1, pf24bit, 1));
    // Kind set 0 lists BMP files only, enough for this test.
    TImageCache cache = MakeCache(0);
    // Sorted ignoring case, so "Ab" falls between "a" and "B".
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"a.bmp", "Ab.bmp", "B.bmp", "c.bmp"}));
    EXPECT_NE(cache.BitmapAt(3), nullptr);
    // Indices outside 0 to Count() - 1 give a null bitmap, an empty name, and -1 from IndexOf for
    // an unknown name.
    EXPECT_EQ(cache.BitmapAt(4), nullptr);
    EXPECT_EQ(cache.BitmapAt(-1), nullptr);
    EXPECT_EQ(cache.NameAt(4), "");
    EXPECT_EQ(cache.IndexOf("C.BMP"), 3);
    EXPECT_EQ(cache.IndexOf("missing.bmp"), -1);
}

TEST_F(ImageCacheTest, PrefixAndBaseFolderFollowTheDocumentType)
{
    WriteImage(PathOf("Skin/btn.bmp"), Filled(1, 1, pf24bit, 1));
    WriteImage(PathOf("Other/x.bmp"), Filled(1, 1, pf24bit, 2));
    const std::string skinFolder = PathOf("Skin").string();

    struct Case {
        const char* Name;
        int DocumentType;
        std::string Prefix;
        std::string BaseFolder;
        std::string ImageName;
    };
    const Case cases[] = {
        {"desktop skin type 1", 1, "Skin/", Folder(), "Skin/btn.bmp"},
        {"desktop skin type 11", 11, "Skin/", Folder(), "Skin/btn.bmp"},
        {"type 4 has no prefix", 4, "", skinFolder + "/", "btn.bmp"},
        {"icon document", 15, "", skinFolder + "/", "btn.bmp"},
        {"no document", 0, "", skinFolder + "/", "btn.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageCache cache(skinFolder, 0, c.DocumentType);
        EXPECT_EQ(cache.Folder(), skinFolder + "/");
        EXPECT_EQ(cache.Prefix(), c.Prefix);
        EXPECT_EQ(cache.BaseFolder(), c.BaseFolder);
        EXPECT_EQ(Names(cache), std::vector<std::string>{c.ImageName});
        EXPECT_NE(cache.GetBitmap(c.ImageName), nullptr);
    }
    // Names of a prefixed cache are relative to the parent folder.
    TImageCache skin(skinFolder, 0, 1);
    // For a prefixed cache AddFile takes names relative to the parent folder, so a sibling
    // folder's file can be added, backslash included.
    EXPECT_TRUE(skin.AddFile("Other\\x.bmp"));
    EXPECT_NE(skin.GetBitmap("Other/x.bmp"), nullptr);
}

TEST_F(ImageCacheTest, AddFileRefusesNamesOutsideTheBaseFolderAndMissingFiles)
{
    WriteImage(PathOf("outside.png"), Filled(1, 1, pf32bit, 1));
    WriteImage(PathOf("doc/inside.png"), Filled(1, 1, pf32bit, 1));
    // A folder named like a picture, which the scan does not list; Count() is 1 with inside.png
    // alone.
    fs::create_directories(PathOf("doc/folder.png"));
    TImageCache cache(PathOf("doc").string(), 0x10, 15);
    ASSERT_EQ(cache.Count(), 1);

    struct Case {
        const char* Name;
        const char* ImageName;
    };
    const Case cases[] = {
        {"empty", ""},
        {"parent folder", "../outside.png"},
        {"parent folder with backslash", "..\\outside.png"},
        {"parent inside the path", "sub/../../outside.png"},
        {"absolute", "/etc/passwd"},
        {"missing file", "nothing.png"},
        {"a folder, not a file", "folder.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Empty names, names that climb out through "..", absolute paths, missing files and
        // folders are all refused.
        EXPECT_FALSE(cache.AddFile(c.ImageName));
        EXPECT_EQ(cache.GetBitmap(c.ImageName), nullptr);
        // Looked up twice to show that the first lookup of a refused name does not add it either.
        EXPECT_EQ(cache.GetBitmap(c.ImageName), nullptr);
    }
    // A name already listed is refused in any case, and the count stays at one.
    EXPECT_FALSE(cache.AddFile("INSIDE.png")) << "listed already, in another case";
    EXPECT_EQ(cache.Count(), 1);
}

TEST_F(ImageCacheTest, BrokenFileIsReportedOnceAndRetriedWhenItChanges)
{
    // A PNG signature followed by junk, so decoding fails.
    test::WriteFileBytes(PathOf("broken.png"), "\x89PNG\r\n\x1a\n not really");
    TImageCache cache = MakeCache();
    FSink.Messages.clear();
    EXPECT_EQ(cache.GetBitmap("broken.png"), nullptr);
    EXPECT_EQ(cache.GetBitmap("broken.png"), nullptr);
    const auto reports = std::count_if(FSink.Messages.begin(), FSink.Messages.end(), [&](const std::string& text) {
        return text.starts_with(PathOf("broken.png").string() + " - ");
    });
    // The failure is logged once, as the path followed by " - ", and is not retried while the
    // stamp stays the same.
    EXPECT_EQ(reports, 1) << "a broken file is decoded once per stamp";

    WriteImage(PathOf("broken.png"), Filled(3, 2, pf32bit, 77));
    // Writing a valid picture changes the stamp, so the next lookup decodes it again and succeeds.
    const TBitmap* fixed = cache.GetBitmap("broken.png");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(RedOf(fixed), 77);
}

TEST_F(ImageCacheTest, DecodedPixelFormatsFollowTheFileKind)
{
    WriteImage(PathOf("grey.jpg"), Filled(8, 8, pf8bit, 128));
    WriteImage(PathOf("plain.tga"), Filled(2, 2, pf24bit, 9));
    WriteImage(PathOf("paletted.bmp"), Filled(2, 2, pf8bit, 255));
    TImageCache cache = MakeCache();
    ASSERT_NE(cache.GetBitmap("grey.jpg"), nullptr);
    // A greyscale JPEG decodes to 24 bits, a 24-bit TGA to 32 bits, while an 8-bit BMP keeps its 8
    // bits.
    EXPECT_EQ(cache.GetBitmap("grey.jpg")->PixelFormat(), pf24bit);
    ASSERT_NE(cache.GetBitmap("plain.tga"), nullptr);
    EXPECT_EQ(cache.GetBitmap("plain.tga")->PixelFormat(), pf32bit);
    ASSERT_NE(cache.GetBitmap("paletted.bmp"), nullptr);
    EXPECT_EQ(cache.GetBitmap("paletted.bmp")->PixelFormat(), pf8bit);
}

TEST_F(ImageCacheTest, CopyBitmapWidensPaletteImagesAndLeavesTargetAloneOnFailure)
{
    WriteImage(PathOf("paletted.bmp"), Filled(3, 2, pf8bit, 255));
    WriteImage(PathOf("alpha.png"), Filled(2, 5, pf32bit, 40));
    TImageCache cache = MakeCache();

    TBitmap target(1, 1, pf32bit);
    ASSERT_TRUE(cache.CopyBitmap("PALETTED.bmp", target));
    // CopyBitmap widens an 8-bit source to 24 bits and replaces the target's size and format as
    // well as its pixels.
    EXPECT_EQ(target.PixelFormat(), pf24bit);
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.Height(), 2);
    EXPECT_EQ(target.Pixel(0, 0).Red, 255);

    ASSERT_TRUE(cache.CopyBitmap("alpha.png", target));
    EXPECT_EQ(target.PixelFormat(), pf32bit);
    EXPECT_EQ(target, *cache.GetBitmap("alpha.png"));

    const TBitmap before = target;
    // A failed copy leaves the target exactly as it was.
    EXPECT_FALSE(cache.CopyBitmap("missing.png", target));
    EXPECT_EQ(target, before);
}

TEST_F(ImageCacheTest, FileOfUnknownKindIsListedButNeverLoaded)
{
    test::WriteFileBytes(PathOf("notes.txt"), "hello");
    TImageCache cache = MakeCache();
    // The first lookup adds the file by name like any late file; neither lookup decodes it.
    EXPECT_EQ(cache.GetBitmap("notes.txt"), nullptr);
    FSink.Messages.clear();
    EXPECT_EQ(cache.GetBitmap("notes.txt"), nullptr);
    EXPECT_FALSE(cache.Find("notes.txt")->Loaded());
    // Decoding isn't tried on a file that is no image, so no failure is logged.
    EXPECT_TRUE(FSink.Messages.empty()) << "nothing to report for a file that is no image";
}

TEST_F(ImageCacheTest, EmptyFolderGivesACacheThatNeverLists)
{
    // An empty folder gives a cache that never lists or adds anything.
    TImageCache cache("", 0x7A, 15);
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_FALSE(cache.AddFile("a.png"));
    EXPECT_EQ(cache.GetBitmap("a.png"), nullptr);
    EXPECT_EQ(cache.Folder(), "");
}

TEST_F(ImageCacheTest, IgnoreFolderChangesScopeRestoresThePreviousValue)
{
    TImageCache cache = MakeCache();
    EXPECT_FALSE(cache.IgnoreFolderChanges());
    try {
        // The scope sets IgnoreFolderChanges while alive and restores the previous value when it
        // ends, also when it ends by an exception.
        TIgnoreFolderChangesScope scope(&cache);
        EXPECT_TRUE(cache.IgnoreFolderChanges());
        {
            TIgnoreFolderChangesScope nested(&cache);
        }
        EXPECT_TRUE(cache.IgnoreFolderChanges()) << "the inner scope restores the outer one's value";
        throw std::runtime_error("write failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(cache.IgnoreFolderChanges());
    // A null cache is accepted and the scope does nothing.
    TIgnoreFolderChangesScope none(nullptr);
}

class ImageCacheListTest : public ::testing::Test {
protected:
    // Three folders, "a", "A" and "b", the first two differing only in case.
    std::string FolderA() const { return FDir.Path().string() + "/a"; }
    void SetUp() override
    {
        fs::create_directories(FolderA());
        fs::create_directories(FDir.Path() / "A");
        fs::create_directories(FDir.Path() / "b");
    }
    test::TempDir FDir;
    TImageCacheList FList;
};

TEST_F(ImageCacheListTest, DocumentsOfOneFolderShareOneCacheUntilTheLastReleases)
{
    TImageCache* first = FList.Acquire(FolderA(), 0x7A, 15);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->References(), 1);
    EXPECT_EQ(first->Kinds(), 0x7Au);

    // Trailing separators, "." and ".." are normalised, so each spelling finds the same cache and
    // adds one reference.
    for (const std::string& spelling : {FolderA() + "/", FolderA() + "/./", FolderA() + "/../a"}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(FList.Acquire(spelling, 0x1E, 0), first);
    }
    EXPECT_EQ(first->References(), 4);
    // Later acquirers' kinds and document types are ignored once the cache exists.
    EXPECT_EQ(first->Kinds(), 0x7Au) << "a shared cache keeps the kinds it was made with";

    TImageCache* other = FList.Acquire(FDir.Path().string() + "/A", 0x7A, 15);
    EXPECT_NE(other, first) << "folders whose names differ in case are different folders";
    EXPECT_EQ(FList.Count(), 2);

    for (int i = 0; i < 3; ++i)
        FList.Release(first);
    EXPECT_EQ(FList.Find(FolderA()), first);
    FList.Release(first);
    EXPECT_EQ(FList.Find(FolderA()), nullptr);
    EXPECT_EQ(FList.Count(), 1);

    // Releasing null or a cache the list doesn't hold changes nothing.
    FList.Release(nullptr);
    TImageCache stranger("", 0, 0);
    FList.Release(&stranger);
    EXPECT_EQ(FList.Count(), 1);
}

TEST_F(ImageCacheListTest, MissingFolderGetsNoCache)
{
    // No cache is made for a missing or empty folder, and nothing is added to the list.
    EXPECT_EQ(FList.Acquire(FDir.Path().string() + "/missing", 0x7A, 15), nullptr);
    EXPECT_EQ(FList.Acquire("", 0x7A, 15), nullptr);
    EXPECT_EQ(FList.Count(), 0);
}

TEST_F(ImageCacheListTest, ReferenceAttachesReattachesAndReleases)
{
    {
        TImageCacheReference reference(FList);
        TImageCache* cache = reference.Attach(FolderA(), 0x7A, 15);
        ASSERT_NE(cache, nullptr);
        cache->Count();
        ASSERT_FALSE(cache->IsStale());

        // Attaching the folder already held, in another spelling, keeps the one reference and
        // marks the cache stale.
        EXPECT_EQ(reference.Attach(FolderA() + "/", 0x7A, 15), cache);
        EXPECT_TRUE(cache->IsStale()) << "attaching the same folder again refreshes the cache";
        EXPECT_EQ(cache->References(), 1);

        // The moved-from reference holds nothing and tests false.
        TImageCacheReference moved = std::move(reference);
        EXPECT_FALSE(reference);
        EXPECT_EQ(moved.Get(), cache);

        // Attaching another folder releases the previous cache, which here was its last reference.
        TImageCache* other = moved.Attach(FDir.Path().string() + "/b", 0x7A, 15);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(FList.Find(FolderA()), nullptr) << "the old folder's cache was released";
        EXPECT_EQ(other->References(), 1);

        // Attaching a missing folder returns null and releases what was held, leaving the list
        // empty.
        EXPECT_EQ(moved.Attach(FDir.Path().string() + "/missing", 0x7A, 15), nullptr);
        EXPECT_EQ(FList.Count(), 0);
        // Reattaches only so that the destructor has a cache to release.
        moved.Attach(FolderA(), 0x7A, 15);
    }
    EXPECT_EQ(FList.Count(), 0) << "destroying the reference released the cache";
}

} // namespace
} // namespace gs
