#pragma once

#include "gui/toolkit/WindowTexts.h"

#include <string>

class QWidget;

namespace gs {

class Application;
class FileDialogs;
class TFileReplacer;
class TSkinFile;

// Asks for the name an icon is saved under: the save dialog, opened where
// the icon is or where the last one was saved, and the question before an
// existing file is replaced.
class SaveAsQuestion {
public:
    SaveAsQuestion(Application& application, FileDialogs& dialogs, TFileReplacer& replacer, QWidget& dialogParent);

    // The name to write; empty when the user cancelled.
    std::string Ask(const TSkinFile& document);

private:
    Application& FApplication;
    FileDialogs& FDialogs;
    TFileReplacer& FReplacer;
    QWidget& FParent;
    FileDialogTexts FDialog;
};

} // namespace gs
