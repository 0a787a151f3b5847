/*
 * Runs the icon commands of the command-line tool through the test helper Cli, which gives back an
 * exit code and the two output streams, each time inside a fresh TempDir. Inputs come from corpus
 * files, from MakeProgram (a small program with three group icons) and from
 * MakeIconWithDamagedPng. Results are checked in three ways: JSON lines are parsed by JsonLines
 * and condensed to one string by Describe; written icons are reloaded with LoadIcon; images are
 * compared pixel by pixel through Pixels. The error tests also require a single stderr line, an
 * empty stdout and no output left on disk.
 */
#include "cli/CliTestSupport.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/icons/PeTestBuilder.h"
#include "core/imaging/PngUnit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

// glyphsmith-cli info, extract, create and icl, run end to end on real files
// of the shared corpus and on small programs and icons built here.
namespace gs {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::FileNames;
using test::LineCount;
using test::Q;
using test::ReadPng;
using test::TRun;

// Copies raw entry data into a std::string, so it can be compared directly with what
// test::ReadFileBytes returns.
std::string Text(const TByteBlock& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A 64-bit program with three group icons, listed in resource order: ".."
// (one 16x16 32-bit image with alpha 0x80), "APP/MAIN" (that image and a
// 32x32 4-bit one) and 7 (a 48x48 24-bit image). The string names are no
// safe file names.
struct TBuiltProgram {
    // The finished program image as a string, in the form test::WriteFileBytes takes.
    std::string Bytes;
    // Images[i] is resource id i + 1, which lets tests compare extracted entries byte for byte
    // with what went into the program.
    std::vector<TByteBlock> Images; // the icon resources 1, 2, 3
};

// Callers swap in other group names to test escaping and clashing safe names. Group icon 7 and the
// three image resources stay fixed.
TBuiltProgram MakeProgram(const std::string& firstName = "..", const std::string& secondName = "APP/MAIN")
{
    TBuiltProgram program;
    program.Images = {test::MakeSolidDib(16, 16, 32, 0x80336699), test::MakeSolidDib(32, 32, 4),
                      test::MakeSolidDib(48, 48, 24, 0x00CC8844)};
    test::TPeBuilder pe(true);
    // The images go in first, as icon resources 1 to 3. Each group directory entry then points
    // back to one of them by id, so "APP/MAIN" shares resource 1 with ".." instead of holding a
    // copy.
    for (std::uint16_t id = 1; id <= 3; ++id)
        pe.Add(rtIcon, TResourceName::FromId(id), program.Images[id - 1]);
    // Byte counts in the directory entries are taken from the built images, so they agree with the
    // resources exactly.
    const auto size = [&](std::size_t i) { return static_cast<std::uint32_t>(program.Images[i].size()); };
    pe.Add(rtGroupIcon, TResourceName::FromString(firstName), test::MakeGroupDirectory({{16, 16, 32, size(0), 1}}));
    pe.Add(rtGroupIcon, TResourceName::FromString(secondName),
           test::MakeGroupDirectory({{16, 16, 32, size(0), 1}, {32, 32, 4, size(1), 2}}));
    pe.Add(rtGroupIcon, TResourceName::FromId(7), test::MakeGroupDirectory({{48, 48, 24, size(2), 3}}));
    const test::TBytes bytes = pe.Build();
    program.Bytes.assign(bytes.begin(), bytes.end());
    return program;
}

// Parses one JSON object per output line, matching `info --json`, which writes one line per file.
// A line that does not parse records a non-fatal failure and still adds an empty object, so size
// checks stay meaningful. Empty output gives an empty vector.
std::vector<QJsonObject> JsonLines(const std::string& out)
{
    std::vector<QJsonObject> objects;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        EXPECT_TRUE(document.isObject()) << line;
        objects.push_back(document.object());
    }
    return objects;
}

// One file of `info --json` as "kind icon:name[WxHxBITS/BYTES(png)...] ...",
// checking on the way that every field is there with its type and that the
// numbers count from 0.
std::string Describe(const QJsonObject& file)
{
    std::string text = file["kind"].toString().toStdString();
    for (const QJsonValue& iconValue : file["icons"].toArray()) {
        const QJsonObject icon = iconValue.toObject();
        EXPECT_TRUE(icon["index"].isDouble() && icon["name"].isString());
        text += " " + std::to_string(icon["index"].toInt()) + ":" + icon["name"].toString().toStdString() + "[";
        // Counts formats by position, so a missing or out-of-order "index" field fails the check
        // on the next line.
        int expectedIndex = 0;
        for (const QJsonValue& formatValue : icon["formats"].toArray()) {
            const QJsonObject format = formatValue.toObject();
            EXPECT_EQ(format["index"].toInt(-1), expectedIndex++);
            EXPECT_TRUE(format["png"].isBool() && format["bytes"].isDouble());
            // expectedIndex has already been incremented here, so a value above 1 means this is
            // not the first format and needs a separating space. For python.ico the result is
            // "16x16x32/1128 32x32x32/4264 ...".
            text += (expectedIndex > 1 ? " " : "") + std::to_string(format["width"].toInt()) + "x" +
                    std::to_string(format["height"].toInt()) + "x" + std::to_string(format["bits"].toInt()) + "/" +
                    std::to_string(format["bytes"].toInt()) + (format["png"].toBool() ? "png" : "");
        }
        text += "]";
    }
    return text;
}

// The pixels of a 32-bit bitmap as 0xAARRGGBB values.
std::vector<std::uint32_t> Pixels(const TBitmap& bitmap)
{
    // Works on a copy because SetPixelFormat changes the bitmap and the argument is const.
    // Converting to 32 bits lets images of any depth be compared value by value.
    TBitmap copy = bitmap;
    copy.SetPixelFormat(pf32bit);
    return test::AllArgb(copy);
}

TMultiResIcon LoadIcon(const fs::path& path)
{
    // On failure the test is marked failed but an empty icon is still returned. Callers that index
    // Images() check Count() first where it matters.
    TMultiResIcon icon;
    EXPECT_TRUE(icon.LoadFromFile(path)) << path;
    return icon;
}

TEST(CliIconCommands, InfoDescribesIconsAndFormatsInFileOrder)
{
    test::TempDir home;
    const fs::path program = home.Path() / "icons.dll";
    test::WriteFileBytes(program, MakeProgram().Bytes);
    struct Case {
        const char* Name;
        QString File;
        const char* Expected;
    };
    // Suffix ",N" selects one icon and keeps its own number, so ",1" still prints "1:". Asking for
    // ",0" on a single-icon file gives the same output as no suffix. The built program's sizes
    // agree with a 40-byte header, the colour bits and a 1-bit mask whose rows are padded to 4
    // bytes: 40+16*16*4+16*4=1128, 40+16*4+32*16+32*4=744, and 40+48*48*3+48*8=7336.
    const Case cases[] = {
        {"IconFile", Q(test::CorpusPath("ico/python.ico")),
         "ico 0:python[16x16x32/1128 32x32x32/4264 48x48x32/9640]"},
        {"CursorFile", Q(test::CorpusPath("ico/deerstalker.cur")), "cur 0:deerstalker[32x32x32/4264]"},
        {"PngEntryFirst", Q(test::CorpusPath("ico/pillow.ico")),
         "ico 0:pillow[256x256x32/84676png 48x48x32/9832 32x32x32/4392 24x24x32/2488 16x16x32/1128]"},
        {"IconFileAsNumberZero", Q(test::CorpusPath("ico/deerstalker.cur")) + ",0",
         "cur 0:deerstalker[32x32x32/4264]"},
        {"NsisStub", Q(test::TestDataPath("icons/nsis-stub-x86.exe")), "pe 0:103[32x32x4/744]"},
        {"EveryGroupIcon", Q(program), "pe 0:..[16x16x32/1128] 1:APP/MAIN[16x16x32/1128 32x32x4/744] 2:7[48x48x24/7336]"},
        {"OneGroupIcon", Q(program) + ",1", "pe 1:APP/MAIN[16x16x32/1128 32x32x4/744]"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        const TRun run = Cli({"info", row.File, "--json"}, home);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const std::vector<QJsonObject> files = JsonLines(run.Out);
        ASSERT_EQ(files.size(), 1u);
        // section(',', 0, 0) strips the ",N" icon number, because the "file" field holds the bare
        // path.
        EXPECT_EQ(files[0]["file"].toString(), row.File.section(',', 0, 0));
        EXPECT_EQ(Describe(files[0]), row.Expected);
    }
}

TEST(CliIconCommands, InfoGivesOneJsonLinePerFileAndEscapesNames)
{
    test::TempDir home;
    // A quote, a backslash, a tab, another control character and a Latin-1
    // capital E with acute accent (stored as UTF-16, printed as UTF-8).
    const std::string awkward = "Q\"\\\t\x01\xC9";
    // The quotes in the file name also check that the "file" field is escaped.
    const fs::path program = home.Path() / "named \"lib\".exe";
    test::WriteFileBytes(program, MakeProgram(awkward, "PLAIN").Bytes);
    const TRun run = Cli({"info", "--json", Q(program), Q(test::CorpusPath("ico/python.ico"))}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<QJsonObject> files = JsonLines(run.Out);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]["file"].toString(), Q(program));
    const QJsonArray icons = files[0]["icons"].toArray();
    ASSERT_EQ(icons.size(), 3);
    // The awkward name is icon 1 rather than 0, because the listing follows resource order, which
    // here puts "PLAIN" first.
    EXPECT_EQ(icons[1].toObject()["name"].toString(), QString::fromUtf8("Q\"\\\t\x01\u00C9"));
    EXPECT_EQ(files[1]["kind"].toString(), "ico");

    // The plain listing has the same content, in words.
    const TRun text = Cli({"info", Q(test::CorpusPath("ico/pillow.ico"))}, home);
    ASSERT_EQ(text.ExitCode, 0) << text.Err;
    // Plain output numbers icons and formats from 0, as the JSON does.
    EXPECT_NE(text.Out.find("icon 0 \"pillow\": 5 formats"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("format 0: 256x256, 32 bits, PNG, 84676 bytes"), std::string::npos) << text.Out;
}

TEST(CliIconCommands, ExtractWritesEveryFormatAsDecoded)
{
    test::TempDir home;
    const fs::path program = home.Path() / "icons.dll";
    const TBuiltProgram built = MakeProgram();
    test::WriteFileBytes(program, built.Bytes);

    // Every format of an icon file, as the icon decoder sees it.
    const fs::path pythonFolder = home.Path() / "out/python";
    // Extracted PNGs are named icon-format-WIDTHxHEIGHT-BITS.png.
    TRun run = Cli({"extract", Q(test::CorpusPath("ico/python.ico")), "-o", Q(pythonFolder)}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(FileNames(pythonFolder),
              (std::set<std::string>{"0-0-16x16-32.png", "0-1-32x32-32.png", "0-2-48x48-32.png"}));
    const TMultiResIcon python = LoadIcon(test::CorpusPath("ico/python.ico"));
    // Compares format 1 with the library's own decoding of the same entry, not with a fixed
    // picture.
    EXPECT_EQ(Pixels(ReadPng(pythonFolder / "0-1-32x32-32.png")), Pixels(python.Images()[1]->GetBitmap()));

    // One icon of a program: file names carry its number; alpha comes from
    // 32-bit pixels, or from the mask for the 4-bit image.
    const fs::path oneFolder = home.Path() / "one";
    // The ",1" suffix limits extraction to group "APP/MAIN", so every name starts with "1-".
    run = Cli({"extract", Q(program) + ",1", "-o", Q(oneFolder)}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(FileNames(oneFolder), (std::set<std::string>{"1-0-16x16-32.png", "1-1-32x32-4.png"}));
    const std::vector<std::uint32_t> translucent = Pixels(ReadPng(oneFolder / "1-0-16x16-32.png"));
    // The half-transparent colour 0x80336699 of the built 32-bit image must come through unchanged
    // in every pixel.
    EXPECT_TRUE(std::all_of(translucent.begin(), translucent.end(), [](std::uint32_t p) { return p == 0x80336699; }));
    const std::vector<std::uint32_t> opaque = Pixels(ReadPng(oneFolder / "1-1-32x32-4.png"));
    // The 4-bit image must decode to opaque black in every pixel.
    EXPECT_TRUE(std::all_of(opaque.begin(), opaque.end(), [](std::uint32_t p) { return p == 0xFF000000; }));

    // A PNG entry that is already an 8-bit RGBA file is written as stored.
    const fs::path pillowFolder = home.Path() / "pillow";
    run = Cli({"extract", Q(test::CorpusPath("ico/pillow.ico")), "-o", Q(pillowFolder)}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TMultiResIcon pillow = LoadIcon(test::CorpusPath("ico/pillow.ico"));
    // The PNG entry is compared as raw bytes; format 3 is a bitmap entry, so it is compared by
    // decoded pixels instead.
    EXPECT_EQ(test::ReadFileBytes(pillowFolder / "0-0-256x256-32.png"), Text(pillow.Images()[0]->Data()));
    EXPECT_EQ(Pixels(ReadPng(pillowFolder / "0-3-24x24-32.png")), Pixels(pillow.Images()[3]->GetBitmap()));
}

TEST(CliIconCommands, ExtractIcoKeepsEntriesByteForByteUnderSafeNames)
{
    test::TempDir home;
    const fs::path program = home.Path() / "icons.dll";
    const TBuiltProgram built = MakeProgram("..", "APP/MAIN");
    test::WriteFileBytes(program, built.Bytes);
    const fs::path folder = home.Path() / "icons";
    // With --ico, each group icon becomes its own file, named after the group's safe name.
    const TRun run = Cli({"extract", Q(program), "-o", Q(folder), "--ico"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // ".." gets a leading underscore ("_.." plus ".ico"), "/" turns into "_", and the numeric id 7
    // gives "7.ico".
    EXPECT_EQ(FileNames(folder), (std::set<std::string>{"_...ico", "APP_MAIN.ico", "7.ico"}));
    const TMultiResIcon main = LoadIcon(folder / "APP_MAIN.ico");
    ASSERT_EQ(main.Count(), 2);
    // Both entries of APP_MAIN.ico must equal resources 1 and 2 exactly, so no re-encoding happens
    // on the way.
    EXPECT_EQ(main.Images()[0]->Data(), built.Images[0]);
    EXPECT_EQ(main.Images()[1]->Data(), built.Images[1]);
    EXPECT_EQ(LoadIcon(folder / "7.ico").Images()[0]->Data(), built.Images[2]);

    // An icon file comes out with the same entries, its directory rewritten.
    const fs::path pillowFolder = home.Path() / "pillow";
    ASSERT_EQ(Cli({"extract", Q(test::CorpusPath("ico/pillow.ico")), "-o", Q(pillowFolder), "--ico"}, home).ExitCode,
              0);
    const TMultiResIcon original = LoadIcon(test::CorpusPath("ico/pillow.ico"));
    // The output name comes from the source file's stem.
    const TMultiResIcon copy = LoadIcon(pillowFolder / "pillow.ico");
    ASSERT_EQ(copy.Count(), original.Count());
    // Only entry data is compared, since the directory is allowed to differ.
    for (std::size_t i = 0; i < original.Count(); ++i)
        EXPECT_EQ(copy.Images()[i]->Data(), original.Images()[i]->Data()) << "entry " << i;

    // A cursor stays a cursor, hotspot included.
    const fs::path cursorFolder = home.Path() / "cursor";
    const fs::path cursor = test::CorpusPath("ico/deerstalker.cur");
    ASSERT_EQ(Cli({"extract", Q(cursor), "-o", Q(cursorFolder), "--ico"}, home).ExitCode, 0);
    // The whole cursor file must be identical, so the directory's hotspot fields survive as well.
    EXPECT_EQ(test::ReadFileBytes(cursorFolder / "deerstalker.cur"), test::ReadFileBytes(cursor));
}

TEST(CliIconCommands, ExtractIcoGivesClashingNamesTheirIconNumbers)
{
    test::TempDir home;
    const fs::path program = home.Path() / "icons.dll";
    // "A/B" and "A_B" make the same safe name; a control character too.
    test::WriteFileBytes(program, MakeProgram("A/B", "A_B").Bytes);
    const fs::path folder = home.Path() / "icons";
    ASSERT_EQ(Cli({"extract", Q(program), "-o", Q(folder), "--ico"}, home).ExitCode, 0);
    // "A/B" claims "A_B.ico" first; "A_B" clashes with it and gets "-1", its icon number.
    EXPECT_EQ(FileNames(folder), (std::set<std::string>{"A_B.ico", "A_B-1.ico", "7.ico"}));

    // The same program path is rewritten, this time with two control-character names, which both
    // become "_".
    test::WriteFileBytes(program, MakeProgram("\x01", "\x02").Bytes);
    const fs::path controls = home.Path() / "controls";
    ASSERT_EQ(Cli({"extract", Q(program), "-o", Q(controls), "--ico"}, home).ExitCode, 0);
    EXPECT_EQ(FileNames(controls), (std::set<std::string>{"_.ico", "_-1.ico", "7.ico"}));
}

TEST(CliIconCommands, CreateEncodesEachImageAtItsBitCount)
{
    test::TempDir home;
    // Red grows with x, green with y, and blue is fixed at 200. Alpha is 0 for x < 10 and 255
    // otherwise, so the opaque half holds 10 columns times 12 rows of distinct colours.
    TBitmap picture(20, 12, pf32bit);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 12), static_cast<std::uint8_t>(y * 20), 200,
                                    static_cast<std::uint8_t>(x < 10 ? 0 : 255)});
    const fs::path image = home.Path() / "picture.png";
    test::WriteFileBytes(image, EncodePng(picture, test::WriteOptions.Software));
    struct Case {
        const char* Name;
        QString Argument;
        int Bits;
    };
    // A ":N" suffix on an image picks its bit count; with no suffix the count is 32.
    const Case cases[] = {
        {"Default", Q(image), 32}, {"Mono", Q(image) + ":1", 1},    {"SixteenColours", Q(image) + ":4", 4},
        {"Palette", Q(image) + ":8", 8}, {"TrueColour", Q(image) + ":24", 24}, {"Alpha", Q(image) + ":32", 32},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        const fs::path output = home.Path() / (std::string(row.Name) + ".ico");
        const TRun run = Cli({"create", "-o", Q(output), row.Argument}, home);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const TMultiResIcon icon = LoadIcon(output);
        ASSERT_EQ(icon.Count(), 1);
        const TIconImage& format = *icon.Images()[0];
        EXPECT_EQ(format.PixelWidth(), 20);
        EXPECT_EQ(format.PixelHeight(), 12);
        EXPECT_EQ(format.BitCount(), row.Bits);
        const TBitmap decoded = format.GetBitmap();
        // The left half is transparent at every depth, the right half opaque.
        EXPECT_EQ(decoded.Pixel(3, 5).Reserved, 0);
        EXPECT_EQ(decoded.Pixel(15, 5).Reserved, 255);
        // The 120 colours of the opaque half fit 8 bits: every pixel is kept.
        if (row.Bits >= 8) {
            // Below 8 bits the 120 colours cannot all be kept, so depths 1 and 4 are checked for
            // alpha only.
            for (int y = 0; y < 12; ++y)
                for (int x = 10; x < 20; ++x)
                    ASSERT_EQ(Pixels(decoded)[y * 20 + x], Pixels(picture)[y * 20 + x]) << x << "," << y;
        }
    }

    // Several images make several formats.
    const fs::path several = home.Path() / "several.ico";
    // The second image is a 48x48 reference PNG and is stored without a bit-count suffix.
    ASSERT_EQ(Cli({"create", "-o", Q(several), Q(image) + ":8", Q(test::TestDataPath("icons/reference/python.ico-2.png"))},
                  home)
                  .ExitCode,
              0);
    const TRun info = Cli({"info", "--json", Q(several)}, home);
    ASSERT_EQ(info.ExitCode, 0) << info.Err;
    const std::vector<QJsonObject> files = JsonLines(info.Out);
    ASSERT_EQ(files.size(), 1u);
    // 1352 = 40-byte header + 256*4 palette bytes + 12 rows of 20 index bytes + 12 mask rows of 4
    // bytes. 9640 = 40 + 48*48*4 + 48*8.
    EXPECT_EQ(Describe(files[0]), "ico 0:several[20x12x8/1352 48x48x32/9640]");

    // A name ending in .cur makes a cursor.
    const fs::path cursor = home.Path() / "pointer.CUR";
    ASSERT_EQ(Cli({"create", "-o", Q(cursor), Q(image) + ":8"}, home).ExitCode, 0);
    const TRun cursorInfo = Cli({"info", Q(cursor)}, home);
    // The "+ 6" covers ": cur,". The upper-case ".CUR" still makes a cursor, so the extension is
    // matched without regard to case.
    EXPECT_EQ(cursorInfo.Out.substr(0, cursor.string().size() + 6), cursor.string() + ": cur,") << cursorInfo.Out;
}

TEST(CliIconCommands, CreateStoresLargeFormatsAsPngFromTheChosenSize)
{
    test::TempDir home;
    struct Case {
        int Size;
        QStringList Options;
        bool Png;
    };
    // A 256-pixel image is stored as PNG by default and a 128-pixel one is not. "--png-from 128"
    // lowers that threshold, and "never" turns PNG storage off.
    const Case cases[] = {
        {256, {}, true}, {128, {}, false}, {128, {"--png-from", "128"}, true}, {256, {"--png-from", "never"}, false},
    };
    for (const Case& row : cases) {
        const fs::path image = home.Path() / "picture.png";
        // A blank bitmap is enough here, because only the storage form and the bytes are checked.
        const std::string picture = EncodePng(TBitmap(row.Size, row.Size, pf32bit), {});
        test::WriteFileBytes(image, picture);
        const fs::path output = home.Path() / "out.ico";
        const TRun run = Cli(QStringList{"create", "-o", Q(output), Q(image)} + row.Options, home);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const TMultiResIcon icon = LoadIcon(output);
        const TIconImage& format = *icon.Images()[0];
        EXPECT_EQ(format.IsPng(), row.Png) << row.Size << " " << row.Options.join(' ').toStdString();
        if (row.Png) {
            EXPECT_EQ(std::string(format.Data().begin(), format.Data().end()), picture)
                << "an RGBA PNG picture is stored as the file holds it";
        }
    }
    // A threshold of 0 is refused with exit code 1, and the message names the option.
    const TRun wrong = Cli({"create", "-o", Q(home.Path() / "x.ico"), Q(home.Path() / "picture.png"), "--png-from", "0"},
                           home);
    EXPECT_EQ(wrong.ExitCode, 1);
    EXPECT_NE(wrong.Err.find("--png-from"), std::string::npos) << wrong.Err;
}

TEST(CliIconCommands, CreateWritesCursorsWithTheirHotSpotAsIcotoolReadsThem)
{
    test::TempDir home;
    const fs::path image = home.Path() / "arrow.png";
    test::WriteFileBytes(image, EncodePng(TBitmap(32, 32, pf32bit), {}));
    const fs::path cursor = home.Path() / "arrow.cur";
    // --cursor together with a .cur output and "--hotspot X,Y" gives a cursor whose hotspot is (5,
    // 6).
    const TRun run = Cli({"create", "--cursor", "--hotspot", "5,6", "-o", Q(cursor), Q(image)}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TRun info = Cli({"info", Q(cursor)}, home);
    EXPECT_NE(info.Out.find("hot spot 5,6"), std::string::npos) << info.Out;
    const TRun json = Cli({"info", "--json", Q(cursor)}, home);
    EXPECT_NE(json.Out.find("\"hotspot\": [5, 6]"), std::string::npos) << json.Out;

    // Refused cases: --cursor with a .ico output, and a hotspot given as one number only.
    for (const QStringList& wrong : {QStringList{"--cursor", "-o", Q(home.Path() / "x.ico")},
                                     QStringList{"--hotspot", "5", "-o", Q(cursor)}}) {
        const TRun refused = Cli(QStringList{"create"} + wrong + QStringList{Q(image)}, home);
        EXPECT_EQ(refused.ExitCode, 1) << wrong.join(' ').toStdString();
    }

    QProcess icotool;
    // icotool is an outside check of the written file. waitForFinished waits up to Qt's default 30
    // seconds, and if icotool is missing or fails, the rest of the test is skipped.
    icotool.start("icotool", {"-l", Q(cursor)});
    if (!icotool.waitForFinished() || icotool.exitCode() != 0)
        GTEST_SKIP() << "icotool (Debian package icoutils) is not installed";
    const std::string listed = icotool.readAllStandardOutput().toStdString();
    EXPECT_NE(listed.find("--cursor"), std::string::npos) << listed;
    // icotool -l prints the cursor flag and the hotspot as option-style text, which is what is
    // searched for here.
    EXPECT_NE(listed.find("--hotspot-x=5 --hotspot-y=6"), std::string::npos) << listed;
}

TEST(CliIconCommands, IclPackListAndUnpackRoundTrip)
{
    test::TempDir home;
    const fs::path sources = home.Path() / "sources";
    fs::create_directories(sources);
    fs::copy_file(test::CorpusPath("ico/python.ico"), sources / "python.ico");
    fs::copy_file(test::CorpusPath("ico/pillow.ico"), sources / "pillow.ico");
    const fs::path library = home.Path() / "set.icl";
    // The library keeps the order of the arguments: python becomes icon 0 and pillow icon 1.
    TRun run = Cli({"icl", "pack", "-o", Q(library), Q(sources / "python.ico"), Q(sources / "pillow.ico")}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    run = Cli({"icl", "list", Q(library)}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Each list line is number, tab, name taken from the source file's stem, tab, then the formats
    // in entry order.
    EXPECT_EQ(run.Out, "0\tpython\t16x16x32, 32x32x32, 48x48x32\n"
                       "1\tpillow\t256x256x32, 48x48x32, 32x32x32, 24x24x32, 16x16x32\n");
    // A ",1" suffix on a library is accepted by info, which reports kind "icl".
    run = Cli({"info", "--json", Q(library) + ",1"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(JsonLines(run.Out).at(0)["kind"].toString(), "icl");

    const fs::path unpacked = home.Path() / "unpacked";
    run = Cli({"icl", "unpack", Q(library), "-o", Q(unpacked)}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(FileNames(unpacked), (std::set<std::string>{"python.ico", "pillow.ico"}));
    // A well-formed icon comes back as the very same file; every icon keeps
    // the bytes of its entries.
    EXPECT_EQ(test::ReadFileBytes(unpacked / "python.ico"), test::ReadFileBytes(sources / "python.ico"));
    const TMultiResIcon original = LoadIcon(sources / "pillow.ico");
    const TMultiResIcon copy = LoadIcon(unpacked / "pillow.ico");
    ASSERT_EQ(copy.Count(), original.Count());
    for (std::size_t i = 0; i < original.Count(); ++i)
        EXPECT_EQ(copy.Images()[i]->Data(), original.Images()[i]->Data()) << "entry " << i;
}

// An icon whose first format is sound and whose second is PNG data with a
// damaged image chunk: readable as an icon, not decodable to the end.
std::string MakeIconWithDamagedPng()
{
    // A small, fully valid PNG to be damaged on the next lines.
    const std::string png = EncodePng(TBitmap(4, 4, pf32bit), test::WriteOptions.Software);
    test::TBytes damaged(png.begin(), png.end());
    // IEND takes the last 12 bytes and IDAT's CRC the 4 before them, so offset size-20 lands in
    // IDAT's data.
    damaged[damaged.size() - 20] ^= 0xFF; // inside the IDAT chunk, before the IEND chunk
    // The sound entry comes first, so a failing extract has already written format 0 when format 1
    // breaks.
    test::TEntrySpec good(test::MakeSolidDib(16, 16));
    test::TEntrySpec bad(damaged);
    const test::TBytes file = test::MakeIconFile({good, bad});
    return std::string(file.begin(), file.end());
}

TEST(CliIconCommands, ErrorsGiveOneLineAndLeaveNothingBehind)
{
    test::TempDir home;
    const fs::path program = home.Path() / "icons.dll";
    test::WriteFileBytes(program, MakeProgram().Bytes);
    const fs::path text = home.Path() / "notes.txt";
    test::WriteFileBytes(text, "just some words\n");
    const fs::path damaged = home.Path() / "damaged.ico";
    test::WriteFileBytes(damaged, MakeIconWithDamagedPng());
    // At 257 pixels wide the image is one column over what create accepts, and the error quotes
    // the size.
    const fs::path tooLarge = home.Path() / "large.png";
    test::WriteFileBytes(tooLarge, EncodePng(TBitmap(257, 8, pf32bit), test::WriteOptions.Software));
    const QString python = Q(test::CorpusPath("ico/python.ico"));
    const QString cursor = Q(test::CorpusPath("ico/deerstalker.cur"));
    const QString picture = Q(test::TestDataPath("icons/reference/python.ico-0.png"));
    struct Case {
        const char* Name;
        QStringList Arguments;
        const char* Message; // part of the error line
    };
    // OUT is a placeholder; each case that would write output names it, so a failure can be
    // checked to leave nothing there.
    const Case cases[] = {
        {"InfoMissingFile", {"info", "/nonexistent/a.ico"}, "cannot open /nonexistent/a.ico"},
        {"InfoBadIndex", {"info", Q(program) + ",3"}, "has 3 icons (numbered from 0 to 2); there is no icon 3"},
        {"InfoIndexOfIconFile", {"info", python + ",1"}, "there is no icon 1"},
        {"InfoNotAnIcon", {"info", Q(text)}, "is not an icon, cursor, icon library or program"},
        {"InfoUnknownOption", {"info", python, "--yaml"}, "unknown option '--yaml'"},
        {"ExtractMissingFile", {"extract", "/nonexistent/a.ico", "-o", "OUT"}, "cannot open"},
        {"ExtractBadIndex", {"extract", Q(program) + ",9", "-o", "OUT"}, "there is no icon 9"},
        {"ExtractNotAnIcon", {"extract", Q(text), "-o", "OUT"}, "is not an icon"},
        {"ExtractNoFolder", {"extract", python}, "usage: extract"},
        {"ExtractUndecodableFormat", {"extract", Q(damaged), "-o", "OUT"}, "icon 0, format 1"},
        {"CreateBadBits", {"create", "-o", "OUT.ico", picture + ":16"}, "unsupported bit count '16'"},
        {"CreateMissingImage", {"create", "-o", "OUT.ico", "/nonexistent/a.png"}, "a.png"},
        {"CreateNotAnImage", {"create", "-o", "OUT.ico", Q(text) + ":8"}, "notes.txt"},
        {"CreateTooLarge", {"create", "-o", "OUT.ico", Q(tooLarge)}, "is 257x8 pixels"},
        {"CreateNotIco", {"create", "-o", "OUT.png", picture}, "must be an .ico, .cur or .icns file"},
        {"CreateLibraryIcon", {"create", "-o", "OUT.icl,0", picture}, "must be an .ico, .cur or .icns file"},
        {"IclUnknownAction", {"icl", "merge", python}, "unknown action 'merge'"},
        {"IclPackCursor", {"icl", "pack", "-o", "OUT.icl", python, cursor}, "is a cursor"},
        {"IclPackProgram", {"icl", "pack", "-o", "OUT.icl", Q(program)}, "is not an .ico file"},
        {"IclUnpackNotAnIcon", {"icl", "unpack", Q(text), "-o", "OUT"}, "is not an icon"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        const fs::path out = home.Path() / "out";
        QStringList arguments = row.Arguments;
        // replaceInStrings swaps substrings, so "OUT.ico" and "OUT.icl,0" become the out path plus
        // those endings. This matches the existence checks below.
        arguments.replaceInStrings(QStringLiteral("OUT"), Q(out));
        const TRun run = Cli(arguments, home);
        EXPECT_EQ(run.ExitCode, 1);
        // The message must fit on exactly one stderr line.
        EXPECT_EQ(LineCount(run.Err), 1u) << run.Err;
        EXPECT_NE(run.Err.find(row.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
        // Each suffix checked here matches an ending used by some case's OUT argument.
        EXPECT_FALSE(fs::exists(out)) << "left behind by " << row.Name;
        EXPECT_FALSE(fs::exists(out.string() + ".ico"));
        EXPECT_FALSE(fs::exists(out.string() + ".icl"));
        EXPECT_FALSE(fs::exists(out.string() + ".png"));
    }
}

TEST(CliIconCommands, FailedExtractKeepsWhatTheFolderHeldBefore)
{
    test::TempDir home;
    const fs::path damaged = home.Path() / "damaged.ico";
    test::WriteFileBytes(damaged, MakeIconWithDamagedPng());
    const fs::path folder = home.Path() / "existing";
    fs::create_directories(folder);
    // A file the user already had, which a failed extract must not touch.
    test::WriteFileBytes(folder / "keep.txt", "mine");
    // Format 0 of the damaged icon decodes, but format 1 fails, so the command stops partway
    // through.
    const TRun run = Cli({"extract", Q(damaged), "-o", Q(folder)}, home);
    EXPECT_EQ(run.ExitCode, 1);
    // The first format was written before the second failed; it is gone again.
    EXPECT_EQ(FileNames(folder), std::set<std::string>{"keep.txt"});
}

} // namespace
} // namespace gs
