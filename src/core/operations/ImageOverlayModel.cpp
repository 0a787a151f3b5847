/*
 * Backs the skin dialog. It holds the background and overlay choices with their placement and
 * transparency, keeps them in range, and applies them to the checked entries of an icon library.
 * Image lists are stored in and restored from settings sections. Thumbnails are fitted into square
 * boxes, and the row and big-picture previews each pick one format per entry. TRepaintPostponer
 * merges repaint requests made while one is pending. SkinCheckedLists changes either every format
 * of an entry or none of them.
 */
#include "core/operations/ImageOverlayModel.h"

#include "core/icons/BitmapList.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

namespace gs {

namespace {

// Index 0 is skipped; a choice of 0 is treated as no image by ValidChoice and ChoiceImage.
bool ListHolds(const TSkinImageList& list, const std::string& path)
{
    for (int index = 1; index < list.Count(); ++index)
        if (list.Path(index) == path)
            return true;
    return false;
}

// A choice outside 1 to Count()-1 falls back to 0, no image.
int ValidChoice(int choice, const TSkinImageList& list) { return choice > 0 && choice < list.Count() ? choice : 0; }

// The placement is checked against the count offered for that layer; anything else becomes stretch
// to fit.
TPlacement ValidPlacement(TPlacement placement, int offered)
{
    return placement >= 0 && placement < offered ? placement : plStretchToFit;
}

// The image of a choice; none for 0 and for an image that cannot be decoded.
const TBitmap* ChoiceImage(TSkinImageList& list, int choice)
{
    const TBitmap* image = choice > 0 ? list.Image(choice) : nullptr;
    return image != nullptr && !image->Empty() ? image : nullptr;
}

} // namespace

void StoreSkinImageList(TCustomIniFile& settings, const std::string& section, const TSkinImageList& list)
{
    // Erasing first drops keys left over from a longer list. Paths are written under the keys "1",
    // "2" and so on, matching the list indices.
    settings.EraseSection(section);
    for (int index = 1; index < list.Count(); ++index)
        settings.WriteString(section, std::to_string(index), list.Path(index));
}

void RestoreSkinImageList(const TCustomIniFile& settings, const std::string& section, TSkinImageList& list)
{
    TStrings keys;
    settings.ReadSection(section, keys);
    // Empty paths and paths already in the list are skipped, so restoring the same section twice
    // adds nothing.
    for (const std::string& key : keys) {
        const std::string path = settings.ReadString(section, key, {});
        if (!path.empty() && !ListHolds(list, path))
            list.AddFile(path);
    }
}

TPoint FitIntoBox(TPoint imageSize, int box)
{
    // The sides are taken as 64-bit so that box * side cannot overflow. For example, 200x100 in a
    // box of 64 gives 64x32, and 1x1000 gives 1x64 because the short side is held at 1 or more.
    const std::int64_t w = imageSize.X;
    const std::int64_t h = imageSize.Y;
    if (w <= 0 || h <= 0 || box <= 0)
        return TPoint{0, 0};
    if (w >= h)
        return TPoint{box, static_cast<int>(std::max<std::int64_t>(1, box * h / w))};
    return TPoint{static_cast<int>(std::max<std::int64_t>(1, box * w / h)), box};
}

TBitmap BoxThumbnail(const TBitmap& image, int box)
{
    TBitmap thumbnail = image;
    if (thumbnail.Empty())
        return TBitmap();
    thumbnail.SetPixelFormat(pf32bit);
    const TPoint size = FitIntoBox(TPoint{image.Width(), image.Height()}, box);
    // The longer side always becomes the box, so small images are scaled up too: 16x16 in a box of
    // 48 becomes 48x48. Resampling is skipped only when the size already matches.
    if (size != TPoint{image.Width(), image.Height()})
        ResampleBitmap(size.X, size.Y, rfMitchell, thumbnail, thumbnail);
    return thumbnail;
}

TImageOverlayModel::TImageOverlayModel(TCheckedBitmapLists& entries, const TSkinImageFolders& folders)
    : FEntries(entries), FBackgrounds(MakeBackgroundList(folders)), FOverlays(MakeOverlayList(folders)),
      FSettings(InitialSkinSettings(FOverlays))
{
}

// Every field is brought into range before it is stored, so Background and Overlay never see a bad
// choice, placement or transparency.
void TImageOverlayModel::SetSettings(IconSkinSettings settings)
{
    settings.Background = ValidChoice(settings.Background, FBackgrounds);
    settings.Overlay = ValidChoice(settings.Overlay, FOverlays);
    settings.BackgroundPlacement = ValidPlacement(settings.BackgroundPlacement, BackgroundPlacementCount);
    settings.OverlayPlacement = ValidPlacement(settings.OverlayPlacement, PlacementCount);
    settings.BackgroundTransparency = std::clamp(settings.BackgroundTransparency, 0, 255);
    settings.OverlayTransparency = std::clamp(settings.OverlayTransparency, 0, 255);
    FSettings = settings;
}

void TImageOverlayModel::Reset() { FSettings = InitialSkinSettings(FOverlays); }

TSkinLayer TImageOverlayModel::Background()
{
    return TSkinLayer{ChoiceImage(FBackgrounds, FSettings.Background), FSettings.BackgroundPlacement,
                      FSettings.BackgroundTransparency};
}

TSkinLayer TImageOverlayModel::Overlay()
{
    return TSkinLayer{ChoiceImage(FOverlays, FSettings.Overlay), FSettings.OverlayPlacement,
                      FSettings.OverlayTransparency};
}

// For formats of 16, 32, 48 and 128 it picks 48, the deeper of two 48s. When the only formats are
// 128 and 256 it returns 128, the first of the narrowest width. Null and empty slots are ignored,
// and an entry with none of either gives null.
const TBitmap* TImageOverlayModel::RowBitmap(int entry) const
{
    const TBitmapList* formats = FormatsOf(entry);
    if (formats == nullptr)
        return nullptr;
    // The largest format that fits a row, the deepest among equals; an icon
    // with only larger formats shows its smallest, fitted into the row.
    const TBitmap* best = nullptr;
    int bestBits = 0;
    const TBitmap* smallest = nullptr;
    for (std::size_t index = 0; index < formats->Count(); ++index) {
        const TBitmap* bitmap = formats->Bitmaps(index);
        if (bitmap == nullptr || bitmap->Empty())
            continue;
        if (smallest == nullptr || bitmap->Width() < smallest->Width())
            smallest = bitmap;
        const int bits = formats->BitCount(index);
        // A format is offered only when both its sides are below 65, but it still counts as a
        // candidate for the smallest.
        if (bitmap->Width() >= 65 || bitmap->Height() >= 65)
            continue;
        if (best == nullptr || bitmap->Width() > best->Width() ||
            (bitmap->Width() == best->Width() && bits > bestBits)) {
            best = bitmap;
            bestBits = bits;
        }
    }
    return best != nullptr ? best : smallest;
}

const TBitmap* TImageOverlayModel::BigPictureBitmap(int entry) const
{
    const TBitmapList* formats = FormatsOf(entry);
    if (formats == nullptr)
        return nullptr;
    // The widest format, the deepest among equals; worked out each time, as
    // the list may change between calls.
    const TBitmap* largest = nullptr;
    int largestBits = 0;
    for (std::size_t index = 0; index < formats->Count(); ++index) {
        const TBitmap* bitmap = formats->Bitmaps(index);
        if (bitmap == nullptr || bitmap->Empty())
            continue;
        const int bits = formats->BitCount(index);
        if (largest == nullptr || bitmap->Width() > largest->Width() ||
            (bitmap->Width() == largest->Width() && bits > largestBits)) {
            largest = bitmap;
            largestBits = bits;
        }
    }
    return largest;
}

const TBitmapList* TImageOverlayModel::FormatsOf(int entry) const
{
    // FEntries refers to the caller's list, so the bound is checked against its current size on
    // each call.
    if (entry < 0 || entry >= static_cast<int>(FEntries.size()))
        return nullptr;
    return FEntries[static_cast<std::size_t>(entry)].Bitmaps;
}

int TImageOverlayModel::BigPictureEntry(int selected) const
{
    if (FEntries.empty())
        return -1;
    // An out-of-range selection shows the first entry; there is no entry to show only when the
    // list is empty.
    return selected >= 0 && selected < static_cast<int>(FEntries.size()) ? selected : 0;
}

std::optional<TBitmap> TImageOverlayModel::Skinned(const TBitmap& bitmap)
{
    TBitmap target;
    // Gives no result when SkinIcon reports failure; the layers come from the current settings.
    if (!SkinIcon(bitmap, target, Background(), Overlay()))
        return std::nullopt;
    return target;
}

// A request made while a run is pending only marks it postponed. For example: Schedule gives true,
// Schedule gives false, Tick gives false and clears the mark, Tick gives true. The repaint thus
// waits one full tick after the last request.
bool TRepaintPostponer::Schedule()
{
    if (FRunning) {
        FPostponed = true;
        return false;
    }
    FRunning = true;
    FPostponed = false;
    return true;
}

bool TRepaintPostponer::Tick()
{
    if (!FRunning)
        return false;
    if (FPostponed) {
        FPostponed = false;
        return false;
    }
    FRunning = false;
    return true;
}

std::vector<TSkinProblem> SkinCheckedLists(TCheckedBitmapLists& entries, const TSkinLayer& background,
                                           const TSkinLayer& overlay)
{
    // Wraps SkinIcon with both layers captured by reference; they are used only during this call.
    return SkinCheckedLists(entries, [&](const TBitmap& format, TBitmap& target) {
        return SkinIcon(format, target, background, overlay);
    });
}

std::vector<TSkinProblem> SkinCheckedLists(TCheckedBitmapLists& entries, const TFormatSkinner& skin)
{
    std::vector<TSkinProblem> problems;
    for (TCheckedBitmapList& entry : entries) {
        if (!entry.Checked || entry.Bitmaps == nullptr)
            continue;
        TBitmapList& formats = *entry.Bitmaps;
        // Every format is skinned into a copy first, so that a failure part
        // way leaves the icon as it was rather than half skinned.
        std::vector<TBitmap> skinned(formats.Count());
        std::string failure;
        for (std::size_t index = 0; index < formats.Count() && failure.empty(); ++index) {
            const TBitmap* format = formats.Bitmaps(index);
            if (format == nullptr)
                continue;
            // A false return and a thrown exception are both recorded as the entry's one problem,
            // under the entry's name.
            try {
                if (!skin(*format, skinned[index]))
                    failure = "The skin could not be applied to the format " + std::to_string(format->Width()) +
                              "x" + std::to_string(format->Height()) + ".";
            } catch (const std::exception& error) {
                failure = error.what();
            }
        }
        if (!failure.empty()) {
            problems.push_back(TSkinProblem{entry.Name, failure});
            continue;
        }
        // Reached only when every format was skinned; each result is moved into its format, and
        // null slots stay as they were.
        for (std::size_t index = 0; index < formats.Count(); ++index)
            if (TBitmap* format = formats.Bitmaps(index))
                *format = std::move(skinned[index]);
    }
    return problems;
}

} // namespace gs
