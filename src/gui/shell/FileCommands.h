#pragma once

#include "gui/toolkit/WindowTexts.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace gs {

class Application;
class DocumentWindows;
class FileDialogs;
class IconImportCommands;
class SaveAsQuestion;
class TFileOpener;
class TSkinManager;
class UserPrompt;

// What the file menu does: new icons and cursors, opening files of every
// kind through their dialogs, saving, exporting and closing the active
// document. Opening shows the wait cursor while it runs.
class FileCommands {
public:
    struct Services {
        Application& App;
        UserPrompt& Prompt;
        FileDialogs& Dialogs;
        TSkinManager& Manager;
        TFileOpener& Opener;
        IconImportCommands& Imports;
        DocumentWindows& Windows;
        SaveAsQuestion& SaveAs;
        // The window the dialogs belong to.
        QWidget& DialogParent;
    };

    explicit FileCommands(Services services);

    // Opens a file by its kind (see TFileOpener::OpenFile).
    bool OpenFile(const std::string& path, bool mustExist, std::string* installedDocument = nullptr);
    // Opens a file another program named (see TFileOpener::OpenNamedFile).
    bool OpenNamedFile(const std::string& path);
    // Opens the file of the command line or the most recent one.
    void OpenStartupDocuments();

    void NewIcon();
    void NewCursor();
    void NewIconFromImage();
    void NewIconFromClipboard();
    // The clipboard entry can run only when the clipboard offers a picture.
    bool ClipboardOffersPicture() const;
    // The open dialog for icons; the navigator may take its place (see IconThemeNavigator).
    void Open();
    void OpenTemplateImage();
    void OpenWebPackage();
    void Save();
    void SaveAs();
    void Export();
    // File > Export > Icon theme sizes and Web icons: ask for the folder and
    // write the active icon's set there.
    void ExportIconTheme();
    void ExportWebIcons();
    void Close();

private:
    // The files chosen in the open dialog that starts in the folder remembered
    // for `typeWord`, on `filterIndex` or else on the filter remembered with it.
    std::vector<std::string> AskFilesToOpen(const char* typeWord, const FileDialogTexts& dialog,
                                            std::optional<int> filterIndex = std::nullopt);

    Services FServices;
    // The open dialogs of icons and pictures, and of template pictures.
    FileDialogTexts FOpenDialog;
    FileDialogTexts FOpenTemplateDialog;
};

} // namespace gs
