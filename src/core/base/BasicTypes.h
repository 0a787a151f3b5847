#pragma once

#include <cstdint>

namespace gs {

// Small value types shared by the storage and imaging code.

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Right and Bottom are exclusive: the rectangle covers columns Left..Right-1
// of rows Top..Bottom-1.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TRect&) const = default;
};

// 0x00BBGGRR: red in the low byte.
using TColor = std::int32_t;

} // namespace gs
