/*
 * The library window: a toolbar, the row list, a name field and a context menu, all acting on one
 * TIconLibraryModel (FLibrary) that holds the entries, the file name and the modified flag.
 * Commands change FLibrary and then refresh the rows through Reload or FRows->ReloadRow.
 * UpdateCommandStates then works out from editability, entry count, selection and the modified
 * flag which buttons and items are enabled. Every save ends in WriteLibrary, and every target file
 * is picked through ChooseSaveTarget, which asks the replacer before overwriting. Opening, closing
 * and editing first let FLibrary ask whether to save pending changes.
 */
#include "gui/operations/IconLibraryWindow.h"

#include "core/app/Application.h"
#include "core/app/FolderTable.h"
#include "core/app/MainCommands.h"
#include "core/app/RecentFiles.h"
#include "core/base/FileServices.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/icons/IconContainerKinds.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/ini/AcceleratedIniFile.h"
#include "core/operations/IconRecolouring.h"
#include "core/operations/ImageOverlayModel.h"
#include "gui/imaging/ColoringDialog.h"
#include "gui/operations/IconLibraryList.h"
#include "gui/operations/ImageOverlayDialog.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/PanelToolButtons.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace gs {

namespace {

// The translation class for all of the window's texts, and its object name.
constexpr const char* WindowClass = "TIconLibraryIconSelectorForm";
// The English caption used when no translation is found.
constexpr const char* DesignCaption = "library contents";

// A modal progress window for work done on this thread; each step lets the
// window paint.
class ProgressWindow {
public:
    // A 0..0 range with no cancel button shows a busy window the user cannot dismiss.
    ProgressWindow(QWidget* parent, const QString& caption, const QString& text)
        : FDialog(text, QString(), 0, 0, parent)
    {
        FDialog.setObjectName("ProgressWindow");
        FDialog.setWindowTitle(caption);
        FDialog.setAccessibleName(caption);
        FDialog.setWindowModality(Qt::WindowModal);
        FDialog.setCancelButton(nullptr);
        // Zero minimum duration shows the window at once instead of after a delay.
        FDialog.setMinimumDuration(0);
        // Reaching the maximum neither hides nor resets the window; it goes away when the
        // ProgressWindow is destroyed.
        FDialog.setAutoClose(false);
        FDialog.setAutoReset(false);
    }
    TLibraryProgress Callback()
    {
        // On a modal QProgressDialog setValue processes events, which is what lets the window
        // paint between steps. The callback captures this, so it must not be called after the
        // ProgressWindow is gone.
        return [this](std::size_t done, std::size_t total) {
            FDialog.setMaximum(static_cast<int>(total));
            FDialog.setValue(static_cast<int>(done));
        };
    }

private:
    QProgressDialog FDialog;
};

} // namespace

IconLibraryWindow::IconLibraryWindow(Application& application, UserPrompt& prompt, FileDialogs& dialogs,
                                     TFileReplacer& replacer, DocumentOpener openDocument, QWidget* parent)
    : QWidget(parent), FApplication(application), FPrompt(prompt), FDialogs(dialogs),
      FAddDialog(LocalFileDialog(WindowTexts(application, WindowClass), "AddDialog", "Add icons to library",
                                 IconContainerDialogFilter(TIconContainerKind::Ico))),
      FSaveDialog(LocalFileDialog(WindowTexts(application, WindowClass), "SaveDialog", "Save library as",
                                  IconContainerDialogFilter(TIconContainerKind::Icl))),
      FExportDialog(LocalFileDialog(WindowTexts(application, WindowClass), "ExportDialog", "Export icon",
                                    SaveIconDialogFilter())),
      FReplacer(replacer), FOpenDocument(std::move(openDocument))
{
    setObjectName(WindowClass);
    SetTextsClass(this, WindowClass);
    setAccessibleName(Text("Caption", DesignCaption));
    setMinimumSize(100, 300);
    BuildControls();
    // Builds the rows and works out the command states without selecting any row.
    Reload(-1);
}

