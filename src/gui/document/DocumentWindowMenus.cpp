// The document window's own menus: View, Insert and Tools of an icon window,
// which the frame's menu bar shows while the window is active.

#include "gui/document/DocumentWindow.h"

#include "core/app/PictureImport.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "gui/services/DocumentServices.h"
#include "gui/toolkit/Glyphs.h"

#include <QAction>
#include <QMenu>

namespace gs {

namespace {

// Entries of features that come with later windows are shown, but disabled.
enum class Entry { Working, Later };

QMenu* NamedMenu(QWidget* window, const char* name, const QString& title)
{
    auto* menu = new QMenu(title, window);
    menu->setObjectName(name);
    return menu;
}

QAction* NamedAction(QMenu* menu, const char* name, const QString& text, Entry entry = Entry::Working)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setEnabled(entry == Entry::Working);
    return action;
}

} // namespace

void DocumentWindow::CreateMenus()
{
    QMenu* view = NamedMenu(this, "ViewMenu", "&View");
    QAction* reload = NamedAction(view, "ReloadPreviewItem", "Reload preview");
    connect(reload, &QAction::triggered, this, &DocumentWindow::ReloadPreviews);
    // The section view and the preview windows belong to the skin-editing
    // features and the preview manager, which this edition does not have.
    NamedAction(view, "ShowSectionTipsItem", "Show section tips", Entry::Later)->setCheckable(true);
    NamedAction(view, "PreviewOnTopItem", "Preview always on &top", Entry::Later)->setCheckable(true);
    view->addSeparator();
    for (const DockedPanel& panel : FPanels)
        AddShowPanelItem(view, panel);
    // The show-or-hide items follow the panels, which the user can also close.
    connect(view, &QMenu::aboutToShow, this, [this, view] {
        for (const DockedPanel& panel : FPanels)
            if (auto* item = view->findChild<QAction*>("Show" + panel.Caption + "Item")) {
                const QSignalBlocker quiet(item);
                item->setChecked(PanelShown(panel.Content));
            }
    });

    // The import commands of the formats panel's Add button.
    QMenu* insert = NamedMenu(this, "InsertMenu", "&Insert");
    const auto addImportItem = [this, insert](const char* name, const QString& text, int number) {
        QAction* item = NamedAction(insert, name, text);
        connect(item, &QAction::triggered, this, [this, number] { ImageCommand(number); });
        return item;
    };
    addImportItem("OpenTemplateImageMenuItem", "Open image to cut from", icShowTemplate);
    insert->addSeparator();
    addImportItem("ImportFromClipboardMenuItem", "From clipboard ...", icFromClipboard)->setIcon(GlyphIcon(Glyph::Paste));
    addImportItem("BrowseForImageMenuItem", "Browse for image...", icBrowseForFile)->setIcon(GlyphIcon(Glyph::Open));
    addImportItem("BasedOnSelectedFormatMenuItem", "Based on selected format", icGivenBitmap);

    QMenu* tools = NamedMenu(this, "ToolsMenu", "&Tools");
    QAction* preferences = NamedAction(tools, "PreferencesMenuItem", "&Preferences",
                                       FServices.ShowPreferences ? Entry::Working : Entry::Later);
    preferences->setIcon(GlyphIcon(Glyph::Preferences));
    connect(preferences, &QAction::triggered, this, [this] { FServices.ShowPreferences(); });

    FMenus = {view, insert, tools};
    for (QMenu* menu : FMenus)
        menu->setAccessibleName(menu->title().remove('&'));
}

} // namespace gs
