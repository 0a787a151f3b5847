#pragma once

#include "core/operations/ExportFileSet.h"
#include "core/operations/IconPictureSizes.h"

#include <cstddef>
#include <string>
#include <vector>

// An icon as the sizes of a freedesktop icon theme: the tree
// hicolor/NxN/CONTEXT/NAME.png (and hicolor/scalable/CONTEXT/NAME.svg for a
// drawing) that desktops look icons up in. No index.theme is written: the
// hicolor theme's own one comes with the system, and a copy beside the tree
// would hide it when the tree goes into ~/.local/share/icons, which is where
// it belongs (or /usr/share/icons, or a package's share/icons).
namespace gs {

// The theme every desktop falls back on, where programs put their icons.
inline constexpr const char* FallbackIconTheme = "hicolor";
inline constexpr const char* DefaultIconContext = "apps";

// The sides for which the hicolor theme has folders; desktops look nowhere else.
const std::vector<int>& HicolorSides();

struct TIconThemeRequest {
    // The icon's name without extension, as a desktop entry's Icon= names it.
    std::string Name;
    // The kind of icon: "apps", "mimetypes", "places", ...
    std::string Context = DefaultIconContext;
    // The drawing the sizes come from, copied as the scalable icon.
    std::optional<TVectorSource> Vector;
    // The PNG files' "Software" text.
    std::string Software;
};

// Why a name cannot be an icon's or a context's name in the tree: it must be
// one file name, not empty, without '/', control characters or a leading
// '.'. Empty when it can.
std::string IconThemeNameProblem(const std::string& name);

// The name of icon `index` of a library or program of `count` icons exported
// together: the name itself for a single icon, else "NAME-INDEX" (the icon's
// number counted from 0, as in "FILE,N").
std::string IconThemeIconName(const std::string& name, std::size_t index, std::size_t count);

// The sides a theme is made of: an icon's square formats as they are; for a
// picture the hicolor sides up to the picture's larger side (a smaller
// picture gives the smallest hicolor side); for a drawing every hicolor side.
std::vector<int> IconThemeSides(const TIconPictureSizes& pictures, bool drawing);

// The files of one icon: "hicolor/NxN/CONTEXT/NAME.png" for each side, and
// "hicolor/scalable/CONTEXT/NAME.svg" when the request has SVG text. Throws
// ERangeError for a name or context with a problem (see IconThemeNameProblem)
// and what making a size throws.
TExportFiles IconThemeFiles(const TIconPictureSizes& pictures, const std::vector<int>& sides,
                            const TIconThemeRequest& request);

// The sides of a list that the hicolor theme has no folder for, whose files
// no desktop finds.
std::vector<int> SidesOutsideHicolor(const std::vector<int>& sides);

// The sides as text for messages: "16, 20, 32".
std::string SidesText(const std::vector<int>& sides);

} // namespace gs
