#pragma once

#include "core/app/DocumentLayout.h"
#include "core/document/DocumentViews.h"
#include "gui/operations/ImportTargetWindow.h"

#include <QList>
#include <QMdiSubWindow>

#include <array>
#include <memory>
#include <string>

class QDockWidget;
class QMainWindow;
class QAction;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;

namespace gs {

class FolderWatch;
class FormatsPanel;
class IconPreview;
class ImageTabPage;
class TColoringForm;
class TemplatePanel;
class TSkinFile;
class ZoomPanel;
struct DocumentServices;

// The window of one open icon: a maximised child of the main window with the
// formats panel docked on the left, the previews (the icon preview) in the
// centre and the Image page at the bottom. Each panel goes to the docking
// host its settings name: the left host, the left-bottom host below it, the
// right host (not in icon windows), the central page control, or a floating
// window of its own. Its own icon is the icon's small format, drawn again
// when the pictures change. It dispatches the document's events to its panels, asks
// before closing a modified document, and keeps its layout in the settings.
// Freeing the window removes its document from the list of open documents.
class DocumentWindow : public QMdiSubWindow, public TIntegratorCore, public ImportTargetWindow {
    Q_OBJECT

public:
    DocumentWindow(TSkinFile& document, DocumentServices& services, QWidget* parent = nullptr);
    // Stores the layout, frees the panels, then removes the document from the
    // list when it is still there.
    ~DocumentWindow() override;

    TSkinFile& Skin() const { return FDocument; }
    // Finishes the set-up once the document is listed: layout restored,
    // panels subscribed and filled, the first format selected.
    void PostOpen();
    // The close question; true when the window may close.
    bool QueryClose();
    // The panels' selection: the section's key becomes the attribute being edited.
    void SelectAttribute(const std::string& section, const std::string& key);
    // Exports the selected format's picture (the main window's command).
    void ExportSelectedFormat();
    // Files of the work folder changed on disk: the image cache is marked
    // stale and the panels read their pictures again, unless the program
    // itself is writing there. When a picture of the document changed, the
    // document becomes modified, so that closing asks before the work
    // folder with the change is deleted.
    void FolderChanged();
    // The watch on the work folder, started when the window is first shown;
    // nullptr before, and when the folder cannot be watched.
    FolderWatch* Watch() const { return FWatch.get(); }
    // The document's name changed (Save As, the list's renaming): the title
    // follows it, and the panels show or hide the hot spot when the document
    // became a cursor or stopped being one.
    void NameChanged();
    // The document's formats changed: the panel and the window's icon read
    // them again.
    void RefreshFormats();
    void ReloadPreviews();
    QWidget* ImportDialogParent() override { return this; }
    // Formats were written into the document by an import: the image cache
    // reads them again and the panels show them.
    void ImageImported() override;
    // "Remove Alpha" of the Image page: the selected format's picture becomes
    // opaque (24 bits) on disk and the document modified. True when done.
    bool RemoveAlpha();
    // The import commands of the formats panel, the Image page and the
    // Insert entries (see TImageCommandNumber).
    void ImageCommand(int number);

    // The View, Insert and Tools menus, which the frame's menu bar shows
    // while this window is active.
    const QList<QMenu*>& Menus() const { return FMenus; }
    FormatsPanel* Formats() const { return FFormats; }
    IconPreview* Preview() const { return FPreview; }
    ImageTabPage* ImagePage() const { return FImagePage; }
    QDockWidget* FormatsDock() const { return FFormatsDock; }
    QDockWidget* PreviewsDock() const { return FPreviewsDock; }
    QSplitter* Splitter() const { return FSplitter; }
    QTabWidget* CentralHost() const { return FCentral; }
    QMainWindow* DockArea() const { return FInner; }
    // Where a panel (the formats, the previews, the template or the coloring
    // panel) is now, and whether it is shown.
    TDockHost PanelHost(const QWidget* content) const;
    bool PanelShown(const QWidget* content) const;
    // Moves a panel to a host; a floating panel keeps its size and position.
    void MovePanel(QWidget* content, TDockHost host);
    void ShowPanel(QWidget* content, bool shown);
    // The pop-up menu of a docking host: its tab sides and one item per
    // panel that shows or hides it.
    QMenu* HostMenu(TDockHost host);
    TemplatePanel* Template() const { return FTemplate; }
    ZoomPanel* Zoom() const { return FZoom; }
    QDockWidget* ZoomDock() const { return FZoomDock; }
    // Shows the template panel and brings it forward; with `openWhenEmpty`
    // it asks for a picture when it has none.
    void ShowTemplate(bool openWhenEmpty);
    TColoringForm* Coloring() const { return FColoring; }
    QDockWidget* ColoringDock() const { return FColoringDock; }
    QDockWidget* TemplateDock() const { return FTemplateDock; }
    // Shows the coloring panel and brings it forward.
    void ShowColoring();
    // The coloring panel's Apply: the live colouring is written into the
    // formats (the document becomes modified) and the panel starts afresh.
    // A picture that cannot be written is told to the user. True when done.
    bool ApplyColoring();

    std::string GetID() const override { return "TIntegratorForm"; }
    void EventDispatcher(int event) override;
    void SubscribeEventDispatchers() override;

protected:
    std::string CurrentCaption() const override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A panel and the dock widget that holds it while it is not on the
    // central page control.
    struct DockedPanel {
        std::string Name;
        QString Caption;
        QString ShowCaption;
        QWidget* Content = nullptr;
        QDockWidget* Dock = nullptr;
        TDockHost DefaultHost = TDockHost::Central;
        // The host it was put in: tells the left-bottom host from the left
        // one, which share the dock area.
        TDockHost Host = TDockHost::Central;
    };

    void RestoreLayout();
    void ApplySizes();
    void SaveLayout();
    void CreateMenus();
    // The checkable item of `menu` that shows or hides the panel.
    QAction* AddShowPanelItem(QMenu* menu, const DockedPanel& panel);
    DockedPanel* PanelOf(const QWidget* content);
    const DockedPanel* PanelOf(const QWidget* content) const;
    void Place(DockedPanel& panel, TDockHost host);
    // Shows a panel and brings its page or its dock to the front.
    void BringForward(QWidget* content);
    TDockHost HostAt(const QPoint& position) const;
    TTabSide TabSide(TDockHost host) const;
    void SetTabSide(TDockHost host, TTabSide side);

    TSkinFile& FDocument;
    DocumentServices& FServices;
    QMainWindow* FInner;
    QSplitter* FSplitter;
    QTabWidget* FCentral;
    QTabWidget* FBottom;
    QStatusBar* FStatus;
    QDockWidget* FFormatsDock;
    QDockWidget* FPreviewsDock;
    FormatsPanel* FFormats;
    IconPreview* FPreview;
    ImageTabPage* FImagePage;
    QList<QMenu*> FMenus;
    std::array<DockedPanel, 4> FPanels;
    // The left-bottom host shares the left dock area; its tab side is kept
    // for the windows that have that host.
    TTabSide FLeftBottomTabSide = TTabSide::Top;
    QDockWidget* FTemplateDock;
    TemplatePanel* FTemplate;
    QDockWidget* FColoringDock;
    TColoringForm* FColoring;
    QDockWidget* FZoomDock;
    ZoomPanel* FZoom;
    // The sizes read from the settings, the top height as the user last set it.
    TDocumentSizes FSizes;
    bool FSizesApplied = false;
    bool FShowsCursor = false;
    std::unique_ptr<FolderWatch> FWatch;
};

} // namespace gs
