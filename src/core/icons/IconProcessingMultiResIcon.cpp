/*
 * Reads and writes the .ico/.cur layout of a 6-byte header, a directory of entries, and the data
 * blocks they point to. TMultiResIcon turns each directory entry into a TIconImage subclass
 * through AddLoaded. An entry that fails with EIconError is recorded in FProblems and left out,
 * and ThrowWhenNothingRead throws only when not one image survives. Each image keeps its data
 * block as stored, and UpdateSize derives the directory size bytes and bit count from that data.
 * SaveToBytes writes the header, then a directory whose offsets it accumulates, then the blocks in
 * the same order.
 */
#include "core/icons/IconProcessingMultiResIcon.h"

#include "core/base/DebugLog.h"
#include "core/base/FileReading.h"
#include "core/base/SafeSave.h"
#include "core/icons/BinaryReading.h"
#include "core/icons/IconDibCodec.h"
#include "core/icons/IconImageCodec.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <ostream>
#include <string_view>

namespace gs {

namespace {

// Byte sizes of the header, a 16-byte file entry (eight field bytes plus a 32-bit size and
// offset), and a 14-byte group entry ending in a 16-bit resource id. MaxImages is the largest
// value the 16-bit Count can hold.
constexpr std::size_t HeaderSize = 6;
constexpr std::size_t FileEntrySize = 16;
constexpr std::size_t GroupEntrySize = 14;
constexpr std::size_t MaxImages = 65535;

// The 6-byte header shared by files and group resources.
struct TIconHeader {
    std::uint16_t Reserved = 0;
    std::uint16_t Type = 0;
    std::uint16_t Count = 0;
    // A refused header makes the loaders return false instead of throwing.
    bool Accepted() const
    {
        return Reserved == 0 && (Type == IconResourceType || Type == CursorResourceType);
    }
};

TIconHeader ReadHeader(TByteSpan bytes, std::string_view what)
{
    if (bytes.size() < HeaderSize)
        throw EIconError("truncated " + std::string(what) + ": " + std::to_string(bytes.size()) +
                         " bytes, the header alone needs 6");
    // Count is taken as declared; each caller checks it against the directory bytes that follow.
    return {PeekU16(bytes, 0), PeekU16(bytes, 2), PeekU16(bytes, 4)};
}

// The entry count that fits in `available` directory bytes, for messages.
std::string TruncatedDirectoryText(std::string_view what, std::size_t declared, std::size_t available,
                                   std::size_t entrySize, std::string_view holder)
{
    // Example: 3 entries declared, 40 directory bytes, 16-byte entries: complete is 2, giving "3
    // entries declared, file ends after 2".
    const std::size_t complete = available / entrySize;
    return "truncated " + std::string(what) + ": " + std::to_string(declared) +
           (declared == 1 ? " entry" : " entries") + " declared, " + std::string(holder) + " ends after " +
           std::to_string(complete);
}

// The caller must guarantee 8 bytes from `at`; the size and offset words after them are read
// separately.
TIconDirEntry ReadDirEntry(TByteSpan bytes, std::size_t at)
{
    return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3], PeekU16(bytes, at + 4),
            PeekU16(bytes, at + 6)};
}

void AppendU16(TByteBlock& out, std::uint16_t value)
{
    // Low byte first, matching the order the file layout is read in.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendU32(TByteBlock& out, std::uint32_t value)
{
    AppendU16(out, static_cast<std::uint16_t>(value));
    AppendU16(out, static_cast<std::uint16_t>(value >> 16));
}

std::string ImageText(std::size_t index, std::size_t count)
{
    // `index` is 0-based; the text counts from 1.
    return "image " + std::to_string(index + 1) + " of " + std::to_string(count);
}

} // namespace

// TIconImage ------------------------------------------------------------------

TIconImage::TIconImage(const TIconDirEntry& entry, TByteBlock data)
{
    SetContents(entry, std::move(data));
}

void TIconImage::SetContents(const TIconDirEntry& entry, TByteBlock data)
{
    FEntry = entry;
    FData = std::move(data);
    // UpdateSize comes last because it overwrites the size bytes and bit count just copied from
    // `entry`.
    UpdateSize();
}

std::unique_ptr<TIconImage> TIconImage::CreateCopy() const
{
    // Uses the defaulted copy constructor, so the data vector, hotspot and pixel size are
    // duplicated; TICL16IconImage overrides this.
    return std::unique_ptr<TIconImage>(new TIconImage(*this));
}

void TIconImage::SetHotspot(std::uint16_t x, std::uint16_t y)
{
    FHotspotX = x;
    FHotspotY = y;
}

bool TIconImage::IsPng() const
{
    return IsPngData(FData);
}

