/*
 * Tests the 16-bit icon library format: how TIconList names and owns icons, the byte layout
 * T16BitWriter builds, round trips through TIconLibrary files, the limits and alignment shift the
 * writer picks, and how T16BitReader names icons, trims images and refuses damaged files. The
 * helpers read little-endian words at fixed positions, so several tests depend on the writer
 * placing the NE header at 128 and the resource table at 192. TTwoIconLibrary supplies the usual
 * input, and damaged copies of its output drive the parameterised reader tests.
 */
#include "IconTestBuilders.h"

#include "core/icons/IconProcessingStorageLibrary.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gs {
namespace {

using test::MakeSolidDib;
using test::TBytes;

TByteSpan Span(const std::string& bytes)
{
    return AsBytes(bytes);
}

// Reads the little-endian 16-bit word that starts at byte offset at.
std::uint16_t U16(const std::string& bytes, std::size_t at)
{
    return PeekU16(AsBytes(bytes), at);
}

// Overwrites one 16-bit field in place; the damage table uses it to corrupt single header or table
// words.
void SetU16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    PokeU16(bytes, at, value);
}

// Every image gets the same directory entry, so round-trip tests check that this entry comes back
// unchanged, not that it carries any particular size.
std::unique_ptr<TMultiResIcon> MakeIcon(const std::vector<TBytes>& images)
{
    auto icon = std::make_unique<TMultiResIcon>();
    for (const TBytes& data : images)
        icon->Images().Add(std::make_unique<TIconImage>(TIconDirEntry{0, 0, 0, 0, 1, 0}, data));
    return icon;
}

// The library of the design's example: two icons with 3 and 2 images.
struct TTwoIconLibrary {
    // Three images here and two below make five icon images in all, which the writer numbers
    // 0x8001 to 0x8005 across the library.
    std::vector<TBytes> First{MakeSolidDib(16, 16, 32), MakeSolidDib(32, 32, 8), MakeSolidDib(48, 48, 4)};
    std::vector<TBytes> Second{MakeSolidDib(24, 24, 1), MakeSolidDib(64, 64, 24, 0x00ABCDEF)};
    // Filled by the constructor; the round-trip test moves it out, after which only First and
    // Second still hold the input.
    TIconList Icons;

    TTwoIconLibrary()
    {
        Icons.AddIcon("First", MakeIcon(First));
        Icons.AddIcon("Second", MakeIcon(Second));
    }
    // Builds the whole file as a string in memory; no file is written.
    std::string Build() { return T16BitWriter(Icons).Build(); }
};

// Positions inside a library written by T16BitWriter.
constexpr std::size_t ResourceTable = 192;
// The 16-bit alignment shift at 192 comes first, so the first type block, the group icons', starts
// at 194.
constexpr std::size_t GroupBlock = ResourceTable + 2;

std::size_t IconBlock(std::size_t groups)
{
    // A type block is an 8-byte header, whose first word is the type and second the count, then
    // one 12-byte entry per resource; the icon block follows the group block, e.g. 194 + 8 + 24 =
    // 226 for two groups.
    return GroupBlock + 8 + 12 * groups;
}

std::uint64_t ResourceOffset(const std::string& file, std::size_t entry)
{
    // An entry's first word is its offset in units of 1 << shift, with the shift read from 192; at
    // shift 1 a word of 0x100 means byte 512.
    return std::uint64_t{U16(file, entry)} << U16(file, ResourceTable);
}

// TIconList ------------------------------------------------------------------------

TEST(IconList, NamesUnnamedIconsByTheirPosition)
{
    // AddIcon returns the new index; an empty name reads back as the 1-based position, and IndexOf
    // is case-sensitive, giving -1 when nothing matches.
    TIconList list;
    EXPECT_EQ(list.AddIcon("", MakeIcon({})), 0u);
    list.AddIcon("Named", MakeIcon({}));
    list.AddIcon("", MakeIcon({}));
    EXPECT_EQ(list.Names(0), "1");
    EXPECT_EQ(list.Names(1), "Named");
    EXPECT_EQ(list.Names(2), "3");
    EXPECT_EQ(list.IndexOf("Named"), 1);
    EXPECT_EQ(list.IndexOf("named"), -1);
}

