// The start-up picture: the program's icon on a dark blue field scattered
// with the coloured pixels of the icon's tile. The right part stays quiet,
// since an edition logo may be blended there, and the lower left holds the
// version text that the about window writes over the picture.

#include "artwork/Artwork.h"

#include "artwork/ArtworkCanvas.h"

#include <cmath>
#include <cstdint>

namespace gs::artwork {

namespace {

// Straight-alpha `over` onto an opaque picture.
void DrawOver(TBitmap& target, const TBitmap& picture, int left, int top)
{
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* source = picture.ScanLine(y);
        std::uint8_t* row = target.ScanLine(top + y) + 4 * left;
        for (int x = 0; x < picture.Width(); ++x) {
            const int alpha = source[4 * x + 3];
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = static_cast<std::uint8_t>(
                    (source[4 * x + c] * alpha + row[4 * x + c] * (255 - alpha) + 127) / 255);
        }
    }
}

} // namespace

TBitmap PaintSplash()
{
    TCanvas canvas(SplashWidth, SplashHeight);
    const TShape field = RoundedBox(TVec{-10, -10}, TVec{SplashWidth + 10.0, SplashHeight + 10.0}, 0);
    canvas.Fill(field, LinearGradient(TVec{0, 0}, TVec{SplashWidth * 0.6, SplashHeight * 1.0}, Hex(0x343CA8),
                                      Hex(0x12153E)));
    canvas.Fill(field, RadialGradient(TVec{110, 108}, 200, Hex(0x6C7CFF, 0.45), Hex(0x6C7CFF, 0.0)));

    // A band of pixels that runs from the icon towards the upper right and
    // thins out before the logo's place.
    const unsigned colours[] = {0xFF5D5D, 0xFFC94A, 0x58D46A, 0x4FB3FF, 0xFFFFFF, 0xC57BFF};
    constexpr double Cell = 18;
    for (int column = 0; column < 14; ++column)
        for (int row = 0; row < 6; ++row) {
            const unsigned hash = static_cast<unsigned>(column * 7 + row * 13 + column * row * 5);
            if (hash % 4 == 1)
                continue;
            const double x = 196 + column * Cell;
            const double y = 30 + row * Cell + column * 1.5;
            const double fade = std::pow(1.0 - column / 14.0, 1.4) * (1.0 - row / 8.0);
            canvas.Fill(RoundedBox(TVec{x + 1.5, y + 1.5}, TVec{x + Cell - 1.5, y + Cell - 1.5}, 3),
                        Solid(Hex(colours[hash % 6], 0.9)), fade);
        }

    // A thin rule above the version text.
    canvas.Fill(RoundedBox(TVec{28, 200}, TVec{272, 202}, 1),
                LinearGradient(TVec{28, 0}, TVec{272, 0}, Hex(0xFFFFFF, 0.7), Hex(0xFFFFFF, 0.0)));

    TBitmap picture = canvas.ToBitmap();
    constexpr int IconSize = 160;
    DrawOver(picture, PaintProgramIcon(IconSize), 30, 28);
    return picture;
}

} // namespace gs::artwork
