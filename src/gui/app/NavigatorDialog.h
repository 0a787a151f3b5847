#pragma once

#include "core/app/Navigator.h"
#include "gui/toolkit/WindowTexts.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class Application;
class FileDialogs;
class TMainThreadPoster;
class UserPrompt;

// What the navigator reaches outside itself.
struct NavigatorServices {
    UserPrompt* Prompt = nullptr;
    FileDialogs* Dialogs = nullptr;
    // Opens one file as the main window's OpenFile does (with the existence
    // check); returns where a package's document was installed, empty for
    // other files.
    std::function<std::string(const std::string&)> OpenFile;
    // Opens a folder or web address with the desktop's program for it.
    std::function<void(const std::string&)> ShellOpen;
    // nullptr: the event queue of the application, bound to the dialog.
    TMainThreadPoster* Poster = nullptr;
    // Starts the icon-theme product's program with these arguments; without
    // it "Apply" and "Edit in Glyphcrate" stay disabled.
    std::function<void(const std::vector<std::string>&)> StartIconThemeProduct;
};

// The navigator of the installed icon themes: a tree of the theme folder
// (themes, and under each theme its icons and icon libraries), the
// descriptive data of the selected theme, and a few file operations. It is
// shown modally; after OK the caller opens ResultPath(). The tree and its
// filling live in TNavigatorTree; the window only mirrors it. Closing the
// window, however it happens, stops the workers before anything else.
class NavigatorDialog : public QDialog, private TNavigatorListener {
    Q_OBJECT

public:
    NavigatorDialog(Application& application, NavigatorServices services, QWidget* parent = nullptr);
    ~NavigatorDialog() override;

    // The path of the node selected last: what the main window opens after OK.
    const std::string& ResultPath() const { return FResultPath; }
    // The existing paths of all selected nodes, in selection order, once each.
    std::vector<std::string> SelectedFileNames() const;

    TNavigatorTree& Tree() { return *FTree; }
    QTreeWidget* TreeView() const { return FTreeView; }
    // The tree item of a node; nullptr when the node is not shown.
    QTreeWidgetItem* ItemOf(int id) const { return FItems.value(id, nullptr); }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the tree reports (always on the main thread).
    void TreeCleared() override;
    void NodeAdded(const TBrowserNode& node) override;
    void NodeRemoved(int id) override;
    void NodeChanged(const TBrowserNode& node) override;
    void PopulatingChanged(bool running) override;

    void BuildControls();
    void TreeViewBrowserLoad();
    // Selects the node shown for `folder` (see TNavigatorTree::FindFolder).
    void SelectFolder(const std::string& folder);
    int NodeIdOf(const QTreeWidgetItem* item) const;
    int CurrentNode() const;
    void SelectionChanged();
    void ShowDetails(const TNavigatorDetails& details);
    // Enter or a double click on a node: files open, themes expand.
    void ActivateNode(QTreeWidgetItem* item, bool fromKeyboard);
    void Explore();
    void Browse();
    void DeleteSelected();
    void Refresh();
    void ShowUndefinedValues();
    void StartProduct(bool apply);

    Application& FApplication;
    NavigatorServices FServices;
    FileDialogTexts FOpenDialog;
    std::unique_ptr<TMainThreadPoster> FOwnPoster;
    std::unique_ptr<TNavigatorTree> FTree;
    QHash<int, QTreeWidgetItem*> FItems;
    // Selected nodes in the order they were selected.
    std::vector<int> FSelectionOrder;
    std::string FCurrentPath;
    std::string FResultPath;
    // Selection changes are ignored while the tree is being rebuilt.
    bool FLoaded = false;
    bool FBusyCursor = false;
    TNavigatorDetails FDetails;

    QTreeWidget* FTreeView = nullptr;
    QProgressBar* FAnimation = nullptr;
    QAction* FEditTool = nullptr;
    QAction* FExploreTool = nullptr;
    QAction* FCopyTool = nullptr;
    QAction* FRenameTool = nullptr;
    QAction* FDeleteTool = nullptr;
    QTabWidget* FPages = nullptr;
    QWidget* FSkinInfoPage = nullptr;
    QWidget* FFolderInfoPage = nullptr;
    QPlainTextEdit* FMemo = nullptr;
    struct ValueRow {
        QLabel* Title = nullptr;
        QLabel* Value = nullptr;
    };
    ValueRow FName, FAuthor, FUrl, FEmail, FNotes, FFormat;
    QPushButton* FApply = nullptr;
    QPushButton* FOpenInProduct = nullptr;
    QPushButton* FOpen = nullptr;
    QStatusBar* FStatus = nullptr;
};

} // namespace gs