TEST(IconList, InsertsDeletesAndOwnsItsIcons)
{
    TIconList list;
    list.AddIcon("b", MakeIcon({MakeSolidDib(16, 16)}));
    // Index 0 puts the icon in front, while 99, past the end, appends it, giving a, b, c.
    list.InsertObject(0, "a", MakeIcon({}));
    list.InsertObject(99, "c", MakeIcon({}));
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Names(0), "a");
    EXPECT_EQ(list.Names(2), "c");
    EXPECT_EQ(list.Icons(1)->Count(), 1);
    // An index past the end gives nullptr rather than throwing.
    EXPECT_EQ(list.Icons(3), nullptr);

    // Deleting past the end changes nothing.
    list.Delete(7);
    EXPECT_EQ(list.Count(), 3u);
    list.Delete(0);
    EXPECT_EQ(list.Names(0), "b");
    list.Clear();
    EXPECT_TRUE(list.Empty());
}

// Writing ------------------------------------------------------------------------------

TEST(IclWriter, NumbersGroupsAndImagesAcrossTheLibrary)
{
    TTwoIconLibrary library;
    const std::string file = library.Build();

    // The DOS header's word at 60 points to the NE header at 128; words 162 and 164 lie 34 and 36
    // bytes into it, and 128 + 64 = 192 is where ResourceTable expects the table.
    EXPECT_EQ(file.substr(0, 2), "MZ");
    EXPECT_EQ(U16(file, 60), 128);
    EXPECT_EQ(file.substr(128, 2), "NE");
    EXPECT_EQ(U16(file, 162), 64);
    EXPECT_EQ(U16(file, 164), 64);
    EXPECT_EQ(static_cast<unsigned char>(file[191]), 3);

    // 0x800E is type 14 with the high bit set, the group icon type in integer form; its count is
    // the number of icons.
    EXPECT_EQ(U16(file, GroupBlock), 0x800E);
    ASSERT_EQ(U16(file, GroupBlock + 2), 2);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(U16(file, GroupBlock + 8 + 12 * i + 4), 0x1C30);
        EXPECT_EQ(U16(file, GroupBlock + 8 + 12 * i + 6), 0x8001 + i);
    }
    const std::size_t icons = IconBlock(2);
    // The icon type 0x8003 counts every image of every icon, and image numbers run on across icons
    // rather than restarting per group.
    EXPECT_EQ(U16(file, icons), 0x8003);
    ASSERT_EQ(U16(file, icons + 2), 5);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(U16(file, icons + 8 + 12 * k + 6), 0x8001 + k);
    // The terminator sits at 226 + 8 + 60 = 294.
    EXPECT_EQ(U16(file, icons + 8 + 12 * 5), 0) << "a zero type ends the table";

    // The second icon's directory names images 0x8004 and 0x8005.
    const std::uint64_t second = ResourceOffset(file, GroupBlock + 8 + 12);
    EXPECT_EQ(U16(file, second + 4), 2);
    EXPECT_EQ(U16(file, second + 6 + 12), 0x8004);
    EXPECT_EQ(U16(file, second + 6 + 14 + 12), 0x8005);

    // Name strings after the table, pointed to by the field at 166.
    const std::size_t names = 128 + U16(file, 166);
    EXPECT_EQ(names, icons + 8 + 12 * 5 + 2);
    // Length-prefixed strings: the ICL marker, then one name per icon in order, then a zero length
    // byte, 1+3+1+5+1+6+1 = 17 bytes.
    EXPECT_EQ(file.substr(names, 17), std::string("\x03ICL\x05" "First\x06" "Second\x00", 17));
    EXPECT_EQ(file.substr(file.size() - 2), std::string(2, '\0'));
}

