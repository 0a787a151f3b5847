/*
 * Tests TAnimatedCursor, which reads and writes RIFF 'ACON' animated cursor files, and the helpers
 * that list, replace and recognise their frames. Small builders (Chunk, List, Riff, Header, Table,
 * FrameList) put files together one chunk at a time, so a test can bend sizes, padding and order.
 * CursorFile makes frames as fixed bytes, and MakeCursor makes them with the library's own
 * encoder. The reading tests check that frames come back byte for byte, that damaged files throw
 * EIconError with a readable message, and that a failed load leaves the cursor as it was. The
 * writing tests round-trip files and use ChunkIds to check which chunks are written.
 */
#include "core/icons/AnimatedCursor.h"

#include "core/icons/IconContainerKinds.h"
#include "core/icons/IconTestBuilders.h"
#include "support/IconTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gs {
namespace {

using test::MakeIconFile;
using test::MakeSolidDib;
using test::PutU32;
using test::TBytes;
using test::TEntrySpec;

// RIFF files put together chunk by chunk, so that each can be bent.
TBytes Chunk(const std::string& id, const TBytes& data, std::optional<std::uint32_t> declaredSize = {})
{
    // The chunk header is the id followed by a 32-bit size. declaredSize lets that size lie, but
    // all of data is still written after it.
    TBytes out(id.begin(), id.end());
    PutU32(out, declaredSize.value_or(static_cast<std::uint32_t>(data.size())));
    out.insert(out.end(), data.begin(), data.end());
    // RIFF pads odd-length data to an even length, and the declared size does not count the pad
    // byte. For example, 5 bytes of data give 8 + 5 + 1 = 14 bytes in all.
    if (data.size() % 2 != 0)
        out.push_back(0);
    return out;
}

TBytes Join(const std::vector<TBytes>& parts)
{
    TBytes out;
    for (const TBytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TBytes List(const std::string& type, const std::vector<TBytes>& chunks)
{
    // A LIST chunk's data starts with its four-character list type, followed by the joined
    // sub-chunks.
    TBytes body(type.begin(), type.end());
    const TBytes joined = Join(chunks);
    body.insert(body.end(), joined.begin(), joined.end());
    return Chunk("LIST", body);
}

TBytes Riff(const std::vector<TBytes>& chunks, const std::string& form = "ACON")
{
    // The form type is 'ACON' unless a test passes another, such as "WAVE", to build a file that
    // is not a cursor.
    TBytes body(form.begin(), form.end());
    const TBytes joined = Join(chunks);
    body.insert(body.end(), joined.begin(), joined.end());
    return Chunk("RIFF", body);
}

TBytes Table(const std::vector<std::uint32_t>& values)
{
    TBytes out;
    for (const std::uint32_t value : values)
        PutU32(out, value);
    return out;
}

TBytes Header(std::uint32_t frames, std::uint32_t steps, std::uint32_t rate = 10, std::uint32_t flags = 1)
{
    // Nine 32-bit fields make 36 bytes, and the first field repeats that size. Frames sit at
    // offset 4, steps at 8, rate at 28 and flags at 32. The tests pair flags 3 with a 'seq ' chunk
    // and flags 1 without one.
    return Chunk("anih", Table({36, frames, steps, 0, 0, 0, 0, rate, flags}));
}

// A one-image cursor file of the given size and colour. Its data block
// starts two bytes after the directory: a gap that a cursor written afresh
// would not have, so that only a byte-exact copy keeps it.
TBytes CursorFile(int size, std::uint32_t colour)
{
    TEntrySpec entry{MakeSolidDib(size, size, 32, colour)};
    // The offset is the 6-byte file header plus one 16-byte directory entry, plus the two-byte
    // gap.
    entry.Offset = 6 + 16 + 2;
    entry.Fields.Planes = 3; // hotspot
    // In a cursor entry this field holds the second hotspot coordinate, just as Planes holds the
    // first; test 151 reads the 3 back as HotspotX.
    entry.Fields.BitCount = 4;
    return MakeIconFile({entry}, CursorResourceType);
}

TBytes FrameList(const std::vector<TBytes>& frames)
{
    std::vector<TBytes> chunks;
    for (const TBytes& frame : frames)
        chunks.push_back(Chunk("icon", frame));
    // Each frame becomes one 'icon' chunk inside a LIST of type 'fram'.
    return List("fram", chunks);
}

// A cursor made with our own encoder: one 32-bit image of one colour.
TMultiResIcon MakeCursor(int size, TRGBQuad colour)
{
    TMultiResIcon icon;
    icon.SetResourceType(CursorResourceType);
    // The hotspot (1, 2) lets the writing tests check that HotspotY survives a save and reload.
    icon.Images().Add(EncodeIconImage(test::Filled(size, size, colour), 32))->SetHotspot(1, 2);
    return icon;
}

TBytes Bytes(const std::string& text)
{
    return TBytes(text.begin(), text.end());
}

// The top-level chunk ids of a file (assumed well formed).
std::vector<std::string> ChunkIds(const std::string& file)
{
    std::vector<std::string> ids;
    // Starts at 12, past the 8-byte RIFF header and the 4-byte form type, and stops once fewer
    // than 8 bytes are left for a chunk header.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        std::string id = file.substr(at, 4);
        // A LIST is reported with its type, for example "LIST:fram", so that tests can tell lists
        // apart.
        if (id == "LIST")
            id += ":" + file.substr(at + 8, 4);
        ids.push_back(id);
        const std::uint32_t size = PeekU32(AsBytes(file), at + 4);
        // Steps over the header, the data and the pad byte that follows odd-sized data.
        at += 8 + size + (size & 1);
    }
    return ids;
}

// Returns "(loaded)" when no error is thrown, so a damaged case that loads fails its substring
// check. Exceptions other than EIconError are not caught and fail the test.
std::string LoadError(const TBytes& bytes)
{
    TAnimatedCursor cursor;
    try {
        cursor.LoadFromBytes(bytes);
    } catch (const EIconError& error) {
        return error.what();
    }
    return "(loaded)";
}

// --- Reading --------------------------------------------------------------

TEST(AnimatedCursorRead, KeepsFramesRatesSequenceInfoAndOtherChunks)
{
    const TBytes first = CursorFile(16, 0xFF112233);
    TBytes second = CursorFile(32, 0xFF445566);
    // FrameBytes(1) must give back the frame without the pad byte that Chunk adds.
    second.push_back(0x7E); // an odd length: the chunk gets a pad byte
    // INAM and IART end in a NUL byte that Title and Author drop. ICOP is neither of those, so it
    // lands in OtherInfo. The header declares 2 frames, 3 steps, rate 8 and flags 3.
    const TBytes file = Riff({List("INFO", {Chunk("INAM", Bytes(std::string("Busy\0", 5))),
                                            Chunk("IART", Bytes(std::string("Caf\xe9\0", 5))),
                                            Chunk("ICOP", Bytes("(c)"))}),
                              Header(2, 3, 8, 3), Chunk("rate", Table({4, 5, 6})), Chunk("seq ", Table({1, 0, 1})),
                              Chunk("xtra", Bytes("keep")), FrameList({first, second})});
    TAnimatedCursor cursor;
    cursor.LoadFromBytes(file);

    ASSERT_EQ(cursor.FrameCount(), 2u);
    EXPECT_EQ(cursor.FrameBytes(0), first);
    EXPECT_EQ(cursor.FrameBytes(1), second);
    EXPECT_EQ(cursor.Frame(1).Images()[0]->PixelWidth(), 32);
    EXPECT_EQ(cursor.Frame(0).Images()[0]->HotspotX(), 3);
    EXPECT_EQ(cursor.DefaultRate(), 8u);
    EXPECT_EQ(cursor.Rates(), (std::vector<std::uint32_t>{4, 5, 6}));
    EXPECT_EQ(cursor.Sequence(), (std::vector<std::uint32_t>{1, 0, 1}));
    EXPECT_EQ(cursor.StepCount(), 3u);
    EXPECT_EQ(cursor.Title(), "Busy");
    EXPECT_EQ(cursor.Author(), "Caf\xc3\xa9"); // Windows-1252 text read as UTF-8
    ASSERT_EQ(cursor.OtherInfo().size(), 1u);
    EXPECT_EQ(std::string(cursor.OtherInfo()[0].Id.data(), 4), "ICOP");
    // An unknown top-level chunk ('xtra') is kept whole in OtherChunks.
    ASSERT_EQ(cursor.OtherChunks().size(), 1u);
    EXPECT_EQ(cursor.OtherChunks()[0].Data, Bytes("keep"));
}

TEST(AnimatedCursorRead, ToleratesLooseRiffSizesAndAMissingLastPadByte)
{
    TBytes oddFrame = CursorFile(16, 0xFF112233);
    // The extra byte gives the frame an odd length, as with `second` in the test above, so its
    // chunk needs a pad byte.
    oddFrame.push_back(0);
    // The frame's chunk without its pad byte ends the list, and the list
    // without its own ends the file.
    TBytes frameChunk = Chunk("icon", oddFrame);
    frameChunk.pop_back();
    TBytes file = Riff({Header(1, 1), List("fram", {frameChunk})});
    // This removes the LIST's pad byte. The 'fram' list is odd in length because it holds the
    // unpadded frame chunk.
    file.pop_back();
    // A strict size would be file.size() - 8, so this declares 8 bytes more than the file holds.
    // The reader must accept a size that runs past the end.
    test::SetU32(file, 4, static_cast<std::uint32_t>(file.size())); // counts its own header too
    TAnimatedCursor cursor;
    cursor.LoadFromBytes(file);
    EXPECT_EQ(cursor.FrameBytes(0), oddFrame);
    // With no 'rate' or 'seq ' chunk, both tables stay empty.
    EXPECT_TRUE(cursor.Rates().empty());
    EXPECT_TRUE(cursor.Sequence().empty());
}

struct TDamagedCase {
    std::string Name;
    TBytes File;
    std::string Message; // a part of the error message
};

// Lets gtest print a case by its name rather than dumping its bytes.
void PrintTo(const TDamagedCase& row, std::ostream* out) { *out << row.Name; }

std::vector<TDamagedCase> DamagedCases()
{
    const TBytes frame = CursorFile(16, 0xFF112233);
    const TBytes frames = FrameList({frame, frame});
    // Layout: RIFF header and form (0–12), 'anih' at 12 (8 + 36 bytes, up to 56), 'rate' at 56 (8
    // + 8, up to 72), and the 'fram' LIST at 72. These offsets are the ones the cut messages below
    // name.
    const TBytes good = Riff({Header(2, 2), Chunk("rate", Table({5, 6})), frames});
    // cut(30) ends inside the 'anih' data, and cut(60) ends 4 bytes into the 'rate' chunk header.
    const auto cut = [&](std::size_t size) { return TBytes(good.begin(), good.begin() + size); };
    // A frame chunk claiming more than its list holds, though the file goes on.
    const TBytes overrun = List("fram", {Chunk("icon", frame, static_cast<std::uint32_t>(frame.size() + 40))});
    // Where a case names a step or frame, the 0-based sequence values appear in messages as
    // 1-based numbers: value 2 at the third step reads as "step 3 ... shows frame 3".
    return {
        {"NotRiff", Bytes("RIFX\x04\0\0\0ACON"), "not an animated cursor"},
        {"OtherForm", Riff({Header(2, 2), frames}, "WAVE"), "not an animated cursor"},
        {"CutInTheHeaderChunk", cut(30), "'anih' chunk at offset 12 declares 36 bytes"},
        {"CutInTheFrames", cut(good.size() - 7), "'LIST' chunk at offset 72 declares"},
        {"CutAfterAChunkHeader", cut(60), "ends in the middle of a chunk header"},
        {"ChunkSizePastTheEnd", Riff({Chunk("anih", Table({36, 1, 1, 0, 0, 0, 0, 10, 1}), 0x7FFFFFF0), frames}),
         "declares 2147483632 bytes, but the file ends after"},
        {"FrameRunsPastItsList", Riff({Header(1, 1), Join({overrun, Chunk("xtra", TBytes(60, 0))})}),
         "but the 'fram' list ends after"},
        {"ListWithoutType", Riff({Header(1, 1), Chunk("LIST", Bytes("fr"))}), "too short to hold its type"},
        {"NoHeader", Riff({frames}), "no 'anih' header chunk"},
        {"ShortHeader", Riff({Chunk("anih", Table({20, 2, 2, 0, 0})), frames}), "holds 20 bytes, it needs 36"},
        {"SecondHeader", Riff({Header(2, 2), Header(2, 2), frames}), "second 'anih' header"},
        {"NoFrames", Riff({Header(0, 0), List("fram", {})}), "holds no frames"},
        {"MoreFramesDeclared", Riff({Header(3, 3), frames}), "declares 3 frames, the file holds 2"},
        {"FewerFramesDeclared", Riff({Header(1, 1), frames}), "declares 1 frame, the file holds 2"},
        {"NoSteps", Riff({Header(2, 0), frames}), "declares no steps"},
        {"StepsWithoutSequence", Riff({Header(2, 3), frames}), "3 steps for 2 frames and no sequence"},
        {"SequencePastTheFrames", Riff({Header(2, 3, 10, 3), Chunk("seq ", Table({0, 1, 2})), frames}),
         "step 3 of the sequence shows frame 3, but the file holds 2 frames"},
        {"SequenceTooShort", Riff({Header(2, 3, 10, 3), Chunk("seq ", Table({0, 1})), frames}),
         "sequence holds 2 values for 3 steps"},
        {"AbsurdStepCount", Riff({Header(2, 0xFFFFFFFF, 10, 3), Chunk("seq ", Table({0, 1})), frames}),
         "sequence holds 2 values for 4294967295 steps"},
        {"OddRateTable", Riff({Header(2, 2), Chunk("rate", TBytes(7, 1)), frames}), "rate table holds 1 value for 2"},
        {"FrameNotACursor", Riff({Header(1, 1), FrameList({Bytes("GIF89a....")})}),
         "frame 1 cannot be read: it is not a cursor or icon file"},
        {"FrameDamaged", Riff({Header(1, 1), FrameList({TBytes(frame.begin(), frame.begin() + 10)})}),
         "frame 1 cannot be read: truncated icon directory"},
    };
}

class AnimatedCursorDamaged : public testing::TestWithParam<TDamagedCase> {};

// Only part of the message is matched, and the full message is printed when it does not match.
TEST_P(AnimatedCursorDamaged, IsRefusedWithAPlainMessage)
{
    const std::string message = LoadError(GetParam().File);
    EXPECT_NE(message.find(GetParam().Message), std::string::npos) << message;
}

// The name generator gives each instance its case name in test output.
INSTANTIATE_TEST_SUITE_P(Files, AnimatedCursorDamaged, testing::ValuesIn(DamagedCases()),
                         [](const auto& row) { return row.param.Name; });

TEST(AnimatedCursorRead, EveryCutOfAGoodFileFailsCleanly)
{
    const TBytes frame = CursorFile(16, 0xFF112233);
    const TBytes good = Riff({List("INFO", {Chunk("INAM", Bytes("A"))}), Header(2, 3, 10, 3),
                              Chunk("rate", Table({5, 6, 7})), Chunk("seq ", Table({0, 1, 0})),
                              FrameList({frame, frame})});
    // The frame list comes last, so every prefix from 0 bytes up to one short of the whole loses
    // part of it and must throw. FrameCount staying 0 shows that nothing is half-loaded.
    for (std::size_t size = 0; size < good.size(); ++size) {
        TAnimatedCursor cursor;
        EXPECT_THROW(cursor.LoadFromBytes(TBytes(good.begin(), good.begin() + size)), EIconError) << size;
        EXPECT_EQ(cursor.FrameCount(), 0u);
    }
}

TEST(AnimatedCursorRead, AFailedReadLeavesTheCursorAsItWas)
{
    TAnimatedCursor cursor;
    cursor.AddFrame(MakeCursor(16, {0, 0, 255, 255}));
    cursor.SetTitle("kept");
    // The header declares 3 frames but the file holds 1, so loading fails after the file has been
    // read in part. The earlier frame and title must still be there afterwards.
    EXPECT_THROW(cursor.LoadFromBytes(Riff({Header(3, 3), FrameList({CursorFile(16, 0)})})), EIconError);
    EXPECT_EQ(cursor.FrameCount(), 1u);
    EXPECT_EQ(cursor.Title(), "kept");
}

// --- Writing --------------------------------------------------------------

TEST(AnimatedCursorWrite, RoundTripKeepsFramesByteForByteAndEverythingElse)
{
    const TBytes first = CursorFile(16, 0xFF112233);
    const TBytes second = CursorFile(24, 0xFF445566);
    const TBytes original = Riff({List("INFO", {Chunk("INAM", Bytes(std::string("Wait\0", 5))),
                                                Chunk("ICMT", Bytes("note"))}),
                                  Header(2, 4, 7, 3), Chunk("rate", Table({7, 7, 7, 7})),
                                  Chunk("seq ", Table({0, 1, 1, 0})), Chunk("xtra", Bytes("abc")),
                                  FrameList({first, second})});
    TAnimatedCursor read;
    read.LoadFromBytes(original);
    // SaveToBytes returns a std::string, and AsBytes turns it back into a byte span for loading.
    const std::string written = read.SaveToBytes();

    TAnimatedCursor again;
    again.LoadFromBytes(AsBytes(written));
    EXPECT_EQ(again.FrameBytes(0), first);
    EXPECT_EQ(again.FrameBytes(1), second);
    EXPECT_EQ(again.DefaultRate(), 7u);
    // A rate table that was there stays, though every rate is the default.
    EXPECT_EQ(again.Rates(), (std::vector<std::uint32_t>{7, 7, 7, 7}));
    EXPECT_EQ(again.Sequence(), (std::vector<std::uint32_t>{0, 1, 1, 0}));
    EXPECT_EQ(again.Title(), "Wait");
    // The ICMT entry and the 'xtra' chunk survive the save.
    EXPECT_EQ(again.OtherInfo(), read.OtherInfo());
    EXPECT_EQ(again.OtherChunks(), read.OtherChunks());
    // A second save gives the same bytes as the first, so writing is stable across a round trip.
    EXPECT_EQ(again.SaveToBytes(), written);

    // The header counts what is written and says that frames are cursor
    // files and a sequence follows.
    const std::size_t header = written.find("anih");
    ASSERT_NE(header, std::string::npos);
    // The fields begin 8 bytes past the 'anih' id, after the id and the size.
    const TByteSpan fields = AsBytes(written).subspan(header + 8, 36);
    EXPECT_EQ(PeekU32(fields, 0), 36u);
    EXPECT_EQ(PeekU32(fields, 4), 2u);
    EXPECT_EQ(PeekU32(fields, 8), 4u);
    // Flags 3 are written because a 'seq ' chunk follows.
    EXPECT_EQ(PeekU32(fields, 32), 3u);
    // The RIFF size counts everything after its own 8-byte header.
    EXPECT_EQ(PeekU32(AsBytes(written), 4), written.size() - 8);
}

TEST(AnimatedCursorWrite, RateAndSequenceChunksOnlyWhenNeeded)
{
    struct TCase {
        const char* Name;
        std::vector<std::uint32_t> Rates;
        std::vector<std::uint32_t> Sequence;
        std::vector<std::string> Chunks;
        std::uint32_t Flags;
    };
    // Rates that all equal the default rate (10) need no 'rate' chunk, and only a written sequence
    // sets flags to 3.
    const TCase cases[] = {
        {"defaults", {}, {}, {"anih", "LIST:fram"}, 1},
        {"rates all at the default", {10, 10}, {}, {"anih", "LIST:fram"}, 1},
        {"rates that differ", {10, 20}, {}, {"anih", "rate", "LIST:fram"}, 1},
        {"sequence", {}, {1, 0, 1}, {"anih", "seq ", "LIST:fram"}, 3},
        {"both", {3, 4, 5}, {1, 1, 0}, {"anih", "rate", "seq ", "LIST:fram"}, 3},
    };
    for (const TCase& c : cases) {
        TAnimatedCursor cursor;
        cursor.AddFrame(MakeCursor(16, {255, 0, 0, 255}));
        cursor.AddFrame(MakeCursor(16, {0, 255, 0, 255}));
        cursor.SetRates(c.Rates);
        cursor.SetSequence(c.Sequence);
        const std::string written = cursor.SaveToBytes();
        EXPECT_EQ(ChunkIds(written), c.Chunks) << c.Name;
        // 12 + 8 + 32 is the RIFF header and form, then the 'anih' chunk header, then the flags
        // field. This holds because 'anih' is written first, as every expected chunk list shows.
        EXPECT_EQ(PeekU32(AsBytes(written), 12 + 8 + 32), c.Flags) << c.Name;

        TAnimatedCursor read;
        read.LoadFromBytes(AsBytes(written));
        // Whatever chunks were left out, each step must show the same frame at the same rate after
        // reading back.
        for (std::size_t step = 0; step < cursor.StepCount(); ++step) {
            EXPECT_EQ(read.FrameOfStep(step), cursor.FrameOfStep(step)) << c.Name;
            EXPECT_EQ(read.RateOfStep(step), cursor.RateOfStep(step)) << c.Name;
        }
        // The second frame is the green one, so this checks that frame order is kept.
        EXPECT_EQ(read.Frame(1).Images()[0]->GetBitmap().Pixel(0, 0).Green, 255) << c.Name;
        EXPECT_EQ(read.Frame(1).Images()[0]->HotspotY(), 2) << c.Name;
    }
}

TEST(AnimatedCursorWrite, RefusesWhatNoReaderCouldShow)
{
    TAnimatedCursor cursor;
    // An empty cursor cannot be saved, and a frame with no images cannot be added.
    EXPECT_THROW(cursor.SaveToBytes(), EIconError);
    EXPECT_THROW(cursor.AddFrame(TMultiResIcon{}), EIconError);
    cursor.AddFrame(MakeCursor(16, {255, 0, 0, 255}));
    // Two rates for a cursor of one frame and one step.
    cursor.SetRates({5, 6});
    EXPECT_THROW(cursor.SaveToBytes(), EIconError);
    cursor.SetRates({});
    // Value 1 in the sequence names a second frame, which this cursor does not have.
    cursor.SetSequence({0, 1});
    EXPECT_THROW(cursor.SaveToBytes(), EIconError);
}

// --- Frames as icons, and replacing one -----------------------------------

TEST(AnimatedCursorFrames, NamedByNumberAndTheRateOfTheirFirstStep)
{
    TAnimatedCursor cursor;
    for (int i = 0; i < 3; ++i)
        cursor.AddFrame(MakeCursor(16 + 8 * i, {0, 0, 0, 255}));
    cursor.SetDefaultRate(12);
    // With sequence {1, 0, 1} and rates {5, 7, 9}, frame index 0 is first shown at step 2 (rate 7)
    // and index 1 at step 1 (rate 5). Index 2 is never shown, so it takes the default rate of 12.
    cursor.SetSequence({1, 0, 1});
    cursor.SetRates({5, 7, 9});
    const TIconList list = AnimatedCursorFrameList(cursor);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Names(0), "Frame 1, 7/60 s");
    EXPECT_EQ(list.Names(1), "Frame 2, 5/60 s");
    EXPECT_EQ(list.Names(2), "Frame 3, 12/60 s"); // shown by no step
    // Frames were added at 16, 24 and 32 pixels.
    EXPECT_EQ(list.Icons(2)->Images()[0]->PixelWidth(), 32);
}

TEST(AnimatedCursorFrames, ReplacingAFrameInAFileKeepsTheRest)
{
    const test::TempDir folder;
    const std::string file = folder.File("busy.ani");
    const TBytes first = CursorFile(16, 0xFF112233);
    const TBytes original = Riff({List("INFO", {Chunk("IART", Bytes(std::string("Me\0", 3)))}), Header(2, 3, 6, 3),
                                  Chunk("rate", Table({1, 2, 3})), Chunk("seq ", Table({0, 1, 0})),
                                  FrameList({first, CursorFile(16, 0xFF445566)})});
    test::WriteFileBytes(file, std::string(original.begin(), original.end()));

    const TMultiResIcon replacement = MakeCursor(32, {9, 8, 7, 255});
    // Index 1 is 0-based, so this replaces the second frame.
    ReplaceAnimatedCursorFrame(file, 1, replacement);
    TAnimatedCursor cursor;
    cursor.LoadFromFile(file);
    ASSERT_EQ(cursor.FrameCount(), 2u);
    EXPECT_EQ(cursor.FrameBytes(0), first);
    EXPECT_EQ(cursor.FrameBytes(1), replacement.SaveToBytes());
    EXPECT_EQ(cursor.Rates(), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(cursor.Sequence(), (std::vector<std::uint32_t>{0, 1, 0}));
    EXPECT_EQ(cursor.DefaultRate(), 6u);
    EXPECT_EQ(cursor.Author(), "Me");

    const std::string before = test::ReadFileBytes(file);
    // Index 2 lies past the two frames, so the call throws and the file must be left byte for byte
    // as it was.
    EXPECT_THROW(ReplaceAnimatedCursorFrame(file, 2, replacement), EIconError);
    EXPECT_EQ(test::ReadFileBytes(file), before);
}

TEST(AnimatedCursorKind, KnownByNameAndByContent)
{
    TAnimatedCursor cursor;
    cursor.AddFrame(MakeCursor(16, {0, 0, 0, 255}));
    const std::string bytes = cursor.SaveToBytes();
    // Matching by name ignores the case of the extension.
    EXPECT_EQ(IconContainerKindOfName("Busy.ANI"), TIconContainerKind::Ani);
    EXPECT_EQ(IconContainerKindOfBytes(AsBytes(bytes), "busy.bin"), TIconContainerKind::Ani);
    const TBytes wave = Riff({}, "WAVE");
    // The content decides over the name: a RIFF 'WAVE' file named ".ani" is not recognised, and a
    // cursor named ".bin" is.
    EXPECT_EQ(IconContainerKindOfBytes(wave, "sound.ani"), std::nullopt);
    EXPECT_STREQ(IconContainerKindInfo(TIconContainerKind::Ani).Name, "ani");
}

} // namespace
} // namespace gs