void TIconImage::SaveDataToStream(TByteBlock& out) const
{
    out.insert(out.end(), FData.begin(), FData.end());
}

void TIconImage::UpdateSize()
{
    const TIconDataInfo info = InspectIconData(FData);
    FPixelWidth = info.Width;
    FPixelHeight = info.Height;
    // A size byte of 0 stands for 256; larger pictures are written the same way.
    const int size = std::min(info.Width, info.Height);
    FEntry.Width = static_cast<std::uint8_t>(size >= 256 ? 0 : size);
    FEntry.Height = FEntry.Width;
    FEntry.BitCount = static_cast<std::uint16_t>(info.BitCount);
}

TBitmap TIconImage::GetBitmap() const
{
    // The PNG signature test alone picks the decoder.
    return IsPng() ? DecodeIconPng(FData) : DecodeIconDib(FData);
}

// TFileIconPartStorage --------------------------------------------------------

TFileIconPartStorage::TFileIconPartStorage(TByteSpan file, std::size_t entryIndex, std::uint16_t resourceType)
{
    // Entry 0 starts at byte 6, entry 2 at 6 + 2*16 = 38.
    const std::size_t at = HeaderSize + entryIndex * FileEntrySize;
    if (!RangeInside(at, FileEntrySize, file.size()))
        throw EIconError("directory entry " + std::to_string(entryIndex + 1) + " lies past the end of the file");
    TIconDirEntry entry = ReadDirEntry(file, at);
    const std::uint32_t size = PeekU32(file, at + 8);
    const std::uint32_t offset = PeekU32(file, at + 12);
    // A zero size is refused before the range check, so `rest.first(size)` never yields an empty
    // block.
    if (size == 0)
        throw EIconError("its data block is empty");
    if (!RangeInside(offset, size, file.size()))
        throw EIconError("its data block of " + std::to_string(size) + " bytes at offset " + std::to_string(offset) +
                         " runs past the end of the file (" + std::to_string(file.size()) + " bytes)");

    // `rest` runs from the block to the end of the file; the range check above guarantees offset
    // <= file size.
    const TByteSpan rest = file.subspan(offset);
    TByteSpan block = rest.first(size);
    // Only DIB data is re-measured, and only when bytes follow the declared block.
    if (!IsPngData(block) && size < rest.size()) {
        // Some writers put a wrong byte count in the directory; when the
        // block is too short for the colour rows its own header describes
        // and the file holds them, the header wins. Otherwise the block is
        // judged as declared below.
        std::optional<TIconDataInfo> info;
        try {
            // The header is inspected on `rest` so its own row counts are not limited by the
            // declared size. A failure here is ignored, and the declared block is then judged by
            // SetContents.
            info = InspectIconData(rest);
        } catch (const EIconError&) {
        }
        // Example: declared 1000, the header needs 1200 colour bytes and 1300 in full, and 2000
        // bytes remain: the block becomes 1300 bytes. With only 1250 remaining, it becomes 1250.
        if (info && info->ColourBytes > size) {
            block = rest.first(std::min(info->FullBytes, rest.size()));
            DebugMessage("Icon entry " + std::to_string(entryIndex + 1) + " declares " + std::to_string(size) +
                         " bytes but its bitmap takes " + std::to_string(block.size()));
        }
    }
    // In cursor files Planes and BitCount hold the hotspot. They are moved there, and Planes is
    // reset; BitCount is rewritten by UpdateSize anyway.
    if (resourceType == CursorResourceType) {
        SetHotspot(entry.Planes, entry.BitCount);
        entry.Planes = 1;
    }
    // The bytes are copied, so the image outlives the caller's file buffer.
    SetContents(entry, TByteBlock(block.begin(), block.end()));
}

// TResourceIconPartStorage ----------------------------------------------------

TResourceIconPartStorage::TResourceIconPartStorage(TByteSpan groupEntry, TByteBlock resource)
{
    if (groupEntry.size() < GroupEntrySize)
        throw EIconError("group directory entry of " + std::to_string(groupEntry.size()) +
                         " bytes is shorter than 14");
    if (resource.empty())
        throw EIconError("its icon resource is empty");
    // The entry's byte count is only logged when it differs; the resource's own length is what is
    // kept.
    const std::uint32_t declared = PeekU32(groupEntry, 8);
    if (declared != resource.size())
        DebugMessage("Group icon entry declares " + std::to_string(declared) + " bytes, its icon resource has " +
                     std::to_string(resource.size()));
    // The first 8 bytes of a group entry have the same layout as those of a file entry.
    SetContents(ReadDirEntry(groupEntry, 0), std::move(resource));
}

// TIconPartList ---------------------------------------------------------------