TEST(IclWriter, RoundTripKeepsNamesImagesAndBytes)
{
    TTwoIconLibrary source;
    test::TempDir dir;
    TIconLibrary library;
    // The move leaves source.First and source.Second as the expected image bytes.
    library.Icons() = std::move(source.Icons);
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    // The callback runs once per icon with the number done so far and the total.
    library.SaveToFile(dir.File("pair.icl"), [&](std::size_t done, std::size_t total) {
        progress.emplace_back(done, total);
    });
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}, {2, 2}}));

    TIconLibrary read;
    ASSERT_NO_THROW(read.LoadFromFile(dir.File("pair.icl")));
    EXPECT_EQ(read.Kind(), TIconContainerKind::Icl);
    ASSERT_EQ(read.Icons().Count(), 2u);
    const std::vector<std::vector<TBytes>> expected{source.First, source.Second};
    for (std::size_t i = 0; i < 2; ++i) {
        // Names and entries are compared with the library that now owns the moved list.
        EXPECT_EQ(read.Icons().Names(i), library.Icons().Names(i));
        const TMultiResIcon* icon = read.Icons().Icons(i);
        ASSERT_EQ(icon->Count(), expected[i].size());
        for (std::size_t k = 0; k < expected[i].size(); ++k) {
            EXPECT_EQ(icon->Images()[k]->Data(), expected[i][k]) << "icon " << i << " image " << k;
            EXPECT_EQ(icon->Images()[k]->Entry(), library.Icons().Icons(i)->Images()[k]->Entry());
        }
    }

    // Written again, the library is the same file.
    const std::string first = test::ReadFileBytes(dir.File("pair.icl"));
    read.SaveToFile(dir.File("again.icl"));
    EXPECT_EQ(test::ReadFileBytes(dir.File("again.icl")), first);
}

TEST(IclWriter, IconsWithoutImagesRoundTrip)
{
    // Found by fuzzing: the icon block of such a library has no entries,
    // which must not be taken for a missing block.
    TIconList icons;
    icons.AddIcon("empty", MakeIcon({}));
    icons.AddIcon("also empty", MakeIcon({}));
    const std::string file = T16BitWriter(icons).Build();
    // The icon block is still written, with a count of 0.
    EXPECT_EQ(U16(file, IconBlock(2) + 2), 0);
    T16BitReader reader("empty.icl");
    ASSERT_NO_THROW(reader.ReadBytes(Span(file)));
    ASSERT_EQ(reader.Icons().Count(), 2u);
    EXPECT_EQ(reader.Icons().Names(1), "also empty");
    EXPECT_EQ(reader.Icons().Icons(1)->Count(), 0);
}

TEST(IclWriter, RefusesWhatTheFormatCannotHold)
{
    test::TempDir dir;
    // Each failing save must throw EICLReadError with exactly the given message and leave no file
    // behind.
    const auto fails = [&](const TIconList& icons, const char* message) {
        try {
            T16BitWriter(icons).SaveToFile(dir.File("out.icl"));
            ADD_FAILURE() << "no error for: " << message;
        } catch (const EICLReadError& error) {
            EXPECT_STREQ(error.what(), message);
        }
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.icl")));
    };
    fails(TIconList{}, IclMessages::NoIcons);

    TIconList many;
    // Numbered from 0x8001, IDs reach 0xFFFF at the 32767th icon; 32768 icons are refused.
    for (int i = 0; i < 32768; ++i)
        many.AddIcon("", MakeIcon({}));
    fails(many, IclMessages::TooManyIcons);

    TIconList crowded;
    auto icon = MakeIcon({});
    const TIconImage image(TIconDirEntry{}, MakeSolidDib(1, 1));
    // Likewise, 32768 copies of a 1x1 image inside a single icon.
    for (int i = 0; i < 32768; ++i)
        icon->Images().Add(image.CreateCopy());
    crowded.AddIcon("crowded", std::move(icon));
    fails(crowded, IclMessages::TooManyImages);

    TIconList wide;
    // 3000 one-image icons need 6000 table entries of 12 bytes, 72000 bytes, more than a 16-bit
    // offset spans.
    for (int i = 0; i < 3000; ++i) {
        auto single = MakeIcon({});
        single->Images().Add(image.CreateCopy());
        wide.AddIcon("", std::move(single));
    }
    fails(wide, IclMessages::TablesTooLarge);
}