IconLibraryWindow::~IconLibraryWindow() = default;

QString IconLibraryWindow::Text(const char* component, const char* english) const
{
    // Each call looks the text up under the window's class; `english` is the fallback.
    return WindowTexts(FApplication, WindowClass)(component, english);
}

QAction* IconLibraryWindow::MakeAction(const char* name, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    return action;
}

void IconLibraryWindow::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* tools = new QToolBar(this);
    tools->setObjectName("ToolBar");
    tools->setAccessibleName(Text("ToolBar", "Library tools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    NameOverflowButtons(*tools);
    const auto addButton = [&](const char* name, const char* text, const char* hint) {
        // The hint's key is the button name with "Hint" appended, e.g. "AddToolButton" becomes
        // "AddToolButtonHint".
        QToolButton* button = AddPanelToolButton(this, name, Text(name, text), Text((std::string(name) + "Hint").c_str(), hint));
        tools->addWidget(button);
        return button;
    };
    FCommands.Add = addButton("AddToolButton", "Add", "Add icons to library");
    FCommands.Delete = addButton("DeleteToolButton", "Delete", "Remove icons from library");
    FCommands.Edit = addButton("EditToolButton", "Edit", "Edit Selected icons");
    FCommands.Save = addButton("SaveToolButton", "Save", "Save library");
    FCommands.Recolor = addButton("RecolorToolButton", "Recolor", "Recolor icons");
    FCommands.Skin = addButton("SkinIconsToolButton", "Skin", "Add special effects to icons");
    connect(FCommands.Add, &QToolButton::clicked, this, &IconLibraryWindow::AddIcons);
    connect(FCommands.Delete, &QToolButton::clicked, this, &IconLibraryWindow::RemoveIcons);
    connect(FCommands.Edit, &QToolButton::clicked, this, &IconLibraryWindow::EditIcons);
    // The tool button passes true, so on an unmodified library it goes to Save As; the menu items
    // call plain Save.
    connect(FCommands.Save, &QToolButton::clicked, this, [this] { SaveLibrary(true); });

    FSaveMenu = new QMenu(FCommands.Save);
    FSaveMenu->setObjectName("SaveAsPopupMenu");
    FCommands.SaveItem = MakeAction("SaveMenuItem", Text("SaveMenuItem", "Save"));
    FCommands.SaveAsItem = MakeAction("SaveAsMenuItem", Text("SaveAsMenuItem", "Save As..."));
    FSaveMenu->addAction(FCommands.SaveItem);
    FSaveMenu->addAction(FCommands.SaveAsItem);
    FCommands.Save->setMenu(FSaveMenu);
    // Clicking the button itself saves; its arrow opens the Save / Save As menu.
    FCommands.Save->setPopupMode(QToolButton::MenuButtonPopup);
    connect(FCommands.SaveItem, &QAction::triggered, this, [this] { SaveLibrary(); });
    connect(FCommands.SaveAsItem, &QAction::triggered, this, &IconLibraryWindow::SaveLibraryAs);
    layout->addWidget(tools);

    FList = new IconLibraryListView(this);
    FList->setObjectName("ListBox");
    FList->setAccessibleName(Text("ListBox", "Icons of the library"));
    FRows = new IconLibraryListModel(FLibrary, Text("FormatsCountText", "%1 Formats"), this);
    FList->setModel(FRows);
    FList->setItemDelegate(new IconLibraryRowDelegate(FList));
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FList, 1);
    // Both signals refresh the name field, because the current row can move without the selection
    // changing.
    connect(FList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &IconLibraryWindow::SelectionChanged);
    connect(FList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &IconLibraryWindow::SelectionChanged);
    connect(FList, &QAbstractItemView::doubleClicked, this, &IconLibraryWindow::EditIcons);
    connect(FList, &IconLibraryListView::RowsDropped, this, &IconLibraryWindow::RowsDropped);
    connect(FList, &QWidget::customContextMenuRequested, this, &IconLibraryWindow::ShowPopupMenu);
    // A rename made in the list updates the name field only when it hit the current row.
    connect(FRows, &IconLibraryListModel::Renamed, this, [this](int row) {
        if (row == CurrentRow())
            SelectionChanged();
        UpdateCommandStates();
    });

    FNameEdit = new QLineEdit(this);
    FNameEdit->setObjectName("IconNameEdit");
    FNameEdit->setAccessibleName(Text("IconNameEdit", "Icon name"));
    layout->addWidget(FNameEdit);
    connect(FNameEdit, &QLineEdit::textEdited, this, &IconLibraryWindow::NameEdited);

    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName("PopupMenu");
    FCommands.EditIcon = MakeAction("EditIconMenuItem", Text("EditIconMenuItem", "Edit this icon"));
    FCommands.ImportIcon = MakeAction("ImportIconMenuItem", Text("ImportIconMenuItem", "Import icon"));
    FCommands.ExportIcon = MakeAction("ExportIconMenuItem", Text("ExportIconMenuItem", "Export icon"));
    FCommands.DeleteIcon = MakeAction("DeleteIconMenuItem", Text("DeleteIconMenuItem", "Delete icon"));
    FCommands.RecolorLibrary = MakeAction("RecolorLibraryMenuItem", Text("RecolorLibraryMenuItem", "Recolor library"));
    FCommands.SkinLibrary = MakeAction("SkinLibraryMenuItem", Text("SkinLibraryMenuItem", "Skin library"));
    FCommands.SaveLibrary = MakeAction("SaveLibraryMenuItem", Text("SaveLibraryMenuItem", "Save library"));
    FCommands.SaveLibraryAs = MakeAction("SaveLibraryAsMenuItem", Text("SaveLibraryAsMenuItem", "Save library as..."));
    FPopupMenu->addAction(FCommands.EditIcon);
    FPopupMenu->setDefaultAction(FCommands.EditIcon);
    FPopupMenu->addSeparator();
    FPopupMenu->addActions({FCommands.ImportIcon, FCommands.ExportIcon, FCommands.DeleteIcon});
    FPopupMenu->addSeparator();
    FPopupMenu->addActions({FCommands.RecolorLibrary, FCommands.SkinLibrary});
    FPopupMenu->addSeparator();
    FPopupMenu->addActions({FCommands.SaveLibrary, FCommands.SaveLibraryAs});
    connect(FCommands.EditIcon, &QAction::triggered, this, &IconLibraryWindow::EditIcons);
    connect(FCommands.ImportIcon, &QAction::triggered, this, &IconLibraryWindow::AddIcons);
    connect(FCommands.ExportIcon, &QAction::triggered, this, &IconLibraryWindow::ExportIcon);
    connect(FCommands.DeleteIcon, &QAction::triggered, this, &IconLibraryWindow::RemoveIcons);
    connect(FCommands.SaveLibrary, &QAction::triggered, this, [this] { SaveLibrary(); });
    connect(FCommands.SaveLibraryAs, &QAction::triggered, this, &IconLibraryWindow::SaveLibraryAs);

    // The keyboard paths of the list: Delete removes, Return edits, F2 renames in place.
    connect(FList, &IconLibraryListView::DeleteRequested, this, &IconLibraryWindow::RemoveIcons);
    connect(FList, &IconLibraryListView::EditRequested, this, &IconLibraryWindow::EditIcons);

    connect(FCommands.Recolor, &QToolButton::clicked, this, &IconLibraryWindow::RecolorLibrary);
    connect(FCommands.RecolorLibrary, &QAction::triggered, this, &IconLibraryWindow::RecolorLibrary);
    connect(FCommands.Skin, &QToolButton::clicked, this, &IconLibraryWindow::SkinLibrary);
    connect(FCommands.SkinLibrary, &QAction::triggered, this, &IconLibraryWindow::SkinLibrary);
}

