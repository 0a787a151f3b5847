#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gs {

// Replaces characters that cannot be encoded or decoded.
inline constexpr std::uint32_t ReplacementCharacter = 0xFFFD;

// Appends one character as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t code);

// UTF-16 text (little- or big-endian code units, no byte-order mark) as
// UTF-8. Surrogate pairs are joined; a lone surrogate becomes U+FFFD; an odd
// last byte is no character.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// Length of the well-formed UTF-8 character at the start of `text`; 0 when
// there is none there (empty text, a stray or missing continuation byte, an
// overlong form, a surrogate or a code above U+10FFFF).
std::size_t Utf8CharLength(std::string_view text);
// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

} // namespace gs
