/*
 * Checks `TMultiResIcon` loading and saving of icon and cursor files and of group-icon resources,
 * plus `TIconPartList` and image copies. Files are built with `MakeIconFile` from `TEntrySpec`
 * entries, so tests can forge sizes, offsets and directory fields. Loading throws `EIconError`
 * when the file is cut inside its header or directory or when no image is readable; damaged single
 * entries are left out and recorded in `Problems()` while the rest load. A file with the wrong
 * type or reserved value gives `false`. Saving rebuilds the directory from each image's data and
 * writes the blocks in entry order.
 */
#include "core/icons/IconProcessingMultiResIcon.h"

#include "core/icons/IconTestBuilders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace gs {
namespace {

using test::MakeIconFile;
using test::MakeSolidDib;
using test::TBytes;
using test::TEntrySpec;

// Returns the error text of a failed load, or "(loaded)" when no exception was thrown, even if the
// load returned false.
std::string LoadError(const TBytes& bytes)
{
    TMultiResIcon icon;
    try {
        icon.LoadFromBytes(bytes);
    } catch (const EIconError& error) {
        return error.what();
    }
    return "(loaded)";
}

// --- Header and directory -------------------------------------------------

struct THeaderCase {
    std::string Name;
    TBytes File;
    // Whether `LoadFromBytes` should return true; bad headers give false rather than an exception.
    bool Accepted;
    int Images;
};

std::vector<THeaderCase> HeaderCases()
{
    const TEntrySpec entry{MakeSolidDib(16, 16)};
    // The second argument is the resource type (1 icon, 2 cursor) and the optional third is the
    // reserved word.
    return {
        {"Icon", MakeIconFile({entry}, 1), true, 1},
        {"CursorReadLikeAnIcon", MakeIconFile({entry}, 2), true, 1},
        {"EmptyDirectory", MakeIconFile({}, 2), true, 0},
        {"ReservedWordNotZero", MakeIconFile({entry}, 1, 1), false, 0},
        {"TypeZero", MakeIconFile({entry}, 0), false, 0},
        {"TypeThree", MakeIconFile({entry}, 3), false, 0},
    };
}

void PrintTo(const THeaderCase& row, std::ostream* out) { *out << row.Name; }

class IconHeader : public testing::TestWithParam<THeaderCase> {};

TEST_P(IconHeader, AcceptsOnlyIconsAndCursors)
{
    TMultiResIcon icon;
    EXPECT_EQ(icon.LoadFromBytes(GetParam().File), GetParam().Accepted);
    EXPECT_EQ(icon.Count(), GetParam().Images);
    // A refused header is only reported by the return value; nothing goes into `Problems()`.
    EXPECT_TRUE(icon.Problems().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, IconHeader, testing::ValuesIn(HeaderCases()),
                         [](const auto& row) { return row.param.Name; });

TEST(IconFile, TruncatedHeaderAndDirectoryGiveClearErrors)
{
    EXPECT_EQ(LoadError({0, 0, 1}), "truncated icon file: 3 bytes, the header alone needs 6");
    EXPECT_EQ(LoadError({}), "truncated icon file: 0 bytes, the header alone needs 6");

    TBytes file = MakeIconFile({TEntrySpec{MakeSolidDib(16, 16)}});
    // Three entries need 6 + 48 bytes; cutting to 6 + 16 + 10 leaves one whole 16-byte entry and
    // 10 bytes of the second.
    file[4] = 3;  // three entries declared, one present (its data fills the rest)
    file.resize(6 + 16 + 10);
    EXPECT_EQ(LoadError(file), "truncated icon directory: 3 entries declared, file ends after 1");
}

TEST(IconFile, EntryRunningPastTheEndIsLeftOutOthersStillRead)
{
    TBytes file = MakeIconFile({TEntrySpec{MakeSolidDib(16, 16)}, TEntrySpec{MakeSolidDib(32, 32)}});
    const std::size_t fullSize = file.size();
    // Removing 100 bytes cuts into the second block, which comes last; the first block still lies
    // entirely within the file.
    file.resize(fullSize - 100);

    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromBytes(file));
    ASSERT_EQ(icon.Count(), 1);
    EXPECT_EQ(icon.Images()[0]->PixelWidth(), 16);
    ASSERT_EQ(icon.Problems().size(), 1u);
    // The second block starts after the 6-byte header, two 16-byte entries and the first block.
    const std::uint32_t offset = 6 + 32 + static_cast<std::uint32_t>(MakeSolidDib(16, 16).size());
    EXPECT_EQ(icon.Problems()[0], "image 2 of 2 left out: its data block of " +
                                      std::to_string(MakeSolidDib(32, 32).size()) + " bytes at offset " +
                                      std::to_string(offset) + " runs past the end of the file (" +
                                      std::to_string(file.size()) + " bytes)");
}

TEST(IconFile, UnreadableImagesAreRefusedWhenNoneIsLeft)
{
    TEntrySpec empty{MakeSolidDib(16, 16)};
    empty.Size = 0;
    // With one image and nothing readable, the load throws naming that image's reason instead of
    // keeping an empty icon.
    EXPECT_EQ(LoadError(MakeIconFile({empty})), "the icon's image cannot be read: its data block is empty");

    TEntrySpec cut{MakeSolidDib(2, 2, 32)};
    cut.Data.resize(50);
    EXPECT_EQ(LoadError(MakeIconFile({cut})), "the icon's image cannot be read: icon image data too short: 2x2 "
                                              "pixels at 32 bits need 56 bytes, the block holds 50");

    TEntrySpec farAway;
    farAway.Size = 100;
    // An offset this close to 2^32 makes offset plus size pass the 32-bit range, so this entry
    // cannot be read either; the widened first image fails too, and the error quotes the first.
    farAway.Offset = 0xFFFFFFF0u;
    TEntrySpec bomb{MakeSolidDib(16, 16)};
    test::SetU32(bomb.Data, 4, 65535);
    EXPECT_EQ(LoadError(MakeIconFile({bomb, farAway})),
              "none of the icon's 2 images can be read; the first: icon image of 65535x16 pixels is larger than "
              "4096x4096, the largest this program reads");
}

TEST(IconFile, BlocksMayComeInAnyOrderWithGapsAndOverlaps)
{
    const TBytes small = MakeSolidDib(16, 16, 32, 0xFF112233);
    const TBytes large = MakeSolidDib(32, 32, 24, 0x445566);
    // The large block first, a gap, then the small one; a third entry shares the large block.
    TEntrySpec first{small};
    // Three entries take 48 directory bytes; the small block goes after the large one plus a
    // 20-byte gap, and the third entry points at the same bytes as the second.
    first.Offset = 6 + 48 + static_cast<std::uint32_t>(large.size()) + 20;
    TEntrySpec second{large};
    second.Offset = 6 + 48;
    TEntrySpec third{large};
    third.Offset = 6 + 48;

    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromBytes(MakeIconFile({first, second, third})));
    ASSERT_EQ(icon.Count(), 3);
    EXPECT_EQ(icon.Images()[0]->Data(), small);
    EXPECT_EQ(icon.Images()[1]->Data(), large);
    EXPECT_EQ(icon.Images()[2]->Data(), large);
    EXPECT_EQ(test::Argb(icon.Images()[1]->GetBitmap(), 5, 5), 0xFF445566u);

