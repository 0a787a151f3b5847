/*
 * Turns icon files, single-icon containers and one icon of a library into a list of decoded
 * pictures, one entry per image, and turns such a list back into an icon for saving. Each entry
 * holds its bit depth as text, a bitmap pointer and the storage details of the image it came from.
 * When an entry is encoded, the original encoded image is reused if its depth and pixels still
 * match; otherwise the entry is encoded afresh under the given rules. Images that fail to decode
 * are recorded in the problem list instead of stopping the load.
 */
#include "core/icons/BitmapList.h"

#include "core/base/DebugLog.h"
#include "core/base/FileReading.h"
#include "core/base/FileServices.h"
#include "core/icons/IconContainerKinds.h"
#include "core/icons/IconProcessingStorageLibrary.h"

#include <charconv>
#include <climits>
#include <stdexcept>
#include <utility>

namespace gs {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The icon number of "FILE,N" as the libraries count them; -1 (no icon)
// for a plain file name.
int IconNumber(const TIconSourceName& name)
{
    // An index above INT_MAX is treated like no index and gives -1, for which LibraryIcon then
    // throws.
    return name.Index && *name.Index <= static_cast<std::size_t>(INT_MAX) ? static_cast<int>(*name.Index) : -1;
}

// The icon at `index` of a library, as the string list of its icons
// reports a bad index.
TMultiResIcon& LibraryIcon(TIconLibrary& library, int index)
{
    // A negative number never reaches the library, so a plain file name and a bad index end in the
    // same out_of_range message.
    TMultiResIcon* icon = index >= 0 ? library.Icons().Icons(static_cast<std::size_t>(index)) : nullptr;
    if (icon == nullptr)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *icon;
}

TIconLibrary OpenLibrary(const std::string& fileName)
{
    TIconLibrary library;
    library.LoadFromFile(fileName);
    return library;
}

// Whether two pictures show the same pixels, whatever their pixel formats.
bool SamePixels(const TBitmap& a, const TBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    // When both pictures are 32-bit they are compared directly. Otherwise both copies are first
    // converted to 32 bits, so that, say, a 4-bit original and its unchanged 32-bit copy compare
    // equal.
    if (a.PixelFormat() == pf32bit && b.PixelFormat() == pf32bit)
        return a == b;
    TBitmap a32 = a;
    TBitmap b32 = b;
    a32.SetPixelFormat(pf32bit);
    b32.SetPixelFormat(pf32bit);
    return a32 == b32;
}

} // namespace

// The source is left with no entries, no cached index and no problems, so its destructor frees
// nothing that now belongs to this list.
TBitmapList::TBitmapList(TBitmapList&& other) noexcept
    : FEntries(std::exchange(other.FEntries, {})), FKeepBitmaps(other.FKeepBitmaps),
      FLargestIndex(std::exchange(other.FLargestIndex, -1)), FResourceType(other.FResourceType),
      FIconName(std::move(other.FIconName)), FProblems(std::exchange(other.FProblems, {}))
{
}

TBitmapList& TBitmapList::operator=(TBitmapList&& other) noexcept
{
    if (this != &other) {
        // This list's own bitmaps are released before the other list's entries are taken over.
        FreeBitmaps();
        FEntries = std::exchange(other.FEntries, {});
        FKeepBitmaps = other.FKeepBitmaps;
        FLargestIndex = std::exchange(other.FLargestIndex, -1);
        FResourceType = other.FResourceType;
        FIconName = std::move(other.FIconName);
        FProblems = std::exchange(other.FProblems, {});
    }
    return *this;
}

TBitmapList::~TBitmapList() { FreeBitmaps(); }

void TBitmapList::FreeBitmaps()
{
    // With FKeepBitmaps set, the bitmaps belong elsewhere and only the entries are dropped.
    if (!FKeepBitmaps)
        for (auto& entry : FEntries)
            delete entry.Bitmap;
    FEntries.clear();
}

