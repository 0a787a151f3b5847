/*
 * Edits the program preferences on a set of pages chosen by the options. A tree on the left
 * switches between them in a stacked widget. The constructor reads the settings into FState and
 * copies its editor list into FEditors. Page controls update that state as the user works.
 * ApplyAction, run by OK and by Apply, writes the state back through ApplyPreferences and then
 * calls the applied callback. Changed enables Apply, except while FFilling is set during
 * programmatic filling. On the first start the dialog cannot be cancelled, and selecting a
 * language applies the settings, closes the dialog and restarts the program.
 */
#include "gui/app/PreferencesDialog.h"

#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/ShellAssociations.h"
#include "core/app/Translation.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/ShellOpen.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

namespace {

// The key for this window's texts and its window class.
constexpr const char* WindowClass = "TPreferencesForm";
// Where "&Add" and "&Browse" look for programs first.
constexpr const char* ProgramsFolder = "/usr/bin";

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Builds a flat list: no root decoration, one column per label, the focus shown across the whole
// row, and the last column stretched.
QTreeWidget* MakeList(QWidget* parent, const char* name, const QString& accessible, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessible);
    list->setRootIsDecorated(false);
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(columns);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(true);
    return list;
}

// The accessible name is the text without its mnemonic marker, e.g. "&Browse" becomes "Browse".
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(QString(text).remove('&'));
    return button;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setAccessibleName(QString(text).remove('&'));
    box->setChecked(checked);
    return box;
}

} // namespace

PreferencesDialog::PreferencesDialog(Application& application, FileDialogs& dialogs, PreferencesOptions options,
                                     std::function<void()> applied, QWidget* parent)
    : QDialog(parent),
      FApplication(application),
      FDialogs(dialogs),
      FProgramDialog(LocalFileDialog(WindowTexts(application, WindowClass), "OpenProgramDialog",
                                     "Choose an image editor", "Any file|*")),
      FOptions(std::move(options)),
      FApplied(std::move(applied)),
      FState(ReadPreferences(application.Settings(), application.AppSettings(), application.Shell())),
      FEditors(FState.Editors),
      FShown(PagesToShow(FOptions.Pages, FOptions.ActivePage))
{
    const WindowTexts texts(application, WindowClass);
    setObjectName("PreferencesForm");
    SetWindowClass(this, WindowClass);
    setWindowTitle(texts("PreferencesForm", "Program preferences"));
    setAccessibleName(windowTitle());

    FTree = new QTreeWidget(this);
    FTree->setObjectName("TreeView");
    FTree->setAccessibleName("Pages");
    FTree->setHeaderHidden(true);
    FTree->setMaximumWidth(170);
    FStack = new QStackedWidget(this);
    FStack->setObjectName("PageControl");

    // Only the four pages with a builder get a frame; other shown pages are skipped. FPages can
    // therefore hold fewer pages than FShown, and ShowPage does nothing for a page without a
    // frame.
    for (TPreferencesPage page : FShown) {
        QWidget* content = nullptr;
        switch (page) {
        case TPreferencesPage::ImageEditors: content = CreateEditorsPage(); break;
        case TPreferencesPage::FileTypes: content = CreateFileTypesPage(); break;
        case TPreferencesPage::Language: content = CreateLanguagePage(); break;
        case TPreferencesPage::Interface: content = CreateInterfacePage(); break;
        default: continue; // the skin-editing pages are not built in this edition
        }
        QWidget* frame = PageFrame(page, content);
        FStack->addWidget(frame);
        FPages.emplace_back(page, frame);
    }

    const std::vector<TNavigationNode> nodes = NavigationTree(FShown);
    std::vector<QTreeWidgetItem*> items;
    // A node's Parent indexes an earlier entry of items, so parents must come before their
    // children. A Parent below 0 makes a top-level item. Each item keeps its page in UserRole.
    for (const TNavigationNode& node : nodes) {
        QTreeWidgetItem* item = node.Parent < 0 ? new QTreeWidgetItem(FTree)
                                                : new QTreeWidgetItem(items[static_cast<std::size_t>(node.Parent)]);
        item->setText(0, LocalPageCaption(node.Page));
        item->setData(0, Qt::UserRole, static_cast<int>(node.Page));
        items.push_back(item);
    }
    FTree->expandAll();
    // With no navigation nodes, the tree is hidden and the single page fills the window.
    FTree->setVisible(!nodes.empty());
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr)
            ShowPage(static_cast<TPreferencesPage>(item->data(0, Qt::UserRole).toInt()));
    });

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = MakeButton(this, "btnOK", texts("btnOK", "OK"));
    FCancel = MakeButton(this, "btnCancel", texts("btnCancel", "Cancel"));
    FApply = MakeButton(this, "btnApply", texts("btnApply", "Apply"));
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(FCancel, QDialogButtonBox::RejectRole);
    buttons->addButton(FApply, QDialogButtonBox::ApplyRole);
    ok->setDefault(true);
    // Apply starts disabled; Changed enables it, and ApplyAction disables it again.
    FApply->setEnabled(false);
    // Cancel is disabled on the first start, to match reject.
    FCancel->setEnabled(!FOptions.FirstStart);
    // OK applies before accepting, so the settings are written even if Apply was never pressed.
    connect(ok, &QPushButton::clicked, this, [this] {
        ApplyAction();
        accept();
    });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FApply, &QPushButton::clicked, this, &PreferencesDialog::ApplyAction);

    auto* body = new QHBoxLayout;
    body->addWidget(FTree);
    body->addWidget(FStack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    // The first page is the requested ActivePage, else the first navigation node, else the first
    // shown page.
    const TPreferencesPage first = FOptions.ActivePage.value_or(nodes.empty() ? FShown.front() : nodes.front().Page);
    ShowPage(first);
    if (!nodes.empty())
        FTree->setFocus();
    resize(640, 440);
}

