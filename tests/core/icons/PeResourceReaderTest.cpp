/*
 * Builds 32- and 64-bit executables with TPeBuilder and checks what TPeResources.Parse,
 * T32BitReader.ReadBytes, TIconLibrary.LoadFromBytes and the version-string readers make of them.
 * TSampleExecutable holds four group icons over four icon images and keeps the builder, so tests
 * can turn its recorded directory positions into file offsets and patch single fields of the built
 * bytes. Damage to shared structures must make Parse throw an EIconError with a telling message
 * and leave no names behind. Damage confined to one resource only drops that image or empties that
 * icon.
 */
#include "PeTestBuilder.h"

#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/icons/PeResourceReader.h"
#include "core/icons/PeVersionInfo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace gs {
namespace {

using test::MakeGroupDirectory;
using test::MakeSolidDib;
using test::TBytes;
using test::TPeBuilder;

TByteSpan Span(const TBytes& bytes)
{
    return {bytes.data(), bytes.size()};
}

// Shorthands so that resource rows read as Named("ZAPP") and Id(1).
TResourceName Named(const std::string& name)
{
    return TResourceName::FromString(name);
}

TResourceName Id(std::uint16_t id)
{
    return TResourceName::FromId(id);
}

// Four group icons: two named, two numbered (1 and 5), over four icon
// images; "ZAPP" also exists in a second language naming another image.
struct TSampleExecutable {
    TBytes Icon16 = MakeSolidDib(16, 16, 32, 0xFF112233);
    TBytes Icon32 = MakeSolidDib(32, 32, 32, 0xFF445566);
    // Icon48 and Icon24 are 8-bit and 4-bit DIBs with 256- and 16-entry palettes, and the two
    // 32-bit images differ in colour, so every image's bytes are distinct and a mix-up shows in
    // the Data comparisons.
    TBytes Icon48 = MakeSolidDib(48, 48, 8);
    TBytes Icon24 = MakeSolidDib(24, 24, 4);
    TPeBuilder Builder;
    TBytes File;

    // adjust runs after every resource is added but before Build, so a change it makes to the
    // builder is part of File.
    explicit TSampleExecutable(bool is64Bit, const std::function<void(TSampleExecutable&)>& adjust = {})
        : Builder(is64Bit)
    {
        const auto size = [](const TBytes& data) { return static_cast<std::uint32_t>(data.size()); };
        Builder.Add(rtIcon, Id(1), Icon16);
        Builder.Add(rtIcon, Id(2), Icon32);
        Builder.Add(rtIcon, Id(3), Icon48);
        Builder.Add(rtIcon, Id(4), Icon24);
        Builder.Add(rtGroupIcon, Named("ZAPP"),
                    MakeGroupDirectory({{16, 16, 32, size(Icon16), 1}, {32, 32, 32, size(Icon32), 2}}));
        // A second language (1031) of ZAPP that names only image 3; the listing test expects Find
        // to give the first language, which lists two images.
        Builder.Add(TResourceName::FromId(rtGroupIcon), Named("ZAPP"), 1031,
                    MakeGroupDirectory({{48, 48, 8, size(Icon48), 3}}));
        Builder.Add(rtGroupIcon, Named("MAINICON"), MakeGroupDirectory({{48, 48, 8, size(Icon48), 3}}));
        Builder.Add(rtGroupIcon, Id(5), MakeGroupDirectory({{24, 24, 4, size(Icon24), 4}}));
        // The group names are added as ZAPP, MAINICON, 5, 1, but the tests expect MAINICON, ZAPP,
        // 1, 5, so the order read back follows the built directory, named entries before numbered
        // ones, and not the add order.
        Builder.Add(rtGroupIcon, Id(1), MakeGroupDirectory({{16, 16, 32, size(Icon16), 1}}));
        if (adjust)
            adjust(*this);
        File = Builder.Build();
    }

