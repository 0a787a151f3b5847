/*
 * Checks the table of icon container kinds and the functions built on it. It covers each kind's
 * name, extensions, MIME types, dialog filter and view, and cross-checks the MIME types against
 * the system's shared MIME database when it is installed. It tests detection from a file name and
 * from leading bytes, where content wins over the name except where only the name tells an icon
 * library from a 16-bit program. Every writable kind's writer must round-trip through its reader,
 * and multi-icon kinds replace one numbered icon in an existing file. Saves are refused with a
 * message and leave files untouched, and Windows containers drop formats above 256 pixels.
 */
#include "core/icons/IconContainerKinds.h"

#include "IconTestBuilders.h"
#include "core/icons/AnimatedCursor.h"
#include "core/icons/BitmapList.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gs {
namespace {

namespace fs = std::filesystem;

using TKind = std::optional<TIconContainerKind>;

// An executable's first bytes: "MZ" and, at the offset stored at 60, `magic`.
std::vector<std::uint8_t> Executable(const char* magic)
{
    // A 128-byte zeroed buffer is long enough to hold both the header offset at 60 and the two
    // magic bytes at 64 and 65.
    std::vector<std::uint8_t> bytes(128, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // The offset stored at byte 60 points to 64, where the two magic characters go, so "PE" or
    // "NE" sits right after the pointer.
    bytes[60] = 64;
    bytes[64] = static_cast<std::uint8_t>(magic[0]);
    bytes[65] = static_cast<std::uint8_t>(magic[1]);
    return bytes;
}

// Copies each char of the string as one byte, so embedded zero bytes survive when the string was
// built with an explicit length.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// One row per kind compares the table entry for that kind with the values expected of it.
TEST(IconContainerKindsTest, Rows)
{
    struct TRow {
        TIconContainerKind Kind;
        const char* Name;
        std::vector<std::string> Extensions;
        const char* MimeType;
        const char* Filter;
        TIconContainerView View;
    };
    using enum TIconContainerView;
    const TRow rows[] = {
        {TIconContainerKind::Ico, "ico", {".ico"}, "image/vnd.microsoft.icon", "Icon files (*.ico)|*.ico",
         IconDocument},
        {TIconContainerKind::Cur, "cur", {".cur"}, "image/x-win-bitmap", "Cursor files (*.cur)|*.cur", IconDocument},
        {TIconContainerKind::Icns, "icns", {".icns"}, "image/x-icns", "macOS icon files (*.icns)|*.icns",
         IconDocument},
        {TIconContainerKind::Ani, "ani", {".ani"}, "application/x-navi-animation",
         "Animated cursor files (*.ani)|*.ani", LibraryPanel},
        {TIconContainerKind::Icl, "icl", {".icl"}, "application/x-icl", "Icon library files (*.icl)|*.icl",
         LibraryPanel},
        {TIconContainerKind::Pe, "pe", {".exe", ".dll"}, "application/x-ms-dos-executable",
         "Program files (*.exe, *.dll)|*.exe;*.dll", LibraryPanel},
        {TIconContainerKind::Ne, "ne", {}, "application/x-ms-dos-executable", nullptr, LibraryPanel},
    };
    // The table must list exactly as many kinds as the rows, so a kind added without a row fails
    // here.
    ASSERT_EQ(IconContainerKinds().size(), std::size(rows));
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const TIconContainerKindInfo& info = IconContainerKindInfo(row.Kind);
        EXPECT_STREQ(info.Name, row.Name);
        EXPECT_EQ(info.Extensions, row.Extensions);
        ASSERT_FALSE(info.MimeTypes.empty());
        EXPECT_EQ(info.MimeTypes.front(), row.MimeType);
        // Ne has no extensions and so no dialog filter to compare; its row gives nullptr to skip
        // the check.
        if (row.Filter != nullptr) {
            EXPECT_EQ(info.DialogFilter(), row.Filter);
        }
        EXPECT_EQ(info.View, row.View);
        // A kind holds many icons exactly when it is shown in the library panel, so the two
        // properties cannot drift apart.
        EXPECT_EQ(HoldsManyIcons(row.Kind), row.View == LibraryPanel);
        // Each extension must lead back to its own kind; for example "a.exe" and "a.dll" both give
        // Pe.
        for (const std::string& extension : row.Extensions)
            EXPECT_EQ(IconContainerKindOfName("a" + extension), row.Kind) << extension;
    }
    // Programs are only ever read.
    EXPECT_FALSE(IconContainerKindInfo(TIconContainerKind::Pe).CanWrite());
    EXPECT_FALSE(IconContainerKindInfo(TIconContainerKind::Ne).CanWrite());
}

// The types the shared MIME database of this system gives to names and the
// names it defines (types and aliases); nothing where it is not installed.
struct TSharedMimeDatabase {
    // Maps a glob pattern such as "*.ico" to the MIME type whose element declares it; emplace
    // keeps the first type when two elements declare the same glob.
    std::map<std::string, std::string> TypeOfGlob;
    // Every canonical type and every alias, used to tell a known type from one the program
    // declares itself.
    std::set<std::string> Names;
};

// Scans the XML text with plain string searches instead of a parser, taking each mime-type element
// and the alias and glob tags inside it.
std::optional<TSharedMimeDatabase> ReadSharedMimeDatabase()
{
    // Only this fixed path is read; when it is absent the result is empty and the caller skips its
    // test.
    const fs::path file = "/usr/share/mime/packages/freedesktop.org.xml";
    if (!fs::exists(file))
        return std::nullopt;
    const std::string xml = test::ReadFileBytes(file);
    // Returns the quoted value of the first `name="..."` at or after `from`; the +2 steps over the
    // equals sign and the opening quote.
    const auto attribute = [&xml](std::size_t from, const std::string& name) {
        const std::size_t begin = xml.find(name + "=\"", from) + name.size() + 2;
        return xml.substr(begin, xml.find('"', begin) - begin);
    };
    TSharedMimeDatabase database;
    const std::string open = "<mime-type type=\"";
    // Searching again from at + 1 moves past the current opening tag, so each mime-type element is
    // visited once.
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const std::string type = attribute(at, "type");
        // Alias and glob searches stop at this closing tag, so tags of the next element are not
        // credited to this one.
        const std::size_t end = xml.find("</mime-type>", at);
        database.Names.insert(type);
        // A failed find returns npos, which is never below `end`, so the loop ends when no alias
        // is left.
        for (std::size_t alias = xml.find("<alias ", at); alias < end; alias = xml.find("<alias ", alias + 1))
            database.Names.insert(attribute(alias, "type"));
        for (std::size_t glob = xml.find("<glob ", at); glob < end; glob = xml.find("<glob ", glob + 1))
            database.TypeOfGlob.emplace(attribute(glob, "pattern"), type);
    }
    return database;
}