void PreferencesDialog::reject()
{
    // The first start after an update cannot be cancelled, not even by Escape.
    if (!FOptions.FirstStart)
        QDialog::reject();
}

// The key is "Page" plus the English caption without blanks, and the English caption is the
// default text. For example, "File Types" gives the key "PageFileTypes".
QString PreferencesDialog::LocalPageCaption(TPreferencesPage page) const
{
    // Kept under the page frame's name, "Page" + the English caption without blanks.
    const std::string key = "Page" + Q(PageCaption(page)).remove(' ').toStdString();
    return WindowTexts(FApplication, WindowClass)(key.c_str(), PageCaption(page).c_str());
}

QWidget* PreferencesDialog::PageFrame(TPreferencesPage page, QWidget* content)
{
    auto* frame = new QWidget(this);
    // The frame's object name is the same key as its caption's text.
    frame->setObjectName(QString("Page") + Q(PageCaption(page)).remove(' '));
    const QString caption = LocalPageCaption(page);
    frame->setAccessibleName(caption);
    auto* layout = new QVBoxLayout(frame);
    auto* title = new QLabel(caption, frame);
    title->setObjectName("PageTitle");
    // Every page has a title of this name; its text is the page's caption.
    KeepTexts(title);
    QFont bold = title->font();
    bold.setBold(true);
    // The title is bold at 1.2 times the base size, on the highlight colours, so it reads as a
    // band across the page.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Highlight);
    title->setForegroundRole(QPalette::HighlightedText);
    title->setContentsMargins(6, 3, 6, 3);
    title->setFixedHeight(24);
    layout->addWidget(title);
    layout->addWidget(content, 1);
    return frame;
}

