#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Case folding of the ASCII letters A to Z only, as file-name and key
// comparisons do; every other byte (UTF-8 included) is compared exactly.
// Every case-insensitive comparison of the program goes through here.
namespace gs {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Eight bytes at once: A to Z become a to z, every other byte stays. A byte
// is upper case when its high bit is clear and its low seven bits lie in
// 'A'..'Z'; adding 0x80 - 'A' (and 0x80 - 'Z' - 1) to the low seven bits
// sets the high bit exactly when they reach 'A' (pass 'Z').
constexpr std::uint64_t AsciiLowerWord(std::uint64_t word)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t HighBits = 0x80 * Ones;
    const std::uint64_t low = word & ~HighBits;
    const std::uint64_t fromA = low + (0x80 - 'A') * Ones;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * Ones;
    const std::uint64_t upper = fromA & ~pastZ & ~word & HighBits;
    return word | (upper >> 2);
}

// The text with A to Z lower-cased.
inline std::string AsciiLowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

// True when the texts are equal without regard to the case of ASCII
// letters. Allocates nothing: the INI lists call it for every lookup.
bool SameText(std::string_view a, std::string_view b);

} // namespace gs
