#pragma once

#include "core/base/BasicTypes.h"
#include "core/imaging/Bitmap.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// Skinning an icon: a background image behind it and an overlay image on top
// of it, each scaled and placed by a placement rule and faded by a
// transparency.

// How a background or overlay image is scaled and where it goes on the icon.
enum TPlacement : int {
    plStretchToFit = 0,
    plTop = 1,
    plBottom = 2,
    plLeft = 3,
    plRight = 4,
    plCentral = 5,
};

inline constexpr int PlacementCount = 6;
// The background list offers the first five placements (no "Central").
inline constexpr int BackgroundPlacementCount = 5;

struct TPlacementInfo {
    TPlacement Placement;
    // The text of the placement lists ("Stretch to fit").
    const char* DisplayName;
    // The display name in lower case with blanks as hyphens ("stretch-to-fit").
    const char* CommandLineName;
};

// The six placements, in number order.
std::span<const TPlacementInfo> Placements();
// The placement with that number; throws ERangeError outside 0..5.
const TPlacementInfo& PlacementInfo(int placement);
// The placement with that command-line name (case ignored); nullptr when none has it.
const TPlacementInfo* FindPlacement(std::string_view commandLineName);

// The choices of the icon skin window: indices into the background and
// overlay image lists (0 = none), placements, and transparencies 0 (the
// image's own alpha) to 255 (invisible).
struct IconSkinSettings {
    int Background = 0;
    TPlacement BackgroundPlacement = plStretchToFit;
    int BackgroundTransparency = 0;
    int Overlay = 0;
    TPlacement OverlayPlacement = plStretchToFit;
    int OverlayTransparency = 0;
    bool operator==(const IconSkinSettings&) const = default;
};

// The size an image of imageSize is scaled to on an icon of iconSize:
// "Stretch to fit" gives the icon's size; the other placements fit an image
// that reaches the icon's width or height into the icon keeping its aspect
// ratio (never below 1 pixel), and keep an image smaller than the icon in
// both dimensions at its own size. An empty icon or image gives (0, 0).
TPoint FitPlacement(TPlacement placement, TPoint iconSize, TPoint imageSize);

// Top-left corner of a fitted image of fittedSize placed on an icon of
// iconSize ("Stretch to fit" and unknown placements: (0, 0)).
TPoint PlacementOffset(TPlacement placement, TPoint iconSize, TPoint fittedSize);

// One image laid on the icon: the image (nullptr = none), its placement and
// its transparency (clamped to 0..255).
struct TSkinLayer {
    const TBitmap* Image = nullptr;
    TPlacement Placement = plStretchToFit;
    int Transparency = 0;
};

// Skins `icon` into `target`: without a background the target is a copy of
// the icon, otherwise a 32-bit bitmap of the icon's size holding the fitted,
// placed and faded background with the icon blended over it; then the
// fitted, placed and faded overlay is blended over the target (fuchsia
// overlay pixels are skipped). Images are resampled with the Mitchell filter
// unless they keep their size. An empty background or overlay counts as none.
// Returns false when an error ended the operation (logged to the debug log),
// leaving the target as far as it got.
bool SkinIcon(const TBitmap& icon, TBitmap& target, const TSkinLayer& background, const TSkinLayer& overlay);

// The list of background or overlay images of the skin window: item 0 is the
// "none" picture, the rest are image files, each decoded on first use and
// kept with the item.
class TSkinImageList {
public:
    explicit TSkinImageList(std::string noneImagePath);

    int Count() const { return static_cast<int>(FItems.size()); }
    // Path of item `index`; empty outside the list.
    const std::string& Path(int index) const;
    // Appends every "*.png" under `folder` and its sub-folders, as full paths
    // in name order; a missing folder adds nothing.
    void AddFolder(const std::string& folder);
    // Appends an image file the user chose. Returns its index, or -1 (adding
    // nothing) when the file does not exist.
    int AddFile(const std::string& path);
    // The decoded image of item `index`, loaded on the first call. nullptr
    // outside the list or when the file cannot be decoded (also remembered).
    const TBitmap* Image(int index);

private:
    struct TItem {
        std::string Path;
        bool Loaded = false;
        // Null after loading when the file could not be decoded; held by
        // pointer so that images handed out stay put as items are added.
        std::unique_ptr<TBitmap> Image;
    };
    void Append(std::string path);

    std::vector<TItem> FItems;
};

// Where the lists of the skin window find their images: the program's
// templates folder and its application folder.
struct TSkinImageFolders {
    std::string Templates;
    std::string Application;
};

// The lists of the skin window: item 0 is "no_sign.png" of the templates
// folder, followed by the images of "IconOverlays/" or "IconBackgrounds/" in
// the application folder.
TSkinImageList MakeOverlayList(const TSkinImageFolders& folders);
TSkinImageList MakeBackgroundList(const TSkinImageFolders& folders);

// The settings the window starts with: the first overlay of the list when
// there is one (else none) and no background, both stretched to fit and
// opaque.
IconSkinSettings InitialSkinSettings(const TSkinImageList& overlays);

// SkinIcon with the images chosen in the settings. A choice of 0, outside the
// list or whose image cannot be decoded counts as none.
bool SkinIcon(const TBitmap& icon, TBitmap& target, const IconSkinSettings& settings, TSkinImageList& backgrounds,
              TSkinImageList& overlays);

} // namespace gs
