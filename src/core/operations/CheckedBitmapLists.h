#pragma once

#include <string>
#include <vector>

namespace gs {

class TBitmapList;

// One entry of the lists the colouring and skin dialogs work on: an icon's
// name, the file it came from (empty for an icon of a library), its formats
// and whether the user left it checked. The formats are borrowed: the caller
// (a library window, a batch over a folder) owns them and keeps them alive
// while the dialog and the changes it makes use them.
struct TCheckedBitmapList {
    std::string Name;
    std::string FileName;
    TBitmapList* Bitmaps = nullptr;
    bool Checked = true;
};

using TCheckedBitmapLists = std::vector<TCheckedBitmapList>;

} // namespace gs
