/*
 * Carries out the file menu's commands by handing each one to the services it was given: the
 * opener for new and opened files, the manager for saving, the document windows for exporting the
 * selected format and for closing, and the icon-set exporters behind a dialog. The open commands
 * ask for files through AskFilesToOpen, which starts the dialog in the folder remembered for a
 * type word, and then store the chosen folder back with RememberDialogFolder. OpenFile and
 * OpenNamedFile run under the wait cursor. The two set exports report success, or the exception's
 * message, through the prompt.
 */
#include "gui/shell/FileCommands.h"

#include "core/app/ApplicationIdentity.h"
#include "core/app/Application.h"
#include "core/app/FileOpening.h"
#include "core/app/MainCommands.h"
#include "core/app/PictureImport.h"
#include "core/app/RecentFiles.h"
#include "core/app/SkinManager.h"
#include "core/app/TemplateSelection.h"
#include "core/ini/AcceleratedIniFile.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/operations/ClipboardSource.h"
#include "core/operations/DocumentIconSets.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/document/DocumentWindow.h"
#include "gui/operations/IconImportCommands.h"
#include "gui/operations/IconSetExportDialog.h"
#include "gui/shell/DocumentWindows.h"
#include "gui/shell/SaveAsQuestion.h"

#include <QApplication>
#include <QDir>

