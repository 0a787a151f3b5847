/*
 * Reads and writes TGA pictures. DecodeTga reads and checks the header, skips the identification
 * field and reads any colour map. ReadPixelStream then expands the pixel data into one stream in
 * file order, and PlacePixels puts each stream entry at its bitmap position for the origin bits.
 * Pixels of up to 8 bits go through DecodeIndexed with a colour map or a grey ramp, and deeper
 * ones through DecodeDirect. EncodeTga widens other depths, then writes a header, a colour map and
 * rows in the order the options ask, raw or as run-length packets; IsTgaFile runs the same header
 * checks as a guess.
 */
#include "core/imaging/TgaCodec.h"

#include "core/imaging/ImageCodecSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gs {

namespace {

constexpr std::size_t HeaderSize = 18;
constexpr std::size_t MaxPacketPixels = 128;
constexpr std::uint8_t DescriptorAlphaBits = 0x0F;
constexpr std::uint8_t DescriptorRightToLeft = 0x10;
constexpr std::uint8_t DescriptorTopDown = 0x20;

// These are the low three bits of an image type, so the run-length types 9, 10 and 11 map to 1, 2
// and 3.
enum TImageClass { ColourMapped = 1, TrueColour = 2, Grey = 3 };

[[noreturn]] void Unsupported(const std::string& what)
{
    throw EImageFileError("Invalid or Unsupported Format of TGA: " + what);
}

TTGAHeader ReadHeader(TByteReader& reader)
{
    TTGAHeader header;
    header.IdentificationLength = reader.U8("header");
    header.ColorMapType = reader.U8("header");
    header.ImageType = reader.U8("header");
    header.ColorMapStart = reader.U16("header");
    header.ColorMapLength = reader.U16("header");
    header.ColorMapEntryDepth = reader.U8("header");
    header.XOrigin = reader.U16("header");
    header.YOrigin = reader.U16("header");
    header.Width = reader.U16("header");
    header.Height = reader.U16("header");
    header.PixelDepth = reader.U8("header");
    header.ImageDescriptor = reader.U8("header");
    return header;
}

// Lists the pixel depths each class accepts; an unknown class accepts none. Colour-mapped and grey
// images allow 1 and 4-bit index pixels, but CheckHeader refuses those in run-length form.
bool DepthAllowed(int imageClass, int depth)
{
    switch (imageClass) {
    case ColourMapped: return depth == 1 || depth == 4 || depth == 8;
    case TrueColour: return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    case Grey: return depth == 1 || depth == 4 || depth == 8 || depth == 16;
    default: return false;
    }
}

void CheckHeader(const TTGAHeader& header)
{
    const int type = header.ImageType;
    // Only the three plain and three run-length types are read; 0 and every other value are
    // refused.
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
        Unsupported("image type " + std::to_string(type));
    if (header.ColorMapType > 1)
        Unsupported("colour-map type " + std::to_string(header.ColorMapType));
    const int depth = header.PixelDepth;
    // The class is type & 7, so type 10 with 24-bit pixels is checked as true-colour and passes,
    // while type 9 with 16-bit pixels fails.
    if (!DepthAllowed(type & 7, depth))
        Unsupported(std::to_string(depth) + "-bit pixels in an image of type " + std::to_string(type));
    // Refusing these means the packed-index branch of ReadPixelStream, which reads rows
    // uncompressed, only ever sees types 1 and 3.
    if (type >= 9 && depth < 8)
        Unsupported("run-length compressed " + std::to_string(depth) + "-bit pixels");
}

// The colour of a 15 or 16-bit value, blue in the low bits, with the
// attribute bit as alpha.
TRGBQuad Colour16(unsigned value)
{
    // Each five-bit field goes through WidenChannel, and bits 0-4 fill the quad's first channel.
    // Bit 0x8000 gives alpha 255 or 0.
    return TRGBQuad{WidenChannel(value & 31u, 5), WidenChannel((value >> 5) & 31u, 5),
                    WidenChannel((value >> 10) & 31u, 5),
                    static_cast<std::uint8_t>((value & 0x8000u) ? 255 : 0)};
}

// Entries before the map's first entry are black, as are those of a map
// entry size that cannot be read; the alpha of 32-bit entries is kept in the
// fourth byte.
TPalette ReadColourMap(const TTGAHeader& header, std::span<const std::uint8_t> map, std::size_t entryBytes)
{
    // Starts with ColorMapStart opaque black entries, so a pixel index equals its palette
    // position. For example, start 2 and length 3 give five entries, with the file's three at
    // positions 2 to 4.
    TPalette palette(header.ColorMapStart, TRGBQuad{0, 0, 0, 255});
    for (std::size_t i = 0; i < header.ColorMapLength; ++i) {
        const std::uint8_t* entry = map.data() + i * entryBytes;
        switch (entryBytes) {
        case 2: {
            TRGBQuad colour = Colour16(entry[0] | (entry[1] << 8));
            colour.Reserved = 255;
            palette.push_back(colour);
            break;
        }
        case 3: palette.push_back(TRGBQuad{entry[0], entry[1], entry[2], 255}); break;
        default: palette.push_back(TRGBQuad{entry[0], entry[1], entry[2], entry[3]}); break;
        }
    }
    return palette;
}

TPalette GreyRamp(int depth)
{
    const int levels = 1 << depth;
    TPalette palette;
    for (int i = 0; i < levels; ++i) {
        // Spreads the levels evenly over 0 to 255: depth 1 gives 0 and 255, and depth 4 gives
        // steps of 17. Alpha 0 on every entry keeps DecodeIndexed from seeing alpha in the ramp.
        const auto grey = static_cast<std::uint8_t>(i * 255 / (levels - 1));
        palette.push_back(TRGBQuad{grey, grey, grey, 0});
    }
    return palette;
}

[[noreturn]] void TruncatedPixels(std::size_t pixels, int width, int height)
{
    // The whole rows read are the pixels read divided by the width; for example, 250 pixels of a
    // 100-wide image give 2 rows.
    throw EImageFileError("truncated TGA: pixel data ends after " + std::to_string(pixels / static_cast<std::size_t>(width)) +
                          " of " + std::to_string(height) + " rows");
}

// The pixels in file order, `pixelBytes` bytes each (one byte per index for
// 1 and 4-bit pixels), with run-length packets expanded. Packets may run on
// from one row into the next, as many writers produce them.
std::vector<std::uint8_t> ReadPixelStream(TByteReader& reader, const TTGAHeader& header, std::size_t pixelBytes)
{
    const int width = header.Width;
    const int height = header.Height;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const int depth = header.PixelDepth;
    if (depth < 8) {
        // Rows of packed indices are rounded up to whole bytes; for example, 10 four-bit pixels
        // take 5 bytes and 3 one-bit pixels take 1 byte.
        const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(depth) + 7) / 8;
        // The whole data is checked before the stream is allocated, and the message counts the
        // complete rows that remain.
        if (reader.Remaining() < rowBytes * static_cast<std::size_t>(height))
            TruncatedPixels(reader.Remaining() / rowBytes * static_cast<std::size_t>(width), width, height);
        std::vector<std::uint8_t> stream(pixels);
        for (int row = 0; row < height; ++row) {
            const auto bytes = reader.Take(rowBytes, "pixel data");
            for (int x = 0; x < width; ++x)
                stream[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    static_cast<std::uint8_t>(GetPackedIndex(bytes.data(), depth, static_cast<std::size_t>(x)));
        }
        return stream;
    }
    if (header.ImageType < 9) {
        // The check runs before Take, so a short file gives the truncation error with the count of
        // whole pixels present.
        if (reader.Remaining() / pixelBytes < pixels)
            TruncatedPixels(reader.Remaining() / pixelBytes, width, height);
        const auto bytes = reader.Take(pixels * pixelBytes, "pixel data");
        return {bytes.begin(), bytes.end()};
    }
    // Each packet yields at most 128 pixels; data too short for that cannot
    // be complete, and is refused before the image is allocated.
    const std::size_t fewestPackets = (pixels + MaxPacketPixels - 1) / MaxPacketPixels;
    // A packet takes at least one header byte and one pixel value. A 256x1 24-bit image needs at
    // least two packets, so fewer than 8 bytes fail here.
    if (reader.Remaining() / (1 + pixelBytes) < fewestPackets)
        throw EImageFileError("truncated TGA: run-length data of " + std::to_string(reader.Remaining()) +
                              " bytes cannot hold " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    std::vector<std::uint8_t> stream(pixels * pixelBytes);
    std::size_t done = 0;
    while (done < pixels) {
        if (reader.Remaining() == 0)
            TruncatedPixels(done, width, height);
        const unsigned packet = reader.U8("pixel data");
        const std::size_t count = (packet & 127u) + 1;
        if (count > pixels - done)
            throw EImageFileError("invalid TGA: a run-length packet runs past the end of the image");
        std::uint8_t* out = stream.data() + done * pixelBytes;
        if (reader.Remaining() < ((packet & 128u) ? pixelBytes : count * pixelBytes))
            TruncatedPixels(done, width, height);
        if (packet & 128u) {
            const auto value = reader.Take(pixelBytes, "pixel data");
            for (std::size_t i = 0; i < count; ++i)
                std::memcpy(out + i * pixelBytes, value.data(), pixelBytes);
        } else {
            const auto values = reader.Take(count * pixelBytes, "pixel data");
            std::memcpy(out, values.data(), values.size());
        }
        done += count;
    }
    return stream;
}

// Places the pixels of file order into the bitmap, honouring the origin bits.
template <typename TPut>
void PlacePixels(const TTGAHeader& header, TPut put)
{
    const int width = header.Width;
    const int height = header.Height;
    const bool topDown = header.ImageDescriptor & DescriptorTopDown;
    const bool rightToLeft = header.ImageDescriptor & DescriptorRightToLeft;
    std::size_t index = 0;
    for (int row = 0; row < height; ++row) {
        // Without the top-down bit the first row in the file is the bottom one; with height 3,
        // file row 0 lands at y 2.
        const int y = topDown ? row : height - 1 - row;
        for (int column = 0; column < width; ++column, ++index)
            put(rightToLeft ? width - 1 - column : column, y, index);
    }
}

TBitmap DecodeIndexed(const TTGAHeader& header, const std::vector<std::uint8_t>& stream, TPalette palette)
{
    const int depth = header.PixelDepth;
    // Keeps only as many entries as the depth can address, for example 16 for 4-bit pixels. A
    // shorter map stays short, and the loop below refuses any index past its end.
    palette.resize(std::min(palette.size(), std::size_t{1} << depth));
    for (std::size_t i = 0; i < stream.size(); ++i)
        if (stream[i] >= palette.size())
            throw EImageFileError("invalid TGA: a pixel uses colour " + std::to_string(stream[i]) + " of a " +
                                  std::to_string(palette.size()) + "-entry colour map");

    // Alpha counts only when the entries are neither all 255 nor all 0. A map that mixes 0 and
    // 255, or uses other values, therefore gets a 32-bit bitmap.
    const bool alpha = std::any_of(palette.begin(), palette.end(), [](const TRGBQuad& c) { return c.Reserved != 255; }) &&
                       std::any_of(palette.begin(), palette.end(), [](const TRGBQuad& c) { return c.Reserved != 0; });
    if (alpha) {
        // A colour map with alpha (32-bit entries) cannot live in a palette bitmap.
        TBitmap bitmap(header.Width, header.Height, pf32bit);
        PlacePixels(header, [&](int x, int y, std::size_t i) {
            std::memcpy(bitmap.ScanLine(y) + 4 * x, &palette[stream[i]], 4);
        });
        return bitmap;
    }
    const TPixelFormat format = depth == 1 ? pf1bit : depth == 4 ? pf4bit : pf8bit;
    for (TRGBQuad& entry : palette)
        entry.Reserved = 0;
    TBitmap bitmap(header.Width, header.Height, format);
    bitmap.SetPalette(palette);
    PlacePixels(header, [&](int x, int y, std::size_t i) {
        PutPackedIndex(bitmap.ScanLine(y), depth, static_cast<std::size_t>(x), stream[i]);
    });
    return bitmap;
}

TBitmap DecodeDirect(const TTGAHeader& header, const std::vector<std::uint8_t>& stream, std::size_t pixelBytes)
{
    const int depth = header.PixelDepth;
    const bool grey = (header.ImageType & 7) == Grey;
    // Only 16-bit true-colour pixels that declare alpha bits keep the attribute bit as alpha.
    // 15-bit pixels and 16-bit pixels without alpha bits become 24-bit pixels.
    const bool alpha16 = depth == 16 && !grey && (header.ImageDescriptor & DescriptorAlphaBits) != 0;
    // Grey images that reach here are 16-bit, one grey byte and then one alpha byte, because 8-bit
    // grey is decoded as indexed.
    const bool alpha = depth == 32 || alpha16 || grey;
    TBitmap bitmap(header.Width, header.Height, alpha ? pf32bit : pf24bit);
    const std::size_t outBytes = alpha ? 4 : 3;
    PlacePixels(header, [&](int x, int y, std::size_t i) {
        const std::uint8_t* in = stream.data() + i * pixelBytes;
        std::uint8_t* out = bitmap.ScanLine(y) + outBytes * static_cast<std::size_t>(x);
        if (grey) { // grey, then alpha
            out[0] = out[1] = out[2] = in[0];
            out[3] = in[1];
        } else if (pixelBytes == 2) {
            const TRGBQuad colour = Colour16(in[0] | (in[1] << 8));
            // For 24-bit output only the first three bytes of the quad are copied, which drops the
            // attribute alpha.
            std::memcpy(out, &colour, outBytes);
        } else {
            std::memcpy(out, in, outBytes);
        }
    });
    // Alpha the header declares is taken as it is, even when zero everywhere.
    if ((header.ImageDescriptor & DescriptorAlphaBits) == 0)
        OpaqueWhenAlphaAllZero(bitmap);
    return bitmap;
}

// Run-length packets of one row of `pixelBytes`-byte pixels.
void WriteRunLengthRow(TByteWriter& writer, const std::uint8_t* row, std::size_t width, std::size_t pixelBytes)
{
    auto same = [&](std::size_t a, std::size_t b) {
        return std::memcmp(row + a * pixelBytes, row + b * pixelBytes, pixelBytes) == 0;
    };
    std::size_t x = 0;
    while (x < width) {
        std::size_t run = 1;
        // A run grows while the next pixel equals the first, up to 128 pixels and never past the
        // end of the row.
        while (x + run < width && run < MaxPacketPixels && same(x, x + run))
            ++run;
        if (run > 1) {
            writer.U8(static_cast<unsigned>(128 + run - 1));
            writer.Bytes(row + x * pixelBytes, pixelBytes);
            x += run;
            continue;
        }
        // A raw packet ends where a run of two equal pixels begins.
        std::size_t count = 1;
        // For example, pixels A A A B C D D give a run packet of three A (header 130), a raw
        // packet of B C (header 1), and then a run of two D (header 129).
        while (x + count < width && count < MaxPacketPixels &&
               !(x + count + 1 < width && same(x + count, x + count + 1)))
            ++count;
        writer.U8(static_cast<unsigned>(count - 1));
        writer.Bytes(row + x * pixelBytes, count * pixelBytes);
        x += count;
    }
}

} // namespace

bool IsTgaFile(std::span<const std::uint8_t> bytes)
{
    // ReadHeader sits outside the try block below, so this length test is what keeps it from
    // running out of bytes.
    if (bytes.size() < HeaderSize)
        return false;
    TByteReader reader(bytes, "TGA");
    const TTGAHeader header = ReadHeader(reader);
    // Header errors become a plain false rather than an exception, because this function only
    // makes a guess.
    try {
        CheckHeader(header);
    } catch (const EImageFileError&) {
        return false;
    }
    // Also requires a non-zero size and, when a map is declared, an entry depth that DecodeTga can
    // read.
    return header.Width > 0 && header.Height > 0 &&
           (header.ColorMapType == 0 || header.ColorMapEntryDepth == 15 || header.ColorMapEntryDepth == 16 ||
            header.ColorMapEntryDepth == 24 || header.ColorMapEntryDepth == 32);
}

TBitmap DecodeTga(std::span<const std::uint8_t> bytes, const TImageLimits& limits)
{
    TByteReader reader(bytes, "TGA");
    const TTGAHeader header = ReadHeader(reader);
    CheckHeader(header);
    CheckImageDimensions(header.Width, header.Height, limits, "TGA");
    reader.Skip(header.IdentificationLength, "identification field");

    TPalette palette;
    if (header.ColorMapType == 1) {
        const int entryDepth = header.ColorMapEntryDepth;
        if (entryDepth != 15 && entryDepth != 16 && entryDepth != 24 && entryDepth != 32)
            Unsupported("colour-map entries of " + std::to_string(entryDepth) + " bits");
        const std::size_t entryBytes = (static_cast<std::size_t>(entryDepth) + 7) / 8;
        // The map is taken even when it is unused, so the reader moves past it to the pixel data.
        const auto map = reader.Take(header.ColorMapLength * entryBytes, "colour map");
        // True-colour and grey images may carry a map they do not use.
        if ((header.ImageType & 7) == ColourMapped) {
            // Start and length together must fit in 256 entries; for example, start 250 with
            // length 10 reaches entry 259 and is refused.
            if (header.ColorMapStart + header.ColorMapLength > 256)
                throw EImageFileError("invalid TGA: the colour map reaches entry " +
                                      std::to_string(header.ColorMapStart + header.ColorMapLength - 1) +
                                      ", beyond 255");
            palette = ReadColourMap(header, map, entryBytes);
        }
    }

    const int depth = header.PixelDepth;
    const int imageClass = header.ImageType & 7;
    // Bytes per stream entry: 1 for pixels of 1 to 8 bits, 2 for 15 and 16, 3 for 24 and 4 for 32.
    const std::size_t pixelBytes = depth < 8 ? 1 : (static_cast<std::size_t>(depth) + 7) / 8;
    const std::vector<std::uint8_t> stream = ReadPixelStream(reader, header, pixelBytes);
    if (depth <= 8) {
        // Without a colour map, index pixels are taken as grey levels.
        if (imageClass != ColourMapped || header.ColorMapType == 0)
            palette = GreyRamp(depth);
        return DecodeIndexed(header, stream, std::move(palette));
    }
    return DecodeDirect(header, stream, pixelBytes);
}

std::string EncodeTga(const TBitmap& bitmap, const TTGAWriteOptions& options)
{
    if (bitmap.Empty())
        throw EImageFileError("cannot write an empty image as TGA");
    if (bitmap.Width() > 0xFFFF || bitmap.Height() > 0xFFFF)
        throw EImageFileError("image too large for a TGA file");
    const TBitmap* source = &bitmap;
    TBitmap converted;
    const int bits = bitmap.BitsPerPixel();
    // Other depths are converted on a copy, palette formats to 8 bits and the rest to 24, so the
    // caller's bitmap is left unchanged.
    if (bits != 8 && bits != 24 && bits != 32) {
        converted = bitmap;
        converted.SetPixelFormat(IsPaletteFormat(bitmap.PixelFormat()) ? pf8bit : pf24bit);
        source = &converted;
    }
    const int depth = source->BitsPerPixel();
    const bool mapped = depth == 8;

    std::string out;
    TByteWriter writer(out);
    writer.U8(0);                                                      // no identification field
    writer.U8(mapped ? 1 : 0);                                         // colour-map type
    writer.U8((mapped ? 1u : 2u) + (options.RunLength ? 8u : 0u));     // image type
    writer.U16(0);                                                     // colour-map start
    writer.U16(mapped ? 256 : 0);                                      // colour-map length
    writer.U8(mapped ? 24 : 0);                                        // colour-map entry depth
    writer.U16(0);                                                     // x origin
    writer.U16(0);                                                     // y origin
    writer.U16(static_cast<unsigned>(source->Width()));
    writer.U16(static_cast<unsigned>(source->Height()));
    writer.U8(static_cast<unsigned>(depth));
    // Declares eight alpha bits only for 32-bit pixels, plus the origin bits the options choose.
    writer.U8((depth == 32 ? 8u : 0u) | (options.RightToLeft ? DescriptorRightToLeft : 0u) |
              (options.TopDown ? DescriptorTopDown : 0u));
    if (mapped) {
        TPalette palette = source->Palette();
        // Cuts or pads the palette to 256 entries to match the map length in the header; each
        // entry is written as three bytes, blue first.
        palette.resize(256);
        for (const TRGBQuad& entry : palette) {
            writer.U8(entry.Blue);
            writer.U8(entry.Green);
            writer.U8(entry.Red);
        }
    }

    const std::size_t width = static_cast<std::size_t>(source->Width());
    const std::size_t pixelBytes = static_cast<std::size_t>(depth) / 8;
    std::vector<std::uint8_t> row(width * pixelBytes);
    for (int i = 0; i < source->Height(); ++i) {
        // Rows follow the order the header's origin bit declares, bottom row first by default.
        // Pixels within a row are reversed for right-to-left, so a decoder that honours the bits
        // gets the bitmap back.
        const int y = options.TopDown ? i : source->Height() - 1 - i;
        const std::uint8_t* line = source->ScanLine(y);
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t from = options.RightToLeft ? width - 1 - x : x;
            std::memcpy(row.data() + x * pixelBytes, line + from * pixelBytes, pixelBytes);
        }
        if (options.RunLength)
            WriteRunLengthRow(writer, row.data(), width, pixelBytes);
        else
            writer.Bytes(row.data(), row.size());
    }
    return out;
}

} // namespace gs
