// The frame's menus, tool bar and tool-bar settings.

#include "gui/shell/MainWindow.h"

#include "core/app/AppSettings.h"
#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "core/app/RecentFiles.h"
#include "core/base/FileServices.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/Glyphs.h"
#include "gui/toolkit/ShellOpen.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace gs {

namespace {

// The web addresses of the Internet menu that the identity does not name.
constexpr const char* MakerWebAddress = "https://harrowgate.example.org";
constexpr const char* TeamMailAddress = "mailto:team@glyphsmith.example.org";

// Built from data() and size(), so the constant does not need to end in a null character.
QString Product() { return QString::fromUtf8(ProductName.data(), static_cast<qsizetype>(ProductName.size())); }
QString KindWord() { return QString::fromUtf8(DocumentKindWord.data(), static_cast<qsizetype>(DocumentKindWord.size())); }

// Entries of features that come with later windows: shown, but disabled.
QAction* Later(QAction* action)
{
    // Returns its argument, so the call can wrap MakeAction inside an add call.
    action->setEnabled(false);
    return action;
}

QMenu* NamedMenu(QMenu* parent, const char* name, const QString& title)
{
    QMenu* menu = parent->addMenu(title);
    // The object name lets CreateToolBar find the Internet sub-menu through findChild.
    menu->setObjectName(name);
    return menu;
}

} // namespace