// Every resource of a written library, checked against the shift: its
// offset and length fit in 16 bits and its bytes are where the table says.
void ExpectAddressable(const std::string& file, std::size_t groups, std::size_t images)
{
    const std::uint16_t shift = U16(file, ResourceTable);
    for (std::size_t k = 0; k < groups + images; ++k) {
        // The first groups resources are group directories in the group block, and the rest are
        // images in the icon block.
        const std::size_t entry = k < groups ? GroupBlock + 8 + 12 * k : IconBlock(groups) + 8 + 12 * (k - groups);
        const std::uint64_t offset = ResourceOffset(file, entry);
        // Lengths are stored in the same units as offsets.
        const std::uint64_t length = std::uint64_t{U16(file, entry + 2)} << shift;
        ASSERT_LE(offset + length, file.size()) << "resource " << k;
    }
}

TEST(IclWriter, LargeDataRaisesTheAlignmentShift)
{
    // One image larger than 64 KB needs offsets in units of at least 2 bytes.
    TBytes big = MakeSolidDib(1, 1);
    // 70001 bytes cannot fit a 16-bit length at shift 0, but at shift 1 they take 35001 two-byte
    // units, so 1 is the smallest shift that works.
    big.resize(70001, 0x5A);
    TIconList icons;
    icons.AddIcon("big", MakeIcon({big, MakeSolidDib(16, 16)}));
    T16BitWriter writer(icons);
    const std::string file = writer.Build();
    EXPECT_EQ(writer.AlignmentShift(), 1);
    ExpectAddressable(file, 1, 2);

    T16BitReader reader("big.icl");
    ASSERT_NO_THROW(reader.ReadBytes(Span(file)));
    // The reader returns all 70001 bytes, including the filler after the bitmap.
    EXPECT_EQ(reader.Icons().Icons(0)->Images()[0]->Data(), big);
}

TEST(IclWriter, ShiftCountsThePaddingOfEveryResource)
{
    // 2000 images of 51 bytes: the data alone fits 16-bit offsets at shift 1,
    // but padding every resource to 2 bytes pushes the last ones past them.
    TBytes odd = MakeSolidDib(1, 1);
    odd.resize(51, 0x33);
    std::vector<TBytes> images(2000, odd);
    TIconList icons;
    icons.AddIcon("odd", MakeIcon(images));
    T16BitWriter writer(icons);
    const std::string file = writer.Build();

    // 200 bytes of headers, the 6-byte directory header, and per image a 14-byte entry plus 51
    // data bytes: 130206, under 0xFFFF << 1 = 131070.
    const std::uint64_t estimate = 200 + 6 + 2000 * (14 + 51);
    ASSERT_LE(estimate, 0xFFFFu << 1) << "the estimate alone would choose shift 1";
    // Rounding each 51-byte image up to 52 adds 2000 bytes, 132206 in all, past 131070, so the
    // writer needs shift 2.
    EXPECT_EQ(writer.AlignmentShift(), 2);
    ExpectAddressable(file, 1, 2000);

    T16BitReader reader("odd.icl");
    ASSERT_NO_THROW(reader.ReadBytes(Span(file)));
    const TMultiResIcon* icon = reader.Icons().Icons(0);
    ASSERT_EQ(icon->Count(), 2000);
    // The last image still holds exactly its 51 bytes, with the padding dropped.
    EXPECT_EQ(icon->Images()[1999]->Data(), odd);
}

