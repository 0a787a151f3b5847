/*
 * Builds the texts and pictures of the about box and splash screen: the version text, the credits,
 * whether and for how long the splash shows, and the splash and about pictures. The splash picture
 * falls back to a drawn gradient when its file cannot be read or is empty. The about picture
 * copies the splash, paints an optional branding logo described in the settings' branding section,
 * and draws a one-pixel black frame around the edges. Image failures are logged, not thrown.
 */
#include "core/app/AboutBox.h"

#include "core/app/AppSettings.h"
#include "core/app/ApplicationIdentity.h"
#include "core/base/DebugLog.h"
#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/ImageProcessing.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <exception>

namespace gs {

std::string AboutVersionText(const ApplicationIdentity& identity)
{
    const TVersionInfo& version = identity.Version();
    // For version 2.1.0 build 345 the middle line reads "Version: 2.1.0,  Build 345", with two
    // spaces before "Build".
    return identity.Title() + "\nVersion: " + std::to_string(version.Major) + "." + std::to_string(version.Minor) +
           "." + std::to_string(version.Release) + ",  Build " + std::to_string(version.Build) + "\n" +
           identity.BuildKindText();
}

std::string AboutCreditsText()
{
    return "Glyphsmith is an icon editor for the Linux desktop.\n"
           "Written in C++ with Qt; PNG files through libpng, JPEG files through libjpeg-turbo, "
           "archives through libzip and zlib.\n"
           "Thanks to everyone who reported a fault or drew an icon with it.";
}

bool ReadOmitRegularSplash(const TCustomIniFile& settings)
{
    return settings.ReadBool(BrandingSection, "OmitRegularSplash", false);
}

bool ShowsSplash(RunMode mode, bool omitRegularSplash)
{
    // Only a normal run shows the splash, and the settings flag can suppress it even then.
    return mode == RunMode::Normal && !omitRegularSplash;
}

int SplashInterval(bool shown) { return shown ? SplashMilliseconds : NoSplashMilliseconds; }

TBitmap LoadSplashPicture(const std::string& applicationFolder)
{
    try {
        TBitmap picture = ReadImageFile(applicationFolder + SplashPictureFile);
        // The picture is converted to 32 bits before the empty check, so both outcomes share the
        // same format as the fallback.
        picture.SetPixelFormat(pf32bit);
        if (!picture.Empty())
            return picture;
        // An empty picture falls through to the same fallback as a failed read.
        DebugMessage("The splash picture has no pixels");
    } catch (const std::exception& error) {
        DebugMessage(error.what());
    }
    TBitmap plain(PlainPictureWidth, PlainPictureHeight, pf32bit);
    GradientFillRect(plain, TRect{0, 0, PlainPictureWidth, PlainPictureHeight}, 0x8F2F2A, 0x3E1512, true);
    return plain;
}

std::optional<TBrandingLogo> ReadBrandingLogo(const TCustomIniFile& settings)
{
    // Without the EditionLogo key there is no logo. A present but empty key still yields a logo,
    // with an empty file name.
    if (!settings.KeyExists(BrandingSection, "EditionLogo"))
        return std::nullopt;
    TBrandingLogo logo;
    logo.FileName = settings.ReadString(BrandingSection, "EditionLogo", "");
    // Each missing key keeps the value TBrandingLogo starts with.
    logo.Width = settings.ReadInteger(BrandingSection, "LogoWidth", logo.Width);
    logo.Height = settings.ReadInteger(BrandingSection, "LogoHeight", logo.Height);
    logo.X = settings.ReadInteger(BrandingSection, "LogoCoordX", logo.X);
    logo.Y = settings.ReadInteger(BrandingSection, "LogoCoordY", logo.Y);
    // Blend is clamped to a byte, so 300 becomes 255 and -5 becomes 0.
    logo.Blend = std::clamp(settings.ReadInteger(BrandingSection, "LogoBlend", logo.Blend), 0, 255);
    return logo;
}

bool PaintBrandingLogo(TBitmap& picture, const std::string& applicationFolder, const TBrandingLogo& logo)
{
    try {
        const TBitmap source = ReadImageFile(applicationFolder + logo.FileName);
        TPaintImageArgs args;
        args.Mode = PaintStretched | PaintKeepSize;
        args.X = logo.X;
        args.Y = logo.Y;
        args.Width = logo.Width;
        args.Height = logo.Height;
        args.AlphaMode = 2;
        args.Opacity = logo.Blend;
        // Painting goes into a copy, and `picture` is replaced only on success, so a failure
        // leaves it unchanged.
        TBitmap result = picture;
        if (!PaintImage(source, result, args))
            throw Exception("the logo has no pixels to paint at " + std::to_string(logo.Width) + " x " +
                            std::to_string(logo.Height));
        picture = std::move(result);
        return true;
    } catch (const std::exception& error) {
        DebugMessageImportant("Branding logo could not be painted");
        DebugMessage(error.what());
        return false;
    }
}

TBitmap AboutPicture(const TBitmap& splash, const std::string& applicationFolder, const TCustomIniFile& settings)
{
    TBitmap picture = splash;
    picture.SetPixelFormat(pf32bit);
    if (const std::optional<TBrandingLogo> logo = ReadBrandingLogo(settings))
        PaintBrandingLogo(picture, applicationFolder, *logo);
    // The frame is drawn after the logo, so a logo placed at the edge cannot cover it.
    const TRGBQuad black{0, 0, 0, 255};
    for (int x = 0; x < picture.Width(); ++x) {
        picture.SetPixel(x, 0, black);
        picture.SetPixel(x, picture.Height() - 1, black);
    }
    for (int y = 0; y < picture.Height(); ++y) {
        picture.SetPixel(0, y, black);
        picture.SetPixel(picture.Width() - 1, y, black);
    }
    return picture;
}

} // namespace gs
