#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gs {

using TByteSpan = std::span<const std::uint8_t>;

// Views the bytes of a string (a file read into memory) as unsigned bytes.
inline TByteSpan AsBytes(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Whether `length` bytes starting at `offset` lie inside a block of `size`
// bytes; safe against overflow for any 64-bit offset and length.
inline bool RangeInside(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    return offset <= size && length <= size - offset;
}

// Little-endian integers at an offset the caller has checked with RangeInside.
inline std::uint16_t PeekU16(TByteSpan bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::uint32_t PeekU32(TByteSpan bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset]) |
           (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// A big-endian integer (PNG chunk fields), at a checked offset too.
inline std::uint32_t PeekBigEndianU32(TByteSpan bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset]) << 24 | static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

// Appends little-endian integers to a byte string being built.
inline void AppendU16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void AppendU32(std::string& out, std::uint32_t value)
{
    AppendU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    AppendU16(out, static_cast<std::uint16_t>(value >> 16));
}

// Overwrites a little-endian word inside a byte string (placeholders filled in later).
inline void PokeU16(std::string& out, std::size_t offset, std::uint16_t value)
{
    out[offset] = static_cast<char>(value & 0xFF);
    out[offset + 1] = static_cast<char>(value >> 8);
}

inline void PokeU32(std::string& out, std::size_t offset, std::uint32_t value)
{
    PokeU16(out, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    PokeU16(out, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// Text of UTF-16LE code units (resource names and version strings) as UTF-8;
// unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(TByteSpan utf16le);
// Text stored in an 8-bit code page: kept as it is when it is valid UTF-8
// (files written by this program), else read as Windows-1252.
std::string AnsiToUtf8(std::string_view text);

} // namespace gs