TEST(IconContainerKindsTest, MimeTypesAreThoseOfTheSharedDatabase)
{
    const std::optional<TSharedMimeDatabase> database = ReadSharedMimeDatabase();
    if (!database)
        GTEST_SKIP() << "no shared MIME database on this system (package shared-mime-info)";
    for (const TIconContainerKindInfo& info : IconContainerKinds()) {
        SCOPED_TRACE(info.Name);
        const std::string& type = info.MimeTypes.front();
        // A type of our own must not be one the database defines, and the
        // type the database gives an extension must be among the kind's.
        EXPECT_EQ(database->Names.contains(type), !info.DeclaresMimeType) << type;
        for (const std::string& extension : info.Extensions) {
            // Globs in the database carry a leading star, so ".icns" is looked up as "*.icns".
            const auto known = database->TypeOfGlob.find("*" + extension);
            if (known == database->TypeOfGlob.end())
                continue;
            // An extension the database already maps must not be given a self-declared type, and
            // the mapped type must be one of the kind's types.
            EXPECT_FALSE(info.DeclaresMimeType) << extension << " has the type " << known->second;
            EXPECT_NE(std::find(info.MimeTypes.begin(), info.MimeTypes.end(), known->second), info.MimeTypes.end())
                << extension << " has the type " << known->second;
        }
    }
}

