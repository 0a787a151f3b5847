// The main window's menus, tool bar and tool-bar settings.

#include "gui/shell/MainWindow.h"

#include "core/app/AppSettings.h"
#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "core/app/RecentFiles.h"
#include "core/base/FileServices.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/document/DocumentWindow.h"
#include "gui/operations/BatchCommands.h"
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

constexpr const char* MainWindowClass = "TTGMMainForm";
// The web addresses of the Internet menu that the identity does not name.
constexpr const char* MakerWebAddress = "https://harrowgate.example.org";
constexpr const char* TeamMailAddress = "mailto:team@glyphsmith.example.org";

QString Product() { return QString::fromUtf8(ProductName.data(), static_cast<qsizetype>(ProductName.size())); }
QString KindWord() { return QString::fromUtf8(DocumentKindWord.data(), static_cast<qsizetype>(DocumentKindWord.size())); }

// Entries of features that come with later windows: shown, but disabled.
QAction* Later(QAction* action)
{
    action->setEnabled(false);
    return action;
}

QMenu* NamedMenu(QMenu* parent, const char* name, const QString& title)
{
    QMenu* menu = parent->addMenu(title);
    menu->setObjectName(name);
    return menu;
}

} // namespace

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
    CreateFileMenu();
    const WindowTexts texts(FApplication, MainWindowClass);

    QMenu* tools = menuBar()->addMenu(texts("ToolsMenu", "&Tools"));
    tools->setObjectName("ToolsMenu");
    QAction* preferences = MakeAction("PreferencesItem", texts("PreferencesItem", "Preferences"),
                                      QKeySequence("Shift+Ctrl+F11"));
    connect(preferences, &QAction::triggered, this, [this] { ShowPreferences(); });
    tools->addAction(preferences);

    FWindowMenu = menuBar()->addMenu(texts("WindowMenu", "&Window"));
    FWindowMenu->setObjectName("WindowMenu");
    connect(FWindowMenu, &QMenu::aboutToShow, this, &MainWindow::FillWindowMenu);
    FillWindowMenu();

    CreateHelpMenu();
    CreateDebugMenu();
}

