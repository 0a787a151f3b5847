#pragma once

#include "core/base/BasicTypes.h"

#include <string>
#include <vector>

namespace gs {

class TBitmap;
class TCustomIniFile;

// The rules of the template panel: the recent template pictures, the
// rectangle selected on the picture, and the cut.

inline constexpr const char* RecentTemplatesSection = "RecentTemplateImages";
inline constexpr int RecentTemplateSlots = 10;
// The document key that remembers a document's template picture.
inline constexpr const char* TemplateImageSection = "Tegument";
inline constexpr const char* TemplateImageKey = "TemplateImage";

// The filter of the dialogs that pick a template picture.
inline constexpr const char* TemplatePictureFilter =
    "Image files (*.bmp, *.tga, *.jpg, *.jpeg, *.jpe, *.jif, *.jfif,*.png, *.svg, *.svgz)|*.bmp;*.tga;*.jpg;*.jpeg;"
    "*.jpe;*.jif;*.jfif;*.png;*.svg;*.svgz|PNG (*.png)|*.png|Bitmap (*.bmp)|*.bmp|Targa (*.tga)|*.tga|Jpeg (*.jpg,"
    "*.jpeg, *.jpe, *.jif, *.jfif)|*.jpg;*.jpeg;*.jpe;*.jif;*.jfif|SVG (*.svg, *.svgz)|*.svg;*.svgz";

// Records `path` as File0 of [RecentTemplateImages]; the other entries keep
// their order behind it, an earlier entry for the same picture (compared
// without regard to case) goes, and the list stays without gaps, ten at most.
void AddRecentTemplate(TCustomIniFile& settings, const std::string& path);
// The recent menu's entries: File0 to File8 that are not empty, in order.
std::vector<std::string> RecentTemplates(const TCustomIniFile& settings);

// The rectangle selected on a template picture. Every rectangle set is
// clamped to the picture, so a cut never reads outside it.
class TTemplateSelection {
public:
    // A new picture of that size: no selection.
    void SetPicture(int width, int height);
    bool HasPicture() const { return FWidth > 0 && FHeight > 0; }
    int PictureWidth() const { return FWidth; }
    int PictureHeight() const { return FHeight; }

    // The selection from (x, y), width x height, clamped to the picture:
    // the corner inside it, the size at most what is left to the right and below.
    void Select(int x, int y, int width, int height);
    void SelectAll() { Select(0, 0, FWidth, FHeight); }
    // "Create matching selection": a rectangle of that size at the current top-left corner.
    void SelectMatching(int width, int height) { Select(FSelection.Left, FSelection.Top, width, height); }
    void Clear() { FSelection = {}; }
    const TRect& Selection() const { return FSelection; }
    int X() const { return FSelection.Left; }
    int Y() const { return FSelection.Top; }
    int Width() const { return FSelection.Right - FSelection.Left; }
    int Height() const { return FSelection.Bottom - FSelection.Top; }

    // A selection can be cut when a picture is there and it is wider and
    // higher than 2 pixels.
    bool ReadyForCut() const { return HasPicture() && Width() > 2 && Height() > 2; }

private:
    int FWidth = 0;
    int FHeight = 0;
    TRect FSelection;
};

// The selected rectangle of the picture as a new bitmap of the picture's
// pixel format (palette kept). The rectangle is clamped to the picture;
// an empty rectangle gives an empty bitmap.
TBitmap CutTemplateRectangle(const TBitmap& picture, const TRect& rectangle);

} // namespace gs