// Every action is parented to the frame, so it lives as long as the window and UpdateSettings'
// findChildren reaches it. An empty shortcut leaves the action without one.
QAction* MainWindow::MakeAction(const char* name, const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

void MainWindow::CreateMenus()
{
    menuBar()->setObjectName("MainMenu");
    // The bar's order is File, Tools, Window, Help, Debug. ShowDocumentMenus inserts document
    // menus just before Tools.
    CreateFileMenu();
    const WindowTexts texts(FApplication, MainWindowClass);

    FToolsMenu = menuBar()->addMenu(texts("ToolsMenu", "&Tools"));
    FToolsMenu->setObjectName("ToolsMenu");
    FActions.Preferences = MakeAction("PreferencesItem", texts("PreferencesItem", "Preferences"),
                                      QKeySequence("Shift+Ctrl+F11"));
    FToolsMenu->addAction(FActions.Preferences);

    FWindowMenu = menuBar()->addMenu(texts("WindowMenu", "&Window"));
    FWindowMenu->setObjectName("WindowMenu");
    // Rebuilt before each showing so it lists the current sub-windows. The direct call gives it
    // content before it is first shown.
    connect(FWindowMenu, &QMenu::aboutToShow, this, &MainWindow::FillWindowMenu);
    FillWindowMenu();

    CreateHelpMenu();
    CreateDebugMenu();
}

void MainWindow::ShowDocumentMenus(const QList<QMenu*>& menus)
{
    // The same menus in the same order leave the bar untouched. A previous menu that has since
    // been deleted holds a null QPointer, so the lists differ.
    if (FDocumentMenus == QList<QPointer<QMenu>>(menus.begin(), menus.end()))
        return;
    // Menus deleted in the meantime are skipped, because their QPointer has become null.
    for (const QPointer<QMenu>& shown : std::as_const(FDocumentMenus))
        if (shown)
            menuBar()->removeAction(shown->menuAction());
    // Frame menus hidden last time reappear before the new menus can hide them again.
    for (QMenu* replaced : std::as_const(FReplacedMenus))
        replaced->menuAction()->setVisible(true);
    FDocumentMenus.clear();
    FReplacedMenus.clear();

    const bool menuIcons = FApplication.AppSettings().ShowMenuIcons;
    for (QMenu* menu : menus) {
        // Only direct children of the menu bar count, which are the top-level menus. A document
        // menu named "ToolsMenu" therefore finds the frame's Tools menu.
        QMenu* frameMenu = menuBar()->findChild<QMenu*>(menu->objectName(), Qt::FindDirectChildrenOnly);
        // A matching frame menu gets the document menu right before it and is then hidden.
        // Unmatched menus go before Tools in order: document menus Edit and View give File, Edit,
        // View, Tools.
        menuBar()->insertMenu(frameMenu ? frameMenu->menuAction() : FToolsMenu->menuAction(), menu);
        if (frameMenu) {
            frameMenu->menuAction()->setVisible(false);
            FReplacedMenus.append(frameMenu);
        }
        // The menu-icon setting is applied to the document's items here, as they come from the
        // document window.
        for (QAction* item : menu->actions())
            item->setIconVisibleInMenu(menuIcons);
        FDocumentMenus.append(menu);
    }
}

void MainWindow::CreateFileMenu()
{
    const WindowTexts texts(FApplication, MainWindowClass);
    QMenu* file = menuBar()->addMenu(texts("FileMenu", "&File"));
    file->setObjectName("FileMenu");

    FActions.NewMenu = NamedMenu(file, "NewMenu", texts("NewMenu", "New..."));
    FActions.NewMenu->setIcon(GlyphIcon(Glyph::New));
    FActions.NewIcon = MakeAction("NewIconItem", texts("NewIconItem", "Icon"), QKeySequence("Ctrl+N"));
    // The tool button shows "New..." while the menu shows "Icon". CreateToolBar also uses this
    // icon text as the button's accessible name.
    FActions.NewIcon->setIconText(texts("NewToolButton", "New..."));
    FActions.NewIcon->setIcon(GlyphIcon(Glyph::New));
    FActions.NewCursor = MakeAction("NewCursorItem", texts("NewCursorItem", "Cursor"));
    FActions.NewIconFromImage = MakeAction(
        "NewIconFromImageItem", texts("NewIconFromImageItem", "Icon from image file"), QKeySequence("Shift+Ctrl+N"));
    FActions.NewIconFromClipboard =
        MakeAction("NewIconFromClipboardItem", texts("NewIconFromClipboardItem", "Icon from image in clipboard"));
    FActions.NewIconLibrary = MakeAction("NewIconLibraryItem", texts("NewIconLibraryItem", "Icon Library"));
    FActions.NewMenu->addActions({FActions.NewIcon, FActions.NewCursor, FActions.NewIconFromImage,
                                  FActions.NewIconFromClipboard, FActions.NewIconLibrary});

    FActions.Open = MakeAction("FileOpenItem", texts("FileOpenItem", "Open"), QKeySequence("Ctrl+O"));
    FActions.Open->setIconText(texts("OpenToolButton", "Open..."));
    FActions.Open->setIcon(GlyphIcon(Glyph::Open));
    // Open sits directly in the file menu. Its drop-down of recent files is attached only to the
    // tool button.
    file->addAction(FActions.Open);
    file->addSeparator();

    FActions.Close = MakeAction("FileCloseItem", texts("FileCloseItem", "Close"));
    FActions.Close->setIcon(GlyphIcon(Glyph::Close));
    FActions.Save = MakeAction("FileSaveItem", texts("FileSaveItem", "Save"), QKeySequence("Ctrl+S"));
    FActions.Save->setIcon(GlyphIcon(Glyph::Save));
    FActions.SaveAs = MakeAction("FileSaveAsItem", texts("FileSaveAsItem", "Save As..."), QKeySequence("Shift+Ctrl+S"));
    FActions.SaveAs->setIcon(GlyphIcon(Glyph::SaveAs));
    FActions.Export = MakeAction("ExportImageItem", texts("ExportImageItem", "Export icon as image file"));
    FActions.Export->setIcon(GlyphIcon(Glyph::Export));
    // Export itself goes into the Export sub-menu below, not directly into the file menu.
    file->addActions({FActions.Close, FActions.Save, FActions.SaveAs});
    QMenu* exportMenu = NamedMenu(file, "ExportMenu", texts("ExportMenu", "Export"));
    exportMenu->setIcon(GlyphIcon(Glyph::Export));
    FActions.ExportIconTheme = MakeAction("ExportIconThemeItem", texts("ExportIconThemeItem", "Icon theme sizes..."));
    FActions.ExportWebIcons = MakeAction("ExportWebIconsItem", texts("ExportWebIconsItem", "Web icons..."));
    exportMenu->addActions({FActions.Export, FActions.ExportIconTheme, FActions.ExportWebIcons});
    file->addSeparator();

    FActions.OpenTemplateImage =
        MakeAction("OpenTemplateImageItem", texts("OpenTemplateImageItem", "Open template image"));
    file->addAction(FActions.OpenTemplateImage);
    FActions.ImportWebPackage =
        MakeAction("ImportWebPackageItem", texts("ImportWebPackageItem", "Import web package"), QKeySequence("Ctrl+I"));
    file->addAction(FActions.ImportWebPackage);
    QMenu* batch = NamedMenu(file, "BatchProcessingMenu", texts("BatchProcessingMenu", "Batch processing"));
    // Member pointers let each new action land in its own FActions field. The first row sets
    // FActions.BatchCreateIcons.
    const struct {
        QAction* MainWindowActions::*Action;
        const char* Name;
        const char* Text;
    } batchItems[] = {
        {&MainWindowActions::BatchCreateIcons, "BatchIconsCreateItem", "Create icons from image files in a folder"},
        {&MainWindowActions::BatchRecolourFolder, "RecolorFilesInFolderItem", "Recolor icons or images in a folder"},
        {&MainWindowActions::BatchRecolourZip, "RecolorFilesInZipItem", "Recolor icons or images in a zipped file"},
        {&MainWindowActions::BatchSkinIcons, "SkinIconsInFolderItem", "Skin icons in a folder"},
    };
    for (const auto& item : batchItems) {
        FActions.*item.Action = MakeAction(item.Name, texts(item.Name, item.Text));
        batch->addAction(FActions.*item.Action);
    }
    file->addSeparator();
    // Printing belongs to the code view of the skin-editing features.
    file->addAction(Later(MakeAction("FilePrintItem", texts("FilePrintItem", "Print"))));
    file->addSeparator();

    // The recent items come between Print and Exit.
    CreateRecentItems(file);
    file->addSeparator();

    QAction* exit = MakeAction("FileExitItem", texts("FileExitItem", "Exit"));
    exit->setIcon(GlyphIcon(Glyph::Exit));
    // Exit closes the window, so closeEvent and its close check run just as for the title-bar
    // button.
    connect(exit, &QAction::triggered, this, &QWidget::close);
    file->addAction(exit);
}

void MainWindow::CreateRecentItems(QMenu* file)
{
    // Parented to the frame. CreateToolBar hands it to the Open tool button, so it must exist
    // before the tool bar is built.
    FOpenPopup = new QMenu(this);
    FOpenPopup->setObjectName("OpenPopupMenu");
    // Ties the array size to RecentMenuItems at build time, so changing only one of them fails to
    // compile.
    static_assert(std::tuple_size_v<decltype(FActions.Recent)> == RecentMenuItems);
    for (std::size_t index = 0; index < FActions.Recent.size(); ++index) {
        // Hidden until the list fills them, but named for screen readers,
        // which list hidden entries too.
        const QString placeholder = QString("Recent file %1").arg(index + 1);
        // Object names count from 0 (Recent0 to Recent9), while the placeholder texts count from
        // 1.
        FActions.Recent[index] = MakeAction(QString("Recent%1").arg(index).toLatin1().constData(), placeholder);
        FActions.PopupRecent[index] =
            MakeAction(QString("PopupRecent%1").arg(index).toLatin1().constData(), placeholder);
        for (QAction* item : {FActions.Recent[index], FActions.PopupRecent[index]}) {
            item->setVisible(false);
            // The entries show file names.
            KeepTexts(item);
        }
        file->addAction(FActions.Recent[index]);
        FOpenPopup->addAction(FActions.PopupRecent[index]);
    }
    FOpenPopup->addSeparator();
    FActions.PopupOpenTemplateImage = MakeAction("PopupOpenTemplateImageItem", "Open Template Image");
    FOpenPopup->addAction(FActions.PopupOpenTemplateImage);
}

void MainWindow::OpenAddress(const std::string& address) { ShellOpen(address, FPrompt); }

void MainWindow::FillLinkMenu(QMenu* menu, const char* section)
{
    // The link list lives in the language folder and is read once per menu, with one section per
    // menu.
    const std::string file =
        JoinPath(FApplication.Folders().Path(Folder::LANGUAGE), FApplication.LinkListFileName());
    const TAcceleratedIniFile links(file, IniOptions::Settings);
    for (const TLinkItem& item : ReadLinkMenu(links, section)) {
        QAction* action = menu->addAction(QString::fromStdString(item.Name));
        action->setIcon(GlyphIcon(Glyph::Internet));
        action->setStatusTip(QString::fromStdString(item.Url));
        action->setToolTip(action->statusTip());
        // The URL is captured by value, so the handler keeps its own copy after the loop's item is
        // gone.
        connect(action, &QAction::triggered, this, [this, url = item.Url] { OpenAddress(url); });
    }
    // A section with no entries leaves the sub-menu disabled rather than open onto nothing.
    menu->setEnabled(!menu->isEmpty());
}

void MainWindow::CreateHelpMenu()
{
    const WindowTexts texts(FApplication, MainWindowClass);
    QMenu* help = menuBar()->addMenu(texts("HelpMenu", "&Help"));
    help->setObjectName("HelpMenu");
    // Each of the three sub-menus is filled from its own section of the link list: HelpFiles,
    // SkinLibraries and RelatedSites.
    FillLinkMenu(NamedMenu(help, "HelpOnInternetMenu", texts("HelpOnInternetMenu", "Help on Internet")), "HelpFiles");
    FillLinkMenu(NamedMenu(help, "LibrariesMenu", texts("LibrariesMenu", "%1 Libraries").arg(KindWord())),
                 "SkinLibraries");
    FillLinkMenu(NamedMenu(help, "RelatedSitesMenu", texts("RelatedSitesMenu", "Related sites")), "RelatedSites");

    QMenu* internet = NamedMenu(help, "InternetMenu", texts("InternetMenu", "Internet"));
    internet->setIcon(GlyphIcon(Glyph::Internet));
    // The download entry below appends a path to this product address.
    const QString product = QString::fromUtf8(ProductWebAddress.data(), static_cast<qsizetype>(ProductWebAddress.size()));
    const QString forum = QString::fromUtf8(ForumAddress.data(), static_cast<qsizetype>(ForumAddress.size()));
    const std::pair<QAction*, QString> links[] = {
        {MakeAction("MakerSiteItem", texts("MakerSiteItem", "Harrowgate web site")), MakerWebAddress},
        {MakeAction("ProductSiteItem", texts("ProductSiteItem", "%1 &web site").arg(Product())), product},
        {MakeAction("ForumItem", texts("ForumItem", "%1 forum").arg(Product())), forum},
        {MakeAction("DownloadItem", texts("DownloadItem", "&Download new version")), product + "/downloads.asp"},
        {MakeAction("MailTeamItem", texts("MailTeamItem", "E-Mail %1 team").arg(Product())), TeamMailAddress},
    };
    for (const auto& [action, address] : links) {
        // The status tip shows the address the entry will open.
        action->setStatusTip(address);
        // The address is converted to a standard string once, when the connection is made.
        connect(action, &QAction::triggered, this, [this, target = address.toStdString()] { OpenAddress(target); });
        internet->addAction(action);
    }
    help->addSeparator();
    FActions.About = MakeAction("AboutItem", texts("AboutItem", "About..."));
    help->addAction(FActions.About);
}

void MainWindow::CreateDebugMenu()
{
    // The Debug menu's texts are not looked up in WindowTexts. The menu is always built, but shown
    // only when the Debug setting is on.
    QMenu* debug = menuBar()->addMenu("&Debug");
    debug->setObjectName("DebugMenuItem");
    FActions.DebugWindow = MakeAction("DebugWindowItem", "Window");
    FActions.RecoverDocumentWindow = MakeAction("RecoverFromVPReloadItem", "Recover from VP reload");
    FActions.ShowItemsState = MakeAction("ShowItemsStateItem", "Show Items State");
    debug->addActions({FActions.DebugWindow, FActions.RecoverDocumentWindow, FActions.ShowItemsState});
    for (const auto& [name, text] : {std::pair{"DumpIconsItem", "Dump icons to files"},
                                     std::pair{"LoadIconsItem", "Load icons from files"},
                                     std::pair{"ShutdownUxThemesItem", "Shutdown UxThemes"}})
        debug->addAction(Later(MakeAction(name, text)));
    debug->menuAction()->setVisible(FApplication.AppSettings().Debug);
}

void MainWindow::FillWindowMenu()
{
    const WindowTexts texts(FApplication, MainWindowClass);
    // clear deletes the actions the menu made itself, so rebuilding on every showing does not pile
    // them up.
    FWindowMenu->clear();
    QAction* cascade = FWindowMenu->addAction(texts("WindowCascadeItem", "Cascade"));
    cascade->setObjectName("WindowCascadeItem");
    connect(cascade, &QAction::triggered, FMdiArea, &QMdiArea::cascadeSubWindows);
    QAction* tile = FWindowMenu->addAction(texts("WindowTileItem", "Tile"));
    tile->setObjectName("WindowTileItem");
    connect(tile, &QAction::triggered, FMdiArea, &QMdiArea::tileSubWindows);
    const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList();
    if (!windows.isEmpty())
        FWindowMenu->addSeparator();
    for (QMdiSubWindow* window : windows) {
        QAction* item = FWindowMenu->addAction(window->windowTitle());
        item->setCheckable(true);
        // Only the active sub-window's entry is checked. The marks are not grouped, and the next
        // rebuild resets them.
        item->setChecked(window == FMdiArea->activeSubWindow());
        // Choosing an entry activates that sub-window.
        connect(item, &QAction::triggered, this, [this, window] { FMdiArea->setActiveSubWindow(window); });
    }
}

void MainWindow::CreateToolBar()
{
    const WindowTexts texts(FApplication, MainWindowClass);
    FToolBar = addToolBar(texts("ToolBarStandard", "Standard"));
    FToolBar->setObjectName("ToolBarStandard");
    FToolBar->setAccessibleName("Standard");
    // The tool bar has its own pop-up, so its toggle entry is kept out of the frame's context
    // menu.
    FToolBar->toggleViewAction()->setVisible(false);
    // These are the same actions as in the menus, so enabling them in ShowCommandStates updates
    // both places.
    FToolBar->addActions({FActions.NewIcon, FActions.Open, FActions.Save});
    FToolBar->addSeparator();
    FActions.Navigator = MakeAction("NavigatorToolButton", texts("NavigatorToolButton", "Navigator"));
    FActions.Navigator->setIcon(GlyphIcon(Glyph::Navigator));
    FActions.Navigator->setToolTip(QString("Start %1 Navigator").arg(KindWord()));
    FToolBar->addAction(FActions.Navigator);
    FToolBar->addSeparator();
    FActions.Preferences->setIcon(GlyphIcon(Glyph::Preferences));
    FToolBar->addAction(FActions.Preferences);
    QAction* internet = MakeAction("InternetToolButton", texts("InternetToolButton", "Internet"));
    internet->setIcon(GlyphIcon(Glyph::Internet));
    connect(internet, &QAction::triggered, this, [this] { OpenAddress(std::string(ProductWebAddress)); });
    FToolBar->addAction(internet);
    // The drop-downs belong to the buttons: a menu on the Open action would
    // turn File > Open into a sub-menu of recent files.
    for (const auto& [withMenu, dropDown] : {std::pair{FActions.Open, FOpenPopup}, std::pair{internet, findChild<QMenu*>("InternetMenu")}})
        if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(withMenu))) {
            // Clicking the main part triggers the action, and the arrow opens the drop-down. The
            // Internet button shares the Help menu's Internet sub-menu.
            button->setMenu(dropDown);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    for (QAction* action : FToolBar->actions())
        if (QWidget* button = FToolBar->widgetForAction(action)) {
            // A button is named after its action, so FileOpenItem gives FileOpenItemButton. Its
            // accessible name is the icon text, such as "Open...".
            button->setObjectName(action->objectName() + "Button");
            button->setAccessibleName(action->iconText());
        }
    CreateToolBarPopup();
}

