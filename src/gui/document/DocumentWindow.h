#pragma once

#include "core/document/DocumentViews.h"

#include <QMdiSubWindow>

#include <memory>
#include <string>

class QDockWidget;
class QMainWindow;
class QSplitter;
class QStatusBar;
class QTabWidget;

namespace gs {

class FolderWatch;
class FormatsPanel;
class IconPreview;
class ImageTabPage;
class TSkinFile;
struct DocumentServices;

// The window of one open icon: a maximised child of the main window with the
// formats panel docked on the left, the previews (the icon preview) in the
// centre and the Image page at the bottom. It dispatches the document's
// events to its panels, asks before closing a modified document, and keeps
// its layout in the settings. Freeing the window removes its document from
// the list of open documents.
class DocumentWindow : public QMdiSubWindow, public TIntegratorCore {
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
    // The document's formats changed: the panel reads them again.
    void RefreshFormats();
    void ReloadPreviews();

    FormatsPanel* Formats() const { return FFormats; }
    IconPreview* Preview() const { return FPreview; }
    ImageTabPage* ImagePage() const { return FImagePage; }
    QDockWidget* FormatsDock() const { return FFormatsDock; }
    QSplitter* Splitter() const { return FSplitter; }

    std::string GetID() const override { return "TIntegratorForm"; }
    void EventDispatcher(int event) override;
    void SubscribeEventDispatchers() override;

protected:
    std::string CurrentCaption() const override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RestoreLayout();
    void ApplySizes();
    void SaveLayout();

    TSkinFile& FDocument;
    DocumentServices& FServices;
    QMainWindow* FInner;
    QSplitter* FSplitter;
    QTabWidget* FCentral;
    QTabWidget* FBottom;
    QStatusBar* FStatus;
    QDockWidget* FFormatsDock;
    FormatsPanel* FFormats;
    IconPreview* FPreview;
    ImageTabPage* FImagePage;
    int FSavedTopHeight = 0;
    int FSavedLeftWidth = 0;
    bool FSizesApplied = false;
    std::unique_ptr<FolderWatch> FWatch;
};

} // namespace gs