void MainWindow::CreateFileMenu()
{
    const WindowTexts texts(FApplication, MainWindowClass);
    QMenu* file = menuBar()->addMenu(texts("FileMenu", "&File"));
    file->setObjectName("FileMenu");

    QMenu* newMenu = NamedMenu(file, "NewMenu", texts("NewMenu", "New..."));
    newMenu->setIcon(GlyphIcon(Glyph::New));
    QAction* newIcon = MakeAction("NewIconItem", texts("NewIconItem", "Icon"), QKeySequence("Ctrl+N"));
    newIcon->setIconText(texts("NewToolButton", "New..."));
    newIcon->setIcon(GlyphIcon(Glyph::New));
    connect(newIcon, &QAction::triggered, this, &MainWindow::FileNewIcon);
    newMenu->addAction(newIcon);
    QAction* newCursor = MakeAction("NewCursorItem", texts("NewCursorItem", "Cursor"));
    connect(newCursor, &QAction::triggered, this, &MainWindow::FileNewCursor);
    newMenu->addAction(newCursor);
    QAction* fromImage = MakeAction("NewIconFromImageItem", texts("NewIconFromImageItem", "Icon from image file"),
                                    QKeySequence("Shift+Ctrl+N"));
    connect(fromImage, &QAction::triggered, this, &MainWindow::FileNewIconFromImage);
    newMenu->addAction(fromImage);
    FCommands.NewFromClipboard =
        MakeAction("NewIconFromClipboardItem", texts("NewIconFromClipboardItem", "Icon from image in clipboard"));
    connect(FCommands.NewFromClipboard, &QAction::triggered, this, &MainWindow::FileNewIconFromClipboard);
    newMenu->addAction(FCommands.NewFromClipboard);
    connect(newMenu, &QMenu::aboutToShow, this, &MainWindow::NewMenuShowing);
    QAction* newLibrary = MakeAction("NewIconLibraryItem", texts("NewIconLibraryItem", "Icon Library"));
    connect(newLibrary, &QAction::triggered, this, [this] { ShowIconLibrary({}); });
    newMenu->addAction(newLibrary);

    QAction* open = MakeAction("FileOpenItem", texts("FileOpenItem", "Open"), QKeySequence("Ctrl+O"));
    open->setIconText(texts("OpenToolButton", "Open..."));
    open->setIcon(GlyphIcon(Glyph::Open));
    connect(open, &QAction::triggered, this, &MainWindow::FileOpen);
    file->addAction(open);
    file->addSeparator();

    FCommands.Close = MakeAction("FileCloseItem", texts("FileCloseItem", "Close"));
    FCommands.Close->setIcon(GlyphIcon(Glyph::Close));
    connect(FCommands.Close, &QAction::triggered, this, &MainWindow::FileClose);
    FCommands.Save = MakeAction("FileSaveItem", texts("FileSaveItem", "Save"), QKeySequence("Ctrl+S"));
    FCommands.Save->setIcon(GlyphIcon(Glyph::Save));
    connect(FCommands.Save, &QAction::triggered, this, &MainWindow::FileSave);
    FCommands.SaveAs = MakeAction("FileSaveAsItem", texts("FileSaveAsItem", "Save As..."), QKeySequence("Shift+Ctrl+S"));
    FCommands.SaveAs->setIcon(GlyphIcon(Glyph::SaveAs));
    connect(FCommands.SaveAs, &QAction::triggered, this, &MainWindow::FileSaveAs);
    FCommands.Export = MakeAction("ExportImageItem", texts("ExportImageItem", "Export icon as image file"));
    FCommands.Export->setIcon(GlyphIcon(Glyph::Export));
    connect(FCommands.Export, &QAction::triggered, this, &MainWindow::FileExport);
    file->addActions({FCommands.Close, FCommands.Save, FCommands.SaveAs, FCommands.Export});
    file->addSeparator();

    QAction* openTemplate = MakeAction("OpenTemplateImageItem", texts("OpenTemplateImageItem", "Open template image"));
    connect(openTemplate, &QAction::triggered, this, &MainWindow::FileOpenTemplateImage);
    file->addAction(openTemplate);
    QAction* importPackage =
        MakeAction("ImportWebPackageItem", texts("ImportWebPackageItem", "Import web package"), QKeySequence("Ctrl+I"));
    connect(importPackage, &QAction::triggered, this, &MainWindow::FileOpenZipped);
    file->addAction(importPackage);
    QMenu* batch = NamedMenu(file, "BatchProcessingMenu", texts("BatchProcessingMenu", "Batch processing"));
    using BatchCommand = void (BatchCommands::*)();
    const struct {
        const char* Name;
        const char* Text;
        BatchCommand Command;
    } batchItems[] = {
        {"BatchIconsCreateItem", "Create icons from image files in a folder",
         &BatchCommands::CreateIconsFromImagesInFolder},
        {"RecolorFilesInFolderItem", "Recolor icons or images in a folder", &BatchCommands::RecolourFilesInFolder},
        {"RecolorFilesInZipItem", "Recolor icons or images in a zipped file", &BatchCommands::RecolourFilesInZip},
        {"SkinIconsInFolderItem", "Skin icons in a folder", &BatchCommands::SkinIconsInFolder},
    };
    for (const auto& item : batchItems) {
        QAction* action = MakeAction(item.Name, texts(item.Name, item.Text));
        connect(action, &QAction::triggered, this, [this, command = item.Command] { (*FBatches.*command)(); });
        batch->addAction(action);
    }
    file->addSeparator();
    // Printing belongs to the code view of the skin-editing features.
    file->addAction(Later(MakeAction("FilePrintItem", texts("FilePrintItem", "Print"))));
    file->addSeparator();

    auto* openPopup = new QMenu(this);
    openPopup->setObjectName("OpenPopupMenu");
    for (int index = 0; index < RecentMenuItems; ++index) {
        // Hidden until the list fills them, but named for screen readers,
        // which list hidden entries too.
        const QString placeholder = QString("Recent file %1").arg(index + 1);
        FCommands.Recent[static_cast<std::size_t>(index)] =
            MakeAction(QString("Recent%1").arg(index).toLatin1().constData(), placeholder);
        FCommands.PopupRecent[static_cast<std::size_t>(index)] =
            MakeAction(QString("PopupRecent%1").arg(index).toLatin1().constData(), placeholder);
        for (QAction* item : {FCommands.Recent[static_cast<std::size_t>(index)],
                              FCommands.PopupRecent[static_cast<std::size_t>(index)]}) {
            item->setVisible(false);
            // The entries show file names.
            KeepTexts(item);
            connect(item, &QAction::triggered, this, [this, index] { RecentClick(index); });
        }
        file->addAction(FCommands.Recent[static_cast<std::size_t>(index)]);
        openPopup->addAction(FCommands.PopupRecent[static_cast<std::size_t>(index)]);
    }
    openPopup->addSeparator();
    QAction* popupTemplate = MakeAction("PopupOpenTemplateImageItem", "Open Template Image");
    connect(popupTemplate, &QAction::triggered, this, &MainWindow::FileOpenTemplateImage);
    openPopup->addAction(popupTemplate);
    open->setMenu(openPopup);
    file->addSeparator();

    QAction* exit = MakeAction("FileExitItem", texts("FileExitItem", "Exit"));
    exit->setIcon(GlyphIcon(Glyph::Exit));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    file->addAction(exit);
}