void MainWindow::CreateToolBarPopup()
{
    const WindowTexts texts(FApplication, MainWindowClass);
    auto* popup = new QMenu(this);
    popup->setObjectName("ToolbarPopupMenu");
    // The group makes Small icons and Big icons exclusive. The other two entries are checked on
    // their own.
    auto* sizes = new QActionGroup(this);
    FToolbarLook.SmallIcons = popup->addAction(texts("SmallIconsItem", "Small icons"));
    FToolbarLook.BigIcons = popup->addAction(texts("BigIconsItem", "Big icons"));
    FToolbarLook.ShowToolbarText = popup->addAction(texts("ShowToolbarTextItem", "Show toolbar text"));
    FToolbarLook.BlockDetachment = popup->addAction(texts("BlockDetachmentItem", "Block toolbars detachment"));
    const std::pair<QAction*, TToolbarChoice> choices[] = {
        {FToolbarLook.SmallIcons, TToolbarChoice::SmallIcons},
        {FToolbarLook.BigIcons, TToolbarChoice::BigIcons},
        {FToolbarLook.ShowToolbarText, TToolbarChoice::ShowToolbarText},
        {FToolbarLook.BlockDetachment, TToolbarChoice::BlockDetachment},
    };
    // These names line up with the choices by index.
    const char* names[] = {"SmallIconsItem", "BigIconsItem", "ShowToolbarTextItem", "BlockDetachmentItem"};
    for (std::size_t index = 0; index < std::size(choices); ++index) {
        const auto [action, choice] = choices[index];
        action->setObjectName(names[index]);
        action->setCheckable(true);
        // After a click, ChooseToolbarLook rewrites every check mark from the stored settings
        // through UpdateSettings.
        connect(action, &QAction::triggered, this, [this, choice] { ChooseToolbarLook(choice); });
    }
    sizes->addAction(FToolbarLook.SmallIcons);
    sizes->addAction(FToolbarLook.BigIcons);
    // A custom context menu replaces the tool bar's default pop-up. The position is mapped to
    // global because popup takes screen coordinates.
    FToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FToolBar, &QToolBar::customContextMenuRequested, this,
            [this, popup](const QPoint& position) { popup->popup(FToolBar->mapToGlobal(position)); });
}

