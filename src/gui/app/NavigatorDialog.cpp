/*
 * Shows the installed icon themes as a tree view that mirrors a TNavigatorTree. The tree reports
 * clears, additions, removals and changes through the listener methods, and the dialog keeps a
 * hash from node ids to the items shown for them. Selecting nodes records the order they were
 * selected in, and the last one becomes current. That node's DescribeNavigatorNode result fills
 * the detail pages, the enabled tools and the result path. Prompts, file dialogs, opening files
 * and starting the theme program all go through the NavigatorServices given at construction.
 * Accept and reject both pass through done, which stops the tree's workers first.
 */
#include "gui/app/NavigatorDialog.h"

#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "core/app/MainCommands.h"
#include "core/base/FileServices.h"
#include "core/base/UserPrompt.h"
#include "gui/toolkit/ControlNames.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/Glyphs.h"
#include "gui/toolkit/PanelToolButtons.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"
#include "platform/QtMainThreadPoster.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

namespace {

// Used as the dialog's object name, as its texts class, and as the key under which all of its
// window texts are looked up.
constexpr const char* DialogClass = "TBrowserForm";
// Item data role that holds the node id, so any item can be traced back to its node in FTree.
constexpr int NodeIdRole = Qt::UserRole + 1;
// Shown in every detail value after a deletion, until the next selection fills them again.
constexpr const char* UndefinedText = "UNDEFINED";

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Chooses a node's icon by the glyph index that NodeGlyphIndex gives for its kind. Any index other
// than the two handled here gets the document glyph.
QIcon NodeIcon(TBrowserNodeKind kind)
{
    switch (NodeGlyphIndex(kind)) {
    case 236:
        return GlyphIcon(Glyph::Navigator);
    case 42:
        return GlyphIcon(Glyph::Open);
    default:
        return GlyphIcon(Glyph::IconDocument);
    }
}

} // namespace

NavigatorDialog::NavigatorDialog(Application& application, NavigatorServices services, QWidget* parent)
    : QDialog(parent), FApplication(application), FServices(std::move(services)),
      FOpenDialog(LocalFileDialog(WindowTexts(application, DialogClass), "OpenDialog", "Open", OpenDialogFilter()))
{
    setObjectName(DialogClass);
    SetTextsClass(this, DialogClass);
    const WindowTexts texts(application, DialogClass);
    const QString kind = Text(DocumentKindWord);
    setWindowTitle(texts("Caption", "%1 Navigator").arg(kind));
    setAccessibleName(windowTitle());
    setMinimumSize(585, 400);
    // Without a poster in the services, the dialog makes its own and keeps it in FOwnPoster, so
    // the tree always has one to report through.
    TMainThreadPoster* poster = FServices.Poster;
    if (poster == nullptr) {
        FOwnPoster = std::make_unique<QtMainThreadPoster>(this);
        poster = FOwnPoster.get();
    }
    // The tree reads the theme folder and reports to this dialog as its listener.
    FTree = std::make_unique<TNavigatorTree>(application.Folders().Path(Folder::GCTHEMES), *poster,
                                             static_cast<TNavigatorListener&>(*this));
    // Controls are built after FTree exists, because their connections call FTree. They are built
    // before the first load, because the load's reports add items to FTreeView.
    BuildControls();
    TreeViewBrowserLoad();
}

NavigatorDialog::~NavigatorDialog()
{
    // The workers go first: nothing they found may arrive at a window that
    // is being taken apart.
    FTree.reset();
    // The override cursor is a stack. If populating was still running, its busy cursor is popped
    // here so the application is not left with a busy cursor.
    if (FBusyCursor)
        QApplication::restoreOverrideCursor();
}