// Reading --------------------------------------------------------------------------------

TEST(IclReader, NamesIconsByTheLibraryWhenNameStringsDoNotMatch)
{
    TTwoIconLibrary source;
    std::string file = source.Build();
    const std::size_t names = 128 + U16(file, 166);

    std::string oneNameShort = file;
    // names + 4 is First's length byte, so + 6 is Second's; zeroing it ends the list after one
    // name, which no longer matches two icons.
    oneNameShort[names + 4 + 6] = '\0'; // the length byte of "Second" ends the list
    T16BitReader reader("/some/folder/My Icons.icl");
    ASSERT_NO_THROW(reader.ReadBytes(Span(oneNameShort)));
    // The fallback takes the file's stem, without folder or extension, and the 1-based position in
    // three digits.
    EXPECT_EQ(reader.Icons().Names(0), "My Icons 001");
    EXPECT_EQ(reader.Icons().Names(1), "My Icons 002");

    std::string noMarker = file;
    noMarker[names + 1] = 'X'; // "XCL" is taken as a name: three names for two icons
    ASSERT_NO_THROW(reader.ReadBytes(Span(noMarker)));
    EXPECT_EQ(reader.Icons().Names(0), "My Icons 001");
}

TEST(IclReader, ReadsEightBitNamesAsWindows1252)
{
    TIconList icons;
    // 0xE9 and a lone 0x80 are not valid UTF-8, so the reader decodes this name as Windows-1252,
    // giving é and the euro sign in UTF-8.
    icons.AddIcon("Caf\xE9 \x80", MakeIcon({MakeSolidDib(16, 16)}));
    icons.AddIcon("Cr\xC3\xA8me", MakeIcon({MakeSolidDib(16, 16)}));
    const std::string file = T16BitWriter(icons).Build();
    T16BitReader reader("names.icl");
    ASSERT_NO_THROW(reader.ReadBytes(Span(file)));
    EXPECT_EQ(reader.Icons().Names(0), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(reader.Icons().Names(1), "Cr\xC3\xA8me") << "UTF-8 names stay as written";
}

TEST(IclReader, LongNamesAreCutWithoutSplittingCharacters)
{
    // 254 ASCII bytes and two 2-byte characters make 258, more than a one-byte length holds; a cut
    // at 255 would split the first é, so only the 254 letters remain.
    std::string name(254, 'a');
    name += "\xC3\xA9\xC3\xA9";
    TIconList icons;
    icons.AddIcon(name, MakeIcon({MakeSolidDib(16, 16)}));
    T16BitReader reader("long.icl");
    ASSERT_NO_THROW(reader.ReadBytes(Span(T16BitWriter(icons).Build())));
    EXPECT_EQ(reader.Icons().Names(0), std::string(254, 'a'));
}

TEST(IclReader, ImageKeepsTheGroupEntrySizeAndTrimsPadding)
{
    const TBytes dib = MakeSolidDib(16, 16);
    TBytes padded = dib;
    padded.resize(dib.size() + 12, 0);
    // The 12 bytes of a group entry without its image number: width and height bytes of 20, two
    // zero bytes, the words 1 and 32, then the byte count.
    const auto entry = [](std::uint32_t bytes) {
        TBytes e{20, 20, 0, 0};
        test::PutU16(e, 1);
        test::PutU16(e, 32);
        test::PutU32(e, bytes);
        return e;
    };
    const auto span = [](const TBytes& b) { return TByteSpan(b.data(), b.size()); };
    const auto size = static_cast<std::uint32_t>(dib.size());

    const TICL16IconImage exact(span(entry(size)), span(padded));
    // The bitmap is 16 pixels wide, but Width reports the entry's 20, and so do copies.
    EXPECT_EQ(exact.Width(), 20) << "the group entry's size bytes are kept";
    // With the exact byte count, the 12 padding bytes are cut off.
    EXPECT_EQ(exact.Data(), dib);
    EXPECT_EQ(exact.CreateCopy()->Width(), 20);

    // A count of 0, or one past the data, keeps the data whole.
    EXPECT_EQ(TICL16IconImage(span(entry(0)), span(padded)).Data(), padded);
    EXPECT_EQ(TICL16IconImage(span(entry(size + 100)), span(padded)).Data(), padded);
    EXPECT_EQ(TICL16IconImage(span(entry(44)), span(padded)).Data(), dib)
        << "a byte count shorter than the bitmap gives way to its header";
    // No data at all throws.
    EXPECT_THROW(TICL16IconImage(span(entry(size)), TByteSpan{}), EIconError);
}

// One damaged file: Name becomes the test's name, Apply corrupts the built bytes, and Message need
// only occur somewhere in the error text.
struct TIclDamage {
    const char* Name;
    std::function<void(std::string&)> Apply;
    std::string Message;
};

class IclReaderDamage : public ::testing::TestWithParam<TIclDamage> {};

TEST_P(IclReaderDamage, FailsTheWholeReadWithItsMessage)
{
    TTwoIconLibrary source;
    std::string file = source.Build();
    GetParam().Apply(file);
    T16BitReader reader("damaged.icl");
    try {
        reader.ReadBytes(Span(file));
        ADD_FAILURE() << "a damaged library was read";
    } catch (const EIconError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().Message), std::string::npos) << error.what();
    }
    // A failed read leaves the reader with no icons, never a partial list.
    EXPECT_TRUE(reader.Icons().Empty());
}

