#pragma once

// Builders of icon files and image blocks for tests: small DIBs of any
// header kind, depth and layout, and .ico/.cur files whose directory can be
// bent (offsets, byte counts, field values) to reproduce damaged files.

#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gs::test {

using TBytes = std::vector<std::uint8_t>;

inline void PutU16(TBytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutU32(TBytes& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

inline void SetU32(TBytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline TBytes AsByteVector(const std::string& text)
{
    return TBytes(text.begin(), text.end());
}

// A DIB image block. Pixels are given top row first as raw values: palette
// indices for 1, 4 and 8 bits, 16-bit words, 0xRRGGBB for 24 bits and the
// 32-bit word for 32 bits; the mask as 0/1 per pixel (1 = transparent).
struct TDibSpec {
    int Width = 2;
    int Height = 2;
    int BitCount = 32;
    std::uint32_t HeaderSize = 40;  // 12, 40, 52, 56, 108 or 124
    std::uint32_t Compression = 0;  // 0 plain, 3 bit fields, 6 bit fields with alpha
    std::vector<std::uint32_t> Masks;  // R, G, B (and A): after a 40-byte header, else inside it
    std::uint32_t ColoursUsed = 0;
    std::vector<TRGBQuad> Palette;  // written as given (3 bytes each for a 12-byte header)
    bool TopDown = false;
    std::vector<std::uint32_t> Pixels;
    std::vector<int> Mask;  // empty: no mask rows at all
};

inline TBytes MakeDib(const TDibSpec& layout)
{
    TBytes out;
    const std::int32_t heightField = layout.Height * 2 * (layout.TopDown ? -1 : 1);
    PutU32(out, layout.HeaderSize);
    if (layout.HeaderSize == 12) {
        PutU16(out, layout.Width);
        PutU16(out, static_cast<std::uint32_t>(heightField));
        PutU16(out, 1);
        PutU16(out, layout.BitCount);
    } else {
        PutU32(out, layout.Width);
        PutU32(out, static_cast<std::uint32_t>(heightField));
        PutU16(out, 1);
        PutU16(out, layout.BitCount);
        PutU32(out, layout.Compression);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, layout.ColoursUsed);
        PutU32(out, 0);
        for (std::uint32_t mask : layout.Masks)
            PutU32(out, mask);
        out.resize(std::max<std::size_t>(out.size(), layout.HeaderSize), 0);
    }
    for (const TRGBQuad& entry : layout.Palette) {
        out.insert(out.end(), {entry.Blue, entry.Green, entry.Red});
        if (layout.HeaderSize != 12)
            out.push_back(0);
    }
    const std::size_t rowBytes = (static_cast<std::size_t>(layout.Width) * layout.BitCount + 31) / 32 * 4;
    const std::size_t maskRowBytes = (static_cast<std::size_t>(layout.Width) + 31) / 32 * 4;
    auto storedRow = [&](int i) { return layout.TopDown ? i : layout.Height - 1 - i; };
    for (int i = 0; i < layout.Height; ++i) {
        const int y = storedRow(i);
        TBytes row(rowBytes, 0);
        for (int x = 0; x < layout.Width; ++x) {
            const std::uint32_t value = layout.Pixels[static_cast<std::size_t>(y) * layout.Width + x];
            switch (layout.BitCount) {
            case 1:
            case 4:
            case 8: {
                const int bit = x * layout.BitCount;
                row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - layout.BitCount - bit % 8));
                break;
            }
            default:
                for (int b = 0; b < layout.BitCount / 8; ++b)
                    row[x * layout.BitCount / 8 + b] = static_cast<std::uint8_t>(value >> (8 * b));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    if (!layout.Mask.empty()) {
        for (int i = 0; i < layout.Height; ++i) {
            const int y = storedRow(i);
            TBytes row(maskRowBytes, 0);
            for (int x = 0; x < layout.Width; ++x)
                if (layout.Mask[static_cast<std::size_t>(y) * layout.Width + x] != 0)
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

// One directory entry of a built file. Size and offset default to the data's
// length and to the next free place after the previous block.
struct TEntrySpec {
    TEntrySpec() = default;
    explicit TEntrySpec(TBytes data) : Data(std::move(data)) {}

    TBytes Data;
    TIconDirEntry Fields{16, 16, 0, 0, 1, 32};
    std::optional<std::uint32_t> Size;
    std::optional<std::uint32_t> Offset;
};

// An .ico (type 1) or .cur (type 2) file; blocks are appended in entry
// order unless an entry names its own offset.
inline TBytes MakeIconFile(const std::vector<TEntrySpec>& entries, std::uint16_t type = 1,
                           std::uint16_t reserved = 0)
{
    TBytes out;
    PutU16(out, reserved);
    PutU16(out, type);
    PutU16(out, static_cast<std::uint32_t>(entries.size()));
    std::uint32_t next = static_cast<std::uint32_t>(6 + 16 * entries.size());
    std::vector<std::uint32_t> offsets;
    for (const TEntrySpec& entry : entries) {
        offsets.push_back(entry.Offset.value_or(next));
        if (!entry.Offset)
            next += static_cast<std::uint32_t>(entry.Data.size());
        out.insert(out.end(), {entry.Fields.Width, entry.Fields.Height, entry.Fields.ColourCount,
                               entry.Fields.Reserved});
        PutU16(out, entry.Fields.Planes);
        PutU16(out, entry.Fields.BitCount);
        PutU32(out, entry.Size.value_or(static_cast<std::uint32_t>(entry.Data.size())));
        PutU32(out, offsets.back());
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Data.empty())
            continue;
        if (out.size() < offsets[i] + entries[i].Data.size())
            out.resize(offsets[i] + entries[i].Data.size(), 0);
        std::copy(entries[i].Data.begin(), entries[i].Data.end(), out.begin() + offsets[i]);
    }
    return out;
}

// A 32-bit DIB of the given size filled with one opaque colour, with mask.
inline TBytes MakeSolidDib(int width, int height, int bitCount = 32, std::uint32_t value = 0xFF336699)
{
    TDibSpec layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitCount = bitCount;
    if (bitCount <= 8)
        layout.Palette.assign(std::size_t{1} << bitCount, TRGBQuad{});
    layout.Pixels.assign(static_cast<std::size_t>(width) * height, bitCount <= 8 ? 0 : value);
    layout.Mask.assign(static_cast<std::size_t>(width) * height, 0);
    return MakeDib(layout);
}

// The pixel of a 32-bit bitmap as 0xAARRGGBB.
inline std::uint32_t Argb(const TBitmap& bitmap, int x, int y)
{
    const TRGBQuad p = bitmap.Pixel(x, y);
    return (std::uint32_t{p.Reserved} << 24) | (std::uint32_t{p.Red} << 16) | (std::uint32_t{p.Green} << 8) |
           p.Blue;
}

// Every pixel of a bitmap as 0xAARRGGBB, top row first.
inline std::vector<std::uint32_t> AllArgb(const TBitmap& bitmap)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(Argb(bitmap, x, y));
    return pixels;
}

} // namespace gs::test
