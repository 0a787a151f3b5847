#pragma once

#include "core/icons/BinaryReading.h"
#include "core/icons/IconContainerKinds.h"
#include "core/icons/IconLibraryErrors.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/icons/NeResourceReader.h"
#include "core/icons/PeResourceReader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gs {

// Caption of the progress shown while an icon library is written.
inline constexpr const char* UpdatingIconLibraryCaption = "Updating icon library";

// Called once per icon written: icons done so far and the total.
using TIconLibraryProgress = std::function<void(std::size_t done, std::size_t total)>;

// An image read from a 16-bit icon library: the first 12 bytes of its group
// directory entry and the bytes of its icon resource. Unlike the other image
// kinds it keeps the entry's width and height bytes as they are.
class TICL16IconImage : public TIconImage {
public:
    // The data is the resource cut to the entry's byte count, so that the
    // alignment padding after it is not taken for image data; a byte count
    // larger than the resource takes the whole resource. Throws EIconError
    // when the data is not a readable image.
    TICL16IconImage(TByteSpan groupEntry, TByteSpan resource);
    std::unique_ptr<TIconImage> CreateCopy() const override;

private:
    TICL16IconImage(const TICL16IconImage&) = default;
};

// A multi-resolution icon that carries its name in a library.
class TICL16Icon : public TMultiResIcon {
public:
    explicit TICL16Icon(std::string name = {}) : FName(std::move(name)) {}
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }

private:
    std::string FName;
};

// An ordered list of named icons that owns its icons.
class TIconList {
public:
    TIconList() = default;
    TIconList(TIconList&&) = default;
    TIconList& operator=(TIconList&&) = default;

    std::size_t Count() const { return FItems.size(); }
    bool Empty() const { return FItems.empty(); }
    // Name and icon at `index`; Names throws std::out_of_range outside the
    // list, Icons returns nullptr there.
    const std::string& Names(std::size_t index) const { return FItems.at(index).Name; }
    void SetName(std::size_t index, std::string name) { FItems.at(index).Name = std::move(name); }
    TMultiResIcon* Icons(std::size_t index) const;
    // Position of the first icon with the name (compared exactly), or -1.
    int IndexOf(const std::string& name) const;

    // Appends an icon and returns its position. An empty name becomes the
    // icon's 1-based position as decimal text.
    std::size_t AddIcon(std::string name, std::unique_ptr<TMultiResIcon> icon);
    // Inserts an icon before `index` (at the end when index >= Count()).
    void InsertObject(std::size_t index, std::string name, std::unique_ptr<TMultiResIcon> icon);
    // Removes and frees one icon; nothing happens outside the list.
    void Delete(std::size_t index);
    void Clear() { FItems.clear(); }

private:
    struct TItem {
        std::string Name;
        std::unique_ptr<TMultiResIcon> Icon;
    };
    std::vector<TItem> FItems;
};

// Common base of the readers: the file name, and the names and icons read.
class TIconLibraryParser {
public:
    explicit TIconLibraryParser(std::filesystem::path fileName) : FFileName(std::move(fileName)) {}
    virtual ~TIconLibraryParser() = default;
    TIconLibraryParser(const TIconLibraryParser&) = delete;
    TIconLibraryParser& operator=(const TIconLibraryParser&) = delete;

    // Reads the file named at construction. Throws EIconError, leaving no
    // icons, when it is not a library of the reader's kind or is damaged, and
    // EFileError when the file cannot be read.
    void Read();
    // The same on a file already in memory (the file name still gives the
    // names of unnamed icons).
    virtual void ReadBytes(TByteSpan bytes) = 0;

    const std::filesystem::path& FileName() const { return FFileName; }
    TIconList& Icons() { return FIcons; }
    const TIconList& Icons() const { return FIcons; }

protected:
    std::filesystem::path FFileName;
    TIconList FIcons;
};

// Reads a 16-bit icon library or NE executable. The read is all or nothing:
// any structural error leaves the list empty; an image whose data is not a
// readable image is left out of its icon and noted in the debug log.
class T16BitReader : public TIconLibraryParser {
public:
    using TIconLibraryParser::TIconLibraryParser;
    void ReadBytes(TByteSpan bytes) override;

    // The tables of the last file read (their Data() needs the bytes that
    // were read to be still alive).
    const TNeResourceTable& Table() const { return FTable; }
    // The file name without folder and extension; names the icons of a
    // library whose name strings do not match its group icons.
    std::string BaseName() const;

private:
    void ReadIcons();
    std::vector<std::string> IconNames() const;

    TNeResourceTable FTable;
};

// Reads the group icons of a 32 or 64-bit PE executable or DLL from its
// bytes, in the order of its resource directory. Each icon is named by its
// resource name, or its identifier as decimal text. A group whose directory
// cannot be found or read becomes an icon without images, so that icon
// numbers stay those of the directory; images whose resource is missing,
// empty or unreadable are left out and noted in the debug log.
class T32BitReader : public TIconLibraryParser {
public:
    using TIconLibraryParser::TIconLibraryParser;
    void ReadBytes(TByteSpan bytes) override;
};

// Writes icons as a 16-bit icon library (.icl). The alignment shift is the
// smallest, starting from an estimate of the data's end, at which every
// resource offset and length fits in 16 bits.
class T16BitWriter {
public:
    explicit T16BitWriter(const TIconList& icons) : FIcons(icons) {}

    // The bytes of the library. Throws EICLReadError for an empty list, more
    // than 32767 icons or icon images, tables beyond 64 KB, or data that no
    // alignment shift can address.
    std::string Build(const TIconLibraryProgress& progress = {});
    // Builds the library and saves it atomically, replacing any previous
    // file. Throws as Build does, and EFileError when the file cannot be written.
    void SaveToFile(const std::filesystem::path& fileName, const TIconLibraryProgress& progress = {});
    // The alignment shift chosen by the last Build.
    std::uint16_t AlignmentShift() const { return FAlignmentShift; }

private:
    const TIconList& FIcons;
    std::uint16_t FAlignmentShift = 0;
};

// A named, ordered list of icons read from a file of numbered icons (an
// .icl, .exe or .dll file, any kind the library panel shows) and written as
// an .icl file.
class TIconLibrary {
public:
    // Replaces the list with the icons of the file, read by the reader of
    // its container kind. Throws EIconError, with the list empty and a
    // message naming the file, when the file cannot be read, is of no such
    // kind, holds no icons or is damaged.
    void LoadFromFile(const std::filesystem::path& fileName);
    // The same on a file already in memory.
    void LoadFromBytes(const std::filesystem::path& fileName, TByteSpan bytes);
    // Writes the list as an .icl file; see T16BitWriter::SaveToFile.
    void SaveToFile(const std::filesystem::path& fileName,
                    const TIconLibraryProgress& progress = {}) const;

    const std::filesystem::path& FileName() const { return FFileName; }
    // The container kind read last (Icl, Ne, Pe, ...); nothing before a read.
    std::optional<TIconContainerKind> Kind() const { return FKind; }
    TIconList& Icons() { return FIcons; }
    const TIconList& Icons() const { return FIcons; }

private:
    std::filesystem::path FFileName;
    std::optional<TIconContainerKind> FKind;
    TIconList FIcons;
};

} // namespace gs