// Names are matched case-insensitively on the last extension, and a trailing ",number" selects an
// icon without being part of the extension.
TEST(IconContainerKindsTest, ByName)
{
    struct TCase {
        const char* Name;
        TKind Kind;
    };
    // "x.icl," has an empty icon number and is rejected; "dir.ico/readme" is rejected because the
    // extension must belong to the last path component.
    const TCase cases[] = {
        {"a.ico", TIconContainerKind::Ico},     {"A.ICO", TIconContainerKind::Ico},
        {"pointer.Cur", TIconContainerKind::Cur}, {"busy.ANI", TIconContainerKind::Ani},
        {"lib.icl", TIconContainerKind::Icl},   {"lib.icl,12", TIconContainerKind::Icl}, // the icon number is not part of the extension
        {"prog.EXE", TIconContainerKind::Pe},   {"lib.dll,3", TIconContainerKind::Pe},
        {"a,b.ico", TIconContainerKind::Ico},   {"picture.png", std::nullopt},
        {"icl", std::nullopt},                  {"dir.ico/readme", std::nullopt},
        {"x.icl,", std::nullopt},               {"", std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IconContainerKindOfName(c.Name), c.Kind) << c.Name;
}

// Leading bytes decide the kind, so a misleading extension is overruled, and unrecognised bytes
// give no kind whatever the name.
TEST(IconContainerKindsTest, ByContentWhateverTheName)
{
    const std::vector<std::uint8_t> ne = Executable("NE");
    const std::vector<std::uint8_t> pe = Executable("PE");
    struct TCase {
        const char* Label;
        std::vector<std::uint8_t> Bytes;
        const char* Name;
        TKind Kind;
    };
    // The six-byte cases follow the icon directory header: a reserved word that must be 0, then a
    // resource type where 1 means icon and 2 means cursor.
    const TCase cases[] = {
        {"icon named .cur", {0, 0, 1, 0, 0, 0}, "a.cur", TIconContainerKind::Ico},
        {"cursor named .ico", {0, 0, 2, 0, 0, 0}, "a.ico", TIconContainerKind::Cur},
        {"unknown resource type", {0, 0, 3, 0, 0, 0}, "a.ico", std::nullopt},
        {"reserved word not 0", {1, 0, 1, 0, 0, 0}, "a.ico", std::nullopt},
        {"animated cursor", Bytes(std::string("RIFF\x20\0\0\0ACONanih", 16)), "busy.png", TIconContainerKind::Ani},
        {"RIFF of another form", Bytes(std::string("RIFF\x20\0\0\0AVI LIST", 16)), "busy.ani", std::nullopt},
        {"big-endian RIFX", Bytes(std::string("RIFX\0\0\0\x20" "ACON", 12)), "busy.ani", std::nullopt},
        {"RIFF cut before its form", Bytes(std::string("RIFF\x20\0\0\0ACO", 11)), "busy.ani", std::nullopt},
        // Only an NE file's name tells an icon library from a 16-bit program.
        {"NE named .icl", ne, "lib.ICL", TIconContainerKind::Icl},
        {"NE named .icl,2", ne, "lib.icl,2", TIconContainerKind::Icl},
        {"NE named .exe", ne, "prog.exe", TIconContainerKind::Ne},
        {"NE named .ico", ne, "a.ico", TIconContainerKind::Ne},
        {"PE named .icl", pe, "lib.icl", TIconContainerKind::Pe},
        {"PE named .png", pe, "x.png", TIconContainerKind::Pe},
        {"MZ too short", {'M', 'Z', 0, 0}, "prog.exe", std::nullopt},
        {"nothing", {}, "a.ico", std::nullopt},
    };
    // The name is passed along with the bytes because only it separates Icl from Ne for NE
    // content.
    for (const TCase& c : cases)
        EXPECT_EQ(IconContainerKindOfBytes(c.Bytes, c.Name), c.Kind) << c.Label;
}

// Two images, the cursor hotspot set on the second, as an icon of type 1.
std::unique_ptr<TMultiResIcon> SampleIcon()
{
    // The first image is 16x16 at 8 bits and the second is 32x32 at 32 bits with one colour, so
    // the round trip covers a palette format and a true-colour format.
    auto icon = std::make_unique<TMultiResIcon>();
    icon->Images().Add(std::make_unique<TIconImage>(TIconDirEntry{}, test::MakeSolidDib(16, 16, 8)));
    TIconImage* second =
        icon->Images().Add(std::make_unique<TIconImage>(TIconDirEntry{}, test::MakeSolidDib(32, 32, 32, 0xFF102030)));
    // The hotspot sits on the second image only, so a reader that loses it or moves it to another
    // image fails the Cur checks further down.
    second->SetHotspot(7, 9);
    return icon;
}

// An existing file to write into, for the kinds whose writer replaces one
// numbered icon: an icon library of three icons.
void WriteFileToReplaceIn(const TIconContainerKindInfo& info, const fs::path& path)
{
    // An ASSERT in a void function returns at once on failure, so no file is written for a kind
    // without a known layout.
    ASSERT_TRUE(info.Kind == TIconContainerKind::Icl || info.Kind == TIconContainerKind::Ani)
        << "give the test a file of this kind to write into";
    TIconList icons;
    TAnimatedCursor animation;
    for (const char* name : {"first", "second", "third"}) {
        auto icon = std::make_unique<TMultiResIcon>();
        // Animated cursor frames are cursors and library entries are icons, matching what each
        // format stores.
        icon->SetResourceType(info.Kind == TIconContainerKind::Ani ? CursorResourceType : IconResourceType);
        icon->Images().Add(std::make_unique<TIconImage>(TIconDirEntry{}, test::MakeSolidDib(16, 16, 4)));
        // Each icon feeds both containers before it is moved into the list, so the animation and
        // the library hold the same three images.
        animation.AddFrame(*icon);
        icons.AddIcon(name, std::move(icon));
    }
    if (info.Kind == TIconContainerKind::Ani)
        animation.SaveToFile(path);
    else
        T16BitWriter(icons).SaveToFile(path);
}

// Writes the sample through each writable kind, reads it back with that kind's reader, and
// compares images, resource type, hotspot and names.
TEST(IconContainerKindsTest, EveryWriterRoundTripsThroughItsReader)
{
    test::TempDir dir;
    const std::unique_ptr<TMultiResIcon> sample = SampleIcon();
    for (const TIconContainerKindInfo& info : IconContainerKinds()) {
        // Kinds that cannot be written, such as Pe and Ne, are skipped.
        if (!info.CanWrite())
            continue;
        SCOPED_TRACE(info.Name);
        ASSERT_TRUE(info.CanRead());
        const fs::path path = dir.Path() / ("file" + info.Extensions.front());
        std::optional<std::size_t> index;
        std::string before;
        // Multi-icon kinds replace icon 1 of a prepared three-icon file, and the bytes from before
        // are kept to check that nothing else changed.
        if (info.HoldsManyIcons()) {
            WriteFileToReplaceIn(info, path);
            index = 1;
            before = test::ReadFileBytes(path);
        }

        // A copy is handed over so `sample` stays available for the comparisons below.
        info.Write(path, index, std::make_unique<TMultiResIcon>(*sample));

        const std::string bytes = test::ReadFileBytes(path);
        // Content detection of the written bytes must give back the kind the file was written as.
        EXPECT_EQ(IconContainerKindOfBytes(AsBytes(bytes), path.string()), info.Kind);
        TIconList icons = info.Read(path, AsBytes(bytes));
        // Index 1 needs at least two icons, and a single-icon file needs at least one.
        ASSERT_GT(icons.Count(), index.value_or(0));
        const TMultiResIcon& read = *icons.Icons(index.value_or(0));
        ASSERT_EQ(read.Count(), sample->Count());
        for (std::size_t i = 0; i < read.Count(); ++i) {
            // .icns files hold PNG pictures only: there the pixels are kept.
            if (info.Kind == TIconContainerKind::Icns) {
                EXPECT_EQ(test::AllArgb(read.Images()[i]->GetBitmap()),
                          test::AllArgb(sample->Images()[i]->GetBitmap()))
                    << "image " << i;
            } else {
                EXPECT_EQ(read.Images()[i]->Data(), sample->Images()[i]->Data()) << "image " << i;
            }
        }
        if (info.Kind == TIconContainerKind::Cur) {
            EXPECT_EQ(read.ResourceType(), CursorResourceType);
            EXPECT_EQ(read.Images()[1]->HotspotX(), 7);
            EXPECT_EQ(read.Images()[1]->HotspotY(), 9);
        }
        if (info.Kind == TIconContainerKind::Ico) {
            EXPECT_EQ(read.ResourceType(), IconResourceType);
        }
        // The reread old file gives the reference: names must match at every position, and images
        // must match everywhere except at the replaced index.
        if (index) {
            // The other icons and every name stay as they were.
            const TIconList old = info.Read(path, AsBytes(before));
            ASSERT_EQ(icons.Count(), old.Count());
            for (std::size_t i = 0; i < icons.Count(); ++i) {
                EXPECT_EQ(icons.Names(i), old.Names(i));
                if (i != *index) {
                    EXPECT_EQ(icons.Icons(i)->Images()[0]->Data(), old.Icons(i)->Images()[0]->Data());
                }
            }
        } else {
            // A single-icon container gets its name from the file stem, "file" for "file.ico".
            EXPECT_EQ(icons.Names(0), "file");
        }
    }
}

// Each refused save must throw an EIconError whose message contains the expected text and must
// leave existing files unchanged and create no new ones.
TEST(IconContainerKindsTest, SavingRefusesWhatCannotBeWrittenAndWritesNothing)
{
    test::TempDir dir;
    const auto path = [&](const char* name) { return (dir.Path() / name).string(); };
    TIconList three;
    for (int i = 0; i < 3; ++i)
        three.AddIcon({}, SampleIcon());
    // Builds a real three-icon library so that both a missing icon number and the out-of-range
    // number 3 can be tested against it.
    T16BitWriter(three).SaveToFile(path("set.icl"));
    const std::string library = test::ReadFileBytes(path("set.icl"));
    const std::vector<std::uint8_t> pe = Executable("PE");
    const std::string program(pe.begin(), pe.end());
    // PE bytes under an .icl name exercise the refusal by content, since the name alone would
    // pass.
    test::WriteFileBytes(path("program.icl"), program);

    struct TCase {
        const char* Name;
        const char* Message; // a part of it
    };
    const TCase cases[] = {
        {"prog.exe", "program files are read only"},
        {"prog.dll,0", "program files are read only"},
        {"picture.png", "icons are saved as .ico, .cur, "},
        {"a.ico,1", "icon files hold one icon"},
        {"pointer.cur,0", "cursor files hold one icon"},
        {"set.icl", "name the icon of the library to replace"},
        {"set.icl,3", "set.icl has 3 icons, numbered from 0; there is no icon 3"},
        {"program.icl,0", "program.icl is not an icon library"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            SaveIconToContainer(path(c.Name), SampleIcon());
            // Reached only if the save returned without throwing, which counts as a failure.
            ADD_FAILURE() << "saved";
        } catch (const EIconError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
    // Refused saves must leave the existing library and the disguised program byte for byte as
    // they were.
    EXPECT_EQ(test::ReadFileBytes(path("set.icl")), library);
    EXPECT_EQ(test::ReadFileBytes(path("program.icl")), program);
    // A name with an icon number is checked without it, since a refused save must not create the
    // file itself.
    for (const char* name : {"prog.exe", "prog.dll", "picture.png", "a.ico", "pointer.cur"})
        EXPECT_FALSE(fs::exists(path(name))) << name;

    // An icon with no images is not an error: the call returns normally and creates no file.
    SaveIconToContainer(path("empty.ico"), std::make_unique<TMultiResIcon>());
    EXPECT_FALSE(fs::exists(path("empty.ico"))) << "an icon without images writes nothing";
}

// The 512-pixel PNG format added to the sample must be dropped with one warning by .ico, .cur and
// .icl, and kept by .icns.
TEST(IconContainerKindsTest, WindowsContainersLeaveOutFormatsAbove256)
{
    test::TempDir dir;
    TIconList library;
    library.AddIcon({}, SampleIcon());
    T16BitWriter(library).SaveToFile(dir.Path() / "set.icl");
    for (const char* name : {"big.ico", "big.cur", "set.icl,0"}) {
        SCOPED_TRACE(name);
        auto icon = SampleIcon();
        TBitmap large(512, 512, pf32bit);
        icon->Images().Add(EncodeIconImage(large, 32, TFormatEncoding::Png));
        const std::string path = (dir.Path() / name).string();
        // The returned vector lists one warning per dropped format; here exactly one, for the
        // added image.
        EXPECT_EQ(SaveIconToContainer(path, std::move(icon)),
                  std::vector<std::string>{"the 512x512 32-bit format is left out: it is larger than 256 pixels"});
        const TBitmapList formats = TBitmapList::CreateFromFile(path);
        // Two formats remain: the two sample images, both within the 256-pixel limit checked next.
        ASSERT_EQ(formats.Count(), 2u);
        for (std::size_t i = 0; i < formats.Count(); ++i)
            EXPECT_LE(formats.Bitmaps(i)->Width(), 256);
    }
    // An .icns file keeps it.
    auto icon = SampleIcon();
    icon->Images().Add(EncodeIconImage(TBitmap(512, 512, pf32bit), 32, TFormatEncoding::Png));
    // No warnings and three formats: .icns keeps the large image alongside the two sample images.
    EXPECT_TRUE(SaveIconToContainer((dir.Path() / "big.icns").string(), std::move(icon)).empty());
    EXPECT_EQ(TBitmapList::CreateFromFile((dir.Path() / "big.icns").string()).Count(), 3u);
}

// Only single-icon writable kinds without an icon number count as writable names; libraries,
// animated cursors and programs do not.
TEST(IconContainerKindsTest, WritableIconFileNames)
{
    for (const char* name : {"a.ico", "A.CUR", "/d/b.Ico", "mac.icns"})
        EXPECT_TRUE(IsWritableIconFileName(name)) << name;
    for (const char* name : {"a.ico,1", "lib.icl", "lib.icl,1", "prog.exe", "busy.ani", "a.png", "ico"})
        EXPECT_FALSE(IsWritableIconFileName(name)) << name;
}

} // namespace
} // namespace gs