TBitmapList TBitmapList::CreateFromFile(const std::string& fileName)
{
    const auto kind = IconContainerKindOfName(fileName);
    const TIconSourceName name = TIconSourceName::Parse(fileName);
    if (kind == TIconContainerKind::Ico || kind == TIconContainerKind::Cur) {
        TMultiResIcon icon;
        // A file that fails to load gives an empty list rather than an exception.
        if (!icon.LoadFromFile(name.File))
            return {};
        return FromFileIcon(icon);
    }
    if (kind && !HoldsManyIcons(*kind)) {
        const std::string bytes = ReadWholeFile(name.File);
        TIconList icons = IconContainerKindInfo(*kind).Read(name.File, AsBytes(bytes));
        // Only the first icon of the container is used.
        return FromFileIcon(*icons.Icons(0));
    }
    // This point is reached only for an unknown extension or for a container holding many icons.
    if (!kind)
        throw EIconError("Invalid file extension in TBitmapList.LoadFromIcon");
    TIconLibrary library = OpenLibrary(name.File);
    const int number = IconNumber(name);
    // LibraryIcon throws for a negative number, so the cast on the next line never sees -1.
    TBitmapList list = CreateFromIcon(LibraryIcon(library, number));
    list.FIconName = library.Icons().Names(static_cast<std::size_t>(number));
    return list;
}

TBitmapList TBitmapList::CreateFromIcon(TMultiResIcon& icon) { return FromIcon(icon, false); }

TBitmapList TBitmapList::FromFileIcon(TMultiResIcon& icon)
{
    // Images that do not decode are left out. The icon's own reading problems are placed ahead of
    // those decoding problems.
    TBitmapList list = FromIcon(icon, true);
    list.FProblems.insert(list.FProblems.begin(), icon.Problems().begin(), icon.Problems().end());
    return list;
}

TBitmapList TBitmapList::FromIcon(TMultiResIcon& icon, bool leaveOutUndecodable)
{
    TBitmapList list;
    list.FEntries.reserve(icon.Count());
    list.FResourceType = icon.ResourceType();
    // Entries follow the icon's depth order. BuildIcon later sorts the rebuilt icon by size
    // instead.
    icon.SortByDepth();
    std::string firstReason;
    for (std::size_t i = 0; i < icon.Count(); ++i) {
        const TIconImage& image = *icon.Images()[i];
        // Reading only looks at a picture's header; damaged pixel data is
        // found here, where the pictures are decoded.
        std::unique_ptr<TBitmap> picture;
        try {
            picture = std::make_unique<TBitmap>(image.GetBitmap());
        } catch (const EIconError& error) {
            if (!leaveOutUndecodable)
                throw;
            if (firstReason.empty())
                firstReason = error.what();
            // The message looks like "the 32x32 8-bit image left out: " followed by the error
            // text.
            list.FProblems.push_back("the " + std::to_string(image.PixelWidth()) + "x" +
                                     std::to_string(image.PixelHeight()) + " " + std::to_string(image.BitCount()) +
                                     "-bit image left out: " + error.what());
            DebugMessage(list.FProblems.back());
            continue;
        }
        list.AddBitmap(std::to_string(image.BitCount()), std::move(picture), StorageOf(image));
    }
    // An icon with no images gives an empty list without throwing. This throws only when every
    // image failed to decode.
    if (list.Empty() && !list.FProblems.empty())
        throw EIconError("none of the icon's pictures can be decoded; the first: " + firstReason);
    return list;
}

void TBitmapList::AddBitmap(std::string bitCountText, TBitmap* bitmap, TFormatStorage storage)
{
    FEntries.push_back({std::move(bitCountText), bitmap, std::move(storage)});
}

void TBitmapList::AddBitmap(std::string bitCountText, std::unique_ptr<TBitmap> bitmap, TFormatStorage storage)
{
    FEntries.reserve(FEntries.size() + 1); // so that a failed append cannot leak the bitmap
    AddBitmap(std::move(bitCountText), bitmap.release(), std::move(storage));
}

// The digits and minus signs between the first digit or '-' and the last digit must parse as a
// whole number. For example, "32-bit" gives "32" and then 32; "8-4" stops parsing at the '-' and
// gives 0; text without digits gives 0.
int TBitmapList::BitCountOf(const std::string& text)
{
    const auto first = text.find_first_of("-0123456789");
    const auto last = text.find_last_of("0123456789");
    if (first == std::string::npos || last == std::string::npos || last < first)
        return 0;
    std::string number;
    for (std::size_t i = first; i <= last; ++i)
        if (IsDigit(text[i]) || text[i] == '-')
            number += text[i];
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc() && end == number.data() + number.size() ? value : 0;
}

int TBitmapList::BitCount(std::size_t index) const { return BitCountOf(Strings(index)); }

int TBitmapList::ColourCount(std::size_t index) const
{
    // Depths other than 1, 4, 8 and 16, including unparsable texts, give 0.
    switch (BitCount(index)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 16: return 65536;
    default: return 0;
    }
}

