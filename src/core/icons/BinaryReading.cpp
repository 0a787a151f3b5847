/*
 * Converts text read from icon files into UTF-8. UTF-16LE bytes go through the shared
 * text-encoding routine. 8-bit text is returned unchanged when it is already valid UTF-8;
 * otherwise each byte is mapped to one code point.
 */
#include "core/icons/BinaryReading.h"

#include "core/base/TextEncoding.h"

#include <array>

namespace gs {

namespace {

// Windows-1252 0x80..0x9F; the five undefined positions map to themselves as
// the platform's own conversion does.
constexpr std::array<std::uint16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

std::string Utf16ToUtf8(TByteSpan utf16le)
{
    return gs::Utf16ToUtf8(std::string_view(reinterpret_cast<const char*>(utf16le.data()), utf16le.size()), false);
}

std::string AnsiToUtf8(std::string_view text)
{
    if (IsValidUtf8(text))
        return std::string(text);
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes 0x80..0x9F go through the table; every other byte becomes the code point of
        // the same value, e.g. byte 0xE9 becomes U+00E9, which takes two UTF-8 bytes.
        AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? Cp1252High[byte - 0x80] : byte);
    }
    return out;
}

} // namespace gs
