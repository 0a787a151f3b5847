#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/operations/ExportFileSet.h"
#include "core/operations/IconPictureSizes.h"

#include <string>

// The icons a web site links to: favicon.ico for browsers' tabs, the
// apple-touch-icon.png that phones put on their home screens, the PNG icons
// and the manifest of an installable web application, and the drawing for
// browsers that take SVG.
namespace gs {

inline constexpr const char* FaviconFileName = "favicon.ico";
inline constexpr const char* TouchIconFileName = "apple-touch-icon.png";
inline constexpr const char* WebManifestFileName = "site.webmanifest";
inline constexpr const char* WebSvgFileName = "icon.svg";
// The sides of the favicon's formats and of the touch icon.
inline constexpr int FaviconSides[] = {16, 32, 48};
inline constexpr int TouchIconSide = 180;
// The sides of the manifest's icons, each a file "icon-SIDE.png".
inline constexpr int ManifestIconSides[] = {192, 512};

struct TWebIconRequest {
    // Phones show the touch icon without transparency, so it is laid on
    // this colour.
    TColor TouchBackground = clWhite;
    // The drawing the sizes come from, copied as icon.svg.
    std::optional<TVectorSource> Vector;
    // The PNG files' "Software" text.
    std::string Software;
};

// The files of the set, favicon.ico first and site.webmanifest last; icon.svg
// only when the request has SVG text. Throws what making a size throws.
TExportFiles WebIconFiles(const TIconPictureSizes& pictures, const TWebIconRequest& request);

// The manifest: JSON naming each PNG icon of the manifest (and icon.svg when
// `withSvg`) with its size and type.
std::string WebManifest(bool withSvg);

// The HTML <link> elements that name the set, one a line, for the <head> of
// pages served with the files at the site's root.
std::string WebIconLinks(bool withSvg);

// `picture` laid on an opaque background colour: every pixel blended over it
// by its alpha, as a 24-bit bitmap.
TBitmap OnOpaqueBackground(const TBitmap& picture, TColor background);

} // namespace gs
