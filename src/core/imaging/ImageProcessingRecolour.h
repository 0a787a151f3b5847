#pragma once

#include "core/base/BasicTypes.h"
#include "core/imaging/Bitmap.h"

namespace gs {

// Recolouring: a window of hues around a centre hue is shifted to another
// hue, brightened or darkened, saturated or desaturated and put through a
// gamma curve; pixels outside the window, grey pixels (or, in mode 1,
// coloured pixels) and fuchsia transparency keys are left alone.

// How pixels are chosen for recolouring.
enum TRecolourMode : int {
    rmColouredOnly = 0,  // recolour coloured pixels in the hue window
    rmGreysOnly = 1,     // colourise grey pixels, whatever their hue
    rmAllInWindow = 2,   // recolour every pixel in the hue window
};

// Ranges of the settings. Values outside them are brought inside before use
// (hues by turns of 360, the rest by clamping), which changes no result for a
// value already inside.
namespace RecolourRange {
inline constexpr int MaxHue = 359;            // hue shift 0..359
inline constexpr int MaxCentreHue = 360;      // centre hue 0..360
inline constexpr int MaxFuzziness = 180;      // 0..180; 180 means every hue
inline constexpr int MaxGamma = 100;          // -100..100
inline constexpr int MaxSaturation = 255;     // -255..255
inline constexpr int MaxBrightness = 255;     // -255..255
} // namespace RecolourRange

struct RecolourSettings {
    // Degrees added to the hue of affected pixels. In mode 1 it is the hue
    // given to grey pixels minus 180.
    int HueShift = 0;
    int Mode = rmAllInWindow;
    // Half-width in degrees of the hue window around CentreHue.
    int Fuzziness = 180;
    int CentreHue = 180;
    // Lightness goes through a gamma curve with exponent (100 - Gamma) / 100.
    int Gamma = 0;
    // Added to saturation in modes 0 and 2 (twice in mode 0); the saturation
    // given to grey pixels in mode 1.
    int Saturation = 0;
    // Added to lightness.
    int Brightness = 0;

    bool operator==(const RecolourSettings&) const = default;
};

// A hue in degrees brought into 0..359 by whole turns.
constexpr int WrapHue(int degrees)
{
    const int rest = degrees % 360;
    return rest < 0 ? rest + 360 : rest;
}

// The hue window as two hues 0..359. Low == High with AllHues set means that
// every hue passes (fuzziness 180); Low == High without it, that only that
// one hue passes (fuzziness 0). Low > High means the window wraps through 0.
struct THueWindow {
    int Low = 0;
    int High = 0;
    bool AllHues = true;
    bool operator==(const THueWindow&) const = default;
};

// low = (centre - fuzziness) mod 360, high = (centre + fuzziness) mod 360.
THueWindow HueWindowOf(int centreHue, int fuzziness);
// Whether a hue (degrees; 360 counts as 0) lies in the window, ends included.
bool HueInWindow(const THueWindow& window, int hue);

// The process-wide saturation tolerance: pixels whose saturation (0..255) is
// below it count as grey, so 0 makes no pixel grey and 256 every pixel. 30
// at start; set by the coloring window (0..128) and the command line.
inline constexpr int DefaultSaturationTolerance = 30;
int SaturationTolerance();
void SetSaturationTolerance(int tolerance);

// Recolours one 32-bit pixel: writes B, G, R of the recoloured source into
// the target and the source's alpha, or leaves the target alone when the
// pixel is not affected (fuchsia key, outside the hue window, grey or
// coloured as the mode says). Returns whether the target was written.
bool RecolourPixel(const TRGBQuad& source, TRGBQuad& target, const RecolourSettings& settings,
                   int tolerance = SaturationTolerance());

// A TColor (0x00BBGGRR) through RecolourPixel; an unaffected colour comes
// back unchanged.
TColor RecolourColour(TColor colour, const RecolourSettings& settings, int tolerance = SaturationTolerance());

// Recolours a whole bitmap: the target becomes a copy of the source with
// every affected pixel recoloured and every alpha kept. A source that is not
// 32 bit is read as 32 bit and the target is then left 24 bit; the source
// itself is never changed unless it is the target. Source and target may be
// the same bitmap. Records its steps as the last debug text.
void RecolourBitmap(const TBitmap& source, TBitmap& target, const RecolourSettings& settings,
                    int tolerance = SaturationTolerance());

} // namespace gs
