#include "core/imaging/ImageProcessingRecolour.h"

#include "core/base/DebugLog.h"
#include "core/imaging/ImageProcessingColorLibrary.h"
#include "core/imaging/ImageProcessingPrimitives.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gs {

namespace {

std::atomic<int> GSaturationTolerance{DefaultSaturationTolerance};

// The settings brought into their ranges, with what every pixel shares
// worked out once. Clamping brightness and saturation to +-255 changes no
// result, as the sums are clamped to 0..255 anyway, and keeps them from
// overflowing.
struct TRecolourPlan {
    int Mode = rmAllInWindow;
    int HueShift = 0;
    int Saturation = 0;
    int Brightness = 0;
    double GammaExponent = 1.0;
    int Tolerance = DefaultSaturationTolerance;
    THueWindow Window;
};

TRecolourPlan MakePlan(const RecolourSettings& settings, int tolerance)
{
    using namespace RecolourRange;
    TRecolourPlan plan;
    plan.Mode = settings.Mode;
    plan.HueShift = WrapHue(settings.HueShift);
    plan.Saturation = std::clamp(settings.Saturation, -MaxSaturation, MaxSaturation);
    plan.Brightness = std::clamp(settings.Brightness, -MaxBrightness, MaxBrightness);
    plan.GammaExponent = (100.0 - std::clamp(settings.Gamma, -MaxGamma, MaxGamma)) / 100.0;
    plan.Tolerance = tolerance;
    plan.Window = HueWindowOf(settings.CentreHue, settings.Fuzziness);
    return plan;
}

// Brightness, then the gamma curve.
int PlannedLightness(const TRecolourPlan& plan, int lightness)
{
    return GammaCurve(std::clamp(lightness + plan.Brightness, 0, 255), plan.GammaExponent);
}

// The recoloured form of a packed colour 0x00RRGGBB; false when the colour is
// left as it is. `lightness` maps L (0..255) as PlannedLightness does, so that
// a bitmap can use a table and a single pixel need not build one.
template <typename LightnessMap>
bool RecolourPacked(const TRecolourPlan& plan, std::uint32_t packed, const LightnessMap& lightness,
                    TBGRTriple& result)
{
    // Transparency keys survive recolouring.
    if (packed == 0xFF00FFu)
        return false;
    if (plan.Mode < rmColouredOnly || plan.Mode > rmAllInWindow)
        return false;
    const THLS hls = ColorToHLS(packed);
    if (plan.Mode != rmGreysOnly && !HueInWindow(plan.Window, hls.H))
        return false;
    int hue = hls.H;
    int saturation = hls.S;
    switch (plan.Mode) {
    case rmColouredOnly:
        if (hls.S < plan.Tolerance)
            return false;
        hue = WrapHue(plan.HueShift + hls.H);
        // In this mode the saturation change is applied twice, each time
        // clamped to 0..255.
        saturation = std::clamp(std::clamp(hls.S + plan.Saturation, 0, 255) + plan.Saturation, 0, 255);
        break;
    case rmGreysOnly:
        if (hls.S >= plan.Tolerance)
            return false;
        hue = WrapHue(plan.HueShift + 180);
        // A negative saturation would paint greys with the opposite hue.
        saturation = std::max(plan.Saturation, 0);
        break;
    default:
        if (hls.S != 0) {
            hue = WrapHue(plan.HueShift + hls.H);
            saturation = std::clamp(hls.S + plan.Saturation, 0, 255);
        }
        break;
    }
    result = HLSToColor(hue, lightness(hls.L), saturation);
    return true;
}

// The recoloured colours of a bitmap depend on nothing but the source's
// B, G, R, and icons and thumbnails repeat few colours, so results are kept
// in a small direct-mapped table keyed by colour.
class TColourMemo {
public:
    explicit TColourMemo(std::size_t pixels)
    {
        const std::size_t size = std::bit_ceil(std::clamp<std::size_t>(pixels, 16, MaxEntries));
        FShift = 32 - std::countr_zero(size);
        FEntries.assign(size, TEntry{});
    }

    template <typename Compute>
    std::uint32_t Lookup(std::uint32_t colour, const Compute& compute)
    {
        TEntry& entry = FEntries[(colour * 2654435761u) >> FShift];
        if (entry.Key != colour) {
            entry.Key = colour;
            entry.Value = compute(colour);
        }
        return entry.Value;
    }

private:
    static constexpr std::size_t MaxEntries = 4096;
    // Colours have 24 bits, so this key matches none.
    static constexpr std::uint32_t NoColour = 0xFFFFFFFFu;
    struct TEntry {
        std::uint32_t Key = NoColour;
        std::uint32_t Value = 0;
    };
    std::vector<TEntry> FEntries;
    int FShift = 0;
};

} // namespace