void MainWindow::ChooseToolbarLook(TToolbarChoice choice)
{
    // The choice is stored in the settings first, and UpdateSettings then applies the whole look
    // from them.
    ApplyToolbarChoice(FApplication.AppSettings(), choice);
    UpdateSettings();
}

void MainWindow::UpdateSettings()
{
    const TAppSettings& settings = FApplication.AppSettings();
    // The check marks are set from the settings, so they always match what is stored.
    FToolbarLook.SmallIcons->setChecked(!settings.BigIcons);
    FToolbarLook.BigIcons->setChecked(settings.BigIcons);
    FToolbarLook.ShowToolbarText->setChecked(settings.ShowToolbarText);
    FToolbarLook.BlockDetachment->setChecked(settings.LockToolbars);

    // Text is shown under the icon when the setting is on.
    FToolBar->setToolButtonStyle(settings.ShowToolbarText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    FToolBar->setMovable(!settings.LockToolbars);
    FToolBar->setFloatable(!settings.LockToolbars);
    const int size = ToolbarButtonSize(settings.BigIcons);
    // The glyph leaves a frame of a few pixels inside its button.
    FToolBar->setIconSize(QSize(size - 7, size - 7));
    for (QAction* action : FToolBar->actions()) {
        QWidget* button = FToolBar->widgetForAction(action);
        // Skips separators and any other widgets that are not tool buttons.
        if (qobject_cast<QToolButton*>(button) == nullptr)
            continue;
        button->setMinimumSize(size, size);
        // With text shown, buttons may grow beyond the square to fit the label. Without text, they
        // stay fixed squares.
        button->setMaximumWidth(settings.ShowToolbarText ? QWIDGETSIZE_MAX : size);
        button->setMaximumHeight(settings.ShowToolbarText ? QWIDGETSIZE_MAX : size);
    }
    // findChildren searches recursively, so it also reaches actions owned by the menus, not only
    // those made by MakeAction.
    for (QAction* action : findChildren<QAction*>())
        action->setIconVisibleInMenu(settings.ShowMenuIcons);
}

} // namespace gs