void MainWindow::FillLinkMenu(QMenu* menu, const char* section)
{
    const std::string file =
        JoinPath(FApplication.Folders().Path(Folder::LANGUAGE), FApplication.LinkListFileName());
    const TAcceleratedIniFile links(file, IniOptions::Settings);
    for (const TLinkItem& item : ReadLinkMenu(links, section)) {
        QAction* action = menu->addAction(QString::fromStdString(item.Name));
        action->setIcon(GlyphIcon(Glyph::Internet));
        action->setStatusTip(QString::fromStdString(item.Url));
        action->setToolTip(action->statusTip());
        connect(action, &QAction::triggered, this, [this, url = item.Url] { ShellOpen(url, FPrompt); });
    }
    menu->setEnabled(!menu->isEmpty());
}

void MainWindow::CreateHelpMenu()
{
    const WindowTexts texts(FApplication, MainWindowClass);
    QMenu* help = menuBar()->addMenu(texts("HelpMenu", "&Help"));
    help->setObjectName("HelpMenu");
    FillLinkMenu(NamedMenu(help, "HelpOnInternetMenu", texts("HelpOnInternetMenu", "Help on Internet")), "HelpFiles");
    FillLinkMenu(NamedMenu(help, "LibrariesMenu", texts("LibrariesMenu", "%1 Libraries").arg(KindWord())),
                 "SkinLibraries");
    FillLinkMenu(NamedMenu(help, "RelatedSitesMenu", texts("RelatedSitesMenu", "Related sites")), "RelatedSites");

    QMenu* internet = NamedMenu(help, "InternetMenu", texts("InternetMenu", "Internet"));
    internet->setIcon(GlyphIcon(Glyph::Internet));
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
        action->setStatusTip(address);
        connect(action, &QAction::triggered, this, [this, target = address.toStdString()] { ShellOpen(target, FPrompt); });
        internet->addAction(action);
    }
    help->addSeparator();
    QAction* about = MakeAction("AboutItem", texts("AboutItem", "About..."));
    connect(about, &QAction::triggered, this, &MainWindow::ShowAbout);
    help->addAction(about);
}

void MainWindow::CreateDebugMenu()
{
    FDebugMenu = menuBar()->addMenu("&Debug");
    FDebugMenu->setObjectName("DebugMenuItem");
    QAction* debugWindow = MakeAction("DebugWindowItem", "Window");
    connect(debugWindow, &QAction::triggered, this, &MainWindow::ShowDebugWindow);
    FDebugMenu->addAction(debugWindow);
    QAction* recover = MakeAction("RecoverFromVPReloadItem", "Recover from VP reload");
    connect(recover, &QAction::triggered, this, [this] {
        if (DocumentWindow* window = ActiveDocumentWindow()) {
            window->showNormal();
            window->showMaximized();
        }
    });
    QAction* state = MakeAction("ShowItemsStateItem", "Show Items State");
    connect(state, &QAction::triggered, this, &MainWindow::ShowItemsState);
    FDebugMenu->addActions({recover, state});
    for (const auto& [name, text] : {std::pair{"DumpIconsItem", "Dump icons to files"},
                                     std::pair{"LoadIconsItem", "Load icons from files"},
                                     std::pair{"ShutdownUxThemesItem", "Shutdown UxThemes"}})
        FDebugMenu->addAction(Later(MakeAction(name, text)));
    FDebugMenu->menuAction()->setVisible(FApplication.AppSettings().Debug);
}

void MainWindow::FillWindowMenu()
{
    const WindowTexts texts(FApplication, MainWindowClass);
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
        item->setChecked(window == FMdiArea->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, window] { FMdiArea->setActiveSubWindow(window); });
    }
}

