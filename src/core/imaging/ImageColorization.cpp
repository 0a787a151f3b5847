/*
 * Keeps a document's recolour settings, with their ini persistence, and the coloring window's
 * logic: turning slider positions into RecolourSettings, setting sliders from a source and target
 * colour, label values, which controls a mode enables, and the preview scales. TColoringControls
 * holds the window's state; SettingsFromControls turns it into settings that TDocumentColorization
 * stores and Recolour applies through RecolourBitmap.
 */
#include "core/imaging/ImageColorization.h"

#include "core/imaging/ImageProcessingColorLibrary.h"
#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>

namespace gs {

namespace {

// Integer HLS of a TColor (ColorToHLS reads packed 0x00RRGGBB).
THLS HLSOfColor(TColor colour) { return ColorToHLS(BGRToPacked(ColorToBGR(colour))); }

// The current value is the default for a missing key, and whatever is read is clamped, so a stored
// fuzziness far above the maximum becomes the maximum.
int ReadClamped(const TCustomIniFile& file, const std::string& section, const char* key, int current, int low,
                int high)
{
    return std::clamp(file.ReadInteger(section, key, current), low, high);
}

// A one-row, opaque 32-bit bitmap stored blue, green, red, alpha. Pixel i has either saturation i
// at hue 0, or hue hueStep * i at full saturation, both at lightness 128.
TBitmap ScaleBitmap(int width, int hueStep, bool saturationRamp)
{
    TBitmap bitmap(width, 1, pf32bit);
    std::uint8_t* pixel = bitmap.ScanLine(0);
    for (int i = 0; i < width; ++i, pixel += 4) {
        const TBGRTriple colour = saturationRamp ? HLSToColor(0, 128, i) : HLSToColor(hueStep * i, 128, 255);
        pixel[0] = colour.Blue;
        pixel[1] = colour.Green;
        pixel[2] = colour.Red;
        pixel[3] = 255;
    }
    return bitmap;
}

} // namespace

// ---- document colourisation --------------------------------------------------

bool TDocumentColorization::Active() const
{
    return FSettings.HueShift != 0 || FSettings.Brightness != 0 || FSettings.Saturation != 0 ||
           FSettings.Gamma != 0;
}

bool TDocumentColorization::Recolour(const TBitmap& source, TBitmap& target, bool force) const
{
    // force bypasses both the activity check and suspension.
    if (!force && (!Active() || FSuspended))
        return false;
    RecolourBitmap(source, target, FSettings);
    return true;
}

void TDocumentColorization::ReadFrom(const TCustomIniFile& file, const std::string& section)
{
    using namespace RecolourRange;
    RecolourSettings& s = FSettings;
    s.HueShift = ReadClamped(file, section, "HueShift", s.HueShift, 0, MaxHue);
    const int mode = file.ReadInteger(section, "Mode", s.Mode);
    // Modes are not clamped: a value outside the known range is ignored.
    if (mode >= rmColouredOnly && mode <= rmAllInWindow)
        s.Mode = mode;
    s.Fuzziness = ReadClamped(file, section, "Fuzziness", s.Fuzziness, 0, MaxFuzziness);
    s.CentreHue = ReadClamped(file, section, "CentreHue", s.CentreHue, 0, MaxCentreHue);
    s.Gamma = ReadClamped(file, section, "Gamma", s.Gamma, -MaxGamma, MaxGamma);
    s.Saturation = ReadClamped(file, section, "Saturation", s.Saturation, -MaxSaturation, MaxSaturation);
    s.Brightness = ReadClamped(file, section, "Brightness", s.Brightness, -MaxBrightness, MaxBrightness);
    FSelectedImageOnly = file.ReadBool(section, "SelectedImageOnly", FSelectedImageOnly);
}

void TDocumentColorization::WriteTo(TCustomIniFile& file, const std::string& section) const
{
    file.WriteInteger(section, "HueShift", FSettings.HueShift);
    file.WriteInteger(section, "Mode", FSettings.Mode);
    file.WriteInteger(section, "Fuzziness", FSettings.Fuzziness);
    file.WriteInteger(section, "CentreHue", FSettings.CentreHue);
    file.WriteInteger(section, "Gamma", FSettings.Gamma);
    file.WriteInteger(section, "Saturation", FSettings.Saturation);
    file.WriteInteger(section, "Brightness", FSettings.Brightness);
    file.WriteBool(section, "SelectedImageOnly", FSelectedImageOnly);
}

// ---- the coloring window's controls -------------------------------------------

int ColorizationModeOf(TGrayscalesState state) { return static_cast<int>(state); }

TGrayscalesState GrayscalesStateOf(int mode)
{
    switch (mode) {
    case rmColouredOnly:
        return gsUnchecked;
    case rmGreysOnly:
        return gsChecked;
    default:
        return gsGrayed;
    }
}

void ResetColoringControls(TColoringControls& controls)
{
    // The hue slider survives the reset, and the hue shift slider is set equal to it, so
    // HueShiftOf yields WrapHue(0) = 0 outside mode 1.
    const int hue = controls.HueTrack;
    controls = TColoringControls{};
    controls.HueTrack = hue;
    controls.HueShiftTrack = hue;
}

int HueShiftOf(const TColoringControls& controls)
{
    // In greys-only mode the hue slider itself is the shift: HueTrack -90 gives 270.
    if (controls.Mode == rmGreysOnly)
        return WrapHue(controls.HueTrack);
    // Otherwise the shift is the difference: HueTrack -60 and HueShiftTrack 60 give 120.
    return WrapHue(controls.HueShiftTrack - controls.HueTrack);
}

int CentreHueOf(const TColoringControls& controls)
{
    // The slider stores hue - 180, so adding 180 restores the source hue: HueTrack -180 gives 0.
    return controls.Mode == rmGreysOnly ? 0 : controls.HueTrack + 180;
}

RecolourSettings SettingsFromControls(const TColoringControls& controls)
{
    RecolourSettings settings;
    settings.HueShift = HueShiftOf(controls);
    settings.Mode = controls.Mode;
    settings.Fuzziness = controls.Fuzziness;
    settings.CentreHue = CentreHueOf(controls);
    settings.Gamma = controls.Gamma;
    settings.Saturation = controls.Saturation;
    settings.Brightness = controls.Brightness;
    return settings;
}

TColor GreyOfLightness(TColor colour)
{
    const auto level = static_cast<std::uint8_t>(HLSOfColor(colour).L);
    return MakeColor(level, level, level);
}

void AdjustColorization(TColor source, TColor target, TColoringControls& controls)
{
    const THLS from = HLSOfColor(source);
    const THLS to = HLSOfColor(target);
    // In mode 1 the hue sliders stay put; saturation is set absolutely, not as a difference.
    if (controls.Mode == rmGreysOnly) {
        controls.Brightness = 0;
        controls.Saturation = to.S;
        return;
    }
    // Source hue 200 gives HueTrack 20, and target hue 100 gives HueShiftTrack -80. HueShiftOf
    // then gives WrapHue(-100) = 260, and 200 + 260 wraps to 100.
    controls.HueTrack = from.H - 180;
    controls.HueShiftTrack = to.H - 180;
    controls.Brightness = to.L - from.L;
    controls.Saturation = to.S - from.S;
}

TColor ColorizationTargetColour(TColor source, const RecolourSettings& settings, int tolerance)
{
    const TColor colour = settings.Mode == rmGreysOnly ? GreyOfLightness(source) : source;
    return RecolourColour(colour, settings, tolerance);
}

std::string SignPrefix(int value) { return value > 0 ? "+" : ""; }

int TolerancePercent(int tolerance)
{
    // Tolerance out of 255 as a percentage: 50 / 2.55 = 19.6, shown as 20.
    return static_cast<int>(RoundHalfToEven(static_cast<double>(tolerance) / 2.55));
}

int FuzzinessPercent(int fuzziness)
{
    // Fuzziness out of 180: 90 / 1.8 gives 50.
    return static_cast<int>(RoundHalfToEven(static_cast<double>(fuzziness) / 1.8));
}

TColoringModeControls ColoringModeControls(int mode)
{
    switch (mode) {
    // The fields are fuzziness, tolerance, hue shift and source colour: mode 0 uses all four, mode
    // 1 only the tolerance, and every other mode all but the tolerance.
    case rmColouredOnly: return {true, true, true, true};
    case rmGreysOnly: return {false, true, false, false};
    default: break;
    }
    return {true, false, true, true};
}

TTrackSelection HueWindowSelection(int trackValue, int fuzziness)
{
    // At full fuzziness the window collapses to the value. Otherwise the ends are not clamped:
    // value 30 with fuzziness 40 gives -10..70.
    if (fuzziness >= RecolourRange::MaxFuzziness)
        return TTrackSelection{trackValue, trackValue};
    return TTrackSelection{trackValue - fuzziness, trackValue + fuzziness};
}

// 180 pixels two degrees apart cover hues 0..358.
TBitmap HueScaleBitmap() { return ScaleBitmap(180, 2, false); }

TBitmap SaturationRampBitmap() { return ScaleBitmap(255, 0, true); }

TBitmap ColorizationPreview(const RecolourSettings& settings, int tolerance)
{
    // The tolerance is passed on explicitly, so the preview can show a tolerance the window has
    // not yet made process-wide.
    const TBitmap scale = settings.Mode == rmGreysOnly ? SaturationRampBitmap() : HueScaleBitmap();
    TBitmap preview;
    RecolourBitmap(scale, preview, settings, tolerance);
    return preview;
}

} // namespace gs
