// The document window's own menus: View, Insert and Tools of an icon window.

#include "gui/document/DocumentWindow.h"

#include "gui/app/Glyphs.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace gs {

namespace {

QAction* NamedAction(QMenu* menu, const char* name, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

// Entries of features that come with later windows: shown, but disabled.
QAction* Later(QAction* action)
{
    action->setEnabled(false);
    return action;
}

} // namespace

void DocumentWindow::CreateMenus()
{
    QMenu* view = FMenus->addMenu("&View");
    view->setObjectName("ViewMenu");
    QAction* reload = NamedAction(view, "ReloadPreviewItem", "Reload preview");
    connect(reload, &QAction::triggered, this, &DocumentWindow::ReloadPreviews);
    // The section view and the preview windows belong to the skin-editing
    // features and the preview manager, which this edition does not have.
    Later(NamedAction(view, "ShowSectionTipsItem", "Show section tips"))->setCheckable(true);
    Later(NamedAction(view, "PreviewOnTopItem", "Preview always on &top"))->setCheckable(true);
    view->addSeparator();
    for (const DockedPanel& panel : FPanels) {
        QAction* item = view->addAction(panel.ShowCaption);
        item->setObjectName("Show" + panel.Caption + "Item");
        item->setCheckable(true);
        connect(item, &QAction::toggled, this, [this, content = panel.Content](bool shown) { ShowPanel(content, shown); });
    }
    // The show-or-hide items follow the panels, which the user can also close.
    connect(view, &QMenu::aboutToShow, this, [this, view] {
        for (const DockedPanel& panel : FPanels)
            if (auto* item = view->findChild<QAction*>("Show" + panel.Caption + "Item")) {
                const QSignalBlocker quiet(item);
                item->setChecked(PanelShown(panel.Content));
            }
    });

    // Importing pictures and the template panel come with the import dialog.
    QMenu* insert = FMenus->addMenu("&Insert");
    insert->setObjectName("InsertMenu");
    Later(NamedAction(insert, "OpenTemplateImageMenuItem", "Open image to cut from"));
    insert->addSeparator();
    Later(NamedAction(insert, "ImportFromClipboardMenuItem", "From clipboard ..."))->setIcon(GlyphIcon(Glyph::Paste));
    Later(NamedAction(insert, "BrowseForImageMenuItem", "Browse for image..."))->setIcon(GlyphIcon(Glyph::Open));
    Later(NamedAction(insert, "BasedOnSelectedFormatMenuItem", "Based on selected format"));

    QMenu* tools = FMenus->addMenu("&Tools");
    tools->setObjectName("ToolsMenu");
    Later(NamedAction(tools, "PreferencesMenuItem", "&Preferences"))->setIcon(GlyphIcon(Glyph::Preferences));

    for (QMenu* menu : {view, insert, tools})
        menu->setAccessibleName(menu->title().remove('&'));
}

} // namespace gs