void PreferencesDialog::ShowPage(TPreferencesPage page)
{
    // Shows the page's frame and makes the matching tree item current. The != check stops a loop:
    // making the item current fires currentItemChanged, which calls ShowPage again, and on that
    // second call the item is already current.
    for (const auto& [shown, frame] : FPages) {
        if (shown != page)
            continue;
        FStack->setCurrentWidget(frame);
        for (QTreeWidgetItemIterator it(FTree); *it != nullptr; ++it) {
            if ((*it)->data(0, Qt::UserRole).toInt() == static_cast<int>(page) && FTree->currentItem() != *it)
                FTree->setCurrentItem(*it);
        }
    }
}

TPreferencesPage PreferencesDialog::ActivePage() const
{
    // Matches the stack's current frame against FPages, falling back to the first shown page.
    for (const auto& [page, frame] : FPages) {
        if (frame == FStack->currentWidget())
            return page;
    }
    return FShown.front();
}

void PreferencesDialog::Changed()
{
    // Programmatic filling never enables Apply.
    if (!FFilling)
        FApply->setEnabled(true);
}

// --- Image editors ---

QWidget* PreferencesDialog::CreateEditorsPage()
{
    const WindowTexts texts(FApplication, WindowClass);
    auto* page = new QWidget(this);
    FEditorList = MakeList(page, "EditorListView", "Image editors",
                           {texts("EditorNameColumn", "Editor Name"), texts("EditorFileColumn", "Filename")});
    FEditorName = new QLineEdit(page);
    FEditorName->setObjectName("EditCustomEditorName");
    FEditorName->setAccessibleName("Editor name");
    FEditorFile = new QLineEdit(page);
    FEditorFile->setObjectName("EditCustomEditorFileName");
    FEditorFile->setAccessibleName("Editor program");
    FEditorNameLabel = new QLabel(texts("EditorNameLabel", "&Name:"), page);
    FEditorNameLabel->setBuddy(FEditorName);
    FEditorFileLabel = new QLabel(texts("EditorFileLabel", "&Program:"), page);
    FEditorFileLabel->setBuddy(FEditorFile);
    FBrowse = MakeButton(page, "BrowseButton", texts("BrowseButton", "&Browse"));
    QPushButton* add = MakeButton(page, "AddButton", texts("AddButton", "&Add"));
    FRemove = MakeButton(page, "RemoveButton", texts("RemoveButton", "&Remove"));
    FMoveUp = MakeButton(page, "MoveUpButton", texts("MoveUpButton", "Move &Up"));
    FMoveDown = MakeButton(page, "MoveDownButton", texts("MoveDownButton", "Move &Down"));

    // The image editors the desktop knows, to add with one click.
    auto* installed = new QToolButton(page);
    installed->setObjectName("AddInstalledButton");
    installed->setText(texts("AddInstalledButton", "Add &installed editor"));
    installed->setAccessibleName("Add installed editor");
    installed->setPopupMode(QToolButton::InstantPopup);
    auto* installedMenu = new QMenu(installed);
    installedMenu->setObjectName("InstalledEditorsMenu");
    // One menu entry per installed image editor. The lambda captures its own copy of the
    // application entry. The button is disabled when the menu is empty.
    for (const TDesktopApplication& application : ImageEditorApplications(FOptions.Installed)) {
        QAction* item = installedMenu->addAction(Q(application.Name));
        connect(item, &QAction::triggered, this, [this, application] { AddEditor({application.Name, application.Program}); });
    }
    installed->setMenu(installedMenu);
    installed->setEnabled(!installedMenu->isEmpty());

    auto* note = new QLabel(texts("EditorsNoteLabel",
                                  "The first editor of the list is the default editor, opened by Edit and by a "
                                  "double-click on an image. \"Shell Edit\" and \"Shell Open\" use the program the "
                                  "desktop assigns to the image type."),
                            page);
    note->setObjectName("EditorsNoteLabel");
    note->setWordWrap(true);

    auto* side = new QVBoxLayout;
    for (QWidget* button : std::initializer_list<QWidget*>{add, installed, FRemove, FMoveUp, FMoveDown})
        side->addWidget(button);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(FEditorList, 1);
    top->addLayout(side);
    auto* edits = new QGridLayout;
    edits->addWidget(FEditorNameLabel, 0, 0);
    edits->addWidget(FEditorName, 0, 1, 1, 2);
    edits->addWidget(FEditorFileLabel, 1, 0);
    edits->addWidget(FEditorFile, 1, 1);
    edits->addWidget(FBrowse, 1, 2);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top, 1);
    layout->addLayout(edits);
    layout->addWidget(note);

    connect(FEditorList, &QTreeWidget::currentItemChanged, this, &PreferencesDialog::EditorSelected);
    // The new editor's name comes from EditorNameFor, which is given the chosen program and the
    // installed applications.
    connect(add, &QPushButton::clicked, this, [this] {
        const std::string program = ChooseProgram();
        if (!program.empty())
            AddEditor({EditorNameFor(program, FOptions.Installed), program});
    });
    // Browse only fills the two edits. Their textChanged handlers below then rename and retarget
    // the selected entry.
    connect(FBrowse, &QPushButton::clicked, this, [this] {
        const std::string program = ChooseProgram();
        if (program.empty())
            return;
        FEditorName->setText(Q(EditorNameFor(program, FOptions.Installed)));
        FEditorFile->setText(Q(program));
    });
    connect(FRemove, &QPushButton::clicked, this, [this] {
        const int row = FEditorList->currentIndex().row();
        // After a removal, the selection stays at the same row or moves to the new last row.
        // Example: with three entries, removing row 2 leaves two, so row 1 is selected. Removing
        // the only entry gives -1, so nothing is selected.
        if (FEditors.Remove(row)) {
            FillEditorList(std::min(row, static_cast<int>(FEditors.Entries().size()) - 1));
            Changed();
        }
    });
    connect(FMoveUp, &QPushButton::clicked, this, [this] {
        const int row = FEditorList->currentIndex().row();
        // Only a successful move is acted on, and the selection follows the entry to its new row.
        if (FEditors.MoveUp(row)) {
            FillEditorList(row - 1);
            Changed();
        }
    });
    connect(FMoveDown, &QPushButton::clicked, this, [this] {
        const int row = FEditorList->currentIndex().row();
        if (FEditors.MoveDown(row)) {
            FillEditorList(row + 1);
            Changed();
        }
    });
    connect(FEditorName, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int row = FEditorList->currentIndex().row();
        // An edit writes into the current entry only when it is not programmatic. When Rename
        // refuses, the list and Apply are left alone.
        if (!FFilling && FEditors.Rename(row, text.toStdString())) {
            FEditorList->topLevelItem(row)->setText(0, text);
            Changed();
        }
    });
    connect(FEditorFile, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int row = FEditorList->currentIndex().row();
        if (!FFilling && FEditors.SetFile(row, text.toStdString())) {
            // The file column shows ShownFileName of the path, not the full path.
            FEditorList->topLevelItem(row)->setText(1, Q(ShownFileName(text.toStdString())));
            Changed();
        }
    });
    // The first entry is selected, or nothing when the list is empty.
    FillEditorList(FEditors.Entries().empty() ? -1 : 0);
    return page;
}