    // Index of a type in the built directory (types are sorted by identifier).
    static std::size_t TypeIndex(std::uint16_t type) { return type == rtIcon ? 0 : 1; }
    // The builder records directory positions relative to the resource root; adding RootFileOffset
    // gives the byte position inside File to patch.
    std::uint32_t TypeDirectoryFileOffset(std::uint16_t type) const
    {
        return TPeBuilder::RootFileOffset + Builder.TypeDirectories[TypeIndex(type)];
    }
    // name counts the name entries in directory order, so for rtGroupIcon index 0 is MAINICON and
    // for rtIcon index 1 is icon 2.
    std::uint32_t LanguageDirectoryFileOffset(std::uint16_t type, std::size_t name) const
    {
        return TPeBuilder::RootFileOffset + Builder.LanguageDirectories[TypeIndex(type)][name];
    }
    std::uint32_t DataEntryFileOffset(std::uint16_t type, std::size_t name) const
    {
        // The data entry's first word is the RVA of the resource bytes and the word at +4 their
        // size; the tests patch one or the other.
        return TPeBuilder::RootFileOffset + Builder.DataEntries[TypeIndex(type)][name];
    }
};

// The message of the EIconError that Parse throws; "accepted" when it throws none.
std::string ParseFailure(TPeResources& resources, TByteSpan bytes)
{
    // Only EIconError is caught; any other exception escapes and fails the test.
    try {
        resources.Parse(bytes);
    } catch (const EIconError& error) {
        return error.what();
    }
    return "accepted";
}

// The parameter is true for a 64-bit image and false for a 32-bit one.
class PeResourceReaderBitness : public ::testing::TestWithParam<bool> {};

TEST_P(PeResourceReaderBitness, ListsGroupIconsInDirectoryOrderWithTheirFirstLanguage)
{
    const TSampleExecutable sample(GetParam());
    TPeResources resources;
    ASSERT_NO_THROW(resources.Parse(Span(sample.File)));
    EXPECT_EQ(resources.Is64Bit(), GetParam());

    const std::vector<TResourceName> expected{Named("MAINICON"), Named("ZAPP"), Id(1), Id(5)};
    EXPECT_EQ(resources.Names(Id(rtGroupIcon)), expected);
    const auto zapp = resources.Find(Id(rtGroupIcon), Named("ZAPP"));
    ASSERT_TRUE(zapp);
    // Find returns the group directory bytes; the word at offset 4 is its image count.
    EXPECT_EQ(PeekU16(*zapp, 4), 2) << "the first language lists two images";
    // Id 2 exists only as an icon image, not as a group, so Find keeps the resource types apart.
    EXPECT_FALSE(resources.Find(Id(rtGroupIcon), Id(2)));
    EXPECT_FALSE(resources.Find(Id(rtVersion), Id(1)));

    T32BitReader reader("/nowhere/sample.exe");
    ASSERT_NO_THROW(reader.ReadBytes(Span(sample.File)));
    const TIconList& icons = reader.Icons();
    // One list entry per group icon, in the same order as Names; numbered groups get decimal
    // names.
    ASSERT_EQ(icons.Count(), 4u);
    EXPECT_EQ(icons.Names(0), "MAINICON");
    EXPECT_EQ(icons.Names(1), "ZAPP");
    EXPECT_EQ(icons.Names(2), "1");
    EXPECT_EQ(icons.Names(3), "5");
    ASSERT_EQ(icons.Icons(1)->Count(), 2);
    // Images come in group-entry order, each holding exactly the DIB bytes stored under its
    // identifier.
    EXPECT_EQ(icons.Icons(1)->Images()[0]->Data(), sample.Icon16);
    EXPECT_EQ(icons.Icons(1)->Images()[1]->Data(), sample.Icon32);
    EXPECT_EQ(icons.Icons(0)->Images()[0]->Data(), sample.Icon48);
    EXPECT_EQ(icons.Icons(3)->Images()[0]->Data(), sample.Icon24);
    EXPECT_EQ(icons.Icons(3)->Images()[0]->BitCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Pe, PeResourceReaderBitness, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) { return row.param ? "Pe64" : "Pe32"; });

TEST(PeResourceReader, FileWithoutResourcesHasNoIcons)
{
    // adjust drops the resource data directory, so Parse and ReadBytes accept the file with
    // nothing in it, while TIconLibrary refuses a file that yields no icons.
    const TSampleExecutable sample(false, [](TSampleExecutable& s) { s.Builder.SetWithoutResourceDataDirectory(); });
    TPeResources resources;
    ASSERT_NO_THROW(resources.Parse(Span(sample.File)));
    EXPECT_TRUE(resources.Names(Id(rtGroupIcon)).empty());

    T32BitReader reader("plain.dll");
    EXPECT_NO_THROW(reader.ReadBytes(Span(sample.File)));
    EXPECT_TRUE(reader.Icons().Empty());

    TIconLibrary library;
    try {
        library.LoadFromBytes("plain.dll", Span(sample.File));
        ADD_FAILURE() << "a library without icons was read";
    } catch (const EIconError& error) {
        EXPECT_STREQ(error.what(), "plain.dll holds no icons");
    }
}

// Damaged files: each row breaks one structure of a sound file. The whole
// file is refused with a sentence naming what is wrong.
struct TDamage {
    const char* Name;
    std::function<void(const TSampleExecutable&, TBytes&)> Apply;
    const char* Message;
};

class PeResourceReaderDamage : public ::testing::TestWithParam<TDamage> {};

// Every row damages a 32-bit sample; the expected message only has to appear somewhere in the
// thrown text.
TEST_P(PeResourceReaderDamage, IsRefusedCleanly)
{
    const TSampleExecutable sample(false);
    TBytes file = sample.File;
    GetParam().Apply(sample, file);

    TPeResources resources;
    const std::string failure = ParseFailure(resources, Span(file));
    EXPECT_NE(failure.find(GetParam().Message), std::string::npos) << failure;
    // A refused file leaves no partly read names in the reader.
    EXPECT_TRUE(resources.Names(Id(rtGroupIcon)).empty());

    TIconLibrary library;
    EXPECT_THROW(library.LoadFromBytes("damaged.exe", Span(file)), EIconError);
    EXPECT_TRUE(library.Icons().Empty());
}

// File offset of the root resource directory; entry fields hold offsets relative to it.
constexpr std::uint32_t Root = TPeBuilder::RootFileOffset;
// The high bit of an entry's offset field marks a subdirectory, and in a name field a name string.
constexpr std::uint32_t Directory = 0x80000000u;

// Positions follow the builder's layout: 60 holds the PE header offset, the signature starts at
// 0x40, so 0x46 is the section count, 0x54 the optional header size and 0x58 its kind word; 0x58 +
// 96 + 16 is the resource RVA in a 32-bit data directory. Root + 14 is the root's numbered-entry
// count, Root + 16 its first entry and + 4 that entry's offset field, which TypeRefersBackToRoot
// points at the root itself.
const TDamage Damages[] = {
    {"PeOffsetPastEnd", [](const TSampleExecutable&, TBytes& f) { test::SetU32(f, 60, 0xFFFFFF00); },
     "PE header offset"},
    {"NoPeSignature", [](const TSampleExecutable&, TBytes& f) { f[0x41] = 'X'; }, "no PE signature"},
    {"OptionalHeaderPastEnd", [](const TSampleExecutable&, TBytes& f) { f[0x54] = 0xFF, f[0x55] = 0xFF; },
     "truncated PE optional header"},
    {"UnknownOptionalHeaderKind", [](const TSampleExecutable&, TBytes& f) { f[0x58] = 0x07, f[0x59] = 0x01; },
     "unknown PE optional header kind"},
    {"SectionTablePastEnd", [](const TSampleExecutable&, TBytes& f) { f[0x46] = 0xFF, f[0x47] = 0xFF; },
     "truncated section table: 65535 sections declared"},
    {"ResourceDirectoryOutsideSections",
     [](const TSampleExecutable&, TBytes& f) { test::SetU32(f, 0x58 + 96 + 16, 0x00900000); },
     "resource directory at RVA 0x900000 lies outside the file"},
    {"FileEndsInsideRootDirectory", [](const TSampleExecutable&, TBytes& f) { f.resize(Root + 20); },
     "truncated resource directory: 2 entries declared, its section ends after 0"},
    {"EntryCountBeyondSection", [](const TSampleExecutable&, TBytes& f) { f[Root + 14] = 0xFF, f[Root + 15] = 0xFF; },
     "truncated resource directory: 65535 entries declared"},
    {"TypeRefersBackToRoot", [](const TSampleExecutable&, TBytes& f) { test::SetU32(f, Root + 16 + 4, Directory); },
     "loops"},
    {"NameRefersBackToItsType",
     [](const TSampleExecutable& s, TBytes& f) {
         const std::uint32_t type = s.TypeDirectoryFileOffset(rtGroupIcon);
         // Point the type's first name entry back at the type directory; subtracting Root turns
         // the file offset into the section-relative form entries hold.
         test::SetU32(f, type + 16 + 4, Directory | (type - Root));
     },
     "loops"},
    {"LanguageRefersBackToItsName",
     [](const TSampleExecutable& s, TBytes& f) {
         const std::uint32_t language = s.LanguageDirectoryFileOffset(rtGroupIcon, 0);
         // The same loop one level down: the language directory's first entry points at itself.
         test::SetU32(f, language + 16 + 4, Directory | (language - Root));
     },
     "loops"},
    {"LanguageLevelHoldsAnotherDirectory",
     [](const TSampleExecutable& s, TBytes& f) {
         // LanguageDirectories already holds a section-relative offset, so with the directory bit
         // the language entry names a directory instead of a data entry, giving a fourth level.
         test::SetU32(f, s.LanguageDirectoryFileOffset(rtGroupIcon, 0) + 16 + 4,
                      Directory | s.Builder.LanguageDirectories[0][0]);
     },
     "nests deeper"},
    {"NameStringPastSection",
     [](const TSampleExecutable& s, TBytes& f) {
         // MAINICON is a named entry, so its name field carries the high bit; keeping it with a
         // huge offset sends the string outside the section.
         test::SetU32(f, s.TypeDirectoryFileOffset(rtGroupIcon) + 16, Directory | 0x7FFFFFF0);
     },
     "resource name at offset 0x7FFFFFF0 lies outside its section"},
    {"NameStringLongerThanSection",
     [](const TSampleExecutable& s, TBytes& f) {
         // Follow the real name offset to the string's length word and set it to 65535 characters.
         const std::uint32_t nameField = test::PeekU32Of(f, s.TypeDirectoryFileOffset(rtGroupIcon) + 16);
         const std::uint32_t at = Root + (nameField & ~Directory);
         f[at] = 0xFF, f[at + 1] = 0xFF;
     },
     "65535 characters runs past the end of its section"},
    {"DataEntryOutsideSection",
     [](const TSampleExecutable& s, TBytes& f) {
         // Without the directory bit the language entry names a data entry, here at an offset past
         // the section.
         test::SetU32(f, s.LanguageDirectoryFileOffset(rtGroupIcon, 0) + 16 + 4, 0x7FFFFFF0);
     },
     "data entry at offset 0x7FFFFFF0 lies outside its section"},
};

INSTANTIATE_TEST_SUITE_P(Pe, PeResourceReaderDamage, ::testing::ValuesIn(Damages),
                         [](const ::testing::TestParamInfo<TDamage>& row) { return row.param.Name; });

TEST(PeResourceReader, RefusesDirectoriesSharedBetweenManyEntries)
{
    // 32 types whose entries are all bent to one directory of 32 names:
    // reading it once per entry would take far more bytes than the section has.
    TPeBuilder builder(false);
    // Type 20 gets 32 names; types 21 to 51 one name each, so the root holds 32 type entries.
    for (std::uint16_t name = 1; name <= 32; ++name)
        builder.Add(20, Id(name), {1, 2, 3, 4});
    for (std::uint16_t type = 21; type < 52; ++type)
        builder.Add(type, Id(1), {1, 2, 3, 4});
    TBytes file = builder.Build();
    // Root entries are 8 bytes apart; each one is pointed at type 20's directory, which is
    // TypeDirectories[0] since 20 is the lowest type, so 32 × 32 name entries would be read from
    // one small directory.
    for (std::uint32_t i = 0; i < 32; ++i)
        test::SetU32(file, Root + 16 + 8 * i + 4, Directory | builder.TypeDirectories[0]);

    TPeResources resources;
    const std::string failure = ParseFailure(resources, Span(file));
    EXPECT_NE(failure.find("overlap or repeat"), std::string::npos) << failure;
}

// Damage confined to one resource: the rest of the file is still read.
TEST(PeResourceReader, IconDataOutsideTheFileLeavesOutThatImageOnly)
{
    const TSampleExecutable sample(true);
    TBytes file = sample.File;
    // Icon 2's data entry gets an RVA outside the file; only that image drops out, so ZAPP keeps
    // Icon16 alone and all four groups remain.
    test::SetU32(file, sample.DataEntryFileOffset(rtIcon, 1), 0x00F00000); // icon 2's RVA

    T32BitReader reader("broken.dll");
    ASSERT_NO_THROW(reader.ReadBytes(Span(file)));
    ASSERT_EQ(reader.Icons().Count(), 4u);
    const TMultiResIcon* zapp = reader.Icons().Icons(1);
    ASSERT_EQ(zapp->Count(), 1);
    EXPECT_EQ(zapp->Images()[0]->Data(), sample.Icon16);
}

TEST(PeResourceReader, GroupDataOutsideTheFileKeepsAnEmptyIconInItsPlace)
{
    const TSampleExecutable sample(false);
    TBytes file = sample.File;
    // A size of 0x7FFFFFFF runs MAINICON's group data past the file; the group keeps its place
    // with no images while ZAPP still reads both.
    test::SetU32(file, sample.DataEntryFileOffset(rtGroupIcon, 0) + 4, 0x7FFFFFFF); // MAINICON's size

    T32BitReader reader("broken.exe");
    ASSERT_NO_THROW(reader.ReadBytes(Span(file)));
    ASSERT_EQ(reader.Icons().Count(), 4u);
    EXPECT_EQ(reader.Icons().Names(0), "MAINICON");
    EXPECT_EQ(reader.Icons().Icons(0)->Count(), 0);
    EXPECT_EQ(reader.Icons().Icons(1)->Count(), 2);
}

TEST(PeResourceReader, ZeroSizeIconResourceAndWrongByteCounts)
{
    const TBytes dib = MakeSolidDib(16, 16);
    TPeBuilder builder(false);
    builder.Add(rtIcon, Id(1), dib);
    builder.Add(rtIcon, Id(2), {});
    builder.Add(rtIcon, Id(3), dib);
    // Entry 1 claims the wrong size; entry 2 names an empty resource; entry 3
    // names a resource that does not exist.
    builder.Add(rtGroupIcon, Id(7), MakeGroupDirectory({{16, 16, 32, 10, 1}, {16, 16, 32, 40, 2}, {16, 16, 32, 40, 9}}));
    // Of the three group entries only the first survives: id 2 has zero bytes and id 9 does not
    // exist.
    const TBytes file = builder.Build();

    T32BitReader reader("odd.exe");
    ASSERT_NO_THROW(reader.ReadBytes(Span(file)));
    ASSERT_EQ(reader.Icons().Count(), 1u);
    const TMultiResIcon* icon = reader.Icons().Icons(0);
    ASSERT_EQ(icon->Count(), 1);
    EXPECT_EQ(icon->Images()[0]->Data(), dib) << "the resource's own length wins over the entry's byte count";
}

// Version strings ------------------------------------------------------------------

TBytes ExecutableWithVersion(const TBytes& version)
{
    TPeBuilder builder(true);
    builder.Add(rtIcon, Id(1), MakeSolidDib(16, 16));
    // An empty argument means no version resource at all, which the failure tests rely on.
    if (!version.empty())
        builder.Add(rtVersion, Id(1), version);
    return builder.Build();
}

struct TVersionCase {
    const char* Name;
    // Index selects a key from the reader's fixed list of version strings; Expected is nullopt
    // where no string should come back.
    int Index;
    std::optional<std::string> Expected;
};

class ReadVersionStringCases : public ::testing::TestWithParam<TVersionCase> {};

TEST_P(ReadVersionStringCases, ReadsTheStringOfTheFirstTranslation)
{
    const TBytes file = ExecutableWithVersion(test::MakeVersionResource(
        {{"040904b0",
          {{"CompanyName", "Example Company"}, {"FileVersion", "1.2.3.4"}, {"ProductName", "Glyph\xE9"},
           {"Comments", ""}}}},
        {{0x0409, 0x04B0}}));
    EXPECT_EQ(ReadVersionStringFromBytes(Span(file), GetParam().Index), GetParam().Expected);
}

// From these rows, indices 0, 1, 2, 7 and 9 name CompanyName, FileDescription, FileVersion,
// ProductName and Comments, and -1 and 10 fall outside the range. The builder's byte 0xE9 is read
// back in its two-byte UTF-8 form, and an empty value stays an empty string, not nullopt.
const TVersionCase VersionCases[] = {
    {"CompanyName", 0, "Example Company"},
    {"AbsentFileDescription", 1, std::nullopt},
    {"FileVersion", 2, "1.2.3.4"},
    {"ProductNameWithAccent", 7, "Glyph\xC3\xA9"},
    {"EmptyComments", 9, ""},
    {"IndexBelowRange", -1, std::nullopt},
    {"IndexAboveRange", 10, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Version, ReadVersionStringCases, ::testing::ValuesIn(VersionCases),
                         [](const ::testing::TestParamInfo<TVersionCase>& row) { return row.param.Name; });

TEST(ReadVersionString, TakesTheFirstListedTranslationWhateverTheCaseOfItsKey)
{
    const TBytes file = ExecutableWithVersion(test::MakeVersionResource(
        {{"040904b0", {{"CompanyName", "English"}}}, {"040704E4", {{"CompanyName", "Deutsch"}}}},
        {{0x0407, 0x04E4}, {0x0409, 0x04B0}}));
    // The translation list names German first, and its table key is written in upper case, yet it
    // is still matched.
    EXPECT_EQ(ReadVersionStringFromBytes(Span(file), 0), "Deutsch");
}

TEST(ReadVersionString, FailsWithoutVersionResourceOrTranslation)
{
    // Three ways to fail: no version resource, an empty translation list, and a translation with
    // no matching string table.
    const TBytes noVersion = ExecutableWithVersion({});
    const TBytes noTranslation =
        ExecutableWithVersion(test::MakeVersionResource({{"040904b0", {{"CompanyName", "Orphan"}}}}, {}));
    const TBytes otherTranslation =
        ExecutableWithVersion(test::MakeVersionResource({{"040904b0", {{"CompanyName", "Orphan"}}}}, {{0x0407, 0x04E4}}));
    for (int index = 0; index < 10; ++index) {
        EXPECT_FALSE(ReadVersionStringFromBytes(Span(noVersion), index));
        EXPECT_FALSE(ReadVersionStringFromBytes(Span(noTranslation), index));
        EXPECT_FALSE(ReadVersionStringFromBytes(Span(otherTranslation), index));
    }
}

TEST(ReadVersionString, ReadsFilesAndFailsOnMissingOrForeignFiles)
{
    test::TempDir dir;
    const TBytes file = ExecutableWithVersion(
        test::MakeVersionResource({{"040904b0", {{"ProductVersion", "9.8"}}}}, {{0x0409, 0x04B0}}));
    test::WriteFileBytes(dir.File("tool.exe"), std::string(file.begin(), file.end()));
    // Starts with MZ but holds nothing else, so it is refused like a missing file; index 8 is
    // ProductVersion.
    test::WriteFileBytes(dir.File("text.exe"), "MZ but nothing else");

    EXPECT_EQ(ReadVersionString(dir.File("tool.exe"), 8), "9.8");
    EXPECT_FALSE(ReadVersionString(dir.File("missing.exe"), 8));
    EXPECT_FALSE(ReadVersionString(dir.File("text.exe"), 8));
}

TEST(ReadVersionString, SurvivesTruncatedVersionTrees)
{
    const TBytes version = test::MakeVersionResource(
        {{"040904b0", {{"CompanyName", "Example Company"}, {"FileVersion", "1.2.3.4"}}}}, {{0x0409, 0x04B0}});
    // Cuts the version block every 3 bytes; the reader only has to return without throwing or
    // crashing, its result is ignored.
    for (std::size_t length = 0; length < version.size(); length += 3) {
        TBytes cut(version.begin(), version.begin() + static_cast<std::ptrdiff_t>(length));
        if (cut.size() >= 2) {
            // Claim the original length, so that every node runs past its block.
            cut[0] = version[0];
            cut[1] = version[1];
        }
        // An empty cut would add no version resource at all, so a single zero byte stands in for
        // the shortest block.
        const TBytes file = ExecutableWithVersion(cut.empty() ? TBytes{0} : cut);
        for (int index = 0; index < 10; ++index)
            ReadVersionStringFromBytes(Span(file), index);
    }
}

} // namespace
} // namespace gs