TBitmap* TBitmapList::LargestBitmap()
{
    // The result is cached in FLargestIndex. While it stays -1 (nothing found), every call scans
    // again.
    if (FLargestIndex < 0) {
        int bestWidth = 0;
        int bestHeight = 0;
        int bestBits = 0;
        for (std::size_t i = 0; i < FEntries.size(); ++i) {
            const TBitmap* bitmap = FEntries[i].Bitmap;
            if (bitmap == nullptr)
                continue;
            const int bits = BitCount(i);
            // An entry wins when it is wider or taller than the best so far and at least as deep.
            // For example, after a 32x32 32-bit entry, a 48x48 8-bit entry is not taken.
            if ((bitmap->Width() > bestWidth || bitmap->Height() > bestHeight) && bits >= bestBits) {
                bestWidth = bitmap->Width();
                bestHeight = bitmap->Height();
                bestBits = bits;
                FLargestIndex = static_cast<int>(i);
            }
        }
    }
    return FLargestIndex >= 0 && static_cast<std::size_t>(FLargestIndex) < FEntries.size()
               ? FEntries[static_cast<std::size_t>(FLargestIndex)].Bitmap
               : nullptr;
}

TBitmap* TBitmapList::BestBitmapBelow(int widthLimit, int heightLimit) const
{
    if (FEntries.empty())
        return nullptr;
    int bestWidth = 0;
    int bestHeight = 0;
    int bestBits = 0;
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        const TBitmap* bitmap = FEntries[i].Bitmap;
        if (bitmap == nullptr)
            continue;
        const int bits = BitCount(i);
        // An entry must be strictly inside both limits, at least as large as the best so far and
        // strictly deeper. Because bestBits starts at 0, an entry whose depth text parses to 0 is
        // never chosen.
        if (bitmap->Width() < widthLimit && bitmap->Width() >= bestWidth && bitmap->Height() < heightLimit &&
            bitmap->Height() >= bestHeight && bits > bestBits) {
            bestWidth = bitmap->Width();
            bestHeight = bitmap->Height();
            bestBits = bits;
            bestIndex = i;
        }
    }
    // When no entry qualifies, the first entry's bitmap is returned whatever its size, and it may
    // be null.
    return FEntries[bestIndex].Bitmap;
}

std::unique_ptr<TIconImage> TBitmapList::EncodeEntry(const TEntry& entry, const TIconEncodingRules& rules) const
{
    // This needs a non-null bitmap; BuildIcon skips entries without one.
    const TBitmap& bitmap = *entry.Bitmap;
    const int bitCount = BitCountOf(entry.Text);
    std::unique_ptr<TIconImage> image;
    const TIconImage* stored = entry.Storage.Stored.get();
    try {
        // The original encoded image is reused only when its depth equals the entry's and its
        // pixels equal the current bitmap, so an unedited image keeps its original bytes.
        // StoredPixels, when present, is compared instead of decoding the stored image again.
        if (stored != nullptr && stored->BitCount() == bitCount &&
            SamePixels(entry.Storage.StoredPixels ? *entry.Storage.StoredPixels : stored->GetBitmap(), bitmap))
            image = stored->CreateCopy();
    } catch (const EIconError&) {
        // A stored image that no longer decodes is simply encoded afresh.
    }
    // The entry's own encoding comes first; otherwise the rules pick one from the size and depth.
    if (!image)
        image = EncodeIconImage(bitmap, bitCount,
                                entry.Storage.Encoding.value_or(rules.EncodingFor(bitmap.Width(), bitmap.Height(), bitCount)));
    // The hotspot is applied to reused images as well, so a changed hotspot is saved.
    image->SetHotspot(entry.Storage.HotspotX, entry.Storage.HotspotY);
    return image;
}

std::unique_ptr<TMultiResIcon> TBitmapList::BuildIcon(const TIconEncodingRules& rules) const
{
    auto icon = std::make_unique<TMultiResIcon>();
    icon->SetResourceType(FResourceType);
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        if (FEntries[i].Bitmap == nullptr)
            continue;
        try {
            // An entry that fails to encode is logged and left out, and the icon is built from the
            // remaining entries.
            icon->Images().Add(EncodeEntry(FEntries[i], rules));
        } catch (const EIconError& error) {
            DebugMessage("Format " + std::to_string(i) + " (" + FEntries[i].Text + " bits) left out of the icon: " +
                         error.what());
        }
    }
    icon->SortBySize();
    return icon;
}

std::vector<std::string> TBitmapList::SaveToFile(const std::string& fileName, const TIconEncodingRules& rules) const
{
    return SaveIconToContainer(fileName, BuildIcon(rules));
}

} // namespace gs