QString IconLibraryWindow::Caption() const
{
    const QString caption = Text("Caption", DesignCaption);
    if (FLibrary.FileName().empty())
        return caption;
    // A library saved as Icons.icl is captioned "Icons.icl - library contents".
    return QString::fromStdString(ExtractFileName(FLibrary.FileName())) + " - " + caption;
}

bool IconLibraryWindow::OpenLibrary(const std::string& fileName)
{
    // When the user cancels the save question, the library stays as it is and nothing is opened.
    if (!FLibrary.QuerySave(FPrompt, TLibrarySaveQuestion::CloseOrOpen, [this] { SaveLibrary(); }))
        return false;
    FLibrary.Clear();
    // The rows are emptied before loading so the view holds no stale entries meanwhile.
    FRows->Reload();
    {
        // An empty name or a missing file loads with no progress window and an empty callback.
        const bool exists = !fileName.empty() && QFileInfo::exists(QString::fromStdString(fileName));
        std::unique_ptr<ProgressWindow> progress;
        if (exists)
            progress = std::make_unique<ProgressWindow>(this, Text("ProgressCaption", "Progress"),
                                                        QString::fromStdString(
                                                            LocalText(GeneralText::tgReadingIconsProgressCaption)));
        // The enclosing scope destroys the progress window before the rows are rebuilt.
        FLibrary.Load(fileName, progress ? progress->Callback() : TLibraryProgress());
    }
    // After loading, the first row is selected when there is one.
    Reload(0);
    emit CaptionChanged(Caption());
    return true;
}