THueWindow HueWindowOf(int centreHue, int fuzziness)
{
    fuzziness = std::clamp(fuzziness, 0, RecolourRange::MaxFuzziness);
    THueWindow window;
    window.Low = WrapHue(centreHue - fuzziness);
    window.High = WrapHue(centreHue + fuzziness);
    window.AllHues = fuzziness == RecolourRange::MaxFuzziness;
    return window;
}

bool HueInWindow(const THueWindow& window, int hue)
{
    if (window.AllHues)
        return true;
    // Rounding puts hues just below a full turn at 360, which is hue 0.
    hue = WrapHue(hue);
    if (window.Low <= window.High)
        return hue >= window.Low && hue <= window.High;
    return hue >= window.Low || hue <= window.High;
}

int SaturationTolerance() { return GSaturationTolerance.load(std::memory_order_relaxed); }

void SetSaturationTolerance(int tolerance)
{
    GSaturationTolerance.store(tolerance, std::memory_order_relaxed);
}

bool RecolourPixel(const TRGBQuad& source, TRGBQuad& target, const RecolourSettings& settings, int tolerance)
{
    const TRecolourPlan plan = MakePlan(settings, tolerance);
    const auto lightness = [&plan](int value) { return PlannedLightness(plan, value); };
    TBGRTriple result;
    if (!RecolourPacked(plan, BGRToPacked(TBGRTriple{source.Blue, source.Green, source.Red}), lightness, result))
        return false;
    target = TRGBQuad{result.Blue, result.Green, result.Red, source.Reserved};
    return true;
}

TColor RecolourColour(TColor colour, const RecolourSettings& settings, int tolerance)
{
    const TBGRTriple triple = ColorToBGR(colour);
    const TRGBQuad source{triple.Blue, triple.Green, triple.Red, 255};
    TRGBQuad target = source;
    RecolourPixel(source, target, settings, tolerance);
    return MakeColor(target.Red, target.Green, target.Blue);
}

void RecolourBitmap(const TBitmap& source, TBitmap& target, const RecolourSettings& settings, int tolerance)
{
    DebugMessage("Setting Source Pixel Format");
    const bool sourceWas32Bit = source.PixelFormat() == pf32bit;
    DebugMessage("Setting Target Pixel Format");
    // The target starts as a 32-bit copy of the source, so every pixel that
    // is not recoloured keeps its four bytes.
    if (&source != &target)
        target = source;
    target.SetPixelFormat(pf32bit);
    DebugMessage("Setting Target Bitmap");
    const int width = target.Width();
    const int height = target.Height();

    DebugMessage("Setting Pre-calculated structure");
    const TRecolourPlan plan = MakePlan(settings, tolerance);
    std::array<int, 256> lightnessTable{};
    for (int value = 0; value < 256; ++value)
        lightnessTable[static_cast<std::size_t>(value)] = PlannedLightness(plan, value);
    const auto lightness = [&lightnessTable](int value) { return lightnessTable[static_cast<std::size_t>(value)]; };
    const auto recolour = [&plan, &lightness](std::uint32_t colour) {
        TBGRTriple result;
        return RecolourPacked(plan, colour, lightness, result) ? BGRToPacked(result) : colour;
    };
    TColourMemo memo(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));

    DebugMessage("Re-coloring");
    for (int y = 0; y < height; ++y) {
        std::uint8_t* pixel = target.ScanLine(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            const std::uint32_t colour = static_cast<std::uint32_t>(pixel[0]) |
                                         (static_cast<std::uint32_t>(pixel[1]) << 8) |
                                         (static_cast<std::uint32_t>(pixel[2]) << 16);
            const std::uint32_t recoloured = memo.Lookup(colour, recolour);
            pixel[0] = static_cast<std::uint8_t>(recoloured);
            pixel[1] = static_cast<std::uint8_t>(recoloured >> 8);
            pixel[2] = static_cast<std::uint8_t>(recoloured >> 16);
        }
    }

    if (!sourceWas32Bit)
        target.SetPixelFormat(pf24bit);
}

} // namespace gs
