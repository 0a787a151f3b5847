#pragma once

#include "core/imaging/Bitmap.h"

#include <string>
#include <vector>

namespace gs {

// What the core reads from the clipboard. The editor answers from the
// system clipboard, tests from prepared contents.
class ClipboardSource {
public:
    virtual ~ClipboardSource() = default;
    // The local paths of a file list on the clipboard (files copied or
    // dropped in a file manager); empty when there is none.
    virtual std::vector<std::string> FileList() const = 0;
    // The clipboard's text; empty when there is none.
    virtual std::string Text() const = 0;
    // Copies a picture on the clipboard into `picture`; false, leaving it
    // alone, when there is none.
    virtual bool GetBitmap(TBitmap& picture) const = 0;
};

// Where PictureFromClipboard found its picture.
enum class ClipboardPictureOrigin { None, FileList, FileNameText, Bitmap };

// The picture for a new icon from the clipboard, looked for in this order:
// the first file of a file list, read with ReadImageFile; the text, when it
// names an existing file (blanks and line breaks around it ignored), loaded
// the same way; a picture on the clipboard that is not empty. A file that does not load lets
// the search go on. Returns None, leaving `picture` alone, when nothing gave
// a picture.
ClipboardPictureOrigin PictureFromClipboard(const ClipboardSource& clipboard, TBitmap& picture);

// Whether the clipboard offers what PictureFromClipboard looks for: a file
// list, a text naming an existing file, or a picture. Nothing is loaded.
bool ClipboardOffersPicture(const ClipboardSource& clipboard);

} // namespace gs
