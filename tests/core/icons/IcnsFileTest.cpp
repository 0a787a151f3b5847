/*
 * Tests the macOS .icns support: IcnsBytes writing an icon and noting the formats it drops,
 * ReadIcnsIcon decoding run-length, raw, ARGB and PNG elements, recording damaged elements as
 * problems, and refusing files with no readable picture. The helpers frame data the way the format
 * does, as a four-character code followed by a big-endian 32-bit length that counts the 8-byte
 * header, and Runs produces the run-length coding the reader decodes. Pictures are compared by
 * side as 0xAARRGGBB values, so each test expects at most one picture per size.
 */
#include "core/icons/IcnsFile.h"

#include "IconTestBuilders.h"
#include "core/icons/IconImageCodec.h"
#include "core/imaging/PngUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gs {
namespace {

std::string BigEndian(std::uint32_t value)
{
    // Most significant byte first, e.g. 40 gives 00 00 00 28.
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string Element(const std::string& code, const std::string& data)
{
    // The length counts the element's own 8-byte header, so 256 data bytes give 264.
    return code + BigEndian(static_cast<std::uint32_t>(8 + data.size())) + data;
}

std::string Icns(const std::string& elements)
{
    // The file header's length likewise covers the whole file, header included.
    return "icns" + BigEndian(static_cast<std::uint32_t>(8 + elements.size())) + elements;
}

// Run-length coded bytes: `count` copies of `value` as runs of at most 130,
// a remainder too short for a run written as a literal.
std::string Runs(std::uint8_t value, std::size_t count)
{
    std::string out;
    while (count >= 3) {
        const std::size_t run = std::min<std::size_t>(count, 130);
        // A control byte of 128 to 255 repeats the next byte (byte - 125) times, 3 to 130; 300
        // copies become runs of 130, 130 and 40.
        out += static_cast<char>(run + 125);
        out += static_cast<char>(value);
        count -= run;
    }
    if (count > 0) {
        // A control byte of 0 to 2 is followed by that many plus one literal bytes, e.g. two
        // leftover copies give 01 v v.
        out += static_cast<char>(count - 1);
        out.append(count, static_cast<char>(value));
    }
    return out;
}

// A picture whose every pixel differs from its neighbours, with varied alpha.
TBitmap Pattern(int side)
{
    TBitmap bitmap(side, side, pf32bit);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* pixel = bitmap.ScanLine(y) + 4 * x;
            pixel[0] = static_cast<std::uint8_t>(x * 7 + y);
            pixel[1] = static_cast<std::uint8_t>(y * 5);
            pixel[2] = static_cast<std::uint8_t>(x ^ y);
            // Alpha stays between 56 and 255, since (x + y) % 200 is at most 199.
            pixel[3] = static_cast<std::uint8_t>(255 - (x + y) % 200);
        }
    return bitmap;
}

std::string PngOf(const TBitmap& bitmap) { return EncodePng(bitmap, {}); }

std::unique_ptr<TMultiResIcon> Read(const std::string& bytes) { return ReadIcnsIcon(AsBytes(bytes)); }

// The icon's pictures by side, as 0xAARRGGBB.
std::map<int, std::vector<std::uint32_t>> PicturesBySide(const TMultiResIcon& icon)
{
    std::map<int, std::vector<std::uint32_t>> pictures;
    for (std::size_t i = 0; i < icon.Count(); ++i) {
        const TBitmap bitmap = icon.Images()[i]->GetBitmap();
        EXPECT_EQ(bitmap.Width(), bitmap.Height());
        // A second image of the same side would replace the first here.
        pictures[bitmap.Width()] = test::AllArgb(bitmap);
    }
    return pictures;
}

TEST(IcnsFile, WrittenFormatsReadBackWithTheirPixelsAndATableOfContents)
{
    TMultiResIcon icon;
    for (int side : {16, 32, 1024})
        icon.Images().Add(EncodeIconImage(Pattern(side), 32, TFormatEncoding::Png));
    // A bitmap format is stored as PNG with the same pixels.
    icon.Images().Add(EncodeIconImage(Pattern(128), 32));
    // Sizes without a PNG type, and a second format of a size, are left out.
    icon.Images().Add(EncodeIconImage(Pattern(48), 32));
    icon.Images().Add(EncodeIconImage(Pattern(32), 8));

    std::vector<std::string> leftOut;
    // Returns the file bytes and fills leftOut with one note per dropped format, in the icon's
    // order.
    const std::string bytes = IcnsBytes(icon, leftOut);
    EXPECT_EQ(leftOut, (std::vector<std::string>{
                           "the 48x48 32-bit format is left out: .icns files hold square formats of 16, 32, 64, "
                           "128, 256, 512 and 1024 pixels",
                           "the 32x32 8-bit format is left out: .icns files hold one format of each size"}));

    // Header, then the table of contents naming each element and its length.
    ASSERT_TRUE(IsIcnsData(AsBytes(bytes)));
    EXPECT_EQ(bytes.substr(4, 4), BigEndian(static_cast<std::uint32_t>(bytes.size())));
    // The TOC holds 4 entries of 8 bytes, a code and a length each, so its length is 8 + 32 = 40.
    EXPECT_EQ(bytes.substr(8, 8), "TOC " + BigEndian(8 + 4 * 8));
    // Elements start after the 8-byte file header and the 40-byte TOC, at 48, and each must begin
    // with its own TOC entry.
    std::size_t at = 8 + 8 + 4 * 8;
    for (std::size_t entry = 0; entry < 4; ++entry) {
        const std::string tocEntry = bytes.substr(16 + 8 * entry, 8);
        EXPECT_EQ(bytes.substr(at, 8), tocEntry) << "element " << entry;
        const auto* length = reinterpret_cast<const std::uint8_t*>(tocEntry.data() + 4);
        // The entry's length bytes are combined big-endian.
        at += static_cast<std::size_t>(length[0]) << 24 | length[1] << 16 | length[2] << 8 | length[3];
    }
    // The elements exactly fill the file.
    EXPECT_EQ(at, bytes.size());
    // Elements go in size order, 16, 32, 128, 1024, not in the icon's order, where 1024 came
    // before 128.
    EXPECT_EQ(bytes.substr(16, 4) + bytes.substr(24, 4) + bytes.substr(32, 4) + bytes.substr(40, 4),
              "icp4icp5ic07ic10");

    const std::unique_ptr<TMultiResIcon> back = Read(bytes);
    EXPECT_TRUE(back->Problems().empty());
    const auto pictures = PicturesBySide(*back);
    ASSERT_EQ(pictures.size(), 4u);
    for (int side : {16, 32, 128, 1024})
        EXPECT_EQ(pictures.at(side), test::AllArgb(Pattern(side))) << side;
    // A format stored as PNG keeps its bytes.
    EXPECT_EQ(back->Images()[3]->Data(), icon.Images()[2]->Data());
}

TEST(IcnsFile, ReadsRunLengthAndRawTypes)
{
    const std::size_t area16 = 16 * 16;
    // is32: red runs, green a literal then a run, blue a run; s8mk: alpha
    // 0xFF for the top half, 0x40 for the bottom half.
    const std::string is32 = Runs(0x10, area16) + std::string{0x00, 0x20} + Runs(0x21, area16 - 1) +
                             Runs(0x30, area16);
    // 128 bytes of 0xFF then 128 of 0x40, so the last of the 256 pixels has alpha 0x40.
    const std::string s8mk = std::string(area16 / 2, '\xFF') + std::string(area16 / 2, '\x40');
    // it32: four zero bytes before the channels; no mask, so opaque.
    const std::size_t area128 = 128 * 128;
    const std::string it32 = std::string(4, '\0') + Runs(0xA0, area128) + Runs(0xB0, area128) + Runs(0xC0, area128);
    // ic05: "ARGB" and four coded channels.
    const std::size_t area32 = 32 * 32;
    const std::string ic05 =
        "ARGB" + Runs(0x80, area32) + Runs(0x01, area32) + Runs(0x02, area32) + Runs(0x03, area32);
    // il32 uncompressed: each pixel as 0, R, G, B.
    std::string il32;
    for (std::size_t i = 0; i < area32; ++i)
        il32 += std::string{0, 0x44, 0x55, 0x66};
    // ih32 with its mask; it32's size is also met by ic07 later, which is skipped.
    const std::string bytes =
        Icns(Element("s8mk", s8mk) + Element("is32", is32) + Element("it32", it32) + Element("ic05", ic05) +
             Element("il32", il32) + Element("ic07", PngOf(Pattern(128))));

    const std::unique_ptr<TMultiResIcon> icon = Read(bytes);
    EXPECT_TRUE(icon->Problems().empty());
    const auto pictures = PicturesBySide(*icon);
    // Only sizes 16, 128 and 32: for each size the first element wins, so ic07 and il32 are
    // skipped.
    ASSERT_EQ(pictures.size(), 3u);
    const std::vector<std::uint32_t>& small = pictures.at(16);
    // Pixel 0 takes red 0x10, green 0x20 and blue 0x30 from is32 and alpha 0xFF from the mask.
    EXPECT_EQ(small[0], 0xFF102030u);
    EXPECT_EQ(small[1], 0xFF102130u);
    EXPECT_EQ(small[area16 - 1], 0x40102130u);
    EXPECT_EQ(pictures.at(128), std::vector<std::uint32_t>(area128, 0xFFA0B0C0u));
    // ic05 comes before il32 and wins the 32-pixel size.
    EXPECT_EQ(pictures.at(32), std::vector<std::uint32_t>(area32, 0x80010203u));

    // On its own, il32 supplies the 32-pixel picture, opaque because it has no mask.
    EXPECT_EQ(PicturesBySide(*Read(Icns(Element("il32", il32)))).at(32), std::vector<std::uint32_t>(area32, 0xFF445566u));
}

TEST(IcnsFile, UnreadableElementsAreLeftOutWithANote)
{
    // Every case starts with this valid 16-pixel element, which must survive whatever follows it.
    const std::string png16 = Element("icp4", PngOf(Pattern(16)));
    const std::string cut = Icns(png16 + Element("ic07", PngOf(Pattern(128))));
    const std::string jpeg2000 = std::string{0, 0, 0, 12, 'j', 'P', ' ', ' ', '\r', '\n', '\x87', '\n'} + "rest";
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::string Problem;
    };
    // is32 needs three planes of 256 bytes, 768 in all; control byte 0x7F announces a 128-byte
    // literal with only two bytes after it; offsets count from the start of the file, so the bad
    // element sits 8 + png16.size() bytes in.
    const TCase cases[] = {
        {"jpeg 2000", Icns(png16 + Element("ic09", jpeg2000)),
         "the 512x512 picture ('ic09') left out: it is stored as JPEG 2000, which this program does not read"},
        {"runs end early", Icns(png16 + Element("is32", Runs(1, 300))),
         "the 16x16 picture ('is32') left out: its coded pixels end after 300 of 768 bytes"},
        {"literal cut off", Icns(png16 + Element("il32", std::string{0x7F, 1, 2})),
         "the 32x32 picture ('il32') left out: its coded pixels end inside a literal of 128 bytes"},
        {"short mask", Icns(png16 + Element("is32", Runs(1, 768)) + Element("s8mk", "ab")),
         "the 16x16 picture ('is32') left out: its mask element holds 2 bytes, not 256"},
        {"not a picture", Icns(png16 + Element("ic08", "GIF89a")),
         "the 256x256 picture ('ic08') left out: its data is not a picture this program reads"},
        {"element past the end", Icns(png16 + "ic08" + BigEndian(4000) + "xy"),
         "the element 'ic08' at offset " + std::to_string(8 + png16.size()) +
             " declares 4000 bytes, which the file does not hold; it and the elements after it are left out"},
        {"header cut off", Icns(png16 + "ic0"),
         "the element at offset " + std::to_string(8 + png16.size()) + " is cut off in its header"},
        {"file shorter than declared", cut.substr(0, 8 + png16.size() + 20),
         "the file ends after " + std::to_string(8 + png16.size() + 20) + " of its " + std::to_string(cut.size()) +
             " bytes"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TMultiResIcon> icon;
        ASSERT_NO_THROW(icon = Read(c.Bytes));
        // Exactly one image, the 16-pixel one, and the first problem describes the bad element.
        ASSERT_EQ(icon->Count(), 1);
        EXPECT_EQ(icon->Images()[0]->PixelWidth(), 16);
        ASSERT_FALSE(icon->Problems().empty());
        EXPECT_EQ(icon->Problems().front(), c.Problem);
    }
}

TEST(IcnsFile, FilesWithoutAReadablePictureAreRefused)
{
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::string Message;
    };
    // Whole-file failures: a wrong or cut magic, a declared length below 8, no picture at all
    // since masks and TOC do not count, a lone damaged picture whose problem is appended, and a
    // broken element list before any picture.
    const TCase cases[] = {
        {"other magic", "icnx" + BigEndian(8), "not a macOS icon file: it does not start with 'icns'"},
        {"cut header", "icns\0\0", "not a macOS icon file: it does not start with 'icns'"},
        {"length below header", "icns" + BigEndian(7), "the icon file declares a length of 7 bytes"},
        {"no elements", Icns(""), "the icon file holds no picture this program reads"},
        {"only masks and names", Icns(Element("s8mk", std::string(256, 'x')) + Element("TOC ", "")),
         "the icon file holds no picture this program reads"},
        {"only a damaged picture", Icns(Element("ic07", "junk")),
         "no picture of the icon file can be read; the first: its data is not a picture this program reads"},
        {"damaged list", Icns("ic07" + BigEndian(3)),
         "the icon file cannot be read: the element 'ic07' at offset 8 declares 3 bytes, which the file does not "
         "hold; it and the elements after it are left out"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            Read(c.Bytes);
            ADD_FAILURE() << "read";
        } catch (const EIconError& error) {
            // The whole message is compared, not a part of it.
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
}

TEST(IcnsFile, AnIconWithNoStorableFormatIsRefused)
{
    TMultiResIcon icon;
    icon.Images().Add(EncodeIconImage(Pattern(48), 32));
    std::vector<std::string> leftOut;
    // The only format, 48x48, cannot be stored, so writing throws instead of producing a file with
    // no pictures.
    EXPECT_THROW(IcnsBytes(icon, leftOut), EIconError);
}

} // namespace
} // namespace gs
