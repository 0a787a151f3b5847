#pragma once

#include <functional>

class QMenu;

namespace gs {

// Fills a menu with the import commands of an icon window, "Open image to
// cut from", "-", "From clipboard ...", "Browse for file...", "Based on
// selected format"; each item calls `run` with its image command number
// (TImageCommandNumber) and is named `prefix` + the number's role.
void FillImportMenu(QMenu* menu, const char* prefix, std::function<void(int)> run);

} // namespace gs