// Byte offset of the first icon's directory, taken from entry 0 of the group block.
std::size_t FirstGroup(const std::string& file)
{
    return static_cast<std::size_t>(ResourceOffset(file, GroupBlock + 8));
}

// The word at 62 raises the 32-bit NE offset far past the file; TableCutShort ends one byte into
// the icon type block; IconResourceMissing renames the first group's first image to 0x8042, which
// no icon entry carries; GroupEntriesBeyondResource claims 200 images where the directory holds 3.
const TIclDamage IclDamages[] = {
    {"NotMz", [](std::string& f) { f[0] = 'Z'; }, IclMessages::NotValidIcl},
    {"ShorterThanDosHeader", [](std::string& f) { f.resize(40); }, IclMessages::NotValidIcl},
    {"NeOffsetBelow60", [](std::string& f) { SetU16(f, 60, 40); }, IclMessages::InvalidOffset},
    {"NeOffsetPastEnd", [](std::string& f) { SetU16(f, 62, 0x7FFF); }, IclMessages::InvalidOffset},
    {"NoNeSignature", [](std::string& f) { f[129] = 'X'; }, IclMessages::InvalidHeader},
    {"NoResourceTable", [](std::string& f) { SetU16(f, 164, 0); }, IclMessages::NoResources},
    {"NoNamesTable", [](std::string& f) { SetU16(f, 166, 0); }, IclMessages::NoNamesTable},
    {"NoGroupIcons", [](std::string& f) { SetU16(f, GroupBlock, 0x8005); }, IclMessages::ResourceTableError},
    {"NoIcons", [](std::string& f) { SetU16(f, IconBlock(2), 0x3); }, IclMessages::ResourceTableError},
    {"ShiftTooLarge", [](std::string& f) { SetU16(f, ResourceTable, 40); }, IclMessages::ResourceTableError},
    {"IconResourceMissing", [](std::string& f) { SetU16(f, FirstGroup(f) + 6 + 12, 0x8042); },
     IclMessages::IconNotFound},
    {"TableCutShort", [](std::string& f) { f.resize(GroupBlock + 8 + 24 + 1); }, "runs past the end of the file"},
    {"TypeCountBeyondFile", [](std::string& f) { SetU16(f, GroupBlock + 2, 0xFFFF); }, "more than the file holds"},
    {"GroupOutsideFile", [](std::string& f) { SetU16(f, GroupBlock + 8, 0xFFFF); }, "lies outside the file"},
    {"GroupHeaderNotAnIcons", [](std::string& f) { SetU16(f, FirstGroup(f) + 2, 3); }, "is not an icon's"},
    {"GroupEntriesBeyondResource", [](std::string& f) { SetU16(f, FirstGroup(f) + 4, 200); },
     "Truncated directory of icon group 1: 200 entries declared"},
};

