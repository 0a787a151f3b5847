#pragma once

#include "core/base/BasicTypes.h"
#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageProcessingRecolour.h"

#include <string>

namespace gs {

class TCustomIniFile;

// The live colourisation of a document: the recolour settings the coloring
// window last set, the "selected image only" flag, and a suspension flag the
// document raises while it must show its images unchanged. A new document
// starts with the coloring window's reset settings (every hue in the window,
// nothing shifted), so it is not active.
class TDocumentColorization {
public:
    const RecolourSettings& Settings() const { return FSettings; }
    void SetSettings(const RecolourSettings& settings) { FSettings = settings; }
    void SetHueShift(int value) { FSettings.HueShift = value; }
    void SetMode(int value) { FSettings.Mode = value; }
    void SetFuzziness(int value) { FSettings.Fuzziness = value; }
    void SetCentreHue(int value) { FSettings.CentreHue = value; }
    void SetGamma(int value) { FSettings.Gamma = value; }
    void SetSaturation(int value) { FSettings.Saturation = value; }
    void SetBrightness(int value) { FSettings.Brightness = value; }

    bool SelectedImageOnly() const { return FSelectedImageOnly; }
    void SetSelectedImageOnly(bool value) { FSelectedImageOnly = value; }
    bool Suspended() const { return FSuspended; }
    void SetSuspended(bool value) { FSuspended = value; }

    // True when hue shift, brightness, saturation or gamma is non-zero: only
    // then can recolouring change a picture's hue, lightness or saturation.
    bool Active() const;

    // Recolours source into target when `force` is set, or when active and
    // not suspended; returns whether it did (the target is untouched if not).
    bool Recolour(const TBitmap& source, TBitmap& target, bool force) const;

    // Reads the settings and the flag from the section's keys (HueShift, Mode,
    // Fuzziness, CentreHue, Gamma, Saturation, Brightness, SelectedImageOnly).
    // A missing key keeps the current value; a value out of range is clamped
    // into it, and an unknown mode keeps the current mode. Suspension is not
    // stored.
    void ReadFrom(const TCustomIniFile& file, const std::string& section);
    // Writes the keys ReadFrom reads.
    void WriteTo(TCustomIniFile& file, const std::string& section) const;

    bool operator==(const TDocumentColorization&) const = default;

private:
    RecolourSettings FSettings;
    bool FSelectedImageOnly = false;
    bool FSuspended = false;
};

// The section a document keeps its colourisation in.
inline constexpr const char* ColorizationSection = "Colorization";

// ---- the coloring window's controls -----------------------------------------

// "Colorize grayscales": unchecked, checked or grayed.
enum TGrayscalesState : int { gsUnchecked = 0, gsChecked = 1, gsGrayed = 2 };

// Mode 0, 1 or 2 for unchecked, checked and grayed.
int ColorizationModeOf(TGrayscalesState state);
// The box state showing a mode; an unknown mode shows as grayed.
TGrayscalesState GrayscalesStateOf(int mode);

// Positions of the coloring window's sliders and its three-state box, with
// their start values.
struct TColoringControls {
    int HueTrack = 0;       // -180..180, source hue - 180
    int HueShiftTrack = 0;  // -180..180, target hue - 180
    int Fuzziness = 180;    // 0..180
    int Tolerance = 50;     // 0..128
    int Brightness = 0;     // -255..255
    int Saturation = 0;     // -255..255
    int Gamma = 0;          // -100..100
    int Mode = rmAllInWindow;
    bool operator==(const TColoringControls&) const = default;
};

// The reset state: fuzziness 180, tolerance 50, mode 2, no hue shift (the
// hue shift slider joins the hue slider, which stays), brightness,
// saturation and gamma 0.
void ResetColoringControls(TColoringControls& controls);

// (HueTrack + 360) mod 360 in mode 1, else (HueShiftTrack - HueTrack + 360) mod 360.
int HueShiftOf(const TColoringControls& controls);
// 0 in mode 1, else HueTrack + 180.
int CentreHueOf(const TColoringControls& controls);
// The recolour settings the sliders stand for. The tolerance is not among
// them: it is process-wide (SetSaturationTolerance).
RecolourSettings SettingsFromControls(const TColoringControls& controls);

// Grey of the colour's lightness, (L, L, L): what mode 1 recolours in place
// of the source colour.
TColor GreyOfLightness(TColor colour);

// Moves the sliders so that the source colour becomes the target colour.
// Mode 1: brightness 0 and saturation the target's. Other modes: the hue
// slider at the source's hue, the hue shift slider at the target's,
// brightness and saturation the target's minus the source's.
void AdjustColorization(TColor source, TColor target, TColoringControls& controls);

// The colour the target colour button shows: the source colour (in mode 1
// its grey) recoloured with the settings.
TColor ColorizationTargetColour(TColor source, const RecolourSettings& settings,
                                int tolerance = SaturationTolerance());

// "+" for a positive value, nothing otherwise: the sign the labels show.
std::string SignPrefix(int value);
// The percentages the tolerance (of 255) and fuzziness (of 180) labels show,
// rounded to nearest, ties to even.
int TolerancePercent(int tolerance);
int FuzzinessPercent(int fuzziness);

// The hue window marked on a hue slider: value - fuzziness .. value +
// fuzziness, collapsed to the value itself when every hue is in the window.
struct TTrackSelection {
    int Start = 0;
    int End = 0;
    bool operator==(const TTrackSelection&) const = default;
};
TTrackSelection HueWindowSelection(int trackValue, int fuzziness);

// Which of the coloring window's controls a mode uses: fuzziness in modes 0
// and 2, the saturation tolerance in modes 0 and 1, the hue shift and the
// source colour everywhere but mode 1 (which colourises greys, whatever
// their hue). An unknown mode shows as mode 2.
struct TColoringModeControls {
    bool Fuzziness = true;
    bool Tolerance = false;
    bool HueShift = true;
    bool SourceColour = true;
    bool operator==(const TColoringModeControls&) const = default;
};
TColoringModeControls ColoringModeControls(int mode);

// The window's scales, 32 bit and opaque: the hue scale (180 x 1, pixel i
// of hue 2i, lightness 128, saturation 255) and the saturation ramp (255 x 1,
// pixel i of hue 0, lightness 128, saturation i).
TBitmap HueScaleBitmap();
TBitmap SaturationRampBitmap();
// The preview the window shows: the hue scale (in mode 1 the saturation
// ramp) recoloured with the settings.
TBitmap ColorizationPreview(const RecolourSettings& settings, int tolerance = SaturationTolerance());

} // namespace gs