    // Written back, the blocks follow the directory in entry order, without gaps.
    const TBytes saved = icon.SaveToBytes();
    // The shared block is written once for each entry that uses it, and the gap is gone.
    EXPECT_EQ(saved.size(), 6 + 48 + small.size() + 2 * large.size());
}

TEST(IconFile, ByteCountTooSmallForTheBitmapTakesWhatTheHeaderDescribes)
{
    const TBytes dib = MakeSolidDib(16, 16, 8);
    TEntrySpec entry{dib};
    // A stated size of 8 is smaller than the bitmap; the loaded data is the whole block the header
    // describes, not 8 bytes.
    entry.Size = 8;
    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromBytes(MakeIconFile({entry})));
    EXPECT_EQ(icon.Images()[0]->Data(), dib);
}

TEST(IconFile, ByteCountLargerThanTheBitmapIsKept)
{
    TBytes dib = MakeSolidDib(16, 16, 32);
    // Twelve extra bytes beyond what the header needs are kept as part of the image data.
    dib.resize(dib.size() + 12, 0xAB);
    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromBytes(MakeIconFile({TEntrySpec{dib}})));
    EXPECT_EQ(icon.Images()[0]->Data(), dib);
}

// --- Directory fields -----------------------------------------------------

struct TFieldCase {
    std::string Name;
    TBytes Data;
    // `Stored` is written into the directory and `Expected` is what `Entry()` must return after
    // loading: width, height and depth come from the data, while colour count, reserved and planes
    // are carried over.
    TIconDirEntry Stored;
    TIconDirEntry Expected;
    int PixelWidth;
    int PixelHeight;
};

