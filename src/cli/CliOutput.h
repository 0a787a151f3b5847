#pragma once

#include <charconv>
#include <concepts>
#include <cstdio>
#include <string_view>

namespace gs {

// Standard output or error of glyphsmith-cli, written through the C library's
// streams. The commands do not use the C++ streams: the first one a program
// makes sets up the C++ locale, which a short run such as --version or info
// would otherwise spend a noticeable part of its time on. Text and whole
// numbers only; a character type other than char is refused at compile time
// rather than printed one way or the other.
class TCliOutput {
public:
    explicit TCliOutput(std::FILE* file) : FFile(file) {}

    TCliOutput& operator<<(std::string_view text)
    {
        std::fwrite(text.data(), 1, text.size(), FFile);
        return *this;
    }

    TCliOutput& operator<<(char character)
    {
        std::fputc(character, FFile);
        return *this;
    }

    template <std::integral TNumber>
        requires(!std::same_as<TNumber, bool> && !std::same_as<TNumber, char> &&
                 !std::same_as<TNumber, signed char> && !std::same_as<TNumber, unsigned char>)
    TCliOutput& operator<<(TNumber number)
    {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }

private:
    std::FILE* FFile;
};

} // namespace gs
