#pragma once

#include "core/base/Exceptions.h"
#include "core/imaging/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace gs {

using TByteBlock = std::vector<std::uint8_t>;

// An icon or cursor file, resource or image block that cannot be read, or an
// image that cannot be encoded. The message says what is wrong in plain words.
class EIconError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EIconError"; }
};

// Resource types of the 6-byte header of .ico/.cur files and group resources.
inline constexpr std::uint16_t IconResourceType = 1;
inline constexpr std::uint16_t CursorResourceType = 2;

// The first eight bytes of a directory entry, in file order. A width or height
// byte of 0 means 256 pixels. In cursor files Planes and BitCount hold the
// hotspot's X and Y.
struct TIconDirEntry {
    std::uint8_t Width = 0;
    std::uint8_t Height = 0;
    std::uint8_t ColourCount = 0;
    std::uint8_t Reserved = 0;
    std::uint16_t Planes = 0;
    std::uint16_t BitCount = 0;
    bool operator==(const TIconDirEntry&) const = default;
};

// One image (format) of an icon: its directory fields and its data block
// exactly as stored (a DIB header, colour table, XOR pixels and AND mask, or
// a PNG file).
class TIconImage {
public:
    // Takes the directory fields and the data as they are, then UpdateSize
    // (which corrects the size bytes and the bit count from the data).
    // Throws EIconError when the data is not a readable image.
    TIconImage(const TIconDirEntry& entry, TByteBlock data);
    virtual ~TIconImage() = default;
    TIconImage(const TIconImage&) = default;
    TIconImage& operator=(const TIconImage&) = delete;

    // A deep copy of this image.
    virtual std::unique_ptr<TIconImage> CreateCopy() const;

    // Directory bytes; 0 stands for 256 (see UpdateSize).
    std::uint8_t Width() const { return FEntry.Width; }
    std::uint8_t Height() const { return FEntry.Height; }
    std::uint8_t ColourCount() const { return FEntry.ColourCount; }
    std::uint8_t Reserved() const { return FEntry.Reserved; }
    std::uint16_t Planes() const { return FEntry.Planes; }
    // Bits per pixel of the data: the DIB header's bit count, 32 for PNG data.
    std::uint16_t BitCount() const { return FEntry.BitCount; }
    // Directory fields as they are written for an icon.
    const TIconDirEntry& Entry() const { return FEntry; }
    // Size in pixels that orders images: the smaller of the picture's width
    // and height (the directory byte without its 255 limit).
    int SizeKey() const { return FPixelWidth < FPixelHeight ? FPixelWidth : FPixelHeight; }

    // Hotspot of a cursor image (0, 0 for images read from icons).
    std::uint16_t HotspotX() const { return FHotspotX; }
    std::uint16_t HotspotY() const { return FHotspotY; }
    void SetHotspot(std::uint16_t x, std::uint16_t y);

    // The data block and its length in bytes.
    const TByteBlock& Data() const { return FData; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(FData.size()); }
    // Whether the data is a PNG file rather than a DIB.
    bool IsPng() const;
    // Size of the picture as its data states it (DIB header or PNG header).
    int PixelWidth() const { return FPixelWidth; }
    int PixelHeight() const { return FPixelHeight; }

    // Appends the data block to `out`.
    void SaveDataToStream(TByteBlock& out) const;
    // Sets both directory size bytes to the smaller of the data's width and
    // height, 256 and more written as 0, and the bit count to the data's.
    void UpdateSize();
    // The picture as a new 32-bit bitmap with straight alpha, top row first.
    // Throws EIconError when the data cannot be decoded.
    TBitmap GetBitmap() const;

protected:
    TIconImage() = default;
    // What the constructor above does, for subclasses that work out the
    // fields and data first.
    void SetContents(const TIconDirEntry& entry, TByteBlock data);

    TIconDirEntry FEntry;
    std::uint16_t FHotspotX = 0;
    std::uint16_t FHotspotY = 0;
    TByteBlock FData;
    int FPixelWidth = 0;
    int FPixelHeight = 0;
};

// An image read from a 16-byte directory entry of an .ico or .cur file.
class TFileIconPartStorage : public TIconImage {
public:
    // `file` is the whole file, `entryIndex` the entry's position in its
    // directory. Throws EIconError when the entry or its data block cannot be
    // read (running past the file's end, an unreadable or oversized image).
    TFileIconPartStorage(std::span<const std::uint8_t> file, std::size_t entryIndex,
                         std::uint16_t resourceType);
};

// An image read from a 14-byte group-icon directory entry plus the icon
// resource that entry names.
class TResourceIconPartStorage : public TIconImage {
public:
    // `groupEntry` holds the 14 bytes of the entry, `resource` the whole icon
    // resource (its length wins over the entry's byte count). Throws
    // EIconError when the resource is empty or not an image.
    TResourceIconPartStorage(std::span<const std::uint8_t> groupEntry, TByteBlock resource);
};

// Where a format stands in an icon's list: its bit count and its size (the
// smaller of width and height).
struct TFormatRank {
    int BitCount = 0;
    int Size = 0;
};
// The order in which the formats of an icon are listed: deepest first and,
// within a depth, largest first.
bool ListedBefore(const TFormatRank& format, const TFormatRank& other);