// The last argument names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Icl, IclReaderDamage, ::testing::ValuesIn(IclDamages),
                         [](const ::testing::TestParamInfo<TIclDamage>& row) { return row.param.Name; });

// Every prefix of a small library must either read both icons or throw with the list left empty.
TEST(IclReader, EveryTruncationFailsOrReadsWithoutOverrun)
{
    TIconList icons;
    icons.AddIcon("a", MakeIcon({MakeSolidDib(2, 2), MakeSolidDib(3, 3, 4)}));
    icons.AddIcon("b", MakeIcon({MakeSolidDib(4, 4, 8)}));
    const std::string file = T16BitWriter(icons).Build();
    // Lengths run from 0 up to one byte short of the full file.
    for (std::size_t length = 0; length < file.size(); ++length) {
        T16BitReader reader("cut.icl");
        const std::string cut = file.substr(0, length);
        try {
            reader.ReadBytes(Span(cut));
            EXPECT_EQ(reader.Icons().Count(), 2u);
        } catch (const EIconError&) {
            EXPECT_TRUE(reader.Icons().Empty());
        }
    }
}

TEST(IconLibrary, DetectsTheKindFromTheFirstBytes)
{
    // 130 bytes holding MZ, an NE offset of 128 at 60, and NE at 128; the PE copy differs only in
    // the byte at 128.
    std::string ne(130, '\0');
    ne[0] = 'M', ne[1] = 'Z', ne[60] = static_cast<char>(128), ne[128] = 'N', ne[129] = 'E';
    std::string pe = ne;
    pe[128] = 'P';
    std::string farOffset = ne;
    // Byte 63 is the top byte of the 32-bit offset at 60, which moves it far past these 130 bytes,
    // so no kind is found.
    farOffset[63] = 1;
    EXPECT_EQ(IconContainerKindOfBytes(Span(ne), "x.exe"), TIconContainerKind::Ne);
    EXPECT_EQ(IconContainerKindOfBytes(Span(pe), "x.exe"), TIconContainerKind::Pe);
    EXPECT_EQ(IconContainerKindOfBytes(Span(farOffset), "x.exe"), std::nullopt);
    // 129 bytes cut the signature in half, and "MZ" alone has no offset to follow.
    EXPECT_EQ(IconContainerKindOfBytes(Span(ne.substr(0, 129)), "x.exe"), std::nullopt);
    EXPECT_EQ(IconContainerKindOfBytes(Span(std::string("MZ")), "x.exe"), std::nullopt);

    TIconLibrary library;
    try {
        // Neither MZ nor an icon library, so the message names the file.
        library.LoadFromBytes("notes.txt", Span(std::string(200, 'x')));
        ADD_FAILURE() << "a text file was read as a library";
    } catch (const EIconError& error) {
        EXPECT_STREQ(error.what(), "notes.txt is neither an icon library nor a program");
    }
    // A missing file also throws EIconError, and the failed loads leave the list empty.
    EXPECT_THROW(library.LoadFromFile("/no/such/file.icl"), EIconError);
    EXPECT_TRUE(library.Icons().Empty());
}

} // namespace
} // namespace gs