void NavigatorDialog::BuildControls()
{
    const WindowTexts texts(FApplication, DialogClass);
    auto* layout = new QVBoxLayout(this);

    auto* tools = Named(new QToolBar(this), "ToolBar", texts("ToolBar", "Theme commands"));
    NameOverflowButtons(*tools);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Adds a tool action whose text comes from the window texts under `name`, and whose hint comes
    // from `name` + "Hint" when a hint is given. The toolbar button it gets is named `name` +
    // "Button", so it can be found by name.
    const auto tool = [&](const char* name, const char* text, const char* hint, Glyph glyph) {
        QAction* action = tools->addAction(GlyphIcon(glyph), texts(name, text));
        action->setObjectName(name);
        if (hint != nullptr)
            action->setToolTip(texts((std::string(name) + "Hint").c_str(), hint));
        if (QWidget* button = tools->widgetForAction(action)) {
            button->setObjectName(QString(name) + "Button");
            // The accessible name drops the mnemonic marker, e.g. "E&xplore" becomes "Explore".
            button->setAccessibleName(action->text().remove('&'));
        }
        return action;
    };
    FEditTool = tool("ToolButtonOpenSkin", "&Edit", "Open skin for editing", Glyph::Edit);
    FExploreTool = tool("ToolButtonBrowseFolder", "E&xplore", "Browse this folder", Glyph::Open);
    // Copying and renaming a theme belong to the theme package tools, which
    // this program does not have.
    FCopyTool = tool("ToolButtonCopySkin", "Copy", nullptr, Glyph::SaveAs);
    FRenameTool = tool("ToolButtonRenameSkin", "Rename", nullptr, Glyph::Edit);
    FDeleteTool = tool("ToolButtonDeleteSkin", "&Delete", "Delete skin or widget", Glyph::Delete);
    QAction* refresh = tool("ToolButtonRefresh", "&Refresh", "Refresh directory contents", Glyph::New);
    // Copy and Rename stay disabled; TreeViewBrowserLoad disables them again on every reload.
    FCopyTool->setEnabled(false);
    FRenameTool->setEnabled(false);
    // Edit closes the dialog with OK.
    connect(FEditTool, &QAction::triggered, this, &QDialog::accept);
    connect(FExploreTool, &QAction::triggered, this, &NavigatorDialog::Explore);
    connect(FDeleteTool, &QAction::triggered, this, &NavigatorDialog::DeleteSelected);
    connect(refresh, &QAction::triggered, this, &NavigatorDialog::Refresh);
    // Uses the platform's standard refresh key.
    refresh->setShortcut(QKeySequence::Refresh);
    layout->addWidget(tools);

    auto* splitter = new QSplitter(this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    FTreeView = Named(new QTreeWidget(left), "TreeViewBrowser", texts("TreeViewBrowser", "Installed themes"));
    FTreeView->setHeaderHidden(true);
    // Extended selection lets several nodes be selected at once, for Delete and for
    // SelectedFileNames.
    FTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter catches Enter and Delete on the tree; see eventFilter.
    FTreeView->installEventFilter(this);
    leftLayout->addWidget(FTreeView);
    auto* below = new QHBoxLayout;
    auto* browse = Named(new QPushButton(texts("BrowseButton", "&Browse"), left), "BrowseButton",
                         texts("BrowseButtonName", "Browse"));
    browse->setToolTip(texts("BrowseButtonHint", "Browse disk for the skin to open"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &NavigatorDialog::Browse);
    below->addWidget(browse);
    FAnimation = Named(new QProgressBar(left), "PopulatingAnimation", texts("PopulatingAnimation", "Populating"));
    // A range of 0 to 0 makes the bar a busy indicator with no progress value. PopulatingChanged
    // shows it only while the tree is being filled.
    FAnimation->setRange(0, 0);
    FAnimation->setTextVisible(false);
    // Half the Browse button's height keeps the indicator slim beside it.
    FAnimation->setMaximumHeight(browse->sizeHint().height() / 2);
    FAnimation->hide();
    below->addWidget(FAnimation, 1);
    leftLayout->addLayout(below);

    FPages = Named(new QTabWidget(splitter), "DetailsPageControl", texts("DetailsPageControl", "Details"));
    FSkinInfoPage = Named(new QWidget, "GeneralInfoTabSheet", texts("GeneralInfoTabSheet", "Skin Info"));
    auto* form = new QFormLayout(FSkinInfoPage);
    // Makes a title and value label pair. The value is selectable text, and its accessible name is
    // the title without its colon, e.g. "Author:" gives "Author".
    const auto row = [&](const char* titleName, const char* title, const char* valueName) {
        ValueRow made;
        made.Value = Named(new QLabel(FSkinInfoPage), valueName, texts(titleName, title).remove(':'));
        made.Value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        made.Value->setWordWrap(true);
        KeepTexts(made.Value);
        made.Title = new QLabel(texts(titleName, title), FSkinInfoPage);
        made.Title->setObjectName(titleName);
        made.Title->setBuddy(made.Value);
        form->addRow(made.Title, made.Value);
        return made;
    };
    FName = row("LabelSkinName", "Skin Name:", "EditSkinName");
    FAuthor = row("LabelSkinAuthor", "Author:", "EditSkinAuthor");
    FUrl = row("LabelAuthorsURL", "Author's URL:", "EditAuthorsURL");
    FEmail = row("LabelAuthorsEmail", "Author's Email:", "EditAuthorsEmail");
    FNotes = row("LabelSpecialNotes", "Special Notes:", "EditSpecialNotes");
    FFormat = row("LabelSkinFormat", "Skin format:", "EditSkinFormat");
    // The address and the e-mail open with the desktop's programs.
    for (QLabel* link : {FUrl.Value, FEmail.Value}) {
        // These link flags replace the selectable ones set by row, so a click activates the link.
        // Without ShellOpen the click does nothing.
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link->setTextFormat(Qt::RichText);
        connect(link, &QLabel::linkActivated, this, [this](const QString& target) {
            if (FServices.ShellOpen)
                FServices.ShellOpen(target.toStdString());
        });
    }
    auto* buttons = new QHBoxLayout;
    FApply = Named(new QPushButton(texts("ButtonSetAsActive", "Apply"), FSkinInfoPage), "ButtonSetAsActive",
                   texts("ButtonSetAsActive", "Apply"));
    FApply->setToolTip(texts("ButtonSetAsActiveHint", "Applies this skin as current"));
    FOpenInProduct = Named(new QPushButton(texts("ButtonOpenInGC", "Edit"), FSkinInfoPage), "ButtonOpenInGC",
                           texts("ButtonOpenInGCName", "Edit in Glyphcrate"));
    FOpenInProduct->setToolTip(texts("ButtonOpenInGCHint", "Edits the theme in Glyphcrate"));
    // Apply starts disabled and the product button hidden, until ShowDetails sees a theme.
    FApply->setEnabled(false);
    FOpenInProduct->setVisible(false);
    // Apply passes true and the product's edit button passes false; the flag goes to
    // IconThemeProductArguments.
    connect(FApply, &QPushButton::clicked, this, [this] { StartProduct(true); });
    connect(FOpenInProduct, &QPushButton::clicked, this, [this] { StartProduct(false); });
    FOpen = Named(new QPushButton(texts("ButtonOpen", "&Edit"), FSkinInfoPage), "ButtonOpen",
                  texts("ButtonOpenName", "Edit"));
    // The tree's Enter never reaches this default button, because eventFilter takes it first.
    FOpen->setDefault(true);
    connect(FOpen, &QPushButton::clicked, this, &QDialog::accept);
    auto* close = Named(new QPushButton(texts("ButtonClose", "&Close"), FSkinInfoPage), "ButtonClose",
                        texts("ButtonCloseName", "Close"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* button : {FApply, FOpenInProduct, FOpen, close})
        buttons->addWidget(button);
    form->addRow(buttons);
    FPages->addTab(FSkinInfoPage, texts("GeneralInfoTabSheet", "Skin Info"));

    FFolderInfoPage = Named(new QWidget, "FolderInfoTabSheet", texts("FolderInfoTabSheet", "General Info"));
    auto* folderLayout = new QVBoxLayout(FFolderInfoPage);
    FMemo = Named(new QPlainTextEdit(FFolderInfoPage), "FolderInfoMemo", texts("FolderInfoMemo", "Folder information"));
    FMemo->setReadOnly(true);
    folderLayout->addWidget(FMemo);
    FPages->addTab(FFolderInfoPage, texts("FolderInfoTabSheet", "General Info"));
    splitter->addWidget(left);
    splitter->addWidget(FPages);
    // Extra width goes to the detail pages, not to the tree.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    FStatus = Named(new QStatusBar(this), "StatusBar", texts("StatusBar", "Status"));
    FStatus->setSizeGripEnabled(false);
    layout->addWidget(FStatus);

    // Expanding an item asks the tree to expand that node. Any children it finds come back through
    // NodeAdded.
    connect(FTreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        FTree->Expand(NodeIdOf(item));
    });
    connect(FTreeView, &QTreeWidget::itemSelectionChanged, this, &NavigatorDialog::SelectionChanged);
    connect(FTreeView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ActivateNode(item, false); });
}

void NavigatorDialog::TreeViewBrowserLoad()
{
    // FLoaded stays false during Load, so selection changes caused by the rebuild never reach
    // SelectionChanged. The selection order is cleared because the old selection no longer
    // applies.
    FLoaded = false;
    FCopyTool->setEnabled(false);
    FRenameTool->setEnabled(false);
    FSelectionOrder.clear();
    FTree->Load();
    FLoaded = true;
}

// The tree's changes, mirrored item by item.

void NavigatorDialog::TreeCleared()
{
    // The hash is emptied before the view deletes the items, so it holds no pointers to deleted
    // items.
    FItems.clear();
    FTreeView->clear();
}

void NavigatorDialog::NodeAdded(const TBrowserNode& node)
{
    auto* item = new QTreeWidgetItem;
    const QString caption = Text(node.Caption);
    item->setText(0, caption);
    item->setData(0, Qt::AccessibleTextRole, caption);
    item->setData(0, NodeIdRole, node.Id);
    item->setIcon(0, NodeIcon(node.Data.Kind));
    // A placeholder gets only ItemIsEnabled, so it can never be selected or become current.
    if (node.Data.Kind == TBrowserNodeKind::Placeholder)
        item->setFlags(Qt::ItemIsEnabled);
    // A parent with no item in the hash, such as the root's parent, makes this item top-level.
    if (QTreeWidgetItem* parent = ItemOf(node.Parent))
        parent->addChild(item);
    else
        FTreeView->addTopLevelItem(item);
    // The id is both stored on the item and used as the hash key, so both directions of lookup
    // work.
    FItems.insert(node.Id, item);
}

void NavigatorDialog::NodeRemoved(int id)
{
    // The id leaves both the hash and the selection order, so CurrentNode never returns a removed
    // node. Deleting the item also takes it out of the view.
    QTreeWidgetItem* item = FItems.take(id);
    FSelectionOrder.erase(std::remove(FSelectionOrder.begin(), FSelectionOrder.end(), id), FSelectionOrder.end());
    delete item;
}

void NavigatorDialog::NodeChanged(const TBrowserNode& node)
{
    QTreeWidgetItem* item = ItemOf(node.Id);
    if (item == nullptr)
        return;
    // Re-add the children in the tree's order, keeping their selection.
    const bool wasLoaded = FLoaded;
    // takeChildren and addChild change the selection. Keeping FLoaded false stops SelectionChanged
    // from rebuilding FSelectionOrder halfway through.
    FLoaded = false;
    QList<QTreeWidgetItem*> selected;
    QList<QTreeWidgetItem*> expanded;
    // Selection and expansion are noted before the children are taken out, so they can be put back
    // after the re-add.
    for (const int child : node.Children)
        if (QTreeWidgetItem* childItem = ItemOf(child)) {
            if (childItem->isSelected())
                selected.append(childItem);
            if (childItem->isExpanded())
                expanded.append(childItem);
        }
    // A child that is no longer in node.Children stays out of the view after this.
    item->takeChildren();
    for (const int child : node.Children)
        if (QTreeWidgetItem* childItem = ItemOf(child))
            item->addChild(childItem);
    for (QTreeWidgetItem* childItem : selected)
        childItem->setSelected(true);
    for (QTreeWidgetItem* childItem : expanded)
        childItem->setExpanded(true);
    FLoaded = wasLoaded;
    // The icon is refreshed because the node's kind may have changed.
    item->setIcon(0, NodeIcon(node.Data.Kind));
}

void NavigatorDialog::PopulatingChanged(bool running)
{
    FAnimation->setVisible(running);
    // FBusyCursor keeps set and restore paired. A repeated report of the same state pushes or pops
    // nothing, e.g. running, running, stopped pushes once and pops once.
    if (running && !FBusyCursor)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else if (!running && FBusyCursor)
        QApplication::restoreOverrideCursor();
    FBusyCursor = running;
}

int NavigatorDialog::NodeIdOf(const QTreeWidgetItem* item) const
{
    // A null item gives 0. An item without the role also gives 0, from toInt on an empty value.
    return item == nullptr ? 0 : item->data(0, NodeIdRole).toInt();
}

// The current node is the one selected last; 0 means nothing is selected.
int NavigatorDialog::CurrentNode() const { return FSelectionOrder.empty() ? 0 : FSelectionOrder.back(); }

void NavigatorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, e.g. restoring a minimized window. Only
    // a show by the program resets the result and selects the root.
    if (event->spontaneous())
        return;
    // The result reads Rejected unless accept runs during this showing.
    setResult(QDialog::Rejected);
    if (QTreeWidgetItem* root = ItemOf(FTree->Root())) {
        FTreeView->setCurrentItem(root);
        root->setSelected(true);
    }
    FTreeView->setFocus();
}

