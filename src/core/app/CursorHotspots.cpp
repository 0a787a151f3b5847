/*
 * Reads, clamps, moves and reconciles the hot spots of a cursor document's formats. ReadFormat
 * gathers one section's size and its raw HotspotX/HotspotY values into a TStoredHotspot, and every
 * public function starts from that record; ClampHotspot and ScaleHotspot are the pure arithmetic
 * behind them. MoveHotspot and SettleHotspots first check IsCursorDocument and write both keys
 * only when the result differs from what is stored, so a call that changes nothing leaves the
 * document unmodified.
 */
#include "core/app/CursorHotspots.h"

#include "core/app/IconFormatList.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/DocumentViews.h"
#include "core/icons/IconContainerKinds.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace gs {

namespace {

// What a format's section says about its hot spot.
struct TStoredHotspot {
    // Kept so that SettleHotspots can write back to the right section after reading every format
    // first.
    std::string Section;
    int Width = 0;
    int Height = 0;
    // Whether the section has hot-spot keys; Stored is what they say (0 for a missing one).
    bool Keyed = false;
    TPoint Stored;
};

// The size comes from the decoded Image when it has pixels, otherwise from the section's Width and
// Height keys; a 32x32 picture gives 32x32 whatever Width says.
TStoredHotspot ReadFormat(TSkinFile& document, const std::string& section)
{
    TStoredHotspot format;
    format.Section = section;
    if (const TBitmap* picture = document.GetImage(section, "Image"); picture != nullptr && !picture->Empty()) {
        format.Width = picture->Width();
        format.Height = picture->Height();
    } else {
        format.Width = document.ReadInteger(section, "Width", 0);
        format.Height = document.ReadInteger(section, "Height", 0);
    }
    // Either key is enough, so a section with only HotspotX counts as keyed with Y read as 0.
    format.Keyed = document.KeyExists(section, HotspotXKey) || document.KeyExists(section, HotspotYKey);
    // Stored is the raw value, not clamped, so comparisons against it rewrite an out-of-range
    // spot: stored (40,5) in a 32x32 format clamps to (31,5), which differs and is written.
    format.Stored = {document.ReadInteger(section, HotspotXKey, 0), document.ReadInteger(section, HotspotYKey, 0)};
    return format;
}

TPoint Clamped(const TStoredHotspot& format) { return ClampHotspot(format.Stored, format.Width, format.Height); }

// Both keys are written together even when one coordinate changed, so a written format is always
// keyed afterwards.
void WriteHotspot(TSkinFile& document, const std::string& section, const TPoint& hotspot)
{
    document.WriteInteger(section, HotspotXKey, hotspot.X);
    document.WriteInteger(section, HotspotYKey, hotspot.Y);
}

} // namespace

bool IsCursorDocument(const TSkinFile& document)
{
    // A frame of an animated cursor ("busy.ani,1") is a cursor too.
    const std::optional<TIconContainerKind> kind = IconContainerKindOfName(document.SourceFileName());
    // A name of no known kind gives an empty optional, which equals neither kind.
    return kind == TIconContainerKind::Cur || kind == TIconContainerKind::Ani;
}

TPoint ClampHotspot(TPoint hotspot, int width, int height)
{
    // max(size - 1, 0) keeps the upper bound non-negative, so std::clamp's lo <= hi holds and a
    // zero or negative size gives 0; for example (40,-3) in 32x16 gives (31,0).
    return {std::clamp(hotspot.X, 0, std::max(width - 1, 0)), std::clamp(hotspot.Y, 0, std::max(height - 1, 0))};
}

TPoint ScaleHotspot(TPoint hotspot, int fromWidth, int fromHeight, int toWidth, int toHeight)
{
    // A zero source size would divide by zero; the result is then the origin.
    if (fromWidth <= 0 || fromHeight <= 0)
        return {};
    // 64-bit products: sizes come from files, hot spots from the user.
    const auto scale = [](int value, int from, int to) {
        // Negative coordinates count as 0 before scaling, and integer division rounds down: x 31
        // carried from 32 to 16 gives 31*16/32 = 15.
        return static_cast<int>(static_cast<long long>(std::max(value, 0)) * to / from);
    };
    // The second clamp catches a source point that lay outside its own picture and a target size
    // of zero.
    return ClampHotspot({scale(hotspot.X, fromWidth, toWidth), scale(hotspot.Y, fromHeight, toHeight)}, toWidth,
                        toHeight);
}

TFormatHotspot FormatHotspot(TSkinFile& document, const std::string& section)
{
    const TStoredHotspot format = ReadFormat(document, section);
    return {Clamped(format), format.Width, format.Height};
}

bool MoveHotspot(TSkinFile& document, const std::string& section, const TPoint& point)
{
    if (!IsCursorDocument(document))
        return false;
    const TStoredHotspot format = ReadFormat(document, section);
    // Clamping comes before the comparison, so a drag past the edge that clamps onto the stored
    // spot writes nothing.
    const TPoint moved = ClampHotspot(point, format.Width, format.Height);
    if (moved == format.Stored)
        return false;
    WriteHotspot(document, section, moved);
    // A document bound to no window is only modified, with nothing redrawn.
    if (TIntegratorCore* window = document.BoundWindow())
        window->Dispatch(veRedrawPreviews);
    return true;
}

bool SettleHotspots(TSkinFile& document)
{
    if (!IsCursorDocument(document))
        return false;
    std::vector<TStoredHotspot> formats;
    for (const std::string& section : IconFormatSections(document))
        formats.push_back(ReadFormat(document, section));

    // The strict greater-than keeps the first of several formats of equal area, and unkeyed
    // formats never become the source.
    std::optional<TStoredHotspot> largest;
    for (const TStoredHotspot& format : formats)
        if (format.Keyed && (!largest || format.Width * format.Height > largest->Width * largest->Height))
            largest = format;

    bool written = false;
    for (const TStoredHotspot& format : formats) {
        TPoint settled;
        // A keyed format keeps its own spot, only pulled inside its current size; an unkeyed one
        // inherits the largest keyed spot scaled down, e.g. (20,10) in 48x48 becomes (6,3) in
        // 16x16.
        if (format.Keyed)
            settled = Clamped(format);
        else if (largest)
            settled = ScaleHotspot(Clamped(*largest), largest->Width, largest->Height, format.Width, format.Height);
        if (settled == format.Stored)
            continue;
        // Writing makes the format keyed, so a later call treats this spot as its own rather than
        // inheriting again.
        WriteHotspot(document, format.Section, settled);
        written = true;
    }
    return written;
}

} // namespace gs
