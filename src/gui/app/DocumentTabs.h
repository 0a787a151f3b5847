#pragma once

#include <QToolBar>

class QAction;
class QMenu;
class QTabBar;

namespace gs {

class TSkinManager;

// The tab strip at the bottom of the main window: one tab per open document,
// shown only from two documents on, the active document's tab selected. A
// tab's hint names the document; its pop-up menu saves and closes the
// active document or all of them.
class DocumentTabs : public QToolBar {
    Q_OBJECT

public:
    DocumentTabs(const TSkinManager& manager, QWidget* parent = nullptr);

    // Rebuilds the tabs from the list of open documents. With aggressive
    // pop-ups the hint shows at once when the mouse moves over a tab.
    void Rebuild(bool aggressivePopups);
    QTabBar* Bar() const { return FBar; }
    QMenu* PopupMenu() const { return FMenu; }

signals:
    // The user chose the tab of the document at `index`.
    void TabChosen(int index);
    void SaveRequested();
    void SaveAllRequested();
    void CloseRequested();
    void CloseAllRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddMenuItem(const char* name, const QString& text, int tag, void (DocumentTabs::*signal)());
    void ShowMenu(const QPoint& position);
    // Save and Save all follow the documents' modified flags.
    void EnableMenuItems();

    const TSkinManager& FManager;
    QTabBar* FBar;
    QMenu* FMenu;
    QAction* FSave = nullptr;
    QAction* FSaveAll = nullptr;
    QAction* FClose = nullptr;
    QAction* FCloseAll = nullptr;
    QString FRememberedHint;
    bool FAggressivePopups = false;
};

} // namespace gs