namespace gs {

namespace {

// What `open` returns, with the wait cursor shown while it runs.
template <typename Open>
bool WithWaitCursor(Open open)
{
    // The override cursor is pushed here and popped on both the normal return and the rethrow
    // path, so an exception from `open` never leaves the wait cursor showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool opened = false;
    try {
        opened = open();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    return opened;
}

} // namespace

// The dialog texts are built once here and reused by every call of AskFilesToOpen.
FileCommands::FileCommands(Services services)
    : FServices(services),
      FOpenDialog(LocalFileDialog(WindowTexts(services.App, MainWindowClass), "OpenDialog", "Open", OpenDialogFilter())),
      FOpenTemplateDialog(LocalFileDialog(WindowTexts(services.App, MainWindowClass), "OpenTemplateDialog", "Open",
                                          TemplatePictureFilter))
{
}

bool FileCommands::OpenFile(const std::string& path, bool mustExist, std::string* installedDocument)
{
    return WithWaitCursor([&] { return FServices.Opener.OpenFile(path, mustExist, installedDocument); });
}

bool FileCommands::OpenNamedFile(const std::string& path)
{
    return WithWaitCursor([&] { return FServices.Opener.OpenNamedFile(path); });
}

void FileCommands::OpenStartupDocuments()
{
    // The gs:: prefix is needed because the unqualified name would find this member rather than
    // the free function.
    gs::OpenStartupDocuments(FServices.Opener, FServices.App.Arguments(), FServices.App.Settings(), FServices.Prompt);
}

void FileCommands::NewIcon() { FServices.Opener.OpenUntitledIcon(); }

void FileCommands::NewCursor() { FServices.Opener.OpenUntitledCursor(); }

std::vector<std::string> FileCommands::AskFilesToOpen(const char* typeWord, const FileDialogTexts& dialog,
                                                      std::optional<int> filterIndex)
{
    // The start folder and filter index come from the settings remembered for `typeWord`; the
    // current working folder is passed in as well.
    const TDialogStart start =
        PrepareOpenDialog(FServices.App.Settings(), FServices.App.Folders(), typeWord, QDir::currentPath().toStdString());
    // An explicit `filterIndex` wins over the remembered one. Only the file list of the dialog's
    // result is kept, and callers treat an empty list as nothing chosen.
    return FServices.Dialogs
        .OpenFiles(&FServices.DialogParent, {dialog.Caption, start.Folder, {}, dialog.Filter,
                                             filterIndex.value_or(start.FilterIndex), {}})
        .Files;
}

void FileCommands::NewIconFromImage()
{
    const std::vector<std::string> files = AskFilesToOpen("bmp", FOpenDialog);
    if (files.empty())
        return;
    // Only the first file is used. Its folder is remembered under "bmp" before the import, so the
    // folder stays remembered even if the import throws.
    RememberDialogFolder(FServices.App.Settings(), files.front(), "bmp");
    NewIconFromImageFile(files.front(), FServices.Manager, FServices.Imports, FServices.Prompt);
}

void FileCommands::NewIconFromClipboard() { gs::NewIconFromClipboard(FServices.Imports.Clipboard(), FServices.Manager, FServices.Imports, FServices.Prompt); }

bool FileCommands::ClipboardOffersPicture() const { return gs::ClipboardOffersPicture(FServices.Imports.Clipboard()); }

void FileCommands::OpenTemplateImage()
{
    // Filter index 1 is passed, so this dialog always starts on that filter rather than on the
    // remembered one.
    const std::vector<std::string> files = AskFilesToOpen("bmp", FOpenTemplateDialog, 1);
    if (files.empty())
        return;
    RememberDialogFolder(FServices.App.Settings(), files.front(), "bmp");
    // Opened with mustExist set, as every file chosen in a dialog here is.
    OpenFile(files.front(), true);
}

void FileCommands::Open()
{
    // Linux dialogs do not change the working folder; the folder of the last
    // opened icon takes the place of the folder the dialog was left in.
    const std::vector<std::string> files = AskFilesToOpen("ico", FOpenDialog);
    if (files.empty())
        return;
    TCustomIniFile& settings = FServices.App.Settings();
    // The first file's folder is stored with an empty type word before anything opens; the last
    // file's folder is stored under "ico" after all have been tried.
    RememberDialogFolder(settings, files.front(), {});
    // Each chosen file is opened in turn. The result of each OpenFile is ignored, so one failure
    // does not stop the rest.
    for (const std::string& file : files)
        OpenFile(file, true);
    RememberDialogFolder(settings, files.back(), "ico");
}

void FileCommands::OpenWebPackage()
{
    const std::vector<std::string> files = AskFilesToOpen("vpa", FOpenDialog);
    if (files.empty())
        return;
    OpenFile(files.front(), true);
    // Unlike Open, the folder is remembered only after the package was opened.
    RememberDialogFolder(FServices.App.Settings(), files.front(), "vpa");
}

void FileCommands::Save()
{
    // Nothing happens when no document is active. The same holds for every command below that asks
    // the manager for Active().
    if (TSkinFile* active = FServices.Manager.Active())
        FServices.Manager.Save(*active);
}

void FileCommands::SaveAs()
{
    TSkinFile* active = FServices.Manager.Active();
    if (active == nullptr)
        return;
    // An empty name leaves the document unsaved.
    const std::string name = FServices.SaveAs.Ask(*active);
    if (!name.empty())
        FServices.Manager.SaveAs(*active, name);
}

void FileCommands::Export()
{
    if (DocumentWindow* window = FServices.Windows.ActiveDocumentWindow())
        window->ExportSelectedFormat();
}

void FileCommands::ExportIconTheme()
{
    TSkinFile* document = FServices.Manager.Active();
    if (document == nullptr)
        return;
    // The document's display title is the name the dialog proposes.
    const QString name = QString::fromStdString(document->GetTitle(TitleDisplayName));
    IconSetExportDialog dialog(IconSetExportDialog::Kind::IconTheme, name, FServices.App, FServices.Dialogs,
                               &FServices.DialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TIconThemeRequest request;
    request.Name = dialog.IconName();
    request.Context = dialog.Context();
    request.Software = AboutLine();
    const std::string title = FServices.App.Identity().Title();
    try {
        // The exporter returns the sides that the hicolor theme has no folder for. When there are
        // any, the message gains a sentence naming them through SidesText.
        const std::vector<int> unseen = gs::ExportIconTheme(*document, dialog.Folder(), request);
        std::string text = "The icon theme sizes were written to " + dialog.Folder() + ".";
        if (!unseen.empty())
            text += "\nThe hicolor theme has no folder for " + SidesText(unseen) +
                    " pixels; desktops do not look for icons there.";
        FServices.Prompt.Tell(text, title, PromptIcon::Information);
    } catch (const std::exception& error) {
        // Any std::exception from the export becomes an error prompt, so a failed write does not
        // reach the event loop.
        FServices.Prompt.Tell(error.what(), title, PromptIcon::Error);
    }
}

void FileCommands::ExportWebIcons()
{
    TSkinFile* document = FServices.Manager.Active();
    if (document == nullptr)
        return;
    IconSetExportDialog dialog(IconSetExportDialog::Kind::WebIcons, {}, FServices.App, FServices.Dialogs,
                               &FServices.DialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TWebIconRequest request;
    // White is the background used when the dialog gives none.
    request.TouchBackground = dialog.Background().value_or(clWhite);
    request.Software = AboutLine();
    const std::string title = FServices.App.Identity().Title();
    try {
        // The returned text holds the link lines, which are shown to the user inside the success
        // message.
        const std::string links = gs::ExportWebIcons(*document, dialog.Folder(), request);
        FServices.Prompt.Tell("The web icons were written to " + dialog.Folder() +
                                  ".\nThese lines in the <head> of the site's pages name them:\n\n" + links,
                              title, PromptIcon::Information);
    } catch (const std::exception& error) {
        FServices.Prompt.Tell(error.what(), title, PromptIcon::Error);
    }
}

void FileCommands::Close()
{
    // Closing goes through the document windows rather than the manager; the bool it returns is
    // ignored.
    if (TSkinFile* active = FServices.Manager.Active())
        FServices.Windows.CloseDocumentWindow(*active);
}

} // namespace gs
