#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageFileError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

// Small helpers shared by the image codecs: bounds-checked reading of file
// fields, little-endian writing, and the pixel chores every decoder has.

namespace gs {

// Reads little-endian fields from the bytes of an image file, checking every
// read against the end of the data; a read past the end throws
// EImageFileError "truncated <kind>: the file ends in the <what>".
class TByteReader {
public:
    TByteReader(std::span<const std::uint8_t> bytes, std::string kindName)
        : FBytes(bytes), FKindName(std::move(kindName))
    {
    }

    std::size_t Size() const { return FBytes.size(); }
    std::size_t Position() const { return FPosition; }
    std::size_t Remaining() const { return FBytes.size() - FPosition; }

    void Seek(std::size_t position, const char* what)
    {
        if (position > FBytes.size())
            Truncated(what);
        FPosition = position;
    }
    void Skip(std::size_t count, const char* what) { Take(count, what); }

    std::span<const std::uint8_t> Take(std::size_t count, const char* what)
    {
        if (count > Remaining())
            Truncated(what);
        const std::span<const std::uint8_t> taken = FBytes.subspan(FPosition, count);
        FPosition += count;
        return taken;
    }

    std::uint8_t U8(const char* what) { return Take(1, what)[0]; }
    std::uint16_t U16(const char* what)
    {
        const auto b = Take(2, what);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t U32(const char* what)
    {
        const auto b = Take(4, what);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }

    [[noreturn]] void Truncated(const std::string& what) const
    {
        throw EImageFileError("truncated " + FKindName + ": the file ends in the " + what);
    }
    [[noreturn]] void Invalid(const std::string& what) const
    {
        throw EImageFileError("invalid " + FKindName + ": " + what);
    }

private:
    std::span<const std::uint8_t> FBytes;
    std::string FKindName;
    std::size_t FPosition = 0;
};

// Widens a channel of `bits` bits (1..32) to the nearest 8-bit value, so
// that the channel's maximum becomes 255 and 0 stays 0.
inline std::uint8_t WidenChannel(std::uint32_t value, int bits)
{
    if (bits <= 0)
        return 0;
    const std::uint64_t maximum = (std::uint64_t{1} << bits) - 1;
    return static_cast<std::uint8_t>((value * std::uint64_t{255} + maximum / 2) / maximum);
}

// Appends little-endian fields to the bytes of a file being written.
class TByteWriter {
public:
    explicit TByteWriter(std::string& out) : FOut(out) {}
    void U8(unsigned value) { FOut.push_back(static_cast<char>(value & 0xFFu)); }
    void U16(unsigned value)
    {
        U8(value);
        U8(value >> 8);
    }
    void U32(std::uint32_t value)
    {
        U16(value & 0xFFFFu);
        U16(value >> 16);
    }
    void Bytes(const std::uint8_t* data, std::size_t count)
    {
        FOut.append(reinterpret_cast<const char*>(data), count);
    }
    void Zeros(std::size_t count) { FOut.append(count, '\0'); }

private:
    std::string& FOut;
};

// Palette index `x` of a row of 1, 2, 4 or 8-bit pixels, most significant bits first.
inline unsigned GetPackedIndex(const std::uint8_t* row, int bitsPerPixel, std::size_t x)
{
    const std::size_t bit = x * static_cast<std::size_t>(bitsPerPixel);
    const unsigned shift = 8u - static_cast<unsigned>(bitsPerPixel) - static_cast<unsigned>(bit & 7u);
    return (row[bit >> 3] >> shift) & ((1u << bitsPerPixel) - 1u);
}

// Stores palette index `x` into a row of 1, 2, 4 or 8-bit pixels.
inline void PutPackedIndex(std::uint8_t* row, int bitsPerPixel, std::size_t x, unsigned index)
{
    const std::size_t bit = x * static_cast<std::size_t>(bitsPerPixel);
    const unsigned shift = 8u - static_cast<unsigned>(bitsPerPixel) - static_cast<unsigned>(bit & 7u);
    const unsigned mask = ((1u << bitsPerPixel) - 1u) << shift;
    std::uint8_t& byte = row[bit >> 3];
    byte = static_cast<std::uint8_t>((byte & ~mask) | ((index << shift) & mask));
}

// Many writers store 32-bit pixels with a fourth byte that is always zero and
// means nothing; taken as alpha it would make the whole picture invisible.
// Where a file does not declare its alpha, a 32-bit bitmap whose alpha is
// zero everywhere is therefore made opaque.
inline void OpaqueWhenAlphaAllZero(TBitmap& bitmap)
{
    if (bitmap.PixelFormat() != pf32bit)
        return;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            if (row[4 * x + 3] != 0)
                return;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            row[4 * x + 3] = 255;
    }
}

} // namespace gs