void TIconPartList::SetCapacity(std::size_t capacity)
{
    // Clamped between the current count and MaxImages, so a huge declared count reserves at most
    // 65535 slots.
    FItems.reserve(std::min(std::max(capacity, FItems.size()), MaxImages));
}

TIconImage* TIconPartList::Add(std::unique_ptr<TIconImage> image)
{
    // Keeps Count()'s 16-bit cast exact.
    if (FItems.size() >= MaxImages)
        throw EIconError("an icon holds at most 65535 images");
    FItems.push_back(std::move(image));
    return FItems.back().get();
}

TIconImage* TIconPartList::Items(std::size_t index) const
{
    return index < FItems.size() ? FItems[index].get() : nullptr;
}

void TIconPartList::Delete(std::size_t index)
{
    if (index < FItems.size())
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
}

void TIconPartList::Clear()
{
    FItems.clear();
    // Releases the storage as well, so SetCapacity afterwards starts from nothing.
    FItems.shrink_to_fit();
}

void TIconPartList::SortBySize()
{
    // Stable, so images with equal size and depth keep their loaded order. Example: 16px/32bit,
    // 16px/8bit, 32px/4bit ends as 16/8, 16/32, 32/4.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
        if (a->SizeKey() != b->SizeKey())
            return a->SizeKey() < b->SizeKey();
        return a->BitCount() < b->BitCount();
    });
}

bool ListedBefore(const TFormatRank& format, const TFormatRank& other)
{
    // Example: a 32-bit 16px format comes before an 8-bit 48px one; between two 32-bit formats the
    // 48px one comes first.
    if (format.BitCount != other.BitCount)
        return format.BitCount > other.BitCount;
    return format.Size > other.Size;
}

void TIconPartList::SortByDepth()
{
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
        return ListedBefore({a->BitCount(), a->SizeKey()}, {b->BitCount(), b->SizeKey()});
    });
}

// TMultiResIcon ---------------------------------------------------------------

TMultiResIcon& TMultiResIcon::operator=(const TMultiResIcon& other)
{
    // Without the guard, Assign's Clear would destroy the images it is about to copy.
    if (this != &other)
        Assign(other);
    return *this;
}

void TMultiResIcon::Assign(const TMultiResIcon& other)
{
    if (this == &other)
        return;
    // FProblems is neither copied nor cleared here.
    FImages.Clear();
    FImages.SetCapacity(other.Count());
    for (std::size_t i = 0; i < other.Count(); ++i)
        FImages.Add(other.Images().Items(i)->CreateCopy());
    FResourceType = other.FResourceType;
}

std::string TMultiResIcon::AddLoaded(std::size_t index, std::size_t count,
                                     const std::function<std::unique_ptr<TIconImage>()>& read)
{
    try {
        // read() runs inside the try, so range errors and missing resources thrown while building
        // the image are caught too. Other exception types propagate.
        FImages.Add(read());
        return {};
    } catch (const EIconError& error) {
        FProblems.push_back(ImageText(index, count) + " left out: " + error.what());
        DebugMessage(FProblems.back());
        // Returns the reason so the loader can keep the first one for ThrowWhenNothingRead.
        return error.what();
    }
}

void TMultiResIcon::ThrowWhenNothingRead(std::size_t declared, std::size_t read, const std::string& firstReason)
{
    // An empty directory, or any image read, is not an error.
    if (declared == 0 || read > 0)
        return;
    if (declared == 1)
        throw EIconError("the icon's image cannot be read: " + firstReason);
    throw EIconError("none of the icon's " + std::to_string(declared) + " images can be read; the first: " +
                     firstReason);
}

bool TMultiResIcon::LoadFromFile(const std::filesystem::path& fileName)
{
    const std::string bytes = ReadWholeFile(fileName);
    return LoadFromBytes(AsBytes(bytes));
}

bool TMultiResIcon::LoadFromStream(std::istream& stream)
{
    // Consumes the stream to its end before parsing.
    const TByteBlock bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    return LoadFromBytes(bytes);
}

bool TMultiResIcon::LoadFromBytes(TByteSpan bytes)
{
    // Cleared before the header check, so a refused header leaves an empty icon along with the
    // false result.
    FImages.Clear();
    FProblems.clear();
    const TIconHeader header = ReadHeader(bytes, "icon file");
    if (!header.Accepted())
        return false;
    // ReadHeader guarantees at least 6 bytes, so this cannot wrap.
    const std::size_t directoryBytes = bytes.size() - HeaderSize;
    // Dividing instead of multiplying Count by the entry size keeps the comparison free of
    // overflow.
    if (directoryBytes / FileEntrySize < header.Count)
        throw EIconError(TruncatedDirectoryText("icon directory", header.Count, directoryBytes, FileEntrySize,
                                                "file"));
    // The type is taken only once the directory is known to be complete.
    FResourceType = header.Type;
    FImages.SetCapacity(header.Count);
    std::string firstReason;
    for (std::size_t i = 0; i < header.Count; ++i) {
        std::string reason = AddLoaded(
            i, header.Count, [&] { return std::make_unique<TFileIconPartStorage>(bytes, i, header.Type); });
        // Successes return an empty reason, so only the first failure's text is kept.
        if (firstReason.empty())
            firstReason = std::move(reason);
    }
    ThrowWhenNothingRead(header.Count, FImages.Count(), firstReason);
    return true;
}

