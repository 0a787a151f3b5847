/*
 * Builds the one table of icon container kinds and answers every question about it: which kind a
 * name or a block of bytes is, which names can be written, and how an icon is saved. Each row
 * pairs a byte test with a reader and an optional writer. Saving goes through SaveIconToContainer,
 * which checks the name against its row before calling the row's writer. Writers for Windows
 * containers first drop formats above 256 pixels and return one sentence for each, which
 * FormatsLeftOutText joins for the user. The table is built on first use and only read afterwards.
 */
#include "core/icons/IconContainerKinds.h"

#include "core/base/FileReading.h"
#include "core/base/FileServices.h"
#include "core/base/TextCase.h"
#include "core/base/SafeSave.h"
#include "core/icons/AnimatedCursor.h"
#include "core/icons/IcnsFile.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/icons/IconProcessingStorageLibrary.h"

#include <algorithm>

namespace gs {

namespace {

namespace fs = std::filesystem;

// The 6-byte header of an icon or cursor file: reserved 0, then the type.
bool HasIconFileHeader(TByteSpan bytes, std::uint16_t type)
{
    // Only the reserved word and the type are compared, so four bytes are enough; the image count
    // that follows is not looked at.
    return bytes.size() >= 4 && PeekU16(bytes, 0) == 0 && PeekU16(bytes, 2) == type;
}

bool IsIconFile(TByteSpan bytes) { return HasIconFileHeader(bytes, IconResourceType); }
bool IsCursorFile(TByteSpan bytes) { return HasIconFileHeader(bytes, CursorResourceType); }

// "MZ", and at the offset stored at 60 the two letters of the executable's
// own header.
bool HasExecutableHeader(TByteSpan bytes, char first, char second)
{
    // Sixty-four bytes are needed before the 32-bit offset at 60 can be read. RangeInside then
    // requires both letters to lie inside the bytes, so an offset past the end gives false rather
    // than a read out of range.
    if (bytes.size() < 64 || bytes[0] != 'M' || bytes[1] != 'Z')
        return false;
    const std::uint32_t header = PeekU32(bytes, 60);
    return RangeInside(header, 2, bytes.size()) && bytes[header] == first && bytes[header + 1] == second;
}

bool IsNeFile(TByteSpan bytes) { return HasExecutableHeader(bytes, 'N', 'E'); }
bool IsPeFile(TByteSpan bytes) { return HasExecutableHeader(bytes, 'P', 'E'); }

// The file name is not used; each frame of the cursor becomes one entry of the list
// AnimatedCursorFrameList builds.
TIconList ReadAnimatedCursor(const fs::path&, TByteSpan bytes)
{
    TAnimatedCursor cursor;
    cursor.LoadFromBytes(bytes);
    return AnimatedCursorFrameList(cursor);
}

// Formats of Windows containers stop at 256 pixels (a size byte of 0);
// larger ones, which .icns files hold, are taken out of `icon` and named.
std::vector<std::string> LeaveOutLargeFormats(TMultiResIcon& icon)
{
    constexpr int LargestSide = 256;
    std::vector<std::string> leftOut;
    // Walking from the last image back keeps Delete(i) from shifting images not yet visited.
    // Inserting at the front puts the sentences back in file order: with 16, 512 and 1024 pixel
    // images at 0, 1 and 2, index 2 is removed first and index 1 second, so the list reads 512,
    // then 1024.
    for (std::size_t i = icon.Count(); i-- > 0;) {
        const TIconImage& image = *icon.Images()[i];
        if (image.PixelWidth() <= LargestSide && image.PixelHeight() <= LargestSide)
            continue;
        leftOut.insert(leftOut.begin(), "the " + std::to_string(image.PixelWidth()) + "x" +
                                            std::to_string(image.PixelHeight()) + " " +
                                            std::to_string(image.BitCount()) +
                                            "-bit format is left out: it is larger than 256 pixels");
        icon.Images().Delete(i);
    }
    // When every format is too large, the save is refused instead of writing a container with no
    // images.
    if (icon.Count() == 0)
        throw EIconError("every format of the icon is larger than 256 pixels, the most this kind of file holds");
    return leftOut;
}

// An animated cursor is written one frame at a time, so a frame number is required. The icon is
// trimmed and marked as a cursor before the overload taking a plain frame number stores it.
std::vector<std::string> ReplaceAnimatedCursorFrame(const fs::path& fileName, std::optional<std::size_t> index,
                                                    std::unique_ptr<TMultiResIcon> icon)
{
    if (!index)
        throw EIconError(fileName.string() + ": no frame number given");
    std::vector<std::string> leftOut = LeaveOutLargeFormats(*icon);
    icon->SetResourceType(CursorResourceType);
    ReplaceAnimatedCursorFrame(fileName, *index, *icon);
    return leftOut;
}

// A refused header throws rather than returning an empty list. The icon is named after the file's
// stem, so "pointer.cur" gives one icon named "pointer".
TIconList ReadIconFile(const fs::path& fileName, TByteSpan bytes)
{
    auto icon = std::make_unique<TMultiResIcon>();
    if (!icon->LoadFromBytes(bytes))
        throw EIconError("not an icon or cursor file: its header is refused");
    TIconList icons;
    icons.AddIcon(fileName.stem().string(), std::move(icon));
    return icons;
}

// One body serves the 16- and 32-bit library readers: the reader is built for the file, fed its
// bytes, and its icon list is moved out.
template <typename TReader>
TIconList ReadLibrary(const fs::path& fileName, TByteSpan bytes)
{
    TReader reader(fileName);
    reader.ReadBytes(bytes);
    return std::move(reader.Icons());
}

// The template argument chooses between the icon and cursor resource types, so one function writes
// both .ico and .cur. The index is ignored because the whole file is replaced.
template <std::uint16_t ResourceType>
std::vector<std::string> WriteIconFile(const fs::path& fileName, std::optional<std::size_t>,
                                       std::unique_ptr<TMultiResIcon> icon)
{
    std::vector<std::string> leftOut = LeaveOutLargeFormats(*icon);
    icon->SetResourceType(ResourceType);
    icon->SaveToFile(fileName);
    return leftOut;
}

TIconList ReadIcnsFile(const fs::path& fileName, TByteSpan bytes)
{
    TIconList icons;
    icons.AddIcon(fileName.stem().string(), ReadIcnsIcon(bytes));
    return icons;
}

// No 256-pixel limit applies here; IcnsBytes makes its own choices and adds its own sentences to
// leftOut. The bytes are then handed whole to SaveFileAtomically.
std::vector<std::string> WriteIcnsFile(const fs::path& fileName, std::optional<std::size_t>,
                                       std::unique_ptr<TMultiResIcon> icon)
{
    std::vector<std::string> leftOut;
    SaveFileAtomically(fileName, IcnsBytes(*icon, leftOut));
    return leftOut;
}

// Replaces one icon of an existing library, so the whole file is read and parsed first. A file
// error becomes an EIconError, so callers see a single error type whether the file is missing or
// damaged.
std::vector<std::string> ReplaceLibraryIcon(const fs::path& fileName, std::optional<std::size_t> index,
                                            std::unique_ptr<TMultiResIcon> icon)
{
    if (!index)
        throw EIconError(fileName.string() + ": no icon number given");
    std::string bytes;
    try {
        bytes = ReadWholeFile(fileName);
    } catch (const EFileError& error) {
        throw EIconError(error.what());
    }
    // Writing a library over a program or anything else would destroy it.
    if (IconContainerKindOfBytes(AsBytes(bytes), fileName.string()) != TIconContainerKind::Icl)
        throw EIconError(fileName.string() + " is not an icon library, so no icon of it can be replaced");
    TIconLibrary library;
    library.LoadFromBytes(fileName, AsBytes(bytes));
    TIconList& icons = library.Icons();
    // Icons are numbered from 0. For a three-icon "tools.icl", index 3 gives "tools.icl has 3
    // icons, numbered from 0; there is no icon 3".
    if (*index >= icons.Count())
        throw EIconError(fileName.string() + " has " + std::to_string(icons.Count()) +
                         (icons.Count() == 1 ? " icon" : " icons") + ", numbered from 0; there is no icon " +
                         std::to_string(*index));
    // Large formats are dropped only after the file has passed its checks, so a refused save
    // leaves the caller's icon whole.
    std::vector<std::string> leftOut = LeaveOutLargeFormats(*icon);
    // The group name is kept, and the new icon is inserted at the index just freed, so the library
    // keeps its order and names.
    std::string name = icons.Names(*index);
    icons.Delete(*index);
    icons.InsertObject(*index, std::move(name), std::move(icon));
    library.SaveToFile(fileName);
    return leftOut;
}

// Row order matters twice: file dialogs list kinds in this order, and IconContainerKindOfBytes
// falls back to the first row whose byte test fits. Ne has no extensions and no writer, and Pe
// claims both .exe and .dll.
std::vector<TIconContainerKindInfo> MakeKinds()
{
    using enum TIconContainerKind;
    using enum TIconContainerView;
    const std::vector<std::string> programTypes = {"application/x-ms-dos-executable", "application/x-msdownload",
                                                   "application/vnd.microsoft.portable-executable"};
    // An NE file fits both Ne and Icl; Ne comes first so that it is taken
    // unless the name says icon library.
    return {
        {Ico, "ico", {".ico"}, {"image/vnd.microsoft.icon", "image/x-icon"}, false, "Icon files", IconDocument,
         IsIconFile, ReadIconFile, WriteIconFile<IconResourceType>},
        {Cur, "cur", {".cur"}, {"image/x-win-bitmap"}, false, "Cursor files", IconDocument, IsCursorFile,
         ReadIconFile, WriteIconFile<CursorResourceType>},
        {Icns, "icns", {".icns"}, {"image/x-icns"}, false, "macOS icon files", IconDocument, IsIcnsData,
         ReadIcnsFile, WriteIcnsFile},
        {Ani, "ani", {".ani"}, {"application/x-navi-animation"}, false, "Animated cursor files", LibraryPanel,
         IsAnimatedCursorData, ReadAnimatedCursor, ReplaceAnimatedCursorFrame},
        {Ne, "ne", {}, {programTypes.front()}, false, "16-bit program files", LibraryPanel, IsNeFile,
         ReadLibrary<T16BitReader>, nullptr},
        {Icl, "icl", {".icl"}, {"application/x-icl"}, true, "Icon library files", LibraryPanel, IsNeFile,
         ReadLibrary<T16BitReader>, ReplaceLibraryIcon},
        {Pe, "pe", {".exe", ".dll"}, programTypes, false, "Program files", LibraryPanel, IsPeFile,
         ReadLibrary<T32BitReader>, nullptr},
    };
}

// Puts "*" before each extension and the separator between them: {".exe", ".dll"} with ";" gives
// "*.exe;*.dll". An empty list gives an empty string.
std::string JoinPatterns(const std::vector<std::string>& extensions, const char* separator)
{
    std::string patterns;
    for (const std::string& extension : extensions)
        patterns += (patterns.empty() ? "*" : separator + std::string("*")) + extension;
    return patterns;
}

// The extensions that icons can be saved under, for messages: ".ico, .cur or .icl".
std::string WritableExtensions()
{
    // Collects the extensions of every row that has a writer, in table order, so the text follows
    // the table.
    std::vector<std::string> extensions;
    for (const TIconContainerKindInfo& info : IconContainerKinds())
        if (info.CanWrite())
            extensions.insert(extensions.end(), info.Extensions.begin(), info.Extensions.end());
    std::string text;
    for (std::size_t i = 0; i < extensions.size(); ++i)
        text += (i == 0 ? "" : i + 1 == extensions.size() ? " or " : ", ") + extensions[i];
    return text;
}

} // namespace

std::string TIconContainerKindInfo::Patterns() const { return JoinPatterns(Extensions, ";"); }

std::string TIconContainerKindInfo::DialogCaption() const
{
    return std::string(CaptionWords) + " (" + JoinPatterns(Extensions, ", ") + ")";
}

std::string TIconContainerKindInfo::DialogFilter() const { return DialogCaption() + "|" + Patterns(); }

const std::vector<TIconContainerKindInfo>& IconContainerKinds()
{
    // A function-local static is built on the first call, and the language makes that first
    // initialisation run only once even across threads.
    static const std::vector<TIconContainerKindInfo> kinds = MakeKinds();
    return kinds;
}

const TIconContainerKindInfo& IconContainerKindInfo(TIconContainerKind kind)
{
    const auto& kinds = IconContainerKinds();
    // Each of the seven enum values has a row in MakeKinds, so the search always finds one and the
    // result is dereferenced without checking for the end.
    return *std::find_if(kinds.begin(), kinds.end(), [kind](const auto& info) { return info.Kind == kind; });
}

std::optional<TIconContainerKind> IconContainerKindOfName(const std::string& fileName)
{
    // The extension is lower-cased, so ".ICO" matches. The first row listing it wins. Ne is never
    // returned here because its list is empty.
    const std::string extension = AsciiLowerCase(ExtractFileExt(fileName));
    for (const TIconContainerKindInfo& info : IconContainerKinds())
        if (std::find(info.Extensions.begin(), info.Extensions.end(), extension) != info.Extensions.end())
            return info.Kind;
    return std::nullopt;
}

// An NE file named "tools.icl" fits Ne first, which is only remembered, then fits Icl, which the
// name says, so Icl is returned. Named "old.exe", the name says Pe, which the NE bytes do not fit,
// so the remembered Ne is returned.
std::optional<TIconContainerKind> IconContainerKindOfBytes(TByteSpan bytes, const std::string& fileName)
{
    const std::optional<TIconContainerKind> named = IconContainerKindOfName(fileName);
    std::optional<TIconContainerKind> first;
    for (const TIconContainerKindInfo& info : IconContainerKinds()) {
        if (!info.IsMyFile(bytes))
            continue;
        if (info.Kind == named)
            return named;
        if (!first)
            first = info.Kind;
    }
    return first;
}

bool IsWritableIconFileName(const std::string& fileName)
{
    const std::optional<TIconContainerKind> kind = IconContainerKindOfName(fileName);
    // A name that carries an icon number points into a library, not at a plain icon file. Of the
    // writable rows, only Ico, Cur and Icns are shown as one-icon documents.
    if (!kind || TIconSourceName::Parse(fileName).Index)
        return false;
    const TIconContainerKindInfo& info = IconContainerKindInfo(*kind);
    return info.View == TIconContainerView::IconDocument && info.CanWrite();
}

std::vector<std::string> SaveIconToContainer(const std::string& name, std::unique_ptr<TMultiResIcon> icon)
{
    // The parsed name splits "tools.icl,3" into the file and the number; the kind is still taken
    // from the whole name.
    const TIconSourceName source = TIconSourceName::Parse(name);
    const std::optional<TIconContainerKind> kind = IconContainerKindOfName(name);
    if (!kind)
        throw EIconError("Cannot save " + name + ": icons are saved as " + WritableExtensions() + " files.");
    const TIconContainerKindInfo& info = IconContainerKindInfo(*kind);
    if (!info.CanWrite())
        throw EIconError("Cannot save " + name + ": " + AsciiLowerCase(info.CaptionWords) + " are read only.");
    // Libraries and animated cursors need the number of the icon or frame to replace; a one-icon
    // file must not have one.
    if (info.HoldsManyIcons() && !source.Index)
        throw EIconError("Cannot save " + name + ": name the icon of the library to replace, as in " + name + ",0.");
    if (!info.HoldsManyIcons() && source.Index)
        throw EIconError("Cannot save " + name + ": " + AsciiLowerCase(info.CaptionWords) +
                         " hold one icon, without numbers.");
    // Comes after the name checks, so a bad name is still reported even for an empty icon; an
    // empty icon writes nothing and reports nothing left out.
    if (icon->Count() == 0)
        return {};
    return info.Write(source.File, source.Index, std::move(icon));
}

// For "a.ico" with one sentence the result is "a.ico was written without formats it cannot hold:"
// followed by a line break and that sentence.
std::string FormatsLeftOutText(const std::string& fileName, const std::vector<std::string>& leftOut)
{
    std::string text = fileName + " was written without formats it cannot hold:";
    for (const std::string& sentence : leftOut)
        text += "\n" + sentence;
    return text;
}

} // namespace gs
