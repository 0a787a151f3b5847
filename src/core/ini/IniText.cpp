/*
 * Converts INI file bytes between UTF-8 and UTF-16, finds line breaks, and parses the
 * section-header and key-value forms of a single trimmed line. Decode picks the encoding from the
 * leading bytes and records it, so that Encode can write edited text back in the same form.
 * ForEachLine in the header uses BreakStart as a one-byte filter and calls BreakLength only on the
 * bytes it flags. HasLineBreak and OneLine apply the same break rules, and also treat NUL as a
 * break, so a value passed through OneLine cannot split into lines when it is read back.
 */
#include "core/ini/IniText.h"

#include "core/base/TextEncoding.h"

#include <array>
#include <cstdint>

namespace gs::IniText {

namespace Detail {

namespace {
// Flags NUL, LF, VT, FF and CR, plus the lead byte of the two Unicode separators; BreakLength must
// still confirm each flagged byte.
constexpr std::array<unsigned char, 256> MakeBreakStart()
{
    std::array<unsigned char, 256> table{};
    for (const unsigned char c : {0x00, 0x0A, 0x0B, 0x0C, 0x0D})
        table[c] = 1;
    table[0xE2] = 1; // first byte of U+2028 and U+2029 in UTF-8
    return table;
}
} // namespace

const std::array<unsigned char, 256> BreakStart = MakeBreakStart();

// Precondition: at < text.size(). CR followed by LF is one 2-byte break, and E2 80 A8 or E2 80 A9
// is one 3-byte break. An E2 that starts any other character returns 0, so the scan moves on byte
// by byte. NUL is not a break here; callers test it separately as the end of the text.
std::size_t BreakLength(std::string_view text, std::size_t at)
{
    switch (text[at]) {
    case '\r':
        return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    case '\n':
    case '\v':
    case '\f':
        return 1;
    case '\xE2':
        // at + 2 < size ensures both continuation bytes exist, so a truncated E2 at the very end
        // is ordinary content.
        return at + 2 < text.size() && text[at + 1] == '\x80' &&
                       (text[at + 2] == '\xA8' || text[at + 2] == '\xA9')
                   ? 3
                   : 0;
    default:
        return 0;
    }
}

} // namespace Detail

namespace {

// Decodes one UTF-8 character at text[at]; an invalid sequence counts as one
// byte that decodes to U+FFFD.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // Sequence length, payload bits of the lead byte, smallest code point
    // that needs this length (shorter forms are invalid).
    struct TForm {
        std::size_t Length;
        std::uint32_t Code;
        std::uint32_t Minimum;
    };
    // Example: lead 0xC3 matches 110xxxxx, giving length 2, payload 0x03 and minimum 0x80; with
    // next byte 0xA9 the loop yields (0x03 << 6) | 0x29 = 0xE9. A continuation byte (10xxxxxx) or
    // any byte from 0xF8 up as lead gets length 0.
    const TForm form = (lead & 0xE0) == 0xC0   ? TForm{2, lead & 0x1Fu, 0x80}
                       : (lead & 0xF0) == 0xE0 ? TForm{3, lead & 0x0Fu, 0x800}
                       : (lead & 0xF8) == 0xF0 ? TForm{4, lead & 0x07u, 0x10000}
                                               : TForm{0, 0, 0};
    const std::size_t length = form.Length;
    std::uint32_t code = form.Code;
    const std::uint32_t minimum = form.Minimum;
    // Rejecting a sequence that would run past the end keeps the loop below from reading beyond
    // text.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return ReplacementCharacter;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the following bytes are decoded afresh and one
            // bad byte yields exactly one replacement character.
            ++at;
            return ReplacementCharacter;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, values above U+10FFFF and the surrogate range D800 to DFFF are not valid
    // code points.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
        ++at;
        return ReplacementCharacter;
    }
    at += length;
    return code;
}