std::vector<TFieldCase> FieldCases()
{
    return {
        {"ZeroFieldsTakenFromHeader", MakeSolidDib(16, 16, 32), {0, 0, 0, 0, 0, 0}, {16, 16, 0, 0, 0, 32}, 16, 16},
        {"WrongFieldsTakenFromHeader", MakeSolidDib(24, 24, 4), {48, 16, 0, 0, 1, 32}, {24, 24, 0, 0, 1, 4}, 24, 24},
        {"ColourCountAndReservedCarried", MakeSolidDib(16, 16, 4), {16, 16, 16, 7, 1, 4}, {16, 16, 16, 7, 1, 4}, 16,
         16},
        {"NonSquareTakesTheSmallerSide", MakeSolidDib(48, 32, 24), {48, 32, 0, 0, 1, 24}, {32, 32, 0, 0, 1, 24}, 48,
         32},
        {"SizeOf256WrittenAsZero", MakeSolidDib(256, 256, 24), {255, 255, 0, 0, 1, 24}, {0, 0, 0, 0, 1, 24}, 256,
         256},
        {"SizeOf255Kept", MakeSolidDib(255, 255, 1), {0, 0, 0, 0, 1, 1}, {255, 255, 0, 0, 1, 1}, 255, 255},
    };
}

void PrintTo(const TFieldCase& row, std::ostream* out) { *out << row.Name; }

class IconDirectoryFields : public testing::TestWithParam<TFieldCase> {};

TEST_P(IconDirectoryFields, FollowTheImageData)
{
    TEntrySpec entry{GetParam().Data};
    entry.Fields = GetParam().Stored;
    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromBytes(MakeIconFile({entry})));
    const TIconImage& image = *icon.Images()[0];
    EXPECT_EQ(image.Entry(), GetParam().Expected);
    EXPECT_EQ(image.PixelWidth(), GetParam().PixelWidth);
    EXPECT_EQ(image.PixelHeight(), GetParam().PixelHeight);
    // These blocks are bitmaps, so none may be flagged as PNG.
    EXPECT_FALSE(image.IsPng());
}

INSTANTIATE_TEST_SUITE_P(Entries, IconDirectoryFields, testing::ValuesIn(FieldCases()),
                         [](const auto& row) { return row.param.Name; });

// --- Saving ---------------------------------------------------------------

TEST(IconSave, DirectoryAndBlocksFollowEachOther)
{
    const std::vector<TBytes> blocks{MakeSolidDib(16, 16, 4), MakeSolidDib(32, 32, 32), MakeSolidDib(48, 48, 8)};
    TMultiResIcon icon;
    for (const TBytes& block : blocks)
        icon.Images().Add(std::make_unique<TIconImage>(TIconDirEntry{}, block));

    const TBytes saved = icon.SaveToBytes();
    ASSERT_GE(saved.size(), 6u + 48);
    // The 6-byte header is reserved 0, type 1 and count 3, each a little-endian 16-bit value.
    EXPECT_EQ(TBytes(saved.begin(), saved.begin() + 6), (TBytes{0, 0, 1, 0, 3, 0}));
    std::uint32_t expectedOffset = 6 + 16 * 3;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::size_t at = 6 + 16 * i;
        // Reads a little-endian 32-bit value from the saved bytes.
        const auto u32 = [&](std::size_t p) {
            return std::uint32_t{saved[p]} | (std::uint32_t{saved[p + 1]} << 8) | (std::uint32_t{saved[p + 2]} << 16) |
                   (std::uint32_t{saved[p + 3]} << 24);
        };
        // The colour count is written as 0 even for the 4-bit image.
        EXPECT_EQ(saved[at + 2], 0) << "colour count of entry " << i;
        // At entry offset 8 comes the block size and at offset 12 the block's file offset; blocks
        // start after the 48-byte directory and follow one another.
        EXPECT_EQ(u32(at + 8), blocks[i].size());
        EXPECT_EQ(u32(at + 12), expectedOffset);
        EXPECT_EQ(TBytes(saved.begin() + expectedOffset, saved.begin() + expectedOffset + blocks[i].size()), blocks[i]);
        expectedOffset += static_cast<std::uint32_t>(blocks[i].size());
    }
    EXPECT_EQ(saved.size(), expectedOffset);

    std::ostringstream stream;
    icon.SaveToStream(stream);
    // Writing to a stream must give the same bytes as `SaveToBytes`.
    EXPECT_EQ(stream.str(), std::string(saved.begin(), saved.end()));
}

