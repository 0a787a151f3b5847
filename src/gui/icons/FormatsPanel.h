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
// ImageCommandRequested. The commands that need the outside editors or the
// colouring panel are shown and disabled.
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
    QMenu* FListMenu = nullptr;
    QAction* FRemoveAction = nullptr;
    QAction* FExportAction = nullptr;
    QAction* FCopyAction = nullptr;
    QActionGroup* FBackgroundGroup = nullptr;
    int FBackgroundType = 0;
    QColor FCustomColour;
};

} // namespace gs
