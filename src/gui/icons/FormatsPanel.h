#pragma once

#include "core/document/DocumentViews.h"

#include <QColor>
#include <QWidget>

#include <string>

class QAction;
class QActionGroup;
class QListView;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace gs {

class FormatListModel;
class FormatRowDelegate;
class TSkinFile;
struct DocumentServices;

// The formats panel ("Formats") of an icon document's window: one drawn row
// per format, the background choice, true-size or fixed pictures, and the
// commands on the selected format (delete, export as an image, copy to the
// clipboard). Selecting a row reports the format's section through
// FormatSelected; the import commands go to the window through
// ImageCommandRequested. A double click edits the format in the default
// editor. Without the outside editors the edit commands are shown disabled.
class FormatsPanel : public QWidget, public TSkinDependableCore {
    Q_OBJECT

public:
    FormatsPanel(TSkinFile& document, DocumentServices& services, QWidget* parent = nullptr);
    // Writes the background settings back.
    ~FormatsPanel() override;

    // Rebuilds the rows, keeping the selected format when it is still there;
    // otherwise the first row is selected as if clicked.
    void FillFromDocument();
    // The selected format's section; empty when none.
    std::string SelectedSection() const;
    // The delete command: asks, deletes unless it is the last format, and
    // selects again. True when a format was deleted.
    bool DeleteSelected();
    void ExportSelected();
    void CopySelected();

    QListView* List() const { return FList; }
    // The Edit button's drop-down: "Edit", "Edit with..." and "New format...".
    QMenu* EditMenu() const { return FEditMenu; }
    // The list's pop-up menu at `globalPosition`; the commands on one format
    // are enabled when it was opened over a format.
    void PopupListMenu(const QPoint& globalPosition, bool onFormat);
    // Edits the selected format with editor `number` (icEditDefault and 0:
    // the default editor).
    void EditSelected(int number);

    // Views of a document window: the settings name is the kind prefix + "Tree".
    std::string GetName() override;
    std::string GetID() const override { return "TIconSelectorForm"; }
    bool DefaultVisibility() const override { return true; }
    void EventDispatcher(int event) override;
    void SubscribeEventDispatchers() override;
    void UnsubscribeEventDispatchers() override;

signals:
    void FormatSelected(const QString& section);
    // An import command (TImageCommandNumber) for the window to run.
    void ImageCommandRequested(int number);
    // Colorize: the window shows its coloring panel.
    void ColoringRequested();

protected:
    std::string CurrentCaption() const override { return "Formats"; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateToolBar(QVBoxLayout* panelLayout);
    void CreateListMenu();
    // "Edit" or "Edit file" and "Edit with..." for the selected format.
    void AddEditItems(QMenu* menu, const QString& editCaption);
    void ChooseBackground(int type);
    void ApplyBackground();
    void RowClicked();
    void ShowListMenu(const QPoint& position);

    TSkinFile& FDocument;
    DocumentServices& FServices;
    FormatListModel* FModel;
    FormatRowDelegate* FDelegate;
    QListView* FList;
    QToolButton* FProportional = nullptr;
    QMenu* FEditMenu = nullptr;
    QMenu* FListMenu = nullptr;
    QAction* FRemoveAction = nullptr;
    QAction* FExportAction = nullptr;
    QAction* FCopyAction = nullptr;
    QActionGroup* FBackgroundGroup = nullptr;
    int FBackgroundType = 0;
    QColor FCustomColour;
};

} // namespace gs
