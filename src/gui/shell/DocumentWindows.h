#pragma once

#include "core/app/SkinManager.h"
#include "core/document/DocumentHosts.h"

#include <QObject>

#include <string>

class QMdiArea;
class QMdiSubWindow;

namespace gs {

class DocumentWindow;
class SaveAsQuestion;
struct DocumentServices;

// The windows of the open documents inside the frame's document area: it
// makes, shows, closes and frees them for the list of open documents, passes
// on to them what their documents report and runs the Save As a document
// asks for. What concerns the rest of the program leaves as signals.
class DocumentWindows : public QObject,
                        public TDocumentWindowFactory,
                        public TDocumentListener,
                        public TDocumentDialogs {
    Q_OBJECT

public:
    DocumentWindows(QMdiArea& area, SaveAsQuestion& saveAs);

    // The list of open documents and what the windows are lent exist only
    // after the list was given this object; both outlive it.
    void Attach(TSkinManager& manager, DocumentServices& services);

    DocumentWindow* WindowOf(const TSkinFile& document) const;
    DocumentWindow* ActiveDocumentWindow() const;
    // Shows the active document's window again at full size.
    void RestoreActiveWindow();
    // The settings changed: the views of every open document refresh
    // everything, as they do when their window has just opened.
    void SettingsChanged();

    void CreateDocumentWindow(TSkinFile& document) override;
    void FinishDocumentWindow(TSkinFile& document) override;
    bool CloseDocumentWindow(TSkinFile& document) override;
    void DiscardDocumentWindow(TSkinFile& document) override;
    void BringToFront(TSkinFile& document) override;
    void DocumentsChanged() override;

    void NotifyModification(TSkinFile& document) override;
    void SaveBegins(TSkinFile& document) override;
    void SaveEnded(TSkinFile& document, const std::string& caption) override;
    void RefreshSectionEntry(TSkinFile& document, const std::string& section) override;
    void ReloadPreviews(TSkinFile& document) override;

    bool SaveDocumentAs(TSkinFile& document) override;

signals:
    // A document was modified: the states of the commands may change.
    void DocumentModified();
    // The list, the active document or a document's name changed.
    void ListChanged();
    // A document was written to `file`.
    void DocumentSaved(const std::string& file);

private:
    void SubWindowActivated(QMdiSubWindow* window);

    QMdiArea& FArea;
    SaveAsQuestion& FSaveAs;
    TSkinManager* FManager = nullptr;
    DocumentServices* FServices = nullptr;
    // Whether the active document window was last seen maximised: the area
    // restores the next window to normal size when a maximised one goes.
    bool FShowMaximised = true;
};

} // namespace gs
