/*
 * Implements the import host for icon documents. Every entry point (file, clipboard, format) ends
 * in ImportPicture, which runs the import dialog over the document's window, stores the accepted
 * formats into the document and tells the window to re-read them. The window is looked up on each
 * call through the windowOf callback. A document without a window still imports, only with no
 * dialog parent and no refresh. The clipboard path runs through the free gs::ImportFromClipboard
 * with this object as its host.
 */
#include "gui/operations/IconImportCommands.h"

#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/RecentFiles.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/operations/ImportSubIconDialog.h"
#include "gui/operations/ImportTargetWindow.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/QtClipboard.h"

#include <QDir>
#include <QWidget>

namespace gs {

IconImportCommands::IconImportCommands(Application& application, UserPrompt& prompt, FileDialogs& dialogs,
                                       std::function<ImportTargetWindow*(const TSkinFile&)> windowOf,
                                       std::function<void(TSkinFile&)> closeWindow)
    : FApplication(application),
      FPrompt(prompt),
      FDialogs(dialogs),
      FOpenDialog(LocalFileDialog(WindowTexts(application, "TIconSelectorForm"), "OpenPictureDialog", "Open",
                                  ImportPictureFilter)),
      FWindowOf(std::move(windowOf)),
      FCloseWindow(std::move(closeWindow)),
      FClipboard(std::make_unique<QtClipboardSource>())
{
}

IconImportCommands::~IconImportCommands() = default;

std::vector<std::string> IconImportCommands::ImportPicture(TSkinFile& document, const TPicture& picture)
{
    ImportTargetWindow* window = FWindowOf(document);
    // With no window the dialog gets no parent.
    ImportSubIconDialog dialog(FApplication, document, picture, window ? window->ImportDialogParent() : nullptr);
    dialog.SetScreenSnapshot(FSnapshot);
    // Cancel returns an empty list, which the bool commands read as nothing imported.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    std::vector<std::string> written;
    try {
        // A failing Store is reported here and not passed on; written then stays empty.
        written = dialog.Model().Store(document, CurrentImageWriteOptions());
    } catch (const std::exception& error) {
        FPrompt.Tell(error.what(), CurrentApplicationIdentity().Title(), PromptIcon::Error);
    }
    // Formats written before a failure are shown too.
    if (window != nullptr) {
        // Focus goes back to the window's dialog parent before its panels re-read the formats.
        window->ImportDialogParent()->setFocus();
        window->ImageImported();
    }
    return written;
}

void IconImportCommands::CloseDocument(TSkinFile& document) { FCloseWindow(document); }

void IconImportCommands::FormatsChanged(TSkinFile& document)
{
    if (ImportTargetWindow* window = FWindowOf(document))
        window->ImageImported();
}

bool IconImportCommands::ImportFromClipboard(TSkinFile& document)
{
    // The qualified name reaches the free function of the same name rather than recursing into
    // this method.
    return gs::ImportFromClipboard(document, *FClipboard, *this, FPrompt);
}

bool IconImportCommands::ImportFromFile(TSkinFile& document, QWidget* parent)
{
    TCustomIniFile& settings = FApplication.Settings();
    const TDialogStart start =
        PrepareOpenDialog(settings, FApplication.Folders(), "bmp", QDir::currentPath().toStdString());
    const FileDialogAnswer answer =
        FDialogs.OpenFiles(parent, {FOpenDialog.Caption, start.Folder, {}, FOpenDialog.Filter, 1, "bmp"});
    if (answer.Files.empty())
        return false;
    // Only the first file of the answer is used.
    const std::string& file = answer.Files.front();
    // The folder is remembered under "bmp" before loading, so it is kept even when the picture
    // then fails to load.
    RememberDialogFolder(settings, file, "bmp");
    TPicture picture;
    // True only when the picture loads and the dialog wrote at least one section;
    // LoadPictureOrTell has already told the user about a load failure.
    return LoadPictureOrTell(file, picture, FPrompt) && !ImportPicture(document, picture).empty();
}

bool IconImportCommands::ImportFromFormat(TSkinFile& document, const std::string& section)
{
    // An empty section name, a section with no image or an empty image returns false without
    // opening the dialog.
    const TBitmap* picture = section.empty() ? nullptr : document.GetImage(section, "Image");
    if (picture == nullptr || picture->Empty())
        return false;
    // The cache may reload the format while the dialog runs; the dialog gets a copy.
    const TBitmap copy = *picture;
    return !ImportPicture(document, copy).empty();
}

} // namespace gs
