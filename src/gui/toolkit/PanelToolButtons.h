#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QActionGroup;
class QToolBar;
class QToolButton;
class QWidget;

namespace gs {

// A tool button of a panel's tool bar, named for the settings and for screen
// readers (the text is its accessible name, the hint its description) and
// reachable with Tab.
QToolButton* AddPanelToolButton(QWidget* panel, const char* name, const QString& text, const QString& hint);

// A row for a panel's tool buttons: what does not fit in the panel's width
// waits behind the row's overflow button instead of widening the panel (and
// with it the window beyond the screen).
QToolBar* NewPanelToolRow(QWidget* panel, const char* name, const QString& caption);

// Names the overflow buttons that Qt puts at the end of crowded tool bars
// below `root` ("More tools"); they have no name of their own for screen
// readers.
void NameOverflowButtons(QWidget& root);

// Gives `button` a drop-down of radio items, one per background choice; item
// i stands for type `firstType` + i, is named `itemPrefix` + type and calls
// `choose` with its type. Returns the group, whose checked item the caller
// keeps in step with its setting.
QActionGroup* AttachBackgroundMenu(QToolButton* button, const QStringList& choices, int firstType,
                                   const QString& itemPrefix, std::function<void(int)> choose);

} // namespace gs
