#pragma once

#include "core/operations/IconLibraryModel.h"
#include "gui/toolkit/WindowTexts.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;

namespace gs {

class Application;
class FileDialogs;
class IconLibraryListModel;
class IconLibraryListView;
class TFileReplacer;
class UserPrompt;

// The library window ("library contents"): the icons of one icon library
// or program as thumbnails with names and format counts. It adds icons from
// .ico files, removes, renames and reorders them, exports one as an .ico
// file, opens icons for editing as "library.icl,N" documents and saves the
// library as an .icl file. A library read from a program is only viewed,
// exported, edited and saved under a new name. The rules live in
// TIconLibraryModel; the window shows them and asks the user.
class IconLibraryWindow : public QWidget {
    Q_OBJECT

public:
    // Opens a document by its name ("library.icl,3"); the editor's list of open documents.
    using DocumentOpener = std::function<void(const std::string& name)>;

    // All must outlive the window.
    // The replacer asks before Save As or Export writes over an existing file.
    IconLibraryWindow(Application& application, UserPrompt& prompt, FileDialogs& dialogs, TFileReplacer& replacer,
                      DocumentOpener openDocument, QWidget* parent = nullptr);
    ~IconLibraryWindow() override;

    // Offers to save pending changes, then shows the icons of an .icl, .exe
    // or .dll file (an empty name starts a new library). False when the user
    // cancelled the question: the window then keeps its library.
    bool OpenLibrary(const std::string& fileName);
    std::size_t EntryCount() const { return FLibrary.EntryCount(); }
    // Whether the program may close: offers to save pending changes first.
    bool CanCloseLibrary();
    // A document was saved under `documentName`: when that is one of this
    // library's icons, the entry is read again, or, while the window holds
    // unsaved changes of its own, the user is warned that saving the library
    // would overwrite the icon.
    void DocumentSaved(const std::string& documentName);

    TIconLibraryModel& Library() { return FLibrary; }
    IconLibraryListView* List() const { return FList; }
    QLineEdit* NameEdit() const { return FNameEdit; }
    // The caption: "<file> - library contents", or the bare caption for a new library.
    QString Caption() const;

    // The commands of the tool bar and the pop-up menu.
    void AddIcons();
    void RemoveIcons();
    void EditIcons();
    // Save: Save As for a new library or a program's, and from the tool
    // button also when nothing is modified.
    void SaveLibrary(bool fromToolButton = false);
    void SaveLibraryAs();
    void ExportIcon();
    // The colouring and skin dialogs over every entry; after OK the checked
    // entries change in place and the library is modified.
    void RecolorLibrary();
    void SkinLibrary();

signals:
    // The caption changed (another library, or saved under a new name).
    void CaptionChanged(const QString& caption);

private:
    void BuildControls();
    QAction* MakeAction(const char* name, const QString& text);
    void Reload(int selectRow);
    void UpdateCommandStates();
    void SelectionChanged();
    void NameEdited(const QString& text);
    void RowsDropped(int row);
    void ShowPopupMenu(const QPoint& position);
    std::vector<std::size_t> SelectedRows() const;
    int CurrentRow() const;
    // Writes the library under `fileName` with the progress window; errors reach the user.
    // The file chosen in a save dialog of `kind` ("icl", "ico": the dialog's
    // remembered folder and the extension added to a bare name), once the
    // user agreed to replace it when it exists; empty when either was declined.
    std::string ChooseSaveTarget(const FileDialogTexts& dialog, const char* kind, std::string proposedName);
    void WriteLibrary(const std::string& fileName);
    // After a dialog changed the entries' formats in place.
    void FormatsChanged(int changed);
    QString Text(const char* component, const char* english) const;

    Application& FApplication;
    UserPrompt& FPrompt;
    FileDialogs& FDialogs;
    FileDialogTexts FAddDialog;
    FileDialogTexts FSaveDialog;
    FileDialogTexts FExportDialog;
    TFileReplacer& FReplacer;
    DocumentOpener FOpenDocument;
    TIconLibraryModel FLibrary;
    IconLibraryListModel* FRows = nullptr;
    IconLibraryListView* FList = nullptr;
    QLineEdit* FNameEdit = nullptr;
    QMenu* FSaveMenu = nullptr;
    // Keeps the name edit from renaming while it is being filled.
    bool FFillingName = false;

    struct Commands {
        QToolButton* Add = nullptr;
        QToolButton* Delete = nullptr;
        QToolButton* Edit = nullptr;
        QToolButton* Save = nullptr;
        QToolButton* Recolor = nullptr;
        QToolButton* Skin = nullptr;
        QAction* SaveItem = nullptr;
        QAction* SaveAsItem = nullptr;
        QAction* EditIcon = nullptr;
        QAction* ImportIcon = nullptr;
        QAction* ExportIcon = nullptr;
        QAction* DeleteIcon = nullptr;
        QAction* RecolorLibrary = nullptr;
        QAction* SkinLibrary = nullptr;
        QAction* SaveLibrary = nullptr;
        QAction* SaveLibraryAs = nullptr;
    } FCommands;
    QMenu* FPopupMenu = nullptr;
};

} // namespace gs
