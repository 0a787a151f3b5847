/*
 * Builds the small tool rows of panels: named, accessible tool buttons; fixed tool bars whose
 * overflow button gets a screen-reader name; and a radio drop-down of background choices on a
 * button. Buttons, menus and groups are created with the widget they belong to as parent, so Qt
 * deletes them along with it.
 */
#include "gui/toolkit/PanelToolButtons.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace gs {

QToolButton* AddPanelToolButton(QWidget* panel, const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(panel);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAccessibleName(text);
    button->setAccessibleDescription(hint);
    // StrongFocus makes the button reachable with Tab as well as by clicking.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QActionGroup* AttachBackgroundMenu(QToolButton* button, const QStringList& choices, int firstType,
                                   const QString& itemPrefix, std::function<void(int)> choose)
{
    auto* menu = new QMenu(button);
    menu->setObjectName("PreviewBackgroundPopupMenu");
    auto* group = new QActionGroup(button);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // For example, firstType 2 with three choices gives types 2, 3 and 4, and the items are
        // named itemPrefix + "2", "3" and "4".
        const int type = firstType + static_cast<int>(i);
        QAction* action = menu->addAction(choices[i]);
        action->setObjectName(itemPrefix + QString::number(type));
        action->setCheckable(true);
        action->setData(type);
        // Actions in one QActionGroup are exclusive by default, so checking one unchecks the
        // others.
        group->addAction(action);
        // The lambda captures choose and type by value, so each item reports its own type. With
        // the button as context, the connection ends when the button is destroyed.
        QObject::connect(action, &QAction::triggered, button, [choose, type] { choose(type); });
    }
    button->setMenu(menu);
    // InstantPopup opens the menu on any press of the button.
    button->setPopupMode(QToolButton::InstantPopup);
    return group;
}

QToolBar* NewPanelToolRow(QWidget* panel, const char* name, const QString& caption)
{
    auto* row = new QToolBar(caption, panel);
    row->setObjectName(name);
    row->setAccessibleName(caption);
    row->setMovable(false);
    row->setFloatable(false);
    // Names the overflow buttons that are among the row's children at this point.
    NameOverflowButtons(*row);
    return row;
}

void NameOverflowButtons(QWidget& root)
{
    // "qt_toolbar_ext_button" is the object name Qt gives the overflow button of a tool bar.
    for (QToolButton* more : root.findChildren<QToolButton*>("qt_toolbar_ext_button"))
        more->setAccessibleName("More tools");
}

} // namespace gs
