/*
 * Holds the arithmetic of the enlarged image grid and the icon preview settings. The functions
 * keep no state, so callers may use them in any order.
 */
#include "core/app/ImageGrid.h"

#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <cstdint>

namespace gs {

TColor CheckerColourAt(int x, int y)
{
    const int half = CheckerTileSize / 2;
    // Each tile splits into four quarters, and a pixel is grey when exactly one half test is true:
    // (5, 1) is grey, while (5, 5) is white.
    const bool right = (x % CheckerTileSize) >= half;
    const bool lower = (y % CheckerTileSize) >= half;
    return right != lower ? CheckerLightGrey : clWhite;
}

int FitMagnification(int outerWidth, int outerHeight, int imageWidth, int imageHeight, int border)
{
    // Each direction divides the room left after both borders by the image size, never below 1 and
    // never by 0: an outer size of 100 x 80, a 16 x 16 image and a border of 4 give 92/16 = 5 and
    // 72/16 = 4, so the result is 4.
    const int horizontal = std::max(1, (outerWidth - 2 * border) / std::max(1, imageWidth));
    const int vertical = std::max(1, (outerHeight - 2 * border) / std::max(1, imageHeight));
    return std::min(horizontal, vertical);
}

TPoint ShrinkToFit(TPoint size, TPoint room)
{
    if (size.X <= 0 || size.Y <= 0 || room.X <= 0 || room.Y <= 0)
        return {};
    if (size.X <= room.X && size.Y <= room.Y)
        return size;
    // The narrower ratio decides; 64-bit products so that no size overflows.
    const std::int64_t width = size.X;
    const std::int64_t height = size.Y;
    // Example: 200 x 100 in a 50 x 50 room compares 10000 with 5000, so the width fills the room
    // and the height becomes 100 * 50 / 200 = 25.
    if (width * room.Y >= height * room.X)
        return {room.X, static_cast<int>(std::max<std::int64_t>(1, height * room.X / width))};
    return {static_cast<int>(std::max<std::int64_t>(1, width * room.Y / height)), room.Y};
}

bool ShowsPixelGrid(bool gridOn, int factor) { return gridOn && factor >= PixelGridMinimumFactor; }

TPreviewSettings ReadPreviewSettings(const TCustomIniFile& settings, TColor defaultColour)
{
    TPreviewSettings values;
    values.ShowGrid = settings.ReadBool(PreviewIconSection, "ShowGrid", true);
    // Stored numbers outside the range are pulled to the nearest end: a BackgroundType of 9
    // becomes gbCustom and a Zoom of -3 becomes 0.
    values.BackgroundType = std::clamp(settings.ReadInteger(PreviewIconSection, "BackgroundType", gbCheckers),
                                       static_cast<int>(gbCheckers), static_cast<int>(gbCustom));
    values.BackgroundColor = settings.ReadColor(PreviewIconSection, "BackgroundColor", defaultColour);
    values.Zoom = std::clamp(settings.ReadInteger(PreviewIconSection, "Zoom", 0), 0, MaxMagnification);
    return values;
}

void WritePreviewSettings(TCustomIniFile& settings, const TPreviewSettings& values)
{
    settings.WriteBool(PreviewIconSection, "ShowGrid", values.ShowGrid);
    settings.WriteInteger(PreviewIconSection, "BackgroundType", values.BackgroundType);
    settings.WriteColor(PreviewIconSection, "BackgroundColor", values.BackgroundColor);
    settings.WriteInteger(PreviewIconSection, "Zoom", values.Zoom);
}

TRect ZoomSourceRect(TPoint cursor, int panelWidth, int panelHeight, int magnificationIndex)
{
    static constexpr int Divisors[] = {4, 8, 16};
    // Example: a 200 x 120 panel at index 1 uses 8, giving a 50 x 30 square that the panel shows
    // four times enlarged.
    const int divisor = magnificationIndex >= 0 && magnificationIndex < 3 ? Divisors[magnificationIndex] : 4;
    const int halfWidth = std::max(1, panelWidth / divisor);
    const int halfHeight = std::max(1, panelHeight / divisor);
    return {cursor.X - halfWidth, cursor.Y - halfHeight, cursor.X + halfWidth, cursor.Y + halfHeight};
}

} // namespace gs
