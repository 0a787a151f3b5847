#pragma once

#include "core/icons/BinaryReading.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The kinds of file that hold icons, in one table: how each is named, typed
// for the desktop, recognised by its bytes, read, written and shown, so that
// file dialogs, opening, saving, the command line and the desktop files all
// agree on which containers exist.
namespace gs {

class TIconList;
class TMultiResIcon;

enum class TIconContainerKind { Ico, Cur, Icl, Pe, Ne, Ani, Icns };

// Where the editor shows a file of a kind.
enum class TIconContainerView {
    IconDocument, // one icon, edited in a window of its own
    LibraryPanel, // numbered icons ("FILE,N"), listed in the library panel
};

// Every icon of a container's bytes in file order, each with its name: the
// file's name without extension for a file of one icon, the group names of a
// library or program. Throws EIconError when the bytes cannot be read.
using TIconContainerReader = TIconList (*)(const std::filesystem::path& fileName, TByteSpan bytes);
// Writes `icon` as the whole file, or, for a kind of numbered icons, in place
// of icon `index` of the existing file, keeping its other icons. Returns one
// sentence for each format left out because the kind cannot hold it. Throws
// EIconError when the file cannot be read or the icon cannot be stored,
// EFileError when the file cannot be written.
using TIconContainerWriter = std::vector<std::string> (*)(const std::filesystem::path& fileName,
                                                          std::optional<std::size_t> index,
                                                          std::unique_ptr<TMultiResIcon> icon);

struct TIconContainerKindInfo {
    TIconContainerKind Kind;
    // The kind's short name in listings ("ico", "icl", "pe", ...).
    const char* Name;
    // Lower-case extensions, with the dot, by which a name is taken to be of
    // this kind. A program's name does not say whether it is a 16- or a
    // 32-bit one, so by name every program counts as Pe and Ne has none.
    std::vector<std::string> Extensions;
    // The MIME types of the kind: first the one the shared MIME database of
    // this system gives such files, then the names other databases use.
    std::vector<std::string> MimeTypes;
    // True when no shared MIME database knows the type, so the program
    // declares it itself.
    bool DeclaresMimeType;
    // The words of the kind's file-dialog caption ("Icon files").
    const char* CaptionWords;
    TIconContainerView View;
    // True when the bytes start like a file of this kind.
    bool (*IsMyFile)(TByteSpan bytes);
    // Nothing where the program cannot read or write the kind (yet).
    TIconContainerReader Read;
    TIconContainerWriter Write;

    bool CanRead() const { return Read != nullptr; }
    bool CanWrite() const { return Write != nullptr; }
    bool HoldsManyIcons() const { return View == TIconContainerView::LibraryPanel; }
    // The extensions as dialog patterns, "*.exe;*.dll".
    std::string Patterns() const;
    // "Program files (*.exe, *.dll)".
    std::string DialogCaption() const;
    // "Program files (*.exe, *.dll)|*.exe;*.dll".
    std::string DialogFilter() const;
};

// The table, one row per kind, in the order file dialogs list them.
const std::vector<TIconContainerKindInfo>& IconContainerKinds();
const TIconContainerKindInfo& IconContainerKindInfo(TIconContainerKind kind);

// The kind of a file by its name: the extension without regard to case,
// ignoring a trailing ",N" icon number. Nothing for other names.
std::optional<TIconContainerKind> IconContainerKindOfName(const std::string& fileName);

// The kind of a file by its bytes. Where the bytes fit more than one kind
// (an NE file is an icon library or a 16-bit program), the kind the name
// says wins, else the first that fits. Nothing for other bytes.
std::optional<TIconContainerKind> IconContainerKindOfBytes(TByteSpan bytes, const std::string& fileName);

// True for the kinds whose icons are numbered: icon libraries and programs.
inline bool HoldsManyIcons(TIconContainerKind kind) { return IconContainerKindInfo(kind).HoldsManyIcons(); }

// Whether a name is written as a file of one icon (an .ico, .cur or .icns file),
// without an icon number.
bool IsWritableIconFileName(const std::string& fileName);

// Saves `icon` to the file a name stands for, by the writer of the name's
// kind: as the whole file ("pointer.cur"), or in place of icon N of a
// library ("tools.icl,3"). An icon without images writes nothing. Throws
// EIconError, writing nothing, for a kind that cannot be written (programs,
// other names), a library named without an icon number, an icon file named
// with one, or what the writer throws. Returns one sentence for each format
// the kind cannot hold, which is left out ("the 512x512 32-bit format is
// left out: ...").
std::vector<std::string> SaveIconToContainer(const std::string& name, std::unique_ptr<TMultiResIcon> icon);

// What the user is told after a save that left out formats: the file's name
// and the sentences SaveIconToContainer returned, one a line.
std::string FormatsLeftOutText(const std::string& fileName, const std::vector<std::string>& leftOut);

} // namespace gs