// Writes one 16-bit unit as two bytes in the chosen order; unit must be below 0x10000.
void AppendUtf16(std::string& out, std::uint32_t unit, bool bigEndian)
{
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian, bool withMark)
{
    std::string out;
    // Each UTF-8 byte yields at most two output bytes (a 4-byte sequence gives 4), so this reserve
    // plus the mark covers the worst case.
    out.reserve(2 * text.size() + 2);
    if (withMark)
        AppendUtf16(out, 0xFEFF, bigEndian);
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t code = NextCodePoint(text, at);
        // Above U+FFFF a code point becomes a surrogate pair. For U+1F600, 0x1F600 - 0x10000 =
        // 0xF600, which gives high unit 0xD800 + 0x3D = 0xD83D and low unit 0xDC00 + 0x200 =
        // 0xDE00.
        if (code >= 0x10000) {
            AppendUtf16(out, 0xD800 + ((code - 0x10000) >> 10), bigEndian);
            AppendUtf16(out, 0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian);
        } else {
            AppendUtf16(out, code, bigEndian);
        }
    }
    return out;
}

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

} // namespace

TDecoded Decode(std::string bytes)
{
    TDecoded result;
    const std::string_view view(bytes);
    // Marked files are tested first, so their mark is dropped rather than converted.
    if (view.size() >= 2 && view[0] == '\xFF' && view[1] == '\xFE') {
        result.Bytes = Utf16ToUtf8(view.substr(2), false);
        result.Encoding = TEncoding::Utf16LEWithMark;
    } else if (view.size() >= 2 && view[0] == '\xFE' && view[1] == '\xFF') {
        result.Bytes = Utf16ToUtf8(view.substr(2), true);
        result.Encoding = TEncoding::Utf16BEWithMark;
    } else if (view.size() >= 2 && view[1] == '\0') {
        result.Bytes = Utf16ToUtf8(view, false);
        result.Encoding = TEncoding::Utf16LE;
    } else {
        // Editors commonly start UTF-8 files with a mark; it is not part of
        // the first line, which would otherwise never read as a header.
        const bool marked = view.substr(0, Utf8Mark.size()) == Utf8Mark;
        result.Start = marked ? Utf8Mark.size() : 0;
        result.Encoding = marked ? TEncoding::Utf8WithMark : TEncoding::Utf8;
        // The bytes are moved, not converted; Start makes Text() skip the mark.
        result.Bytes = std::move(bytes);
    }
    return result;
}

std::string Encode(std::string_view text, TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Utf8WithMark:
        // Puts the mark back in front, matching what Decode skipped; plain Utf8 falls through to a
        // copy.
        return std::string(Utf8Mark).append(text);
    case TEncoding::Utf16LE:
        return Utf8ToUtf16(text, false, false);
    case TEncoding::Utf16LEWithMark:
        return Utf8ToUtf16(text, false, true);
    case TEncoding::Utf16BEWithMark:
        return Utf8ToUtf16(text, true, true);
    case TEncoding::Utf8:
        break;
    }
    return std::string(text);
}

// IsBlank counts every byte up to 32, so control characters are trimmed with spaces, while bytes
// above 127 are kept.
std::string_view TrimLeft(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    return text.substr(first);
}

std::string_view TrimRight(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return text.substr(0, end);
}

// Anything after the first "]" is ignored, "[]" gives an empty name, and a line without "]" is not
// a header.
bool ParseSectionHeader(std::string_view line, std::string_view& name)
{
    if (line.empty() || line[0] != '[')
        return false;
    const std::size_t close = line.find(']', 1);
    if (close == std::string_view::npos)
        return false;
    name = line.substr(1, close - 1);
    return true;
}

// Only the first "=" splits, so the value may itself contain "="; "=x" gives an empty key.
bool ParseKeyLine(std::string_view line, std::string_view& key, std::string_view& value)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = TrimRight(line.substr(0, equals));
    value = TrimLeft(line.substr(equals + 1));
    return true;
}

// NUL is flagged in BreakStart, but BreakLength returns 0 for it, so it is tested by value; a lone
// flagged E2 passes as content.
bool HasLineBreak(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (Detail::BreakStart[static_cast<unsigned char>(text[at])] &&
            (text[at] == '\0' || Detail::BreakLength(text, at) > 0))
            return true;
    }
    return false;
}

// Each break becomes a single space, even the 2-byte CR LF or a 3-byte separator: "a\r\nb" gives
// "a b", and a NUL also becomes a space.
std::string OneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text[at] == '\0' ? 1 : Detail::BreakLength(text, at);
        if (length > 0) {
            out.push_back(' ');
            at += length;
        } else {
            out.push_back(text[at++]);
        }
    }
    return out;
}

} // namespace gs::IniText