void PreferencesDialog::FillEditorList(int select)
{
    FFilling = true;
    FEditorList->clear();
    for (const TImageEditor& editor : FEditors.Entries()) {
        auto* item = new QTreeWidgetItem(FEditorList, {Q(editor.Name), Q(ShownFileName(editor.File))});
        // The tooltip shows the full path behind the shortened name.
        item->setToolTip(1, Q(editor.File));
    }
    FFilling = false;
    // The selection is made only when the row exists. EditorSelected runs in every case, because
    // no signal would update the controls when the current item does not change.
    if (select >= 0 && select < FEditorList->topLevelItemCount())
        FEditorList->setCurrentItem(FEditorList->topLevelItem(select));
    EditorSelected();
}

void PreferencesDialog::EditorSelected()
{
    // The row is -1 when no item is current. ControlsFor decides which controls fit that row.
    const int row = FEditorList->currentItem() != nullptr ? FEditorList->currentIndex().row() : -1;
    const TEditorList::TControls controls = FEditors.ControlsFor(row);
    for (QWidget* control : std::initializer_list<QWidget*>{FEditorName, FEditorFile, FEditorNameLabel,
                                                            FEditorFileLabel, FBrowse, FRemove})
        control->setEnabled(controls.Edits);
    FMoveUp->setEnabled(controls.MoveUp);
    FMoveDown->setEnabled(controls.MoveDown);
    // FFilling is set so that setText does not write back into the entry or enable Apply.
    FFilling = true;
    const bool listed = row >= 0;
    FEditorName->setText(listed ? Q(FEditors.Entries()[static_cast<std::size_t>(row)].Name) : QString());
    FEditorFile->setText(listed ? Q(FEditors.Entries()[static_cast<std::size_t>(row)].File) : QString());
    FFilling = false;
}