TEST(IconSave, WellFormedFileRoundTripsByteForByte)
{
    // A PNG signature and an IHDR header giving 256x256, followed by three bytes, stored with
    // directory size 0 meaning 256.
    TEntrySpec png{test::TBytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0,    0,   1,   0,   0,    0,    1,    0,    8, 6, 0, 0, 0, 1,  2,   3}};
    png.Fields = {0, 0, 0, 0, 1, 32};
    TEntrySpec small{MakeSolidDib(16, 16, 8)};
    small.Fields = {16, 16, 0, 0, 1, 8};
    const TBytes file = MakeIconFile({png, small});

    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromBytes(file));
    EXPECT_TRUE(icon.Images()[0]->IsPng());
    EXPECT_EQ(icon.Images()[0]->PixelWidth(), 256);
    // Fields that already match the data are written back unchanged, so the whole file comes back
    // byte for byte.
    EXPECT_EQ(icon.SaveToBytes(), file);
}

TEST(IconSave, IconWithoutImagesWritesNothing)
{
    test::TempDir dir;
    const std::string target = dir.File("kept.ico");
    test::WriteFileBytes(target, "old contents");

    const TMultiResIcon icon;
    EXPECT_TRUE(icon.SaveToBytes().empty());
    // With no images, `SaveToFile` returns false and leaves an existing file untouched.
    EXPECT_FALSE(icon.SaveToFile(target));
    EXPECT_EQ(test::ReadFileBytes(target), "old contents");
    EXPECT_FALSE(icon.SaveToFile(dir.File("new.ico")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.ico")));
}

TEST(IconSave, FileRoundTripAndUnreadableFile)
{
    test::TempDir dir;
    const TBytes file = MakeIconFile({TEntrySpec{MakeSolidDib(16, 16, 32)}});
    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromBytes(file));
    ASSERT_TRUE(icon.SaveToFile(dir.File("a.ico")));
    EXPECT_EQ(test::AsByteVector(test::ReadFileBytes(dir.File("a.ico"))), file);

    TMultiResIcon again;
    EXPECT_TRUE(again.LoadFromFile(dir.File("a.ico")));
    EXPECT_EQ(again.Count(), 1);
    std::istringstream stream(std::string(file.begin(), file.end()));
    EXPECT_TRUE(again.LoadFromStream(stream));
    EXPECT_EQ(again.Count(), 1);
    // A missing file throws `EFileError`, while malformed content only returns false or throws
    // `EIconError`.
    EXPECT_THROW(again.LoadFromFile(dir.File("missing.ico")), EFileError);
}

TEST(IconCursor, HotspotIsCarriedAndWrittenBack)
{
    TEntrySpec entry{MakeSolidDib(32, 32, 32)};
    // In a cursor entry the two fields that hold planes and bit count in an icon hold the hotspot,
    // here 5 and 7.
    entry.Fields = {32, 32, 0, 0, 5, 7};
    const TBytes file = MakeIconFile({entry}, CursorResourceType);

    TMultiResIcon cursor;
    ASSERT_TRUE(cursor.LoadFromBytes(file));
    EXPECT_EQ(cursor.ResourceType(), CursorResourceType);
    const TIconImage& image = *cursor.Images()[0];
    EXPECT_EQ(image.HotspotX(), 5);
    EXPECT_EQ(image.HotspotY(), 7);
    // The bit count 32 and planes 1 come from the image data, not from the hotspot fields.
    EXPECT_EQ(image.BitCount(), 32);
    EXPECT_EQ(image.Planes(), 1);
    EXPECT_EQ(cursor.SaveToBytes(), file);

    // Saved as an icon, the fields hold planes and bit count again.
    cursor.SetResourceType(IconResourceType);
    const TBytes asIcon = cursor.SaveToBytes();
    EXPECT_EQ(asIcon[2], 1);
    // Entry bytes 4 and 6 hold planes and bit count once the type is icon again.
    EXPECT_EQ(asIcon[6 + 4], 1);
    EXPECT_EQ(asIcon[6 + 6], 32);
}

// --- Group-icon resources -------------------------------------------------

TBytes GroupDirectory(const std::vector<std::pair<std::uint16_t, std::uint32_t>>& entries, std::uint16_t count = 0)
{
    // A group directory has the same 6-byte header, but each entry ends with a 2-byte resource id
    // instead of a 4-byte offset, so entries take 14 bytes; a non-zero `count` lets a test declare
    // more entries than it writes.
    TBytes group{0, 0, 1, 0};
    test::PutU16(group, count != 0 ? count : static_cast<std::uint16_t>(entries.size()));
    for (const auto& [id, size] : entries) {
        // Width 32, height 32, colour count 0, reserved 0, planes 1 and bit count 32, each 16-bit
        // field little-endian.
        group.insert(group.end(), {32, 32, 0, 0, 1, 0, 32, 0});
        test::PutU32(group, size);
        test::PutU16(group, id);
    }
    return group;
}

TEST(IconResource, ReadsEachIconResourceTheGroupNames)
{
    std::map<std::uint16_t, TBytes> resources{
        {1, MakeSolidDib(16, 16, 8)}, {2, MakeSolidDib(32, 32, 32)}, {3, {}}, {4, {1, 2, 3}}};
    // Returns the resource's bytes by id, or nothing for an unknown id.
    const TIconResourceLookup lookup = [&](std::uint16_t id) -> std::optional<TBytes> {
        const auto found = resources.find(id);
        return found == resources.end() ? std::nullopt : std::optional<TBytes>(found->second);
    };

    TMultiResIcon icon;
    icon.Images().Add(std::make_unique<TIconImage>(TIconDirEntry{}, MakeSolidDib(48, 48)));
    // Entry 1's byte count is wrong; the resource's own length wins.
    ASSERT_TRUE(icon.LoadFromResource(GroupDirectory({{1, 99}, {2, 4264}, {9, 100}, {3, 0}, {4, 3}}), lookup));
    ASSERT_EQ(icon.Count(), 3);  // appended to the image already there
    EXPECT_EQ(icon.Images()[1]->Data(), resources[1]);
    EXPECT_EQ(icon.Images()[1]->BitCount(), 8);
    EXPECT_EQ(icon.Images()[1]->Width(), 16);
    EXPECT_EQ(icon.Images()[2]->Data(), resources[2]);
    // Problems are numbered by position in the group, out of 5; resources 9, 3 and 4 are missing,
    // empty and too short.
    EXPECT_EQ(icon.Problems(), (std::vector<std::string>{
                                   "image 3 of 5 left out: icon resource 9 is missing",
                                   "image 4 of 5 left out: its icon resource is empty",
                                   "image 5 of 5 left out: icon image data of 3 bytes is too short for a bitmap header",
                               }));
}

TEST(IconResource, RefusedAndTruncatedGroups)
{
    const TIconResourceLookup nothing = [](std::uint16_t) { return std::optional<TBytes>(); };
    TMultiResIcon icon;
    TBytes group = GroupDirectory({{1, 10}});
    // Setting the type word to 3 gives an unknown resource type, which is refused with false, not
    // an exception.
    group[2] = 3;
    EXPECT_FALSE(icon.LoadFromResource(group, nothing));

    try {
        icon.LoadFromResource(GroupDirectory({{1, 10}}, 2), nothing);
        FAIL();
    } catch (const EIconError& error) {
        EXPECT_STREQ(error.what(), "truncated group icon directory: 2 entries declared, resource ends after 1");
    }
    // The single entry's resource is missing, so no image is left and the load throws.
    EXPECT_THROW(icon.LoadFromResource(GroupDirectory({{1, 10}}), nothing), EIconError);
    EXPECT_EQ(icon.Count(), 0);
}

// --- Lists, copies, sorting -----------------------------------------------

std::unique_ptr<TIconImage> Image(int size, int bits)
{
    return std::make_unique<TIconImage>(TIconDirEntry{}, MakeSolidDib(size, size, bits));
}

// Lists each image's size key and bit count in order, so a test can compare orders directly.
std::vector<std::pair<int, int>> Order(const TMultiResIcon& icon)
{
    std::vector<std::pair<int, int>> order;
    for (std::size_t i = 0; i < icon.Count(); ++i)
        order.emplace_back(icon.Images()[i]->SizeKey(), icon.Images()[i]->BitCount());
    return order;
}

TEST(IconSort, BySizeAndByDepth)
{
    TMultiResIcon icon;
    for (const auto& [size, bits] : std::vector<std::pair<int, int>>{
             {32, 8}, {256, 32}, {16, 32}, {32, 32}, {16, 4}, {48, 1}, {32, 1}, {256, 24}})
        icon.Images().Add(Image(size, bits));

    icon.SortBySize();
    // `SortBySize` orders by size, then by depth within a size, both ascending.
    EXPECT_EQ(Order(icon), (std::vector<std::pair<int, int>>{
                               {16, 4}, {16, 32}, {32, 1}, {32, 8}, {32, 32}, {48, 1}, {256, 24}, {256, 32}}));
    icon.SortByDepth();
    // `SortByDepth` orders by depth, then by size within a depth, both descending.
    EXPECT_EQ(Order(icon), (std::vector<std::pair<int, int>>{
                               {256, 32}, {32, 32}, {16, 32}, {256, 24}, {32, 8}, {16, 4}, {48, 1}, {32, 1}}));
}

TEST(IconPartList, ItemsCapacityDeleteAndClear)
{
    TIconPartList list;
    list.Add(Image(16, 32));
    list.Add(Image(32, 32));
    EXPECT_EQ(list.Count(), 2);
    // An index past the end gives null rather than throwing.
    EXPECT_EQ(list.Items(2), nullptr);
    EXPECT_EQ(list[1]->PixelWidth(), 32);
    list.SetCapacity(0);
    // Asking for capacity 0 does not shrink below the items held.
    EXPECT_GE(list.Capacity(), 2u);
    // Deleting an index past the end leaves the list unchanged.
    list.Delete(5);
    list.Delete(0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->PixelWidth(), 32);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Items(0), nullptr);
}

