#pragma once

#include "gui/app/TranslationDialog.h"

#include <vector>

class QWidget;

namespace gs {

class WindowRegistry;

// The program's part in a change of language: the windows whose texts a new
// language collects, and the restart that makes the language take effect.
class LanguageChange {
public:
    // `frame` closes for the restart.
    LanguageChange(const WindowRegistry& windows, QWidget& frame);

    std::vector<WindowMaker> HarvestedWindows() const;
    // Asks for the restart and closes the frame.
    void RequestRestart();
    // True after a change of language asked for a new instance of the
    // program: it is started once this one has ended and written its settings.
    bool RestartRequested() const { return FRestartRequested; }

private:
    const WindowRegistry& FWindows;
    QWidget& FFrame;
    bool FRestartRequested = false;
};

} // namespace gs