void PreferencesDialog::AddEditor(const TImageEditor& editor)
{
    // Add returns the row of the new entry, and that row is then selected.
    const int row = FEditors.Add(editor);
    FillEditorList(row);
    FEditorList->setFocus();
    Changed();
}

std::string PreferencesDialog::ChooseProgram()
{
    FileDialogRequest request;
    request.Caption = FProgramDialog.Caption;
    request.Folder = ProgramsFolder;
    request.Filter = FProgramDialog.Filter;
    const FileDialogAnswer answer = FDialogs.OpenFiles(this, request);
    // Only the first chosen file counts; cancelling gives an empty string.
    return answer.Files.empty() ? std::string() : answer.Files.front();
}

// --- File Types ---

QWidget* PreferencesDialog::CreateFileTypesPage()
{
    const WindowTexts texts(FApplication, WindowClass);
    auto* page = new QWidget(this);
    auto* label = new QLabel(texts("AssocLabel", "File types you want to have associated with") + " " + Q(ProductName),
                             page);
    FAssocList = MakeList(page, "AssocListView", "File types",
                          {texts("ExtensionsColumn", "Extensions"), texts("FileTypesColumn", "File Types")});
    label->setBuddy(FAssocList);
    // One checkable row per association, ticked from the state read at start.
    for (const TAssociationTick& tick : FState.Associations) {
        auto* item = new QTreeWidgetItem(FAssocList, {tick.Row.Extension, tick.Row.Description});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, tick.Ticked ? Qt::Checked : Qt::Unchecked);
    }
    FGuard = MakeCheck(page, "GuardAssocCheckBox",
                       texts("GuardAssocCheckBox", "Check the associations for the selected files on start"), FState.Guard);
    FShellIntegration = MakeCheck(page, "ShellIntegrationCheckBox",
                                  texts("ShellIntegrationCheckBox", "Shell integration for creating ") + Q(DocumentKindWord) +
                                      "s from images straight from Explorer",
                                  FState.ShellIntegration);
    QPushButton* defaults = MakeButton(page, "DefaultButton", texts("DefaultButton", "Default"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(FAssocList, 1);
    layout->addWidget(FGuard);
    layout->addWidget(FShellIntegration);
    layout->addWidget(defaults, 0, Qt::AlignLeft);

    // itemChanged fires for any change to an item. Only the check state is copied, into FState at
    // the item's row.
    connect(FAssocList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        const int row = FAssocList->indexOfTopLevelItem(item);
        if (row >= 0) {
            FState.Associations[static_cast<std::size_t>(row)].Ticked = item->checkState(0) == Qt::Checked;
            Changed();
        }
    });
    connect(FGuard, &QCheckBox::toggled, this, [this](bool on) {
        FState.Guard = on;
        Changed();
    });
    connect(FShellIntegration, &QCheckBox::toggled, this, [this](bool on) {
        FState.ShellIntegration = on;
        Changed();
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        // The defaults reset FState, and the boxes are then set to match. Each box change fires
        // itemChanged, which copies the same tick back and enables Apply.
        DefaultAssociations(FState);
        for (int row = 0; row < FAssocList->topLevelItemCount(); ++row)
            FAssocList->topLevelItem(row)->setCheckState(
                0, FState.Associations[static_cast<std::size_t>(row)].Ticked ? Qt::Checked : Qt::Unchecked);
    });
    return page;
}

