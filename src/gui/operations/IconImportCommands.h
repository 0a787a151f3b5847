#pragma once

#include "core/app/PictureImport.h"
#include "gui/toolkit/ScreenColourPicker.h"
#include "gui/toolkit/WindowTexts.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace gs {

class Application;
class ClipboardSource;
class FileDialogs;
class ImportTargetWindow;
class UserPrompt;

// The import commands of icon documents, with the import dialog as their
// face: a picture (from a file, the clipboard, a format or a template cut)
// becomes formats of an open icon. The program owns one and lends it to
// every document window.
class IconImportCommands : public TPictureImportHost {
public:
    // `windowOf` finds a document's window (nullptr when it has none);
    // `closeWindow` closes it as the user would.
    IconImportCommands(Application& application, UserPrompt& prompt, FileDialogs& dialogs,
                       std::function<ImportTargetWindow*(const TSkinFile&)> windowOf,
                       std::function<void(TSkinFile&)> closeWindow);
    ~IconImportCommands() override;

    // Shows the import dialog over the document's window; after OK the
    // formats are stored and the window's panels read them again. Returns
    // the sections written; a store that fails is told to the user.
    std::vector<std::string> ImportPicture(TSkinFile& document, const TPicture& picture) override;
    void CloseDocument(TSkinFile& document) override;
    void FormatsChanged(TSkinFile& document) override;

    // "From clipboard ..." and Paste.
    bool ImportFromClipboard(TSkinFile& document);
    // "Browse for file...": a picture the user picks.
    bool ImportFromFile(TSkinFile& document, QWidget* parent);
    // "Based on selected format": the picture of the format's section.
    bool ImportFromFormat(TSkinFile& document, const std::string& section);

    ClipboardSource& Clipboard() { return *FClipboard; }
    // Where the dialog's transparent colour is picked from; tests hand in a picture.
    void SetScreenSnapshot(ScreenSnapshot snapshot) { FSnapshot = std::move(snapshot); }

private:
    Application& FApplication;
    UserPrompt& FPrompt;
    FileDialogs& FDialogs;
    // The picture dialog of the formats panel.
    FileDialogTexts FOpenDialog;
    std::function<ImportTargetWindow*(const TSkinFile&)> FWindowOf;
    std::function<void(TSkinFile&)> FCloseWindow;
    std::unique_ptr<ClipboardSource> FClipboard;
    ScreenSnapshot FSnapshot;
};

// The filter of the dialog that picks a picture to import.
inline constexpr const char* ImportPictureFilter =
    "Image Files (*.bmp, *.tga, *.png, *.jpg, *.svg, *.svgz)|*.bmp;*.png;*.tga;*.jpg;*.svg;*.svgz|All files (*.*)|*.*";

} // namespace gs