TEST(IconCopy, CopiesAreDeepAndAssignReplaces)
{
    TMultiResIcon source;
    source.SetResourceType(CursorResourceType);
    // `Add` returns the added image, so its hotspot can be set directly.
    source.Images().Add(Image(16, 32))->SetHotspot(3, 4);
    source.Images().Add(Image(32, 8));

    TMultiResIcon target;
    target.Images().Add(Image(48, 24));
    // `Assign` replaces the target's own image and copies the resource type too.
    target.Assign(source);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.ResourceType(), CursorResourceType);
    for (std::size_t i = 0; i < 2; ++i) {
        // Different image objects with equal data and entries show the copy is deep.
        EXPECT_NE(target.Images()[i], source.Images()[i]);
        EXPECT_EQ(target.Images()[i]->Data(), source.Images()[i]->Data());
        EXPECT_EQ(target.Images()[i]->Entry(), source.Images()[i]->Entry());
    }
    EXPECT_EQ(target.Images()[0]->HotspotX(), 3);
    EXPECT_EQ(target.SaveToBytes(), source.SaveToBytes());

    // The copy keeps both images after the source's list is cleared.
    const TMultiResIcon copy(source);
    source.Images().Clear();
    EXPECT_EQ(copy.Count(), 2);

    const std::unique_ptr<TIconImage> image = copy.Images()[1]->CreateCopy();
    EXPECT_EQ(image->Data(), copy.Images()[1]->Data());
}

} // namespace
} // namespace gs