// --- Language ---

QWidget* PreferencesDialog::CreateLanguagePage()
{
    const WindowTexts texts(FApplication, WindowClass);
    auto* page = new QWidget(this);
    FLanguageList = new QComboBox(page);
    FLanguageList->setObjectName("LanguagesComboBox");
    FLanguageList->setAccessibleName("Languages");
    auto* label = new QLabel(texts("LanguageLabel", "&Language:"), page);
    label->setBuddy(FLanguageList);
    FSelectLanguage = MakeButton(page, "SelectLanguageButton", texts("SelectLanguageButton", "Select this language"));
    FCreateLanguage = MakeButton(page, "CreateTranslationButton", texts("CreateTranslationButton", "Create language"));
    FEditTranslation = MakeButton(page, "EditTranslationButton", texts("EditTranslationButton", "Edit translation"));
    FLanguageGroup = new QGroupBox(
        texts("LanguageGroupBox", " Enter new language name and press [Create language] again:  "), page);
    FLanguageGroup->setObjectName("LanguageGroupBox");
    FLanguageName = new QLineEdit(FLanguageGroup);
    FLanguageName->setObjectName("LanguageNameEdit");
    FLanguageName->setAccessibleName("New language name");
    auto* groupLayout = new QVBoxLayout(FLanguageGroup);
    groupLayout->addWidget(FLanguageName);
    FLanguageGroup->hide();
    // The note has text only while documents are open.
    auto* note = new QLabel(FOptions.DocumentsOpen
                                ? texts("LanguageDocumentsOpenLabel", "Close every document to change the language.")
                                : QString(),
                            page);
    note->setObjectName("LanguageNoteLabel");
    KeepTexts(note);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(FLanguageList, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {FSelectLanguage, FCreateLanguage, FEditTranslation})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(FLanguageGroup);
    layout->addWidget(note);
    layout->addStretch(1);

    // The list is filled before the connections exist, so the first fill calls no handler.
    FillLanguages(FApplication.Translation().LanguageName());
    connect(FLanguageList, &QComboBox::currentTextChanged, this, [this] {
        UpdateLanguageControls();
        Changed();
    });
    connect(FLanguageName, &QLineEdit::textChanged, this, &PreferencesDialog::UpdateLanguageControls);
    connect(FLanguageName, &QLineEdit::returnPressed, this, [this] {
        if (FCreateLanguage->isEnabled())
            CreateLanguage();
    });
    connect(FCreateLanguage, &QPushButton::clicked, this, &PreferencesDialog::CreateLanguage);
    connect(FSelectLanguage, &QPushButton::clicked, this, &PreferencesDialog::SelectLanguage);
    connect(FEditTranslation, &QPushButton::clicked, this, &PreferencesDialog::EditTranslation);
    return page;
}

void PreferencesDialog::FillLanguages(const std::string& select)
{
    // The previous FFilling value is restored rather than cleared, so a call made while filling
    // leaves FFilling set.
    const bool filling = FFilling;
    FFilling = true;
    // FLanguages is refreshed together with the combo box.
    FApplication.Translation().ListAvailableLanguages(FLanguages);
    FLanguageList->clear();
    for (const std::string& name : FLanguages)
        FLanguageList->addItem(Q(name));
    FLanguageList->setCurrentText(Q(select));
    FFilling = filling;
    UpdateLanguageControls();
}

