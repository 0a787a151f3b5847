#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The text layer shared by the INI reader and the write-through editor:
// turning file bytes into UTF-8 text and back, cutting text into lines, and
// the syntax of a single line.
namespace gs::IniText {

enum class TEncoding { Utf8, Utf8WithMark, Utf16LE, Utf16LEWithMark, Utf16BEWithMark };

// The content of an INI file as UTF-8. A UTF-8 byte-order mark is skipped
// rather than removed, so that plain UTF-8 content is never copied.
struct TDecoded {
    std::string Bytes;
    std::size_t Start = 0;
    TEncoding Encoding = TEncoding::Utf8;
    std::string_view Text() const { return std::string_view(Bytes).substr(Start); }
};

// Decides the encoding from the first two bytes (FF FE: UTF-16 LE, FE FF:
// UTF-16 BE, a zero second byte: UTF-16 LE without mark, else UTF-8) and
// converts UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
TDecoded Decode(std::string bytes);
// Encodes UTF-8 text in the given form, mark included; invalid UTF-8 bytes
// become U+FFFD in UTF-16 and stay as they are in UTF-8.
std::string Encode(std::string_view text, TEncoding encoding);

// Calls visit(line, lineBreak) for every line of text. Lines end at CR LF,
// CR, LF, VT, FF, U+2028 and U+2029; a break at the very end yields no
// further empty line; a NUL character ends the text. Returns the offset at
// which the text ended (the NUL's position, or the size).
template <typename Visitor>
std::size_t ForEachLine(std::string_view text, Visitor&& visit);

constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
inline std::string_view Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

// For a trimmed line "[name]anything": true, with the text between "[" and
// the first "]".
bool ParseSectionHeader(std::string_view line, std::string_view& name);
// For a trimmed key line: true, with the key (without trailing blanks) and
// the value (without leading blanks); false when the line has no "=".
bool ParseKeyLine(std::string_view line, std::string_view& key, std::string_view& value);

// True when the text holds a character that would end or cut a line.
bool HasLineBreak(std::string_view text);
// The text with every line-break character and NUL replaced by a space, so
// that a value cannot add lines, sections or keys to a file.
std::string OneLine(std::string_view text);

// --- implementation of the template ----------------------------------------

namespace Detail {
// 1 for bytes that may start a line break or end the text, else 0.
extern const std::array<unsigned char, 256> BreakStart;
// Length of the break at text[at] (1 to 3), or 0 when there is none there.
std::size_t BreakLength(std::string_view text, std::size_t at);
} // namespace Detail

template <typename Visitor>
std::size_t ForEachLine(std::string_view text, Visitor&& visit)
{
    std::size_t lineStart = 0;
    std::size_t at = 0;
    const std::size_t size = text.size();
    while (at < size) {
        if (!Detail::BreakStart[static_cast<unsigned char>(text[at])]) {
            ++at;
            continue;
        }
        if (text[at] == '\0')
            break;
        const std::size_t breakLength = Detail::BreakLength(text, at);
        if (breakLength == 0) {
            ++at;
            continue;
        }
        visit(text.substr(lineStart, at - lineStart), text.substr(at, breakLength));
        at += breakLength;
        lineStart = at;
    }
    if (at > lineStart)
        visit(text.substr(lineStart, at - lineStart), std::string_view());
    return at;
}

} // namespace gs::IniText
