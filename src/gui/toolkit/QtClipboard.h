#pragma once

#include "core/operations/ClipboardSource.h"

namespace gs {

// The core's clipboard reads answered from the system clipboard.
class QtClipboardSource : public ClipboardSource {
public:
    std::vector<std::string> FileList() const override;
    std::string Text() const override;
    bool GetBitmap(TBitmap& picture) const override;
};

// Puts a picture on the clipboard together with a text (a file's path).
void PutPictureOnClipboard(const TBitmap& picture, const std::string& text);

} // namespace gs
