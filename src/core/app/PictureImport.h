#pragma once

#include <string>
#include <vector>

namespace gs {

class ClipboardSource;
class TBitmap;
struct TPicture;
class TSkinFile;
class TSkinManager;
class UserPrompt;

// The numbers of the image command that import pictures into an icon.
enum TImageCommandNumber : int {
    icBrowseForFile = -5,     // an image file the user picks
    icShowTemplate = -8,      // the template panel, to cut a new format from a larger picture
    icFromClipboard = -10,    // the clipboard's picture
    icGivenBitmap = -11,      // a picture handed over (the selected format, a cut rectangle)
};

// The windows the import commands need. The main window answers with the
// import dialog and the document windows; tests answer from a script.
class TPictureImportHost {
public:
    virtual ~TPictureImportHost() = default;
    // Shows the import dialog for `picture` over the document's window and
    // stores the chosen formats into the document. Returns the format
    // sections written; none when the import was cancelled or failed.
    virtual std::vector<std::string> ImportPicture(TSkinFile& document, const TPicture& picture) = 0;
    // Closes the window of a document made for an import that was cancelled.
    virtual void CloseDocument(TSkinFile& document) = 0;
    // The document's formats changed after an import; its window shows them again.
    virtual void FormatsChanged(TSkinFile& document) = 0;
};

// Loads a picture to import (an SVG file with its drawing); a file that does
// not load (or holds no pixels) is told to the user by name and gives false.
bool LoadPictureOrTell(const std::string& file, TPicture& picture, UserPrompt& prompt);

// How a new-icon command ended.
enum class TNewIconOutcome {
    NoPicture,    // the file did not load, or the clipboard held no picture
    NotOpened,    // the new icon did not open (a failure, Cancel at the recovery question)
    Cancelled,    // the import dialog was cancelled
    Imported,
};

// "Icon from image file": loads the picture (a file that does not load
// opens nothing and is told by name), opens a new untitled icon and imports the picture into
// the document that this opening returned. When the opening returned none,
// the command stops there: it never imports into, or closes, another
// document. A cancelled import closes the new icon again. The new icon
// keeps exactly the imported formats: those of the empty icon it starts
// from that the import did not write are dropped.
TNewIconOutcome NewIconFromImageFile(const std::string& file, TSkinManager& manager, TPictureImportHost& host,
                                     UserPrompt& prompt);

// "Icon from image in clipboard": opens a new untitled icon, then takes the
// picture from the clipboard (a file list's first file, a text naming a
// file, a bitmap, in that order) and imports it. Without a picture "No
// bitmap in clipboard" is told and the empty icon stays open, as it does
// when the import is cancelled. After an import the icon keeps exactly the
// imported formats.
TNewIconOutcome NewIconFromClipboard(const ClipboardSource& clipboard, TSkinManager& manager,
                                     TPictureImportHost& host, UserPrompt& prompt);

// Importing into an open icon from the clipboard: the same picture search;
// without a picture "No bitmap in clipboard" is told and nothing changes.
bool ImportFromClipboard(TSkinFile& document, const ClipboardSource& clipboard, TPictureImportHost& host,
                         UserPrompt& prompt);

} // namespace gs
