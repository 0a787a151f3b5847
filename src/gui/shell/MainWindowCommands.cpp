// The main window's commands and the states of its menus, tabs and recent items.

#include "gui/shell/MainWindow.h"

#include "core/app/AppSettings.h"
#include "core/app/Application.h"
#include "core/app/FileOpening.h"
#include "core/app/PictureImport.h"
#include "core/app/RecentFiles.h"
#include "core/app/TemplateSelection.h"
#include "core/base/DebugLog.h"
#include "core/base/FileServices.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/ini/AcceleratedIniFile.h"
#include "core/operations/ClipboardSource.h"
#include "gui/app/DocumentTabs.h"
#include "gui/document/DocumentWindow.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "gui/operations/IconImportCommands.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/Glyphs.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMdiArea>

namespace gs {

// Recomputes the states from the document manager. Only the single Export entry follows
// ExportImage here.
void MainWindow::GrayoutToolbars()
{
    const TCommandStates states = CommandStates(*FManager);
    FCommands.Save->setEnabled(states.Save);
    FCommands.SaveAs->setEnabled(states.SaveAs);
    FCommands.Close->setEnabled(states.Close);
    FCommands.Export->setEnabled(states.ExportImage);
}

void MainWindow::RebuildTabs() { FTabs->Rebuild(FApplication.AppSettings().AggressivePopups); }

// Each fixed recent slot, in both the file menu and the Open drop-down, shows only when the stored
// list has an entry at that index. With three entries, slots 0 to 2 show and 3 to 9 hide. An empty
// optional hides its slot while later slots may still show. Hidden items keep their old texts.
void MainWindow::LoadRecentList()
{
    const std::vector<std::optional<TRecentFile>> entries = gs::LoadRecentList(FApplication.Settings());
    for (std::size_t index = 0; index < FCommands.Recent.size(); ++index) {
        const bool shown = index < entries.size() && entries[index].has_value();
        for (QAction* item : {FCommands.Recent[index], FCommands.PopupRecent[index]}) {
            item->setVisible(shown);
            if (shown) {
                item->setText(QString::fromStdString(RecentMenuCaption(static_cast<int>(index), entries[index]->Name)));
                item->setStatusTip(QString::fromStdString(entries[index]->File));
                item->setIcon(GlyphIcon(RecentEntryGlyph(entries[index]->Type)));
            }
        }
    }
}

void MainWindow::RecentClick(int index)
{
    // An empty name means there is no stored file at that index, and nothing is opened.
    const std::string file = RecentFileAt(FApplication.Settings(), index);
    if (!file.empty())
        OpenFile(file, true);
}

void MainWindow::FileNewIcon() { FOpener->OpenUntitledIcon(); }

void MainWindow::FileNewCursor() { FOpener->OpenUntitledCursor(); }

void MainWindow::FileNewIconFromImage()
{
    TCustomIniFile& settings = FApplication.Settings();
    const TDialogStart start =
        PrepareOpenDialog(settings, FApplication.Folders(), "bmp", QDir::currentPath().toStdString());
    // A cancelled dialog gives an empty list. Only the first chosen file is used, and its folder
    // is remembered under "bmp".
    const FileDialogAnswer answer =
        FDialogs->OpenFiles(this, {"Open", start.Folder, {}, OpenDialogFilter(), start.FilterIndex, {}});
    if (answer.Files.empty())
        return;
    RememberDialogFolder(settings, answer.Files.front(), "bmp");
    NewIconFromImageFile(answer.Files.front(), *FManager, *FImports, FPrompt);
}

void MainWindow::FileNewIconFromClipboard()
{
    NewIconFromClipboard(FImports->Clipboard(), *FManager, *FImports, FPrompt);
}

void MainWindow::NewMenuShowing()
{
    // Enabled only while the clipboard currently offers a picture.
    FCommands.NewFromClipboard->setEnabled(ClipboardOffersPicture(FImports->Clipboard()));
}

void MainWindow::FileOpenTemplateImage()
{
    TCustomIniFile& settings = FApplication.Settings();
    const TDialogStart start =
        PrepareOpenDialog(settings, FApplication.Folders(), "bmp", QDir::currentPath().toStdString());
    const FileDialogAnswer answer =
        FDialogs->OpenFiles(this, {"Open", start.Folder, {}, TemplatePictureFilter, 1, {}});
    if (answer.Files.empty())
        return;
    RememberDialogFolder(settings, answer.Files.front(), "bmp");
    OpenFile(answer.Files.front(), true);
}

void MainWindow::FileOpen()
{
    // With icon themes installed and the classic setting off, the navigator takes the place of the
    // dialog.
    if (IconThemesInstalled() && !FApplication.AppSettings().ClassicOpenSkin) {
        ShowNavigator();
        return;
    }
    // Linux dialogs do not change the working folder; the folder of the last
    // opened icon takes the place of the folder the dialog was left in.
    TCustomIniFile& settings = FApplication.Settings();
    const TDialogStart start =
        PrepareOpenDialog(settings, FApplication.Folders(), "ico", QDir::currentPath().toStdString());
    const FileDialogAnswer answer =
        FDialogs->OpenFiles(this, {"Open", start.Folder, {}, OpenDialogFilter(), start.FilterIndex, {}});
    if (answer.Files.empty())
        return;
    // The folder is stored twice: the first file's under the empty key before any file opens, and
    // the last file's under "ico" after all of them have opened.
    RememberDialogFolder(settings, answer.Files.front(), {});
    for (const std::string& file : answer.Files)
        OpenFile(file, true);
    RememberDialogFolder(settings, answer.Files.back(), "ico");
}

void MainWindow::FileOpenZipped()
{
    TCustomIniFile& settings = FApplication.Settings();
    const TDialogStart start =
        PrepareOpenDialog(settings, FApplication.Folders(), "vpa", QDir::currentPath().toStdString());
    const FileDialogAnswer answer =
        FDialogs->OpenFiles(this, {"Open", start.Folder, {}, OpenDialogFilter(), start.FilterIndex, {}});
    if (answer.Files.empty())
        return;
    // Only the first chosen file opens, and its folder is remembered after it has opened.
    OpenFile(answer.Files.front(), true);
    RememberDialogFolder(settings, answer.Files.front(), "vpa");
}

// Returns an empty name when the dialog is cancelled or replacing an existing file is declined.
// Callers take an empty name as "do not save". The dialog starts in the proposal's folder, or in
// the remembered "ico" folder when the proposal has none.
std::string MainWindow::AskIconSaveName(const TSkinFile& document)
{
    TCustomIniFile& settings = FApplication.Settings();
    const std::string proposal = SaveAsProposal(document);
    std::string folder = ExtractFilePath(TIconSourceName::Parse(proposal).File);
    if (folder.empty())
        folder = PrepareOpenDialog(settings, FApplication.Folders(), "ico", QDir::currentPath().toStdString()).Folder;
    const FileDialogAnswer answer =
        FDialogs->SaveFile(this, {"Save As", folder, ExtractFileName(proposal), SaveIconDialogFilter(),
                                  SaveIconDialogFilterIndex(proposal), "ico"});
    if (answer.Files.empty())
        return {};
    const std::string name = IconSaveName(answer.Files.front());
    // Earlier replace answers are cleared first, so MayReplace asks afresh about this name.
    FReplacer->ResetReplaceAnswers();
    if (!FReplacer->MayReplace(name, false))
        return {};
    // The folder is remembered only once the name has been accepted.
    RememberDialogFolder(settings, name, "ico");
    return name;
}

void MainWindow::FileSave()
{
    // Does nothing when no document is active.
    if (TSkinFile* active = FManager->Active())
        FManager->Save(*active);
}

void MainWindow::FileSaveAs()
{
    TSkinFile* active = FManager->Active();
    if (active == nullptr)
        return;
    const std::string name = AskIconSaveName(*active);
    if (!name.empty())
        FManager->SaveAs(*active, name);
}

void MainWindow::FileExport()
{
    if (DocumentWindow* window = ActiveDocumentWindow())
        window->ExportSelectedFormat();
}

void MainWindow::FileClose()
{
    if (TSkinFile* active = FManager->Active())
        CloseDocumentWindow(*active);
}

void MainWindow::ShowItemsState()
{
    DocumentWindow* window = ActiveDocumentWindow();
    if (window == nullptr) {
        DebugMessage("No skin is opened");
        return;
    }
    // Lists the formats panel and the preview, each by name and ID.
    for (TIntegrable* panel : std::initializer_list<TIntegrable*>{window->Formats(), window->Preview()})
        DebugMessage(panel->GetName() + " (" + panel->GetID() + ")");
    DebugMessage(std::string("Formats panel ") + (window->FormatsDock()->isHidden() ? "hidden" : "shown"));
}

} // namespace gs
