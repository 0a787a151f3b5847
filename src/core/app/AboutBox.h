#pragma once

#include "core/app/Application.h"

#include <optional>
#include <string>

namespace gs {

class ApplicationIdentity;
class TBitmap;
class TCustomIniFile;

// The texts and pictures of the about window, which also serves as the
// start-up splash, and the rules of when the splash shows.

// The picture file in the application folder (a PNG file whatever its name says).
inline constexpr const char* SplashPictureFile = "gsmsplsh.dat";
// How long the splash stays up, and the short wait that replaces it when it
// is not shown: the start-up documents open when it ends.
inline constexpr int SplashMilliseconds = 1500;
inline constexpr int NoSplashMilliseconds = 10;

// "<title>\nVersion: <major>.<minor>.<release>,  Build <build>\n<build kind>".
std::string AboutVersionText(const ApplicationIdentity& identity);
// The credits shown when the window is opened from Help > About.
std::string AboutCreditsText();

// [Branding] OmitRegularSplash, default false.
bool ReadOmitRegularSplash(const TCustomIniFile& settings);
// Whether the splash is shown for this run: never in converter mode or with
// OmitRegularSplash; a run that only forwards its files, installs or
// uninstalls has no main window and so no splash at all.
bool ShowsSplash(RunMode mode, bool omitRegularSplash);
// The splash timer's interval: SplashMilliseconds when it is shown, else NoSplashMilliseconds.
int SplashInterval(bool shown);

// The size of the stand-in picture when the splash file is missing or
// unreadable, so that the window still has room for its texts.
inline constexpr int PlainPictureWidth = 500;
inline constexpr int PlainPictureHeight = 320;

// The splash picture of the application folder as a 32-bit bitmap; a plain
// dark picture of the stand-in size, with the reason in the debug log, when
// it cannot be read.
TBitmap LoadSplashPicture(const std::string& applicationFolder);

// An edition logo drawn over the about picture, from [Branding].
struct TBrandingLogo {
    std::string FileName; // relative to the application folder
    int Width = 180;
    int Height = 190;
    int X = 300;
    int Y = 120;
    int Blend = 254; // 0..255
};

// The logo of [Branding] EditionLogo with its sizes and place; none when the
// key does not exist. The blend factor is limited to 0..255.
std::optional<TBrandingLogo> ReadBrandingLogo(const TCustomIniFile& settings);

// Blends the logo file, stretched to its size, over `picture` at its place.
// On failure logs "Branding logo could not be painted" as important and the
// reason as an ordinary debug message, leaves the picture as it was and
// returns false.
bool PaintBrandingLogo(TBitmap& picture, const std::string& applicationFolder, const TBrandingLogo& logo);

// What the about window shows: the splash picture with the edition logo of
// [Branding] (when there is one) and a one-pixel black frame.
TBitmap AboutPicture(const TBitmap& splash, const std::string& applicationFolder, const TCustomIniFile& settings);

} // namespace gs
