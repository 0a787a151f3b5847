#pragma once

#include "core/icons/IconFormatStorage.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/Bitmap.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace gs {

// The formats of one icon as 32-bit bitmaps with alpha, each labelled with
// the bit count it is stored at ("1", "4", "8", "24", "32"). This is the form
// in which documents, recolouring and overlays handle an icon's formats.
class TBitmapList {
public:
    TBitmapList() = default;
    TBitmapList(TBitmapList&& other) noexcept;
    TBitmapList& operator=(TBitmapList&& other) noexcept;
    TBitmapList(const TBitmapList&) = delete;
    TBitmapList& operator=(const TBitmapList&) = delete;
    // Frees the bitmaps unless KeepBitmaps(true) was set.
    ~TBitmapList();

    // The formats of an .ico, .cur or .icns file, or of one icon of an .icl,
    // .exe or .dll file named as "library.icl,3" (zero-based), each with how
    // it was stored. A refused icon header gives an empty list. Formats of a
    // file of one icon that cannot be read, or whose pictures cannot be decoded,
    // are left out and described in Problems(); when none is left, EIconError.
    // Throws EIconError for any other extension or a library that cannot be
    // read, std::out_of_range for an icon number the library does not have,
    // and whatever reading the icon file throws.
    static TBitmapList CreateFromFile(const std::string& fileName);
    // The formats of an icon, deepest first and, within a depth, largest
    // first, each with how it was stored, and the icon's resource type.
    // Sorts the icon's images into that order; changes nothing else.
    static TBitmapList CreateFromIcon(TMultiResIcon& icon);

    std::size_t Count() const { return FEntries.size(); }
    bool Empty() const { return FEntries.empty(); }

    // Appends an entry. The list owns the bitmap unless KeepBitmaps is set
    // when the list is freed.
    void AddBitmap(std::string bitCountText, TBitmap* bitmap, TFormatStorage storage = {});
    void AddBitmap(std::string bitCountText, std::unique_ptr<TBitmap> bitmap, TFormatStorage storage = {});

    // The label and bitmap of an entry; throw std::out_of_range outside the list.
    const std::string& Strings(std::size_t index) const { return FEntries.at(index).Text; }
    TBitmap* Bitmaps(std::size_t index) const { return FEntries.at(index).Bitmap; }
    // How an entry was stored when it was read (nothing known for new ones).
    const TFormatStorage& Storage(std::size_t index) const { return FEntries.at(index).Storage; }
    // The number in the entry's label; 0 when it holds no digit.
    int BitCount(std::size_t index) const;
    // 2, 16, 256 or 65536 for 1, 4, 8 and 16 bits; 0 for deeper formats.
    int ColourCount(std::size_t index) const;

    // 1 for the formats of an icon, 2 for those of a cursor.
    std::uint16_t ResourceType() const { return FResourceType; }
    void SetResourceType(std::uint16_t type) { FResourceType = type; }
    // The name the library or program the formats were read from gives
    // their icon; empty for an icon of a file of its own.
    const std::string& IconName() const { return FIconName; }
    // The formats the file that made the list held but that could not be
    // read, one sentence each.
    const std::vector<std::string>& Problems() const { return FProblems; }

    // When set, the bitmaps belong to someone else (an image cache, say)
    // and outlive the list.
    void KeepBitmaps(bool keep) { FKeepBitmaps = keep; }

    // The widest or highest format of the greatest depth seen on the way;
    // worked out once, so later changes to the list are not seen. nullptr
    // for an empty list.
    TBitmap* LargestBitmap();
    // The deepest, largest format smaller than the limits in both
    // directions; entry 0 when none is; nullptr for an empty list.
    TBitmap* BestBitmapBelow(int widthLimit, int heightLimit) const;

    // A new icon (or cursor, by the list's resource type) with one image per
    // entry, sorted by size. An entry whose pixels are still those of the
    // image it was read from is that image unchanged; any other is encoded
    // at its bit count, in its stored encoding or, for a new format, the one
    // `rules` give its size. A format that cannot be encoded is left out and
    // noted in the debug log.
    std::unique_ptr<TMultiResIcon> BuildIcon(const TIconEncodingRules& rules = {}) const;
    // Writes the entries as an .ico, .cur or .icns file, or over icon N of the
    // library named "library.icl,N", by the writer of the name's container
    // kind, new formats encoded by `rules`; an empty list writes nothing.
    // Throws EIconError, writing nothing, for names that cannot be written
    // (programs, pictures, a number outside the library) and when the
    // library cannot be read or written, EFileError when the file cannot be
    // written. Returns one sentence for each format the file's kind cannot
    // hold, which is left out.
    std::vector<std::string> SaveToFile(const std::string& fileName, const TIconEncodingRules& rules = {}) const;

    // The number in a label: the text from its first digit or minus sign to
    // its last digit, without the characters that belong to no number.
    static int BitCountOf(const std::string& text);

private:
    struct TEntry {
        std::string Text;
        TBitmap* Bitmap = nullptr;
        TFormatStorage Storage;
    };

    std::unique_ptr<TIconImage> EncodeEntry(const TEntry& entry, const TIconEncodingRules& rules) const;
    // CreateFromIcon; with `leaveOutUndecodable`, an image whose picture
    // cannot be decoded is left out and described in Problems() instead of
    // throwing, unless no picture at all can be decoded.
    static TBitmapList FromIcon(TMultiResIcon& icon, bool leaveOutUndecodable);
    // FromIcon of an icon read from a file of one icon, leaving out what
    // cannot be decoded, with the problems of reading it first.
    static TBitmapList FromFileIcon(TMultiResIcon& icon);

    void FreeBitmaps();

    std::vector<TEntry> FEntries;
    bool FKeepBitmaps = false;
    int FLargestIndex = -1;
    std::uint16_t FResourceType = IconResourceType;
    std::string FIconName;
    std::vector<std::string> FProblems;
};

} // namespace gs