bool IconLibraryWindow::CanCloseLibrary()
{
    return FLibrary.QuerySave(FPrompt, TLibrarySaveQuestion::CloseOrOpen, [this] { SaveLibrary(); });
}

void IconLibraryWindow::DocumentSaved(const std::string& documentName)
{
    // Documents saved outside the library are ignored.
    const int entry = FLibrary.EntryOfDocument(documentName);
    if (entry < 0)
        return;
    // While the library has unsaved changes the entry is not reloaded; the user is warned instead.
    if (FLibrary.Modified()) {
        FPrompt.Tell(FillInText(Text("IconSavedOverChanges",
                                     "An icon was saved into %s, which has unsaved changes in the library window. "
                                     "Saving the library from there would overwrite that icon.")
                                    .toStdString(),
                                {FLibrary.FileName()}),
                     FApplication.Identity().Title(), PromptIcon::Warning);
        return;
    }
    try {
        // A failed reload is reported and the row keeps what it showed.
        FLibrary.ReloadEntry(static_cast<std::size_t>(entry));
    } catch (const std::exception& error) {
        FPrompt.Tell(error.what(), FApplication.Identity().Title(), PromptIcon::Error);
        return;
    }
    FRows->ReloadRow(entry);
}

void IconLibraryWindow::Reload(int selectRow)
{
    FRows->Reload();
    // A negative or out-of-range selectRow selects nothing new.
    if (selectRow >= 0 && selectRow < FRows->rowCount())
        FList->setCurrentIndex(FRows->index(selectRow));
    // The name field and the commands are refreshed whether or not a row was selected.
    SelectionChanged();
    UpdateCommandStates();
}