void NavigatorDialog::hideEvent(QHideEvent* event)
{
    // The next showing starts on the first page.
    FPages->setCurrentIndex(0);
    QDialog::hideEvent(event);
}

void NavigatorDialog::done(int result)
{
    // The workers stop before QDialog::done hides the window and ends the modal loop, for accept
    // and reject alike.
    FTree->StopWorkers();
    QDialog::done(result);
}

bool NavigatorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FTreeView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter activates the current node instead of pressing the default button. Returning true
        // consumes the key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ActivateNode(FTreeView->currentItem(), true);
            return true;
        }
        // Delete is consumed only while the delete tool is enabled; otherwise the key passes on to
        // the tree.
        if (key->key() == Qt::Key_Delete && FDeleteTool->isEnabled()) {
            DeleteSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NavigatorDialog::SelectionChanged()
{
    // Selection changes are ignored while the tree is being rebuilt.
    if (!FLoaded)
        return;
    // Keep the order in which nodes were selected: the last one is current.
    std::vector<int> selected;
    // selectedItems does not give the order of selection, so FSelectionOrder drops ids that are no
    // longer selected and appends new ones. Example: the order is [3], the user adds node 7,
    // giving [3,7] with 7 current; then node 3 is deselected, giving [7].
    for (QTreeWidgetItem* item : FTreeView->selectedItems())
        selected.push_back(NodeIdOf(item));
    std::erase_if(FSelectionOrder, [&selected](int id) {
        return std::find(selected.begin(), selected.end(), id) == selected.end();
    });
    for (const int id : selected)
        if (std::find(FSelectionOrder.begin(), FSelectionOrder.end(), id) == FSelectionOrder.end())
            FSelectionOrder.push_back(id);
    // An empty selection leaves the previous details on screen.
    if (FSelectionOrder.empty())
        return;
    ShowDetails(DescribeNavigatorNode(*FTree, CurrentNode()));
}

void NavigatorDialog::ShowDetails(const TNavigatorDetails& details)
{
    // FDetails is kept so that StartProduct can check IsTheme later.
    FDetails = details;
    FCurrentPath = details.CurrentPath;
    // The result path always follows the current node's path.
    FResultPath = FCurrentPath;
    FExploreTool->setEnabled(details.ExploreEnabled);
    // Without StartIconThemeProduct, both Apply and the product's edit button stay disabled, even
    // for a theme.
    const bool productStarts = static_cast<bool>(FServices.StartIconThemeProduct);
    FOpenInProduct->setVisible(details.IsTheme);
    FOpenInProduct->setEnabled(details.IsTheme && productStarts);
    FApply->setEnabled(details.ApplyEnabled && productStarts);
    FEditTool->setEnabled(details.EditEnabled);
    FOpen->setEnabled(details.EditEnabled);
    FDeleteTool->setEnabled(details.DeleteEnabled);
    // An empty value disables both its title and its value.
    const auto show = [](const ValueRow& row, const QString& value) {
        row.Value->setText(value);
        row.Title->setEnabled(!value.isEmpty());
        row.Value->setEnabled(!value.isEmpty());
    };
    // Builds an HTML link with the target and caption escaped. An empty target gives an empty
    // string, which disables the row.
    const auto link = [](const std::string& target, const std::string& caption) {
        return target.empty() ? QString()
                              : QString("<a href=\"%1\">%2</a>")
                                    .arg(Text(target).toHtmlEscaped(), Text(caption).toHtmlEscaped());
    };
    show(FName, Text(details.SkinName));
    show(FAuthor, Text(details.Info.Author));
    show(FUrl, link(details.Info.Website, details.Info.Website));
    // The e-mail's link target gets a mailto: prefix, so the desktop's mail program opens it.
    show(FEmail, link(details.Info.Email.empty() ? std::string() : "mailto:" + details.Info.Email, details.Info.Email));
    show(FNotes, Text(details.Info.Comments));
    // The format is set directly rather than through show, so its row stays enabled even when the
    // value is empty.
    FFormat.Value->setText(Text(details.SkinFormat));
    FStatus->showMessage(Text(details.StatusText));
    // Theme details show the Skin Info page. Anything else hides that tab and shows the folder
    // memo instead.
    if (details.ShowsThemeInfo) {
        FPages->setTabVisible(FPages->indexOf(FSkinInfoPage), true);
        FPages->setCurrentWidget(FSkinInfoPage);
    } else {
        FPages->setTabVisible(FPages->indexOf(FSkinInfoPage), false);
        FPages->setCurrentWidget(FFolderInfoPage);
        FMemo->setPlainText(Text(details.MemoText));
    }
}

void NavigatorDialog::ActivateNode(QTreeWidgetItem* item, bool fromKeyboard)
{
    const TBrowserNode* node = FTree->Node(NodeIdOf(item));
    if (node == nullptr)
        return;
    // A file node closes the dialog with OK only while the Edit tool is enabled, the same rule as
    // the Edit button.
    if (node->Data.Kind == TBrowserNodeKind::File) {
        if (FEditTool->isEnabled())
            accept();
        return;
    }
    // Themes and the root expand; a double click has done that already.
    if (fromKeyboard && node->Data.Kind != TBrowserNodeKind::Placeholder)
        item->setExpanded(true);
}

std::vector<std::string> NavigatorDialog::SelectedFileNames() const
{
    std::vector<std::string> paths;
    // Paths go in selection order; ids whose node is gone are skipped.
    for (const int id : FSelectionOrder)
        if (const TBrowserNode* node = FTree->Node(id))
            paths.push_back(node->Data.Path);
    return FetchSelectedFileNames(paths);
}

void NavigatorDialog::Explore()
{
    // Opens the folder part of the current path. Nothing happens when that is empty or ShellOpen
    // is missing.
    const std::string folder = ExtractFilePath(FCurrentPath);
    if (!folder.empty() && FServices.ShellOpen)
        FServices.ShellOpen(folder);
}

void NavigatorDialog::Browse()
{
    // Needs exactly one selected node and a file dialog service.
    if (FSelectionOrder.size() != 1 || FServices.Dialogs == nullptr)
        return;
    // The dialog starts in the folder of the current path, if there is one.
    const std::string start = FCurrentPath.empty() ? std::string() : ExtractFilePath(FCurrentPath);
    const FileDialogAnswer answer = FServices.Dialogs->OpenFiles(
        this, {FOpenDialog.Caption, start, {}, FOpenDialog.Filter, 1, {}});
    if (answer.Files.empty())
        return;
    // The chosen files are opened here, while the window is up: a package
    // installed from it shows in the rebuilt tree, its folder selected. The
    // window then closes with Cancel so that the caller opens nothing more.
    std::string installed;
    if (FServices.OpenFile)
        for (const std::string& file : answer.Files)
            if (std::string document = FServices.OpenFile(file); !document.empty())
                installed = std::move(document);
    if (!installed.empty()) {
        // The tree is reloaded so the new package shows, and then its folder is selected.
        TreeViewBrowserLoad();
        SelectFolder(ExtractFilePath(installed));
    }
    reject();
}

void NavigatorDialog::SelectFolder(const std::string& folder)
{
    // Nothing happens when the folder has no item in the view.
    QTreeWidgetItem* item = ItemOf(FTree->FindFolder(folder));
    if (item == nullptr)
        return;
    // The selection is cleared first so that only this folder ends up selected.
    FTreeView->clearSelection();
    FTreeView->setCurrentItem(item);
    item->setSelected(true);
}

void NavigatorDialog::DeleteSelected()
{
    // The workers are stopped before any folder is deleted.
    FTree->StopWorkers();
    // Paths are gathered up front, because each reload below clears FSelectionOrder.
    std::vector<std::string> paths;
    for (const int id : FSelectionOrder)
        if (const TBrowserNode* node = FTree->Node(id))
            paths.push_back(node->Data.Path);
    for (const std::string& folder : FoldersToDelete(paths, FTree->ThemeFolder())) {
        // Without a Prompt nothing is deleted. The tree is still reloaded after each folder,
        // whatever the answer.
        if (FServices.Prompt != nullptr &&
            FServices.Prompt->Ask(folder, "Delete the contents of this directory?", PromptButtons::YesNo,
                                  PromptIcon::Warning) == PromptAnswer::Yes)
            DeleteFolderTree(folder);
        TreeViewBrowserLoad();
    }
    // The detail values read UNDEFINED until the next selection fills them.
    ShowUndefinedValues();
}

void NavigatorDialog::ShowUndefinedValues()
{
    for (const ValueRow* row : {&FName, &FAuthor, &FUrl, &FEmail, &FNotes, &FFormat})
        row->Value->setText(UndefinedText);
}

void NavigatorDialog::StartProduct(bool apply)
{
    // Runs only for a theme and only when the service exists.
    if (FDetails.IsTheme && FServices.StartIconThemeProduct)
        FServices.StartIconThemeProduct(IconThemeProductArguments(FCurrentPath, apply));
}

void NavigatorDialog::Refresh()
{
    // The caption is remembered because the reload replaces every item. The item is then found
    // again by its caption.
    const QTreeWidgetItem* current = ItemOf(CurrentNode());
    const QString caption = current != nullptr ? current->text(0) : QString();
    TreeViewBrowserLoad();
    // With nothing current before the reload, nothing is selected afterwards.
    if (caption.isEmpty())
        return;
    if (QTreeWidgetItem* again = ItemOf(FTree->FindByCaption(caption.toStdString()))) {
        FTreeView->setCurrentItem(again);
        again->setSelected(true);
    }
}

} // namespace gs