bool TMultiResIcon::LoadFromResource(TByteSpan groupData, const TIconResourceLookup& lookup)
{
    // Images are not cleared: a group's images are appended, and the resource type stays as it
    // was.
    FProblems.clear();
    const TIconHeader header = ReadHeader(groupData, "group icon directory");
    if (!header.Accepted())
        return false;
    const std::size_t directoryBytes = groupData.size() - HeaderSize;
    if (directoryBytes / GroupEntrySize < header.Count)
        throw EIconError(TruncatedDirectoryText("group icon directory", header.Count, directoryBytes,
                                                GroupEntrySize, "resource"));
    // Checked up front so an oversized group fails as a whole, not entry by entry inside Add.
    if (std::size_t{FImages.Count()} + header.Count > MaxImages)
        throw EIconError("an icon holds at most 65535 images");
    const std::size_t before = FImages.Count();
    FImages.SetCapacity(before + header.Count);
    std::string firstReason;
    for (std::size_t i = 0; i < header.Count; ++i) {
        // Within range because the directory size was checked above.
        const TByteSpan entry = groupData.subspan(HeaderSize + i * GroupEntrySize, GroupEntrySize);
        std::string reason = AddLoaded(i, header.Count, [&]() -> std::unique_ptr<TIconImage> {
            // The last 16-bit field of the group entry names the icon resource.
            const std::uint16_t id = PeekU16(entry, 12);
            std::optional<TByteBlock> resource = lookup(id);
            if (!resource)
                throw EIconError("icon resource " + std::to_string(id) + " is missing");
            return std::make_unique<TResourceIconPartStorage>(entry, std::move(*resource));
        });
        if (firstReason.empty())
            firstReason = std::move(reason);
    }
    // Only images added by this call count.
    ThrowWhenNothingRead(header.Count, FImages.Count() - before, firstReason);
    return true;
}

TByteBlock TMultiResIcon::SaveToBytes() const
{
    TByteBlock out;
    const std::size_t count = FImages.Count();
    // An empty icon gives zero bytes; SaveToFile relies on this to leave the file untouched.
    if (count == 0)
        return out;
    // The total is summed in size_t before anything is written, so the 32-bit offsets below cannot
    // wrap.
    std::size_t total = HeaderSize + FileEntrySize * count;
    for (std::size_t i = 0; i < count; ++i)
        total += FImages.Items(i)->Size();
    if (total > UINT32_MAX)
        throw EIconError("the icon's images take more than 4 GB, more than an icon file can hold");
    out.reserve(total);

    AppendU16(out, 0);
    AppendU16(out, FResourceType);
    AppendU16(out, static_cast<std::uint16_t>(count));
    // The first block follows the directory. Example: two images start at 6 + 32 = 38, and the
    // second at 38 plus the first's size.
    std::uint32_t offset = static_cast<std::uint32_t>(HeaderSize + FileEntrySize * count);
    const bool cursor = FResourceType == CursorResourceType;
    for (std::size_t i = 0; i < count; ++i) {
        const TIconImage& image = *FImages.Items(i);
        const TIconDirEntry& entry = image.Entry();
        out.insert(out.end(), {entry.Width, entry.Height, entry.ColourCount, entry.Reserved});
        // For cursors the hotspot goes back into the Planes and BitCount slots, mirroring how they
        // were read.
        AppendU16(out, cursor ? image.HotspotX() : entry.Planes);
        AppendU16(out, cursor ? image.HotspotY() : entry.BitCount);
        AppendU32(out, image.Size());
        AppendU32(out, offset);
        offset += image.Size();
    }
    // Blocks are written in directory order, which is what makes the offsets computed above
    // correct.
    for (std::size_t i = 0; i < count; ++i)
        FImages.Items(i)->SaveDataToStream(out);
    return out;
}

void TMultiResIcon::SaveToStream(std::ostream& stream) const
{
    const TByteBlock bytes = SaveToBytes();
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool TMultiResIcon::SaveToFile(const std::filesystem::path& fileName) const
{
    const TByteBlock bytes = SaveToBytes();
    // Returns false without touching an existing file.
    if (bytes.empty())
        return false;
    SaveFileAtomically(fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

} // namespace gs