void PreferencesDialog::UpdateLanguageControls()
{
    // Changing the language restarts the program; without a way to restart,
    // the list only shows the languages there are.
    const bool canChange = FOptions.Prompt != nullptr && FOptions.Restart;
    // The choice counts as locked while documents are open or the program cannot restart.
    const TLanguageChoiceState state =
        LanguageChoiceState(FLanguages, FLanguageList->currentText().toStdString(),
                            FOptions.DocumentsOpen || !canChange, FNaming, FLanguageName->text().trimmed().toStdString());
    // The list stays enabled when a restart is impossible and no documents are open, so the
    // languages can still be browsed.
    FLanguageList->setEnabled(state.ListEnabled || (!canChange && !FOptions.DocumentsOpen));
    FSelectLanguage->setEnabled(state.SelectEnabled);
    FEditTranslation->setEnabled(state.EditEnabled);
    FCreateLanguage->setEnabled(state.CreateEnabled);
    FLanguageGroup->setVisible(state.NameGroupShown);
}

void PreferencesDialog::CreateLanguage()
{
    // Create works in two steps. The first press only shows the name group; the second adds the
    // name and selects it.
    if (!FNaming) {
        FNaming = true;
        UpdateLanguageControls();
        FLanguageName->setFocus();
        return;
    }
    // The trimmed name is added to both the combo box and FLanguages, and then selected at once.
    const QString name = FLanguageName->text().trimmed();
    FNaming = false;
    FLanguageList->addItem(name);
    FLanguages.push_back(name.toStdString());
    FLanguageList->setCurrentText(name);
    UpdateLanguageControls();
    SelectLanguage();
}

void PreferencesDialog::EditTranslation()
{
    const std::string name = FLanguageList->currentText().toStdString();
    // Without a Prompt, nothing is opened.
    if (FOptions.Prompt != nullptr)
        ShellOpen(FApplication.Translation().LanguageFileOf(name), *FOptions.Prompt);
}

void PreferencesDialog::SelectLanguage()
{
    // Selecting needs both a Prompt and a way to restart.
    if (FOptions.Prompt == nullptr || !FOptions.Restart)
        return;
    const std::string name = FLanguageList->currentText().toStdString();
    TTranslation& translation = FApplication.Translation();
    bool selected = false;
    {
        // The translation window exists only inside this block, so it is gone before the list is
        // refilled and the program restarts.
        TranslationDialog window(translation,
                                 FOptions.HarvestedWindows ? FOptions.HarvestedWindows() : std::vector<WindowMaker>{},
                                 this);
        window.show();
        selected = gs::SelectLanguage(translation, window, *FOptions.Prompt, name);
    }
    // The list is refilled with the language now in force, so a refused selection shows the old
    // language again.
    FillLanguages(translation.LanguageName());
    if (!selected)
        return;
    // The settings are applied and the dialog accepted before the restart, so nothing is lost.
    FOptions.Prompt->Tell(LocalText(GeneralText::tgTranslationAppliedText),
                          LocalText(GeneralText::tgTranslationAppliedTitle), PromptIcon::Information);
    ApplyAction();
    accept();
    FOptions.Restart();
}

// --- Interface ---

