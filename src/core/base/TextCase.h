#pragma once

#include <string>
#include <string_view>

namespace gs {

// Lower-cases the ASCII letters A to Z only, as file-name and key comparisons do.
inline std::string AsciiLowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// True when the texts are equal without regard to the case of ASCII letters.
inline bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && AsciiLowerCase(a) == AsciiLowerCase(b);
}

} // namespace gs