std::vector<std::size_t> IconLibraryWindow::SelectedRows() const
{
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : FList->selectionModel()->selectedIndexes())
        rows.push_back(static_cast<std::size_t>(index.row()));
    // Sorted ascending so callers can take front() as the lowest row; RemoveIcons does.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int IconLibraryWindow::CurrentRow() const
{
    const QModelIndex current = FList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void IconLibraryWindow::UpdateCommandStates()
{
    const bool editable = FLibrary.Editable();
    const bool entries = FLibrary.EntryCount() > 0;
    // Save As needs only entries, so a read-only library with entries can still be saved under a
    // new name. Save needs changes as well, and Edit needs only a selection.
    const bool selected = !SelectedRows().empty();
    FCommands.Add->setEnabled(editable);
    FCommands.ImportIcon->setEnabled(editable);
    FCommands.Delete->setEnabled(editable && entries && selected);
    FCommands.DeleteIcon->setEnabled(editable && entries && selected);
    FCommands.Save->setEnabled(editable && entries);
    FCommands.SaveLibrary->setEnabled(editable && entries);
    FCommands.SaveItem->setEnabled(editable && entries && FLibrary.Modified());
    FCommands.SaveAsItem->setEnabled(entries);
    FCommands.SaveLibraryAs->setEnabled(entries);
    // The menu's default is Save while there are changes, Save As otherwise.
    FSaveMenu->setDefaultAction(FLibrary.Modified() ? FCommands.SaveItem : FCommands.SaveAsItem);
    FCommands.Recolor->setEnabled(editable && entries);
    FCommands.RecolorLibrary->setEnabled(editable && entries);
    FCommands.Skin->setEnabled(editable && entries);
    FCommands.SkinLibrary->setEnabled(editable && entries);
    FCommands.Edit->setEnabled(selected);
    FCommands.EditIcon->setEnabled(selected);
    FCommands.ExportIcon->setEnabled(CurrentRow() >= 0);
    // In a read-only library the field shows the name but cannot be typed into; with no current
    // row it is disabled.
    FNameEdit->setReadOnly(!editable);
    FNameEdit->setEnabled(CurrentRow() >= 0);
}

void IconLibraryWindow::SelectionChanged()
{
    const int row = CurrentRow();
    // FFillingName is set around the programmatic fill, and NameEdited returns while it is set.
    FFillingName = true;
    FNameEdit->setText(row >= 0 ? QString::fromStdString(FLibrary.Name(static_cast<std::size_t>(row))) : QString());
    FFillingName = false;
    UpdateCommandStates();
}

void IconLibraryWindow::NameEdited(const QString& text)
{
    const int row = CurrentRow();
    if (FFillingName || row < 0 || !FLibrary.Editable())
        return;
    // Each keystroke renames the entry at once, and only that row is rebuilt.
    FLibrary.Rename(static_cast<std::size_t>(row), text.toStdString());
    FRows->ReloadRow(row);
    UpdateCommandStates();
}

void IconLibraryWindow::RowsDropped(int row)
{
    if (!FLibrary.Editable() || row < 0)
        return;
    // Move returns the new positions of the moved entries; empty means nothing moved and the view
    // is left as it was.
    const std::vector<std::size_t> moved = FLibrary.Move(SelectedRows(), static_cast<std::size_t>(row));
    if (moved.empty())
        return;
    FRows->Reload();
    QItemSelection selection;
    for (std::size_t position : moved)
        selection.select(FRows->index(static_cast<int>(position)), FRows->index(static_cast<int>(position)));
    // NoUpdate moves the current index without touching the selection, which is then replaced by
    // exactly the moved rows.
    FList->selectionModel()->setCurrentIndex(FRows->index(static_cast<int>(moved.front())),
                                             QItemSelectionModel::NoUpdate);
    FList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    SelectionChanged();
}

void IconLibraryWindow::ShowPopupMenu(const QPoint& position)
{
    // A right click on a row selects that row alone.
    const QModelIndex index = FList->indexAt(position);
    // A right click on empty space keeps the selection, and the menu still opens.
    if (index.isValid())
        FList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    FPopupMenu->popup(FList->viewport()->mapToGlobal(position));
}

void IconLibraryWindow::AddIcons()
{
    if (!FLibrary.Editable())
        return;
    TCustomIniFile& settings = FApplication.Settings();
    FileDialogRequest request;
    request.Caption = FAddDialog.Caption;
    // The start folder is prepared under the "ico" key, with the process's current directory
    // passed along.
    request.Folder =
        PrepareOpenDialog(settings, FApplication.Folders(), "ico", QDir::currentPath().toStdString()).Folder;
    request.Filter = FAddDialog.Filter;
    request.DefaultSuffix = "ico";
    const FileDialogAnswer answer = FDialogs.OpenFiles(this, request);
    if (answer.Files.empty())
        return;
    const TLibraryAddResult added = FLibrary.Add(answer.Files);
    RememberDialogFolder(settings, answer.Files.front(), "ico");
    // If 3 icons were added starting at index 7, row 7 becomes current; if none were added, the
    // current row stays.
    Reload(added.AddedCount > 0 ? static_cast<int>(added.FirstAdded) : CurrentRow());
    if (added.Failed.empty())
        return;
    // Each file that could not be read is named, after the others were added.
    std::string list;
    for (const auto& [file, reason] : added.Failed)
        list += "\n" + file + ": " + reason;
    FPrompt.Tell(Text("AddFailed", "These files could not be added to the library:").toStdString() + list,
                 FApplication.Identity().Title(), PromptIcon::Warning);
}

void IconLibraryWindow::RemoveIcons()
{
    const std::vector<std::size_t> rows = SelectedRows();
    if (!FLibrary.Editable() || rows.empty())
        return;
    FLibrary.Remove(rows);
    // Removing rows 4 and 5 of 6 leaves 4 entries, so min(4, 3) selects row 3, the new last.
    // Removing every row gives -1 and no selection.
    Reload(std::min(static_cast<int>(rows.front()), static_cast<int>(FLibrary.EntryCount()) - 1));
}

void IconLibraryWindow::EditIcons()
{
    const std::vector<std::size_t> rows = SelectedRows();
    if (rows.empty())
        return;
    // The icons open from the library as last saved, so pending changes are saved first.
    if (!FLibrary.QuerySave(FPrompt, TLibrarySaveQuestion::Edit, [this] { SaveLibrary(); }))
        return;
    // A library that has never been saved has nothing to open from, so nothing opens.
    if (FLibrary.FileName().empty())
        return;
    for (std::size_t row : rows)
        if (row < FLibrary.EntryCount())
            FOpenDocument(FLibrary.EditName(row));
}

void IconLibraryWindow::SaveLibrary(bool fromToolButton)
{
    // Goes to Save As when there is no file name or the library is read-only. A tool-button click
    // on an unmodified library goes there too.
    if (FLibrary.FileName().empty() || !FLibrary.Editable() || (fromToolButton && !FLibrary.Modified())) {
        SaveLibraryAs();
        return;
    }
    WriteLibrary(FLibrary.FileName());
}

void IconLibraryWindow::SaveLibraryAs()
{
    const std::string title = FApplication.Identity().Title();
    // An empty library is never saved; the user is told and no dialog opens.
    if (FLibrary.EntryCount() == 0) {
        FPrompt.Tell(LocalText(GeneralText::tgNoIconsInLibraryCannotSave), title, PromptIcon::Information);
        return;
    }
    // "icl" serves both as the settings key for the remembered folder and as the default suffix.
    const std::string fileName = ChooseSaveTarget(FSaveDialog, "icl", FLibrary.ProposedLibraryName());
    if (!fileName.empty())
        WriteLibrary(fileName);
}

std::string IconLibraryWindow::ChooseSaveTarget(const FileDialogTexts& dialog, const char* kind,
                                                std::string proposedName)
{
    TCustomIniFile& settings = FApplication.Settings();
    FileDialogRequest request;
    request.Caption = dialog.Caption;
    request.Folder =
        PrepareOpenDialog(settings, FApplication.Folders(), kind, QDir::currentPath().toStdString()).Folder;
    request.FileName = std::move(proposedName);
    request.Filter = dialog.Filter;
    request.DefaultSuffix = kind;
    const FileDialogAnswer answer = FDialogs.SaveFile(this, request);
    if (answer.Files.empty())
        return {};
    const std::string& fileName = answer.Files.front();
    // The file dialog leaves replacing an existing file to its caller.
    FReplacer.ResetReplaceAnswers();
    if (!FReplacer.MayReplace(fileName, false))
        return {};
    // The folder is remembered only once the file has been accepted.
    RememberDialogFolder(settings, fileName, kind);
    return fileName;
}

void IconLibraryWindow::WriteLibrary(const std::string& fileName)
{
    try {
        // The progress window lives only inside the try, so it is gone before any error message
        // appears.
        ProgressWindow progress(this, Text("ProgressCaption", "Progress"), UpdatingIconLibraryCaption);
        FLibrary.SaveAs(fileName, progress.Callback());
    } catch (const std::exception& error) {
        FPrompt.Tell(error.what(), FApplication.Identity().Title(), PromptIcon::Error);
    }
    // Runs whether or not the save failed, so the commands and the caption follow FLibrary's
    // actual state.
    UpdateCommandStates();
    emit CaptionChanged(Caption());
}

void IconLibraryWindow::ExportIcon()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    const std::string fileName =
        ChooseSaveTarget(FExportDialog, "ico", FLibrary.ProposedExportName(static_cast<std::size_t>(row)));
    if (fileName.empty())
        return;
    std::vector<std::string> leftOut;
    try {
        // A throw means no export and an error; otherwise the returned format names are listed to
        // the user as a warning.
        leftOut = FLibrary.ExportIcon(static_cast<std::size_t>(row), fileName);
    } catch (const std::exception& error) {
        FPrompt.Tell(error.what(), FApplication.Identity().Title(), PromptIcon::Error);
        return;
    }
    if (!leftOut.empty())
        FPrompt.Tell(FormatsLeftOutText(fileName, leftOut),
                     FApplication.Identity().Title(), PromptIcon::Warning);
}