QWidget* PreferencesDialog::CreateInterfacePage()
{
    const WindowTexts texts(FApplication, WindowClass);
    auto* page = new QWidget(this);
    FMaxRecent = new QSpinBox(page);
    FMaxRecent->setObjectName("MaxRecentEdit");
    FMaxRecent->setAccessibleName("Number of recently opened files");
    // The range is 0 to 9, and a larger stored value is clamped, e.g. 12 shows as 9.
    FMaxRecent->setRange(0, 9);
    FMaxRecent->setValue(std::min(FState.MaxRecent, 9));
    auto* recentLabel =
        new QLabel(texts("MaxRecentLabel", "Number of recently opened skins to show in file menu:"), page);
    recentLabel->setBuddy(FMaxRecent);
    FShowMenuIcons = MakeCheck(page, "ShowMenuIconsCheckBox",
                               texts("ShowMenuIconsCheckBox", "Show Icons in menus ( requires restart )"),
                               FState.ShowMenuIcons);
    FBigIcons = MakeCheck(page, "BigIconsCheckBox", texts("BigIconsCheckBox", "Show big icons in toolbars"), FState.BigIcons);
    FShowToolbarText = MakeCheck(page, "ShowToolbarTextCheckBox",
                                 texts("ShowToolbarTextCheckBox", "Show toolbar buttons texts"), FState.ShowToolbarText);
    FClassicOpenSkin = MakeCheck(page, "ClassicOpenSkinCheckBox", texts("ClassicOpenSkinCheckBox", "Classic open skin dialog"),
                                 FState.ClassicOpenSkin);
    FAggressivePopups = MakeCheck(page, "AggressivePopupsCheckBox",
                                  texts("AggressivePopupsCheckBox",
                                        "Instant tooltips (instant preview and section descriptions)"),
                                  FState.AggressivePopups);
    FPngFrom = new QComboBox(page);
    FPngFrom->setObjectName("PngFromCombo");
    for (const int side : PngFromChoices)
        FPngFrom->addItem(side > 0 ? QString::number(side) : texts("PngFromNever", "never"), side);
    // A stored size that is not among the choices gives -1 from findData, and selects the first
    // entry.
    FPngFrom->setCurrentIndex(std::max(0, FPngFrom->findData(FState.IconPngFromSide)));
    auto* pngFromLabel = new QLabel(texts("PngFromLabel", "Store formats of at least N pixels as PNG:"), page);
    pngFromLabel->setBuddy(FPngFrom);
    FPngFrom->setAccessibleName(pngFromLabel->text());
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(recentLabel);
    row->addWidget(FMaxRecent);
    row->addStretch(1);
    layout->addLayout(row);
    // Any box toggled enables Apply; the boxes are read only in ApplyAction.
    for (QCheckBox* box : {FShowMenuIcons, FBigIcons, FShowToolbarText, FClassicOpenSkin, FAggressivePopups}) {
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &PreferencesDialog::Changed);
    }
    auto* pngRow = new QHBoxLayout;
    pngRow->addWidget(pngFromLabel);
    pngRow->addWidget(FPngFrom);
    pngRow->addStretch(1);
    layout->addLayout(pngRow);
    connect(FPngFrom, &QComboBox::currentIndexChanged, this, &PreferencesDialog::Changed);
    layout->addStretch(1);
    connect(FMaxRecent, &QSpinBox::valueChanged, this, &PreferencesDialog::Changed);
    return page;
}

void PreferencesDialog::ApplyAction()
{
    // Controls that are not built keep the values read when the window opened.
    if (FMaxRecent != nullptr) {
        FState.MaxRecent = FMaxRecent->value();
        FState.ShowMenuIcons = FShowMenuIcons->isChecked();
        FState.BigIcons = FBigIcons->isChecked();
        FState.ShowToolbarText = FShowToolbarText->isChecked();
        FState.ClassicOpenSkin = FClassicOpenSkin->isChecked();
        FState.AggressivePopups = FAggressivePopups->isChecked();
        FState.IconPngFromSide = FPngFrom->currentData().toInt();
    }
    // The editors are copied in every case. When their page was not built, FEditors still holds
    // the list it was given from FState.
    FState.Editors = FEditors.Entries();
    // Associations, Guard and shell integration are already in FState, so they go out as they are.
    // The callback then runs, and Apply waits for the next change.
    ApplyPreferences(FState, FApplication.Settings(), FApplication.AppSettings(), FApplication.Shell());
    if (FApplied)
        FApplied();
    FApply->setEnabled(false);
}

} // namespace gs