// The images of an icon, owned. At most 65,535 of them.
class TIconPartList {
public:
    std::uint16_t Count() const { return static_cast<std::uint16_t>(FItems.size()); }
    std::size_t Capacity() const { return FItems.capacity(); }
    // Reserves room; never below the current count.
    void SetCapacity(std::size_t capacity);
    // Takes ownership. Throws EIconError when the list already holds 65,535.
    TIconImage* Add(std::unique_ptr<TIconImage> image);
    // The image at `index`, or nullptr outside the list.
    TIconImage* Items(std::size_t index) const;
    TIconImage* operator[](std::size_t index) const { return Items(index); }
    // Removes and frees one image; nothing outside the list.
    void Delete(std::size_t index);
    void Clear();

    // Width ascending, then bit count ascending (order of saving).
    void SortBySize();
    // Bit count descending, then width descending (order of bitmap lists).
    void SortByDepth();

private:
    std::vector<std::unique_ptr<TIconImage>> FItems;
};

// Returns the bytes of the icon resource (RT_ICON) with the identifier, or
// nothing when the module holds none.
using TIconResourceLookup = std::function<std::optional<TByteBlock>(std::uint16_t id)>;

// A multi-resolution icon: the images of one .ico/.cur file or one group icon.
class TMultiResIcon {
public:
    TMultiResIcon() = default;
    TMultiResIcon(const TMultiResIcon& other) { Assign(other); }
    TMultiResIcon& operator=(const TMultiResIcon& other);
    virtual ~TMultiResIcon() = default;

    // Replaces the images by copies of the other icon's, in order, and takes
    // its resource type.
    virtual void Assign(const TMultiResIcon& other);

    TIconPartList& Images() { return FImages; }
    const TIconPartList& Images() const { return FImages; }
    std::uint16_t Count() const { return FImages.Count(); }
    // 1 for an icon, 2 for a cursor; written back by SaveToStream.
    std::uint16_t ResourceType() const { return FResourceType; }
    void SetResourceType(std::uint16_t type) { FResourceType = type; }

    // Reads an .ico or .cur file, replacing the images. Returns false when
    // the 6-byte header is refused (reserved word not 0, type not 1 or 2).
    // Entries that cannot be read are left out and described in Problems();
    // throws EIconError when the directory is truncated or no entry of a
    // non-empty directory can be read, EFileError when the file cannot be read.
    bool LoadFromFile(const std::filesystem::path& fileName);
    bool LoadFromStream(std::istream& stream);
    bool LoadFromBytes(std::span<const std::uint8_t> bytes);
    // Appends the images of a group-icon resource (header plus 14-byte
    // entries) whose icon resources `lookup` supplies. Returns false when the
    // header is refused; missing, empty or unreadable icon resources are left
    // out and described in Problems(). Throws EIconError when the group
    // directory is truncated.
    bool LoadFromResource(std::span<const std::uint8_t> groupData,
                          const TIconResourceLookup& lookup);
    // What was left out by the last load, one sentence per entry.
    const std::vector<std::string>& Problems() const { return FProblems; }
    // Records one more such sentence, for readers of other containers.
    void AddProblem(std::string problem) { FProblems.push_back(std::move(problem)); }

    // The .ico/.cur layout: header, directory, data blocks in order. Nothing
    // at all when the icon has no images.
    void SaveToStream(std::ostream& stream) const;
    TByteBlock SaveToBytes() const;
    // Saves atomically; an icon without images leaves the file untouched and
    // returns false. Throws EFileError when the file cannot be written.
    bool SaveToFile(const std::filesystem::path& fileName) const;

    void SortBySize() { FImages.SortBySize(); }
    void SortByDepth() { FImages.SortByDepth(); }

private:
    // Adds the image `read` makes; when it throws EIconError, records the
    // problem and returns its reason (empty on success).
    std::string AddLoaded(std::size_t index, std::size_t count,
                          const std::function<std::unique_ptr<TIconImage>()>& read);
    static void ThrowWhenNothingRead(std::size_t declared, std::size_t read, const std::string& firstReason);

    TIconPartList FImages;
    std::uint16_t FResourceType = IconResourceType;
    std::vector<std::string> FProblems;
};

// How a format is kept in an icon file: as a device-independent bitmap with
// an AND mask, or as a PNG file (32 bits with full alpha, the usual form of
// large formats).
enum class TFormatEncoding { Bitmap, Png };

// Encodes a bitmap as an icon image of `bitCount` bits per pixel (1, 4, 8,
// 16, 24 or 32). As a bitmap, with its AND mask: pixels with alpha 15 or less
// become transparent with colour 0, a source that is not 32 bits is fully
// opaque, and a 1, 4 or 8-bit format whose visible colours fit its palette
// keeps exactly those colours (only pictures with more are reduced). A 32-bit
// format encoded as PNG keeps its alpha as it is. Pictures larger than 256
// pixels are cut to 256 (1024 for a 32-bit PNG format, the largest of .icns
// files); that size is kept whole. The caller's bitmap is not
// changed. Throws EIconError for another bit count or an empty bitmap.
std::unique_ptr<TIconImage> EncodeIconImage(const TBitmap& bitmap, int bitCount,
                                            TFormatEncoding encoding = TFormatEncoding::Bitmap);

// A 32-bit format of that size holding a PNG file as it is.
std::unique_ptr<TIconImage> IconImageOfPng(TByteBlock png, int width, int height);

} // namespace gs