void IconLibraryWindow::RecolorLibrary()
{
    if (!FLibrary.Editable() || FLibrary.EntryCount() == 0)
        return;
    // The dialog borrows the entries' formats; they stay this window's.
    TCheckedBitmapLists lists = FLibrary.CheckedLists();
    TColoringDialog dialog(this, lists, &FApplication);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The recolouring returns how many entries changed; zero leaves the library unmodified.
    FormatsChanged(RecolourCheckedLists(lists, dialog.Settings()));
}

void IconLibraryWindow::SkinLibrary()
{
    if (!FLibrary.Editable() || FLibrary.EntryCount() == 0)
        return;
    TCheckedBitmapLists lists = FLibrary.CheckedLists();
    // The template and TGM folders are the places the dialog offers its images from.
    const TSkinImageFolders folders{FApplication.Folders().Path(Folder::TEMPLATES),
                                    FApplication.Folders().Path(Folder::TGM)};
    TImageOverlayDialog dialog(this, lists, folders, TImageOverlayServices{&FApplication, &FDialogs});
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::vector<TSkinProblem> problems = SkinCheckedLists(lists, dialog.Background(), dialog.Overlay());
    // Counts the entries that were meant to be skinned. With 5 checked and 2 problems, 3 changed
    // and the library is marked modified; if every one failed the count is 0 and nothing is
    // marked.
    const auto checked = std::count_if(lists.begin(), lists.end(), [](const TCheckedBitmapList& entry) {
        return entry.Checked && entry.Bitmaps != nullptr && !entry.Bitmaps->Empty();
    });
    FormatsChanged(static_cast<int>(checked) - static_cast<int>(problems.size()));
    if (problems.empty())
        return;
    // A failed icon kept its formats; each is named.
    std::string list;
    for (const TSkinProblem& problem : problems)
        list += "\n" + problem.Name + ": " + problem.Message;
    FPrompt.Tell(Text("SkinFailed", "These icons could not be skinned and were left as they were:").toStdString() + list,
                 FApplication.Identity().Title(), PromptIcon::Warning);
}

void IconLibraryWindow::FormatsChanged(int changed)
{
    // Zero or less leaves the modified flag and the rows untouched.
    if (changed <= 0)
        return;
    FLibrary.MarkModified();
    const int row = CurrentRow();
    // The full reload rebuilds every thumbnail. The current row is restored afterwards because the
    // reset clears it.
    FRows->Reload();
    if (row >= 0)
        FList->setCurrentIndex(FRows->index(row));
    // Also refreshes the command states, so Save becomes available now that the library is
    // modified.
    SelectionChanged();
}

} // namespace gs
