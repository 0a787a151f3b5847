/*
 * Implements the formats panel: a toolbar of format commands above a list view, whose rows come
 * from FormatListModel and are drawn by FormatRowDelegate, plus a context menu. Adding and
 * importing formats are not done here; they are emitted as ImageCommandRequested numbers. Editing
 * goes through the services' outside editors when they exist. A change of current row emits
 * FormatSelected with the section name. The background choice is read from the settings in the
 * constructor and written back in the destructor. Document events refresh the pictures after image
 * or colouring changes.
 */
#include "gui/icons/FormatsPanel.h"

#include "core/app/Application.h"
#include "core/app/IconFormatList.h"
#include "core/app/ImageEditors.h"
#include "core/app/PictureImport.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "gui/icons/FormatCommands.h"
#include "gui/icons/FormatListModel.h"
#include "gui/icons/FormatRowDelegate.h"
#include "gui/operations/ImportMenu.h"
#include "gui/services/DocumentServices.h"
#include "gui/services/ImageCommands.h"
#include "gui/toolkit/BitmapImages.h"
#include "gui/toolkit/Glyphs.h"
#include "gui/toolkit/PanelToolButtons.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

namespace {

// Gives the entry an object name so it can be found by name, and returns it for shortcuts and
// connections.
QAction* NamedAction(QMenu* menu, const char* name, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

} // namespace

FormatsPanel::FormatsPanel(TSkinFile& document, DocumentServices& services, QWidget* parent)
    : QWidget(parent),
      TSkinDependableCore(&document),
      FDocument(document),
      FServices(services),
      FModel(new FormatListModel(this)),
      FDelegate(new FormatRowDelegate(this)),
      FList(new QListView(this))
{
    // The window class is the same "TIconSelectorForm" that CreateToolBar uses to look up its
    // texts.
    setObjectName("IconSelectorForm");
    SetWindowClass(this, "TIconSelectorForm");
    setAccessibleName("Formats");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The toolbar is added first so it sits above the list; the list takes the remaining height
    // with stretch 1.
    CreateToolBar(layout);
    layout->addWidget(FList, 1);

    FList->setObjectName("IconList");
    FList->setAccessibleName("Formats");
    FList->setModel(FModel);
    FList->setItemDelegate(FDelegate);
    // Rows differ in height because each row's height follows its picture through SizeHintRole.
    FList->setUniformItemSizes(false);
    // Rows are as wide as the list: a narrower panel lays them out again.
    FList->setResizeMode(QListView::Adjust);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    // A custom menu lets ShowListMenu make the row under the cursor current before the menu opens.
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter catches Delete, Insert and Copy on the list; see eventFilter.
    FList->installEventFilter(this);
    connect(FList, &QListView::customContextMenuRequested, this, &FormatsPanel::ShowListMenu);
    // currentRowChanged also fires on keyboard moves, so arrow keys announce the format as clicks
    // do.
    connect(FList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FormatsPanel::RowClicked);
    // A double click edits the format in the default editor.
    connect(FList, &QListView::doubleClicked, this, [this] { EditSelected(icEditDefault); });
    CreateListMenu();

    // The stored background type defaults against the list's Base colour. The menu's checks are
    // set from each action's data, so FBackgroundGroup, built in CreateToolBar, must exist by now.
    const TFormatListSettings stored =
        ReadFormatListSettings(services.App.Settings(), TColorOf(palette().color(QPalette::Base)));
    FBackgroundType = stored.BackgroundType;
    FCustomColour = QColorOf(stored.BackgroundColor);
    for (QAction* action : FBackgroundGroup->actions())
        action->setChecked(action->data().toInt() == FBackgroundType);
    ApplyBackground();
}

FormatsPanel::~FormatsPanel()
{
    // Written only while the settings are still open. The stored colour is the list's current
    // Base, which ApplyBackground set from the chosen type.
    if (FServices.App.SettingsOpen())
        WriteFormatListSettings(FServices.App.Settings(),
                                {FBackgroundType, TColorOf(FList->palette().color(QPalette::Base))});
}

void FormatsPanel::CreateToolBar(QVBoxLayout* panelLayout)
{
    const WindowTexts texts(FServices.App, "TIconSelectorForm");
    // The formats panel shows its buttons' texts beside their glyphs.
    const auto AddToolButton = [this](const char* name, const QString& text, const QString& hint) {
        QToolButton* button = AddPanelToolButton(this, name, text, hint);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return button;
    };
    QToolBar* bar = NewPanelToolRow(this, "FormatToolBar", texts("FormatToolBar", "Format tools"));

    // Add cuts a new format from a template picture; its menu imports from elsewhere.
    QToolButton* add = AddToolButton("AddIconToolButton", texts("AddIconToolButton", "Add"), {});
    add->setIcon(GlyphIcon(Glyph::Add));
    auto* insertMenu = new QMenu(add);
    insertMenu->setObjectName("InsertPopupMenu");
    // Each import entry only emits its number; whoever listens carries it out.
    FillImportMenu(insertMenu, "Insert", [this](int number) { emit ImageCommandRequested(number); });
    add->setMenu(insertMenu);
    // The button's main part emits icShowTemplate, and its arrow opens the import menu.
    add->setPopupMode(QToolButton::MenuButtonPopup);
    connect(add, &QToolButton::clicked, this, [this] { emit ImageCommandRequested(icShowTemplate); });

    QToolButton* deleteButton =
        AddToolButton("DeleteIconToolButton", texts("DeleteIconToolButton", "Delete"), "Remove selected icon format");
    deleteButton->setIcon(GlyphIcon(Glyph::Delete));
    connect(deleteButton, &QToolButton::clicked, this, &FormatsPanel::DeleteSelected);

    QToolButton* edit =
        AddToolButton("EditIconToolButton", texts("EditIconToolButton", "Edit"), "Edit currently icon format image");
    edit->setIcon(GlyphIcon(Glyph::Edit));
    // Edit starts disabled; without outside editors it is never attached to FEditMenu, and nothing
    // in this panel enables it.
    edit->setEnabled(false);
    FEditMenu = new QMenu(this);
    FEditMenu->setObjectName("FileChooserPopupMenu");
    FEditMenu->setAccessibleName("Edit");
    AddEditItems(FEditMenu, "Edit");
    FEditMenu->addSeparator();
    QMenu* newFormat = FEditMenu->addMenu("New format...");
    newFormat->setObjectName("NewFormatMenu");
    newFormat->setAccessibleName("New format");
    FillImportMenu(newFormat, "NewFormat", [this](int number) { emit ImageCommandRequested(number); });
    if (FServices.Images != nullptr)
        ImageCommands::AttachEditButton(edit, FEditMenu, [this](int number) { EditSelected(number); });

    QToolButton* background = AddToolButton("BackgroundToolButton", "Background", {});
    background->setIcon(GlyphIcon(Glyph::Background));
    background->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Each action of the returned group carries its background type as data, which the constructor
    // and ChooseBackground compare against FBackgroundType.
    FBackgroundGroup = AttachBackgroundMenu(background,
                                            {"Current dialog background color", "Current desktop color",
                                             "Current explorer background color", "Custom color"},
                                            flbDialog, "BackgroundItem", [this](int type) { ChooseBackground(type); });

    FProportional = AddToolButton("ProportionalToolButton", "Proportional", "Variable (pressed) or fixed icon preview size");
    FProportional->setIcon(GlyphIcon(Glyph::ZoomIn));
    FProportional->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FProportional->setCheckable(true);
    // Checked means true size, which matches the model's starting mode.
    FProportional->setChecked(true);
    connect(FProportional, &QToolButton::toggled, this, [this](bool trueSize) {
        FModel->SetTrueSize(trueSize);
        // Laying the items out again makes the rows take their new heights at once.
        FList->doItemsLayout();
    });

    QToolButton* colorize =
        AddToolButton("RecolorToolButton", texts("RecolorToolButton", "Colorize"), "Recolor format or the whole icon set");
    colorize->setIcon(GlyphIcon(Glyph::Colorize));
    connect(colorize, &QToolButton::clicked, this, &FormatsPanel::ColoringRequested);

    for (QToolButton* button : {add, deleteButton, edit, background, FProportional, colorize})
        bar->addWidget(button);
    panelLayout->addWidget(bar);
}

void FormatsPanel::CreateListMenu()
{
    FListMenu = new QMenu(this);
    FListMenu->setObjectName("PopupMenuAttributeList");
    FListMenu->setAccessibleName("Format");
    AddEditItems(FListMenu, "Edit file");
    FListMenu->addSeparator();
    QMenu* browse = FListMenu->addMenu("Browse for file");
    browse->setObjectName("BrowseForFileMenu");
    FillImportMenu(browse, "Browse", [this](int number) { emit ImageCommandRequested(number); });
    // The shortcut is shown in the menu; the key itself on the list is handled in eventFilter.
    FRemoveAction = NamedAction(FListMenu, "RemoveFormatItem", "Remove format");
    FRemoveAction->setShortcut(QKeySequence::Delete);
    FRemoveAction->setShortcutVisibleInContextMenu(true);
    connect(FRemoveAction, &QAction::triggered, this, &FormatsPanel::DeleteSelected);
    FListMenu->addSeparator();
    FExportAction = NamedAction(FListMenu, "ExportAsImageItem", "Export as image");
    connect(FExportAction, &QAction::triggered, this, &FormatsPanel::ExportSelected);
    FCopyAction = NamedAction(FListMenu, "CopyToClipboardItem", "Copy To Clipboard");
    FCopyAction->setShortcut(QKeySequence::Copy);
    FCopyAction->setShortcutVisibleInContextMenu(true);
    connect(FCopyAction, &QAction::triggered, this, &FormatsPanel::CopySelected);
}

void FormatsPanel::AddEditItems(QMenu* menu, const QString& editCaption)
{
    // With editors present, the service builds the entries and routes each choice to EditSelected.
    if (FServices.Images != nullptr) {
        FServices.Images->AddEditItems(menu, editCaption, [this](int number) { EditSelected(number); });
        return;
    }
    // Without the outside editors the entries are there, but disabled.
    menu->addAction(editCaption)->setEnabled(false);
    menu->addMenu("Edit with...")->setEnabled(false);
}

void FormatsPanel::EditSelected(int number)
{
    // Nothing runs without editors or without a current row. Only the document is passed; the
    // editor service works from it.
    if (FServices.Images != nullptr && !SelectedSection().empty())
        FServices.Images->RunOnSelection(FDocument, number);
}

// The settings name is the prefix followed by "Tree".
std::string FormatsPanel::GetName() { return SettingsPrefix() + "Tree"; }

void FormatsPanel::SubscribeEventDispatchers()
{
    // The same four events must be listed in UnsubscribeEventDispatchers.
    for (int event : {veSectionChanged, veRefreshAll, veImagesChanged, veRecolouringChanged})
        Subscribe(event);
}

void FormatsPanel::UnsubscribeEventDispatchers()
{
    for (int event : {veSectionChanged, veRefreshAll, veImagesChanged, veRecolouringChanged})
        Unsubscribe(event);
}

void FormatsPanel::EventDispatcher(int event)
{
    // Of the four subscribed events only image and colouring changes act here: pictures are
    // re-read and rows measured again.
    if (event == veImagesChanged || event == veRecolouringChanged) {
        FModel->RefreshPictures(FDocument);
        FList->doItemsLayout();
    }
}

void FormatsPanel::FillFromDocument()
{
    // The section and row are saved before Fill, whose model reset clears the list's current
    // index.
    const std::string selected = SelectedSection();
    const int position = FList->currentIndex().row();
    FModel->Fill(FDocument);
    // Keeps the model's mode in step with the Proportional button.
    FModel->SetTrueSize(FProportional->isChecked());
    const int row = FModel->RowOf(selected);
    if (row >= 0) {
        // The blocker stops currentRowChanged, so restoring the same format does not announce it
        // again.
        const QSignalBlocker quiet(FList->selectionModel());
        FList->setCurrentIndex(FModel->index(row));
        return;
    }
    if (FModel->rowCount() == 0)
        return;
    // A deleted format's place goes to the row after it (the last row when
    // it was the last); a list filled afresh starts at the first row.
    FList->setCurrentIndex(FModel->index(std::clamp(position, 0, FModel->rowCount() - 1)));
    RowClicked();
}

// Empty when no row is current.
std::string FormatsPanel::SelectedSection() const { return FModel->SectionAt(FList->currentIndex().row()); }

void FormatsPanel::RowClicked()
{
    const std::string section = SelectedSection();
    if (!section.empty())
        emit FormatSelected(QString::fromStdString(section));
}

bool FormatsPanel::DeleteSelected()
{
    const std::string section = SelectedSection();
    if (section.empty())
        return false;
    // Only Yes goes on; any other answer cancels without change.
    const PromptAnswer answer =
        FServices.Prompt.Ask(LocalText(GeneralText::tgIconFormatDeleteWarning), FServices.App.Identity().Title(),
                             PromptButtons::YesNo, PromptIcon::Question);
    if (answer != PromptAnswer::Yes)
        return false;
    const bool deleted = DeleteIconFormat(FDocument, section);
    if (deleted)
        FillFromDocument();
    // The current format is announced whether or not the deletion succeeded.
    RowClicked();
    return deleted;
}

void FormatsPanel::ExportSelected()
{
    const std::string section = SelectedSection();
    if (!section.empty())
        ExportFormatAsImage(this, FDocument, section, FServices);
}

void FormatsPanel::CopySelected()
{
    const std::string section = SelectedSection();
    if (!section.empty())
        CopyFormatToClipboard(FDocument, section);
}

void FormatsPanel::ShowListMenu(const QPoint& position)
{
    // A right-click on another row makes it current, so the menu acts on it. On empty space the
    // current row stays, but the format entries are disabled.
    const QModelIndex under = FList->indexAt(position);
    if (under.isValid() && under != FList->currentIndex())
        FList->setCurrentIndex(under);
    PopupListMenu(FList->viewport()->mapToGlobal(position), under.isValid());
}

void FormatsPanel::PopupListMenu(const QPoint& globalPosition, bool onFormat)
{
    // Only Remove, Export and Copy follow whether the click was on a format; the edit and browse
    // entries are left as they are.
    for (QAction* action : {FRemoveAction, FExportAction, FCopyAction})
        action->setEnabled(onFormat);
    FListMenu->popup(globalPosition);
}

bool FormatsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete and Insert act only with none of Shift, Control or Alt held; Copy is matched by
        // its own key sequence.
        const bool plain = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (plain && key->key() == Qt::Key_Delete) {
            DeleteSelected();
            return true;
        }
        if (plain && key->key() == Qt::Key_Insert) {
            // Insert does the same as the Add button's main part.
            emit ImageCommandRequested(icShowTemplate);
            return true;
        }
        // The list would copy the caption as text; the panel copies the format.
        if (key->matches(QKeySequence::Copy)) {
            CopySelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormatsPanel::ChooseBackground(int type)
{
    if (type == flbCustom) {
        // The colour dialog starts from the last custom colour.
        const QColor chosen = QColorDialog::getColor(FCustomColour, this, "Custom color");
        if (!chosen.isValid()) {
            // On cancel, the entry of the previous type is checked again and the background stays
            // as it was.
            for (QAction* action : FBackgroundGroup->actions())
                action->setChecked(action->data().toInt() == FBackgroundType);
            return;
        }
        FCustomColour = chosen;
    }
    FBackgroundType = type;
    ApplyBackground();
}

void FormatsPanel::ApplyBackground()
{
    const QPalette system = palette();
    // Types without a case here, such as the explorer one, keep the palette's list and text
    // colours.
    QColor list = system.color(QPalette::Base);
    QColor text = system.color(QPalette::Text);
    switch (FBackgroundType) {
    case flbDialog:
        list = system.color(QPalette::Window);
        text = system.color(QPalette::WindowText);
        break;
    case flbDesktop:
        // Linux desktops name no colour of their own; the palette's dark shade stands in.
        list = system.color(QPalette::Dark);
        break;
    case flbCustom:
        list = FCustomColour;
        break;
    default:
        break;
    }
    // The caption colour is derived from the type, the list colour and the text colour, so
    // captions stay readable on the chosen background.
    const QColor caption = QColorOf(FormatCaptionColour(FBackgroundType, TColorOf(list), TColorOf(text)));
    FDelegate->SetColours(list, caption);
    QPalette listPalette = FList->palette();
    listPalette.setColor(QPalette::Base, list);
    FList->setPalette(listPalette);
    // Repaints the viewport so the rows are drawn with the delegate's new colours.
    FList->viewport()->update();
}

} // namespace gs