void MainWindow::CreateToolBar()
{
    const WindowTexts texts(FApplication, MainWindowClass);
    FToolBar = addToolBar(texts("ToolBarStandard", "Standard"));
    FToolBar->setObjectName("ToolBarStandard");
    FToolBar->setAccessibleName("Standard");
    FToolBar->toggleViewAction()->setVisible(false);
    QAction* newIcon = findChild<QAction*>("NewIconItem");
    QAction* open = findChild<QAction*>("FileOpenItem");
    FToolBar->addActions({newIcon, open, FCommands.Save});
    FToolBar->addSeparator();
    QAction* navigator = MakeAction("NavigatorToolButton", texts("NavigatorToolButton", "Navigator"));
    connect(navigator, &QAction::triggered, this, &MainWindow::NavigatorClick);
    navigator->setIcon(GlyphIcon(Glyph::Navigator));
    navigator->setToolTip(QString("Start %1 Navigator").arg(KindWord()));
    FToolBar->addAction(navigator);
    FToolBar->addSeparator();
    QAction* preferences = findChild<QAction*>("PreferencesItem");
    preferences->setIcon(GlyphIcon(Glyph::Preferences));
    FToolBar->addAction(preferences);
    QAction* internet = MakeAction("InternetToolButton", texts("InternetToolButton", "Internet"));
    internet->setIcon(GlyphIcon(Glyph::Internet));
    internet->setMenu(findChild<QMenu*>("InternetMenu"));
    connect(internet, &QAction::triggered, this, [this] {
        ShellOpen(std::string(ProductWebAddress), FPrompt);
    });
    FToolBar->addAction(internet);
    for (QAction* withMenu : {open, internet})
        if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(withMenu)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    for (QAction* action : FToolBar->actions())
        if (QWidget* button = FToolBar->widgetForAction(action)) {
            button->setObjectName(action->objectName() + "Button");
            button->setAccessibleName(action->iconText());
        }

    auto* popup = new QMenu(this);
    popup->setObjectName("ToolbarPopupMenu");
    auto* sizes = new QActionGroup(this);
    FCommands.SmallIcons = popup->addAction(texts("SmallIconsItem", "Small icons"));
    FCommands.BigIcons = popup->addAction(texts("BigIconsItem", "Big icons"));
    FCommands.ShowToolbarText = popup->addAction(texts("ShowToolbarTextItem", "Show toolbar text"));
    FCommands.BlockDetachment = popup->addAction(texts("BlockDetachmentItem", "Block toolbars detachment"));
    const std::pair<QAction*, TToolbarChoice> choices[] = {
        {FCommands.SmallIcons, TToolbarChoice::SmallIcons},
        {FCommands.BigIcons, TToolbarChoice::BigIcons},
        {FCommands.ShowToolbarText, TToolbarChoice::ShowToolbarText},
        {FCommands.BlockDetachment, TToolbarChoice::BlockDetachment},
    };
    const char* names[] = {"SmallIconsItem", "BigIconsItem", "ShowToolbarTextItem", "BlockDetachmentItem"};
    for (std::size_t index = 0; index < std::size(choices); ++index) {
        const auto [action, choice] = choices[index];
        action->setObjectName(names[index]);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, choice] { ChooseToolbarLook(choice); });
    }
    sizes->addAction(FCommands.SmallIcons);
    sizes->addAction(FCommands.BigIcons);
    FToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FToolBar, &QToolBar::customContextMenuRequested, this,
            [this, popup](const QPoint& position) { popup->popup(FToolBar->mapToGlobal(position)); });
}

void MainWindow::ChooseToolbarLook(TToolbarChoice choice)
{
    ApplyToolbarChoice(FApplication.AppSettings(), choice);
    UpdateSettings();
}

void MainWindow::UpdateSettings()
{
    const TAppSettings& settings = FApplication.AppSettings();
    FCommands.SmallIcons->setChecked(!settings.BigIcons);
    FCommands.BigIcons->setChecked(settings.BigIcons);
    FCommands.ShowToolbarText->setChecked(settings.ShowToolbarText);
    FCommands.BlockDetachment->setChecked(settings.LockToolbars);

    FToolBar->setToolButtonStyle(settings.ShowToolbarText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    FToolBar->setMovable(!settings.LockToolbars);
    FToolBar->setFloatable(!settings.LockToolbars);
    const int size = ToolbarButtonSize(settings.BigIcons);
    // The glyph leaves a frame of a few pixels inside its button.
    FToolBar->setIconSize(QSize(size - 7, size - 7));
    for (QAction* action : FToolBar->actions()) {
        QWidget* button = FToolBar->widgetForAction(action);
        if (qobject_cast<QToolButton*>(button) == nullptr)
            continue;
        button->setMinimumSize(size, size);
        button->setMaximumWidth(settings.ShowToolbarText ? QWIDGETSIZE_MAX : size);
        button->setMaximumHeight(settings.ShowToolbarText ? QWIDGETSIZE_MAX : size);
    }
    for (QAction* action : findChildren<QAction*>())
        action->setIconVisibleInMenu(settings.ShowMenuIcons);
}

} // namespace gs
