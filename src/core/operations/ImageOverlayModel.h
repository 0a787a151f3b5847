#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageOverlaying.h"
#include "core/operations/CheckedBitmapLists.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gs {

class TCustomIniFile;

// Sections of the settings file that keep the image lists of the icon skin
// window between runs: keys "1", "2", ... with the image paths as values.
inline constexpr const char* OverlayFilesSection = "TImageOverlayForm_OverlayFiles";
inline constexpr const char* BackgroundFilesSection = "TImageOverlayForm_BackgroundFiles";

// Writes items 1 onward of `list` into `section`, replacing what the section held.
void StoreSkinImageList(TCustomIniFile& settings, const std::string& section, const TSkinImageList& list);
// Appends the stored paths of `section` that the list does not hold yet and
// that still name a file; stale paths are skipped.
void RestoreSkinImageList(const TCustomIniFile& settings, const std::string& section, TSkinImageList& list);

// The size an image of imageSize takes in a square box of `box` pixels,
// keeping its aspect ratio (never below 1 pixel); (0, 0) for an empty image.
TPoint FitIntoBox(TPoint imageSize, int box);
// A 32-bit copy of `image` fitted into a square box of `box` pixels with the
// Mitchell filter; an empty bitmap for an empty image.
TBitmap BoxThumbnail(const TBitmap& image, int box);

// What the icon skin window shows and collects: the two image lists, the
// chosen settings and the checked list of entries it previews them on. The
// entries are borrowed; the model changes only their Checked flags.
class TImageOverlayModel {
public:
    TImageOverlayModel(TCheckedBitmapLists& entries, const TSkinImageFolders& folders);

    TSkinImageList& Backgrounds() { return FBackgrounds; }
    TSkinImageList& Overlays() { return FOverlays; }
    TCheckedBitmapLists& Entries() { return FEntries; }

    const IconSkinSettings& Settings() const { return FSettings; }
    // Takes the settings, with choices outside the lists turned into none,
    // placements outside each list's offer into "Stretch to fit" and
    // transparencies clamped to 0..255.
    void SetSettings(IconSkinSettings settings);
    // Back to the settings the window starts with.
    void Reset();

    // The chosen images with their placements and transparencies; an image
    // that cannot be decoded counts as none. The images belong to the lists.
    TSkinLayer Background();
    TSkinLayer Overlay();

    // The entry's format shown in its row (the largest below 65 x 65, else
    // the smallest) and the one shown in the big picture (the largest), the
    // deepest among equal sizes; nullptr for an entry without formats or
    // outside the list.
    const TBitmap* RowBitmap(int entry) const;
    const TBitmap* BigPictureBitmap(int entry) const;
    // The entry the big picture shows: the selected one, else the first;
    // -1 for an empty list.
    int BigPictureEntry(int selected) const;
    // `bitmap` skinned with the current settings; nothing when skinning fails.
    std::optional<TBitmap> Skinned(const TBitmap& bitmap);

private:
    const TBitmapList* FormatsOf(int entry) const;

    TCheckedBitmapLists& FEntries;
    TSkinImageList FBackgrounds;
    TSkinImageList FOverlays;
    IconSkinSettings FSettings;
};

// Coalesces a burst of changes (a transparency slider being dragged) into
// one repaint: Schedule on each change starts the timer or postpones its
// next tick; on each tick the postponement is used up, and a tick without
// one stops the timer and repaints.
class TRepaintPostponer {
public:
    // True when the timer must be started.
    bool Schedule();
    // True when the timer must stop and the repaint happen now.
    bool Tick();
    bool Running() const { return FRunning; }

private:
    bool FRunning = false;
    bool FPostponed = false;
};

// A checked entry that could not be skinned; its icon kept all its formats.
struct TSkinProblem {
    std::string Name;
    std::string Message;
};

// Skins every format of each checked entry in place with the two layers.
// An entry is changed whole or not at all: when any of its formats fails,
// every format keeps its original pixels and the entry is reported by name.
// Unchecked entries and entries without formats are left alone.
std::vector<TSkinProblem> SkinCheckedLists(TCheckedBitmapLists& entries, const TSkinLayer& background,
                                           const TSkinLayer& overlay);

// Skins one format into a target; false (or an exception) when it failed.
using TFormatSkinner = std::function<bool(const TBitmap& format, TBitmap& target)>;
// SkinCheckedLists with the skinning of one format handed in.
std::vector<TSkinProblem> SkinCheckedLists(TCheckedBitmapLists& entries, const TFormatSkinner& skin);

} // namespace gs
