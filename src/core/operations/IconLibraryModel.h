#pragma once

#include "core/base/Exceptions.h"
#include "core/icons/BitmapList.h"
#include "core/operations/CheckedBitmapLists.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gs {

class UserPrompt;

// Called while a library is read or written: entries done so far and the total.
using TLibraryProgress = std::function<void(std::size_t done, std::size_t total)>;

// The size of a library row's thumbnail for a format of width x height:
// the longer side becomes min(that side, 64), the other keeps the proportions
// (rounded), so a 48x48 format shows at 48x48 and a 128x128 one at 64x64.
std::pair<int, int> LibraryThumbnailSize(int width, int height);
// The thumbnail of an icon's formats: the deepest, largest format below
// 65x65 scaled to LibraryThumbnailSize by nearest neighbour; an empty
// bitmap when the icon has no formats.
TBitmap LibraryThumbnail(const TBitmapList& bitmaps);

// Where a question about unsaved library changes comes from. Before an edit
// an unnamed library is offered OK and Cancel (it must be saved for its icons
// to open); everywhere else Yes, No and Cancel.
enum class TLibrarySaveQuestion { CloseOrOpen, Edit };

// What Add did: the position of the first new entry (the entry count when
// none was added) and the files that could not be read as icons, each with
// the reason.
struct TLibraryAddResult {
    std::size_t FirstAdded = 0;
    std::size_t AddedCount = 0;
    std::vector<std::pair<std::string, std::string>> Failed;
};

// The icons of one icon library or program as the library window shows and
// changes them: named entries, each the formats of one icon, with a modified
// flag. A library read from an .exe or .dll is read-only: it can be viewed,
// exported, opened for editing and saved under a new .icl name, but not
// changed. Not thread-safe: the window's thread uses it.
class TIconLibraryModel {
public:
    // Empties the model and reads the icons of an .icl, .exe or .dll file;
    // an empty name starts a new library. A file that cannot be read, or
    // holds no icons, leaves the model empty under that name (the caller
    // reports it). Not modified afterwards.
    void Load(const std::string& fileName, const TLibraryProgress& progress = {});
    // Forgets every entry; the file name stays.
    void Clear();

    const std::string& FileName() const { return FFileName; }
    // True for a new library and for an .icl file.
    bool Editable() const;
    bool Modified() const { return FModified; }
    std::size_t EntryCount() const { return FEntries.size(); }
    // Name and formats of an entry; throw std::out_of_range outside the list.
    const std::string& Name(std::size_t index) const { return FEntries.at(index).Name; }
    TBitmapList& Bitmaps(std::size_t index) const { return *FEntries.at(index).Bitmaps; }

    // The changes below throw ELibraryReadOnly on a read-only library.
    // Renames an entry; marks the model modified when the name changes.
    void Rename(std::size_t index, const std::string& name);
    // Moves the entries at `rows` (any order, duplicates ignored) together,
    // keeping their order, to the place of row `target`: before it when it
    // lies above the first moved row, after it otherwise, so that the first
    // of three dropped on the third becomes the last. Returns the new
    // positions of the moved entries; nothing moves when the target is one
    // of them or out of range.
    std::vector<std::size_t> Move(const std::vector<std::size_t>& rows, std::size_t target);
    // Appends one entry per .ico or .cur file that reads as an icon with at
    // least one format, named by the file's name without extension. The
    // others are skipped and returned with the reason.
    TLibraryAddResult Add(const std::vector<std::string>& files);
    // Removes the entries at `rows`; rows outside the list are ignored.
    void Remove(const std::vector<std::size_t>& rows);
    // Marks the model modified after its formats were changed in place (by
    // the colouring or skin dialogs).
    void MarkModified() { FModified = true; }

    // Writes every entry as an .icl library under `fileName`, creating its
    // folder, and makes that the library's name; the model is then editable
    // and not modified. Throws EICLReadError (no icons, limits of the format)
    // or EFileError; the model then keeps its name and modified flag.
    void SaveAs(const std::string& fileName, const TLibraryProgress& progress = {});
    // Writes one entry as a file of one icon of the name's kind (.ico, .cur,
    // .icns), any other name as an .ico file. Returns one sentence for each
    // format the kind cannot hold, which is left out. Throws EFileError, or
    // EIconError when no format can be stored.
    std::vector<std::string> ExportIcon(std::size_t index, const std::string& fileName) const;

    // The name Save As proposes: the library's name with the extension
    // ".icl", or "UNDEFINED.icl" for a new library.
    std::string ProposedLibraryName() const;
    // The name Export proposes: "<folder>/<library> (<icon>).ico".
    std::string ProposedExportName(std::size_t index) const;
    // The document name that opens an entry for editing: "<library>,<index>".
    std::string EditName(std::size_t index) const;
    // The entry that a document name "<this library>,N" stands for, or -1
    // for any other name (file names compared as paths, N within the list).
    int EntryOfDocument(const std::string& documentName) const;
    // Reads one entry's formats again from the library file, after a
    // document was saved into its slot. Throws as TBitmapList::CreateFromFile.
    void ReloadEntry(std::size_t index);

    // The entries as the colouring and skin dialogs take them: every entry
    // checked, its formats borrowed from this model.
    TCheckedBitmapLists CheckedLists() const;

    // Asks "Save Changes to %s first?" when the model is modified and runs
    // `save` on Yes or OK. True when the caller may go on: not modified, No,
    // or a save after which the model is no longer modified (a cancelled
    // Save As stops).
    bool QuerySave(UserPrompt& prompt, TLibrarySaveQuestion origin, const std::function<void()>& save);

private:
    struct TEntry {
        std::string Name;
        std::unique_ptr<TBitmapList> Bitmaps;
    };
    void RequireEditable() const;

    std::string FFileName;
    std::vector<TEntry> FEntries;
    bool FModified = false;
};

// A change asked of a library read from a program. The window offers no
// such change, so reaching it is a fault of the caller; its text is what the
// user would see if one slipped through.
class ELibraryReadOnly : public Exception {
public:
    ELibraryReadOnly() : Exception("icons of a program cannot be changed in place") {}
    const char* ClassName() const noexcept override { return "ELibraryReadOnly"; }
};

} // namespace gs
