#include "core/base/TextCase.h"

#include <cstring>

namespace gs {

namespace {

std::uint64_t LoadWord(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

std::uint64_t LoadHalfWords(const char* at, std::size_t size)
{
    // 4 to 8 bytes as two 4-byte reads that may overlap.
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, at, sizeof first);
    std::memcpy(&last, at + size - sizeof last, sizeof last);
    return first | (static_cast<std::uint64_t>(last) << 32);
}

// Texts mostly come in the letter case they were stored in, so the words
// are folded only when they differ.
bool SameWords(std::uint64_t a, std::uint64_t b) { return a == b || AsciiLowerWord(a) == AsciiLowerWord(b); }

} // namespace

bool SameText(std::string_view a, std::string_view b)
{
    const std::size_t size = a.size();
    if (size != b.size())
        return false;
    if (size >= 8) {
        // Whole words, the last one overlapping its predecessor.
        for (std::size_t i = 0; i + 8 < size; i += 8) {
            if (!SameWords(LoadWord(a.data() + i), LoadWord(b.data() + i)))
                return false;
        }
        return SameWords(LoadWord(a.data() + size - 8), LoadWord(b.data() + size - 8));
    }
    if (size >= 4)
        return SameWords(LoadHalfWords(a.data(), size), LoadHalfWords(b.data(), size));
    for (std::size_t i = 0; i < size; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

} // namespace gs
