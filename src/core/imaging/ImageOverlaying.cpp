/*
 * Composes skinned icons from an icon, a background layer and an overlay layer, and holds the
 * lazily loaded image lists the skin window chooses from. Each layer is copied, made 32-bit with
 * alpha, scaled by FitPlacement, positioned by PlacementOffset and faded by its transparency. The
 * background is laid unblended onto a cleared canvas, the icon is blended over it, and the overlay
 * is blended last. Settings hold list indices, which TSkinImageList::Image resolves, decoding each
 * file once.
 */
#include "core/imaging/ImageOverlaying.h"

#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/base/FileServices.h"
#include "core/base/TextCase.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/ImageProcessing.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "core/imaging/ImagingErrors.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

namespace gs {

namespace {

// Entries are in enum order, so PlacementInfo can index the table directly by placement number.
constexpr TPlacementInfo PlacementTable[PlacementCount] = {
    {plStretchToFit, "Stretch to fit", "stretch-to-fit"},
    {plTop, "Top", "top"},
    {plBottom, "Bottom", "bottom"},
    {plLeft, "Left", "left"},
    {plRight, "Right", "right"},
    {plCentral, "Central", "central"},
};

// The layer's image as a 32-bit bitmap scaled to its fitted size, faded by
// its transparency, with the place of its top-left corner on the icon.
struct TPreparedLayer {
    TBitmap Image;
    TPoint Offset;
};

TPreparedLayer PrepareLayer(const TSkinLayer& layer, TPoint iconSize)
{
    TPreparedLayer prepared;
    // A copy, so opacity, resampling and fading never change the list's cached image.
    prepared.Image = *layer.Image;
    // An image without alpha is laid down whole.
    if (prepared.Image.BitsPerPixel() != 32)
        SetAlphaOpaque(prepared.Image);
    const TPoint imageSize{prepared.Image.Width(), prepared.Image.Height()};
    const TPoint fitted = FitPlacement(layer.Placement, iconSize, imageSize);
    // Resampling to the same size would only blur the image (and could turn
    // fuchsia key pixels into near-fuchsia ones that get composited).
    if (fitted != imageSize)
        ResampleBitmap(fitted.X, fitted.Y, rfMitchell, prepared.Image, prepared.Image);
    prepared.Offset = PlacementOffset(layer.Placement, iconSize, fitted);
    // Fading happens after resampling by lowering each pixel's alpha by the clamped transparency.
    // 0 keeps the image's own alpha; 100 lowers every alpha by 100.
    AddToAlpha(prepared.Image, -std::clamp(layer.Transparency, 0, 255));
    return prepared;
}

void LayDown(const TPreparedLayer& layer, TBitmap& target, bool blend)
{
    const TBitmap& image = layer.Image;
    // The destination rectangle covers the fitted image at its offset on the target.
    const TRect destination{layer.Offset.X, layer.Offset.Y, layer.Offset.X + image.Width(),
                            layer.Offset.Y + image.Height()};
    CompositeRect(image, target, TRect{0, 0, image.Width(), image.Height()}, blend,
                  TRect{0, 0, target.Width(), target.Height()}, destination);
}

// A set pointer to an empty bitmap counts as no image.
bool HasImage(const TSkinLayer& layer) { return layer.Image != nullptr && !layer.Image->Empty(); }

TSkinImageList MakeSkinImageList(const TSkinImageFolders& folders, const char* subFolder)
{
    // The none picture is always item 0, so real choices start at index 1.
    TSkinImageList list(JoinPath(folders.Templates, "no_sign.png"));
    list.AddFolder(JoinPath(folders.Application, subFolder));
    return list;
}

// The image of a list choice; 0 and unusable choices are none.
const TBitmap* ChosenImage(TSkinImageList& list, int index)
{
    // An index past the end, or a file that does not decode, also gives nullptr through Image.
    return index > 0 ? list.Image(index) : nullptr;
}

} // namespace

std::span<const TPlacementInfo> Placements() { return PlacementTable; }

const TPlacementInfo& PlacementInfo(int placement)
{
    // Checked before indexing: for example, 6 or -1 throws.
    if (placement < 0 || placement >= PlacementCount)
        throw ERangeError("Unknown placement " + std::to_string(placement));
    return PlacementTable[placement];
}

const TPlacementInfo* FindPlacement(std::string_view commandLineName)
{
    // A linear, case-blind search, so "TOP" finds plTop.
    for (const TPlacementInfo& info : PlacementTable)
        if (SameText(commandLineName, info.CommandLineName))
            return &info;
    return nullptr;
}

TPoint FitPlacement(TPlacement placement, TPoint iconSize, TPoint imageSize)
{
    const std::int64_t w = iconSize.X;
    const std::int64_t h = iconSize.Y;
    const std::int64_t wi = imageSize.X;
    const std::int64_t hi = imageSize.Y;
    // The sizes are widened to 64 bits so the cross products below cannot overflow for int sizes.
    if (w <= 0 || h <= 0 || wi <= 0 || hi <= 0)
        return TPoint{0, 0};
    if (placement == plStretchToFit)
        return iconSize;
    // An image smaller than the icon on both sides keeps its size. One that equals or exceeds a
    // side is scaled to fit.
    if (wi < w && hi < h)
        return imageSize;
    // H/Hi > W/Wi compared and scaled in integers, so an exact quotient is
    // never truncated one short by floating-point error.
    if (h * wi > w * hi)
        return TPoint{iconSize.X, static_cast<int>(std::max<std::int64_t>(1, w * hi / wi))};
    return TPoint{static_cast<int>(std::max<std::int64_t>(1, h * wi / hi)), iconSize.Y};
}

TPoint PlacementOffset(TPlacement placement, TPoint iconSize, TPoint fittedSize)
{
    // For sizes from FitPlacement these are never negative. Halves round down, so a dx of 5
    // centres at 2.
    const int dx = iconSize.X - fittedSize.X;
    const int dy = iconSize.Y - fittedSize.Y;
    switch (placement) {
    case plTop:
        return TPoint{dx / 2, 0};
    case plBottom:
        return TPoint{dx / 2, dy};
    case plLeft:
        return TPoint{0, dy / 2};
    case plRight:
        return TPoint{dx, dy / 2};
    case plCentral:
        return TPoint{dx / 2, dy / 2};
    case plStretchToFit:
        break;
    }
    return TPoint{0, 0};
}

bool SkinIcon(const TBitmap& icon, TBitmap& target, const TSkinLayer& background, const TSkinLayer& overlay)
{
    try {
        const TPoint iconSize{icon.Width(), icon.Height()};
        // Without a background, the icon is copied in its own pixel format; the overlay can still
        // be laid on that copy.
        if (!HasImage(background) || icon.Empty()) {
            target = icon;
        } else {
            target = TBitmap(iconSize.X, iconSize.Y, pf32bit);
            // The canvas starts fully transparent, so any area the background leaves uncovered
            // stays transparent.
            ClearAlphaInRect(target, TRect{0, 0, iconSize.X, iconSize.Y});
            // The background replaces canvas pixels without blending; the icon is then blended
            // over the whole canvas.
            LayDown(PrepareLayer(background, iconSize), target, false);
            CompositeRect(icon, target, TRect{0, 0, iconSize.X, iconSize.Y}, true,
                          TRect{0, 0, iconSize.X, iconSize.Y}, TRect{0, 0, iconSize.X, iconSize.Y});
        }
        // The empty-icon check keeps an overlay off the copy of an empty icon.
        if (HasImage(overlay) && !icon.Empty())
            LayDown(PrepareLayer(overlay, iconSize), target, true);
        return true;
    } catch (const std::exception& error) {
        DebugMessage("SkinIcon: " + DescribeEscapedException(error));
        return false;
    }
}

TSkinImageList::TSkinImageList(std::string noneImagePath)
{
    Append(std::move(noneImagePath));
}

const std::string& TSkinImageList::Path(int index) const
{
    // A static empty string, so the reference returned for an out-of-range index stays valid.
    static const std::string None;
    if (index < 0 || index >= Count())
        return None;
    return FItems[static_cast<std::size_t>(index)].Path;
}

void TSkinImageList::AddFolder(const std::string& folder)
{
    std::error_code error;
    // The error code keeps is_directory from throwing; a missing or unreadable folder adds
    // nothing.
    if (!std::filesystem::is_directory(folder, error))
        return;
    std::vector<std::string> files;
    FindFiles(IncludeTrailingPathDelimiter(folder), "*.png", files, true, true);
    for (std::string& file : files)
        Append(std::move(file));
}

int TSkinImageList::AddFile(const std::string& path)
{
    std::error_code error;
    // An empty path, or one that is not a regular file, returns -1 and leaves the list unchanged.
    // A duplicate path is appended again.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return -1;
    Append(path);
    return Count() - 1;
}

void TSkinImageList::Append(std::string path)
{
    TItem item;
    item.Path = std::move(path);
    FItems.push_back(std::move(item));
}

const TBitmap* TSkinImageList::Image(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    TItem& item = FItems[static_cast<std::size_t>(index)];
    if (!item.Loaded) {
        // Loaded is set before reading, so a file that fails is tried only once; later calls
        // return nullptr without reading again.
        item.Loaded = true;
        // A picture that does not load stays empty in the list.
        if (std::optional<TBitmap> read = ReadImageFileIfReadable(item.Path))
            item.Image = std::make_unique<TBitmap>(std::move(*read));
    }
    // The bitmap lives behind a unique_ptr, so this pointer stays valid when FItems reallocates.
    return item.Image.get();
}

TSkinImageList MakeOverlayList(const TSkinImageFolders& folders)
{
    return MakeSkinImageList(folders, "IconOverlays/");
}

TSkinImageList MakeBackgroundList(const TSkinImageFolders& folders)
{
    return MakeSkinImageList(folders, "IconBackgrounds/");
}

IconSkinSettings InitialSkinSettings(const TSkinImageList& overlays)
{
    IconSkinSettings settings;
    // The count exceeds 1 only when the folder added images beyond the none item.
    settings.Overlay = overlays.Count() > 1 ? 1 : 0;
    return settings;
}

bool SkinIcon(const TBitmap& icon, TBitmap& target, const IconSkinSettings& settings, TSkinImageList& backgrounds,
              TSkinImageList& overlays)
{
    // Indices are resolved here, decoding the chosen images on first use. A choice of 0, out of
    // range, or whose file does not decode becomes a layer without an image.
    const TSkinLayer background{ChosenImage(backgrounds, settings.Background), settings.BackgroundPlacement,
                                settings.BackgroundTransparency};
    const TSkinLayer overlay{ChosenImage(overlays, settings.Overlay), settings.OverlayPlacement,
                             settings.OverlayTransparency};
    return SkinIcon(icon, target, background, overlay);
}

} // namespace gs
