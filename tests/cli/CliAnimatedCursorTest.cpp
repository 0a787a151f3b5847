/*
 * End-to-end tests of glyphsmith-cli's ani pack, info and extract commands, and of how GdkPixbuf
 * plays the cursors it writes. Helpers build single-colour cursors and a two-frame cursor with its
 * own sequence and rates in a temporary home, then run the command line through Cli and check its
 * exit code, its output and the files written. Error cases expect exit code 1, one error line and
 * no output file. The GdkPixbuf check runs a Python script and skips when python3 or its GdkPixbuf
 * bindings cannot be used.
 */
#include "cli/CliTestSupport.h"
#include "core/icons/AnimatedCursor.h"
#include "core/imaging/PngUnit.h"
#include "support/IconTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

// glyphsmith-cli on animated cursors: ani pack, info and extract end to end,
// and the files it writes opened by GdkPixbuf's own reader.
namespace gs {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::FileNames;
using test::LineCount;
using test::Q;
using test::TRun;

// A cursor (or icon) of one 32-bit image in one opaque colour, hotspot 1,2.
TMultiResIcon OneColour(int size, TRGBQuad colour, std::uint16_t type = CursorResourceType)
{
    TMultiResIcon icon;
    icon.SetResourceType(type);
    // The hotspot is set on the image just added, so every cursor frame carries 1,2.
    icon.Images().Add(EncodeIconImage(test::Filled(size, size, colour), 32))->SetHotspot(1, 2);
    return icon;
}

fs::path WriteIcon(const test::TempDir& home, const std::string& name, const TMultiResIcon& icon)
{
    const fs::path path = home.Path() / name;
    // A failed save marks the test as failed but the path is still returned, so the caller goes
    // on.
    EXPECT_TRUE(icon.SaveToFile(path));
    return path;
}

// ReadFileBytes gives a std::string, so stored frame bytes are turned into one to be compared.
std::string Text(const TByteBlock& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Channels are listed blue first: Red's 255 in third place is read back by GdkPixbuf below as RGBA
// 255 0 0 255.
constexpr TRGBQuad Red{0, 0, 255, 255};
constexpr TRGBQuad Green{0, 255, 0, 255};
constexpr TRGBQuad Blue{255, 0, 0, 255};

// Two frames shown in the order 1, 0, 1 for 3, 6 and 9 jiffies, with a title.
fs::path WriteSequencedCursor(const test::TempDir& home)
{
    TAnimatedCursor cursor;
    cursor.AddFrame(OneColour(16, Red));
    cursor.AddFrame(OneColour(16, Green));
    cursor.SetDefaultRate(5);
    // Step 0 shows frame 1 for 3 jiffies, step 1 frame 0 for 6, step 2 frame 1 for 9; the default
    // rate of 5 is kept beside the per-step rates.
    cursor.SetSequence({1, 0, 1});
    cursor.SetRates({3, 6, 9});
    // The quotes in the title check that info and the JSON output show it unchanged.
    cursor.SetTitle("Busy \"bee\"");
    const fs::path path = home.Path() / "busy.ani";
    cursor.SaveToFile(path);
    return path;
}

TEST(CliAnimatedCursor, PackTakesCursorsAndIconsAsFramesByteForByte)
{
    test::TempDir home;
    const TMultiResIcon red = OneColour(16, Red);
    // A different size and an icon-type frame check that pack copies frames as given rather than
    // converting them.
    const TMultiResIcon green = OneColour(32, Green);
    const TMultiResIcon blue = OneColour(16, Blue, IconResourceType);
    const fs::path output = home.Path() / "out.ani";
    TRun run = Cli({"ani", "pack", "-o", Q(output), Q(WriteIcon(home, "red.cur", red)),
                    Q(WriteIcon(home, "green.cur", green)), Q(WriteIcon(home, "blue.ico", blue)), "--rate", "8"},
                   home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    TAnimatedCursor cursor;
    cursor.LoadFromFile(output);
    ASSERT_EQ(cursor.FrameCount(), 3u);
    EXPECT_EQ(cursor.FrameBytes(0), red.SaveToBytes());
    EXPECT_EQ(cursor.FrameBytes(1), green.SaveToBytes());
    EXPECT_EQ(cursor.FrameBytes(2), blue.SaveToBytes());
    EXPECT_EQ(cursor.DefaultRate(), 8u);
    EXPECT_TRUE(cursor.Rates().empty());
    EXPECT_TRUE(cursor.Sequence().empty());

    // Without --rate every frame is shown for 10 jiffies.
    run = Cli({"ani", "pack", "-o", Q(output), Q(home.Path() / "red.cur")}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    cursor.LoadFromFile(output);
    EXPECT_EQ(cursor.FrameCount(), 1u);
    EXPECT_EQ(cursor.DefaultRate(), 10u);
}

TEST(CliAnimatedCursor, InfoListsFramesRatesAndSequence)
{
    test::TempDir home;
    const fs::path file = WriteSequencedCursor(home);
    TRun run = Cli({"info", Q(file)}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // A frame's name takes the rate of the first step that shows it: frame 1 first appears at step
    // 0 (3 jiffies), frame 0 at step 1 (6 jiffies).
    for (const char* line : {": ani, 2 frames\n", "  frame 0 \"Frame 1, 6/60 s\": 1 format\n",
                             "  frame 1 \"Frame 2, 3/60 s\": 1 format\n", "    format 0: 16x16, 32 bits, ",
                             "  title: Busy \"bee\"\n", "  3 steps, default rate 5/60 s\n",
                             "  rates (1/60 s): 3, 6, 9\n", "  sequence: 1, 0, 1\n"})
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << " in\n" << run.Out;

    // The JSON form lists the frames as icons, with the animation beside them.
    run = Cli({"info", "--json", Q(file) + ",1"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(run.Out), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.Out;
    EXPECT_EQ(object["kind"].toString(), "ani");
    const QJsonArray icons = object["icons"].toArray();
    ASSERT_EQ(icons.size(), 1);
    EXPECT_EQ(icons[0].toObject()["index"].toInt(), 1);
    EXPECT_EQ(icons[0].toObject()["name"].toString(), "Frame 2, 3/60 s");
    const QJsonObject animation = object["animation"].toObject();
    EXPECT_EQ(animation["title"].toString(), "Busy \"bee\"");
    // No author was set, so it comes out as an empty string.
    EXPECT_EQ(animation["author"].toString(), "");
    EXPECT_EQ(animation["default_rate"].toInt(), 5);
    EXPECT_EQ(animation["rates"].toArray(), QJsonArray({3, 6, 9}));
    EXPECT_EQ(animation["sequence"].toArray(), QJsonArray({1, 0, 1}));
}

TEST(CliAnimatedCursor, ExtractWritesEachFrameAsPngOrAsCursorFile)
{
    test::TempDir home;
    const fs::path file = WriteSequencedCursor(home);
    TAnimatedCursor cursor;
    cursor.LoadFromFile(file);

    const fs::path pngs = home.Path() / "pngs";
    TRun run = Cli({"extract", Q(file), "-o", Q(pngs)}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // PNG names are frame, format, size and bit depth, as in 0-0-16x16-32 for format 0 of frame 0.
    EXPECT_EQ(FileNames(pngs), (std::set<std::string>{"0-0-16x16-32.png", "1-0-16x16-32.png"}));
    // Frame 1 is the green one, so its pixels have full green and no red.
    const TBitmap second = DecodePng(AsBytes(test::ReadFileBytes(pngs / "1-0-16x16-32.png")));
    EXPECT_EQ(second.Pixel(3, 3).Green, 255);
    EXPECT_EQ(second.Pixel(3, 3).Red, 0);

    const fs::path cursors = home.Path() / "cursors";
    run = Cli({"extract", Q(file), "-o", Q(cursors), "--ico"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // With --ico each frame is written unchanged as a cursor file named after the input's stem and
    // the frame index.
    EXPECT_EQ(FileNames(cursors), (std::set<std::string>{"busy-0.cur", "busy-1.cur"}));
    EXPECT_EQ(test::ReadFileBytes(cursors / "busy-1.cur"), Text(cursor.FrameBytes(1)));

    const fs::path one = home.Path() / "one";
    // The ",0" suffix keeps extract to frame 0 alone.
    run = Cli({"extract", Q(file) + ",0", "-o", Q(one), "--ico"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(FileNames(one), (std::set<std::string>{"busy-0.cur"}));
}

TEST(CliAnimatedCursor, ErrorsGiveOneLineAndWriteNothing)
{
    test::TempDir home;
    const QString frame = Q(WriteIcon(home, "frame.cur", OneColour(16, Red)));
    const fs::path good = WriteSequencedCursor(home);
    const std::string bytes = test::ReadFileBytes(good);
    const fs::path cut = home.Path() / "cut.ani";
    // Dropping the last 100 bytes leaves a chunk that declares more bytes than the file still has.
    test::WriteFileBytes(cut, bytes.substr(0, bytes.size() - 100));
    const fs::path words = home.Path() / "words.ani";
    test::WriteFileBytes(words, "no cursor here\n");
    const fs::path picture = home.Path() / "picture.png";
    test::WriteFileBytes(picture, EncodePng(test::Filled(4, 4, Red), test::WriteOptions.Software));
    struct Case {
        const char* Name;
        QStringList Arguments;
        const char* Message; // part of the error line
    };
    const Case cases[] = {
        {"InfoCutShort", {"info", Q(cut)}, "cut.ani: the 'LIST' chunk at offset"},
        {"InfoNamedAniNotRiff", {"info", Q(words)}, "not an animated cursor"},
        {"ExtractCutShort", {"extract", Q(cut), "-o", "OUT"}, "declares"},
        {"ExtractNoFrameTwo", {"extract", Q(good) + ",2", "-o", "OUT"}, "there is no icon 2"},
        {"PackNoAction", {"ani"}, "usage: ani pack"},
        {"PackUnknownAction", {"ani", "unpack", Q(good)}, "unknown action 'unpack'"},
        {"PackNoFrames", {"ani", "pack", "-o", "OUT.ani"}, "usage: ani pack"},
        {"PackNotAni", {"ani", "pack", "-o", "OUT.cur", frame}, "must be an .ani file"},
        {"PackPicture", {"ani", "pack", "-o", "OUT.ani", Q(picture)}, "is not an icon, cursor"},
        {"PackAnimation", {"ani", "pack", "-o", "OUT.ani", Q(good)}, "is not a cursor or icon file"},
        {"PackRateZero", {"ani", "pack", "-o", "OUT.ani", frame, "--rate", "0"}, "--rate takes a whole number"},
        {"PackRateWords", {"ani", "pack", "-o", "OUT.ani", frame, "--rate", "fast"}, "not 'fast'"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        const fs::path out = home.Path() / "out";
        QStringList arguments = row.Arguments;
        // OUT becomes a path inside the temporary home, so the loop can check afterwards that
        // nothing was written there.
        arguments.replaceInStrings(QStringLiteral("OUT"), Q(out));
        const TRun run = Cli(arguments, home);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(LineCount(run.Err), 1u) << run.Err;
        EXPECT_NE(run.Err.find(row.Message), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(out));
        // Cases that name OUT.ani write to out.ani, so both spellings are checked.
        EXPECT_FALSE(fs::exists(out.string() + ".ani"));
    }
}

// The interpreter Debian's python3-gi serves, else whichever is on PATH.
QString Python()
{
    // /usr/bin/python3 is tried first because it is the interpreter that python3-gi's bindings are
    // installed for.
    return fs::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// What GdkPixbuf makes of a file: "animated W H", then per step its delay in
// milliseconds and the RGBA bytes of the middle pixel.
std::vector<std::string> ReadWithGdkPixbuf(const fs::path& file, int steps)
{
    const fs::path script = test::TestDataPath("../interop/read-ani-gdkpixbuf.py");
    QProcess python;
    python.start(Python(), {Q(script), Q(file), QString::number(steps)});
    // A result starting with "skip" carries its reason second; the caller turns it into a skipped
    // test.
    if (!python.waitForStarted())
        return {"skip", "python3 cannot be started"};
    // The wait is capped at 60 seconds, so a stuck GdkPixbuf fails the test instead of hanging it.
    if (!python.waitForFinished(60000))
        return {"GdkPixbuf did not finish"};
    const std::string out = python.readAllStandardOutput().toStdString();
    // Exit code 77 is the script's way to ask for a skip, with the reason on standard error.
    if (python.exitStatus() == QProcess::NormalExit && python.exitCode() == 77)
        return {"skip", python.readAllStandardError().toStdString()};
    // Any other nonzero exit fails the test, yet whatever lines were printed are still returned
    // for comparison.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(CliAnimatedCursor, GdkPixbufShowsTheStepsWeWrite)
{
    test::TempDir home;
    const fs::path packed = home.Path() / "packed.ani";
    const TRun run = Cli({"ani", "pack", "-o", Q(packed), Q(WriteIcon(home, "red.cur", OneColour(16, Red))),
                          Q(WriteIcon(home, "blue.cur", OneColour(16, Blue))), "--rate", "6"},
                         home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Three steps of a two-frame cursor show it looping: red, blue, then red again, each 6 jiffies
    // or 100 ms.
    const std::vector<std::string> packedSteps = ReadWithGdkPixbuf(packed, 3);
    if (!packedSteps.empty() && packedSteps[0] == "skip")
        GTEST_SKIP() << "GdkPixbuf cannot be asked here (install python3-gi and gir1.2-gdkpixbuf-2.0): "
                     << packedSteps[1];
    EXPECT_EQ(packedSteps, (std::vector<std::string>{"animated 16 16", "100 255 0 0 255", "100 0 0 255 255",
                                                     "100 255 0 0 255"}));

    // Rates and sequence as the reader plays them: 3, 6, 9 jiffies.
    const std::vector<std::string> sequenced = ReadWithGdkPixbuf(WriteSequencedCursor(home), 4);
    EXPECT_EQ(sequenced, (std::vector<std::string>{"animated 16 16", "50 0 255 0 255", "100 255 0 0 255",
                                                   "150 0 255 0 255", "50 0 255 0 255"}));
}

} // namespace
} // namespace gs
