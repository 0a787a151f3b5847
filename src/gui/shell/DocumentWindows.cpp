/*
 * Maps each open skin document to its MDI sub-window and keeps the manager's active document in
 * step with the area's activation. The document holds its window through BoundWindow, and WindowOf
 * recovers it by dynamic_cast, so a document without a window gives null. Attach must run before
 * any method that uses the manager or the services, since it is the only place that sets them. The
 * manager's notifications about modifications, saves and refreshes become window updates and the
 * ListChanged, DocumentModified and DocumentSaved signals.
 */
#include "gui/shell/DocumentWindows.h"

#include "core/document/AcceleratedSkinFile.h"
#include "core/document/DocumentViews.h"
#include "gui/services/DocumentServices.h"
#include "gui/document/DocumentWindow.h"
#include "gui/shell/SaveAsQuestion.h"

#include <QMdiArea>

namespace gs {

DocumentWindows::DocumentWindows(QMdiArea& area, SaveAsQuestion& saveAs) : FArea(area), FSaveAs(saveAs)
{
    connect(&FArea, &QMdiArea::subWindowActivated, this, &DocumentWindows::SubWindowActivated);
}

void DocumentWindows::Attach(TSkinManager& manager, DocumentServices& services)
{
    FManager = &manager;
    FServices = &services;
}

DocumentWindow* DocumentWindows::WindowOf(const TSkinFile& document) const
{
    // A null bound window, or one that is not a DocumentWindow, gives null.
    return dynamic_cast<DocumentWindow*>(document.BoundWindow());
}

DocumentWindow* DocumentWindows::ActiveDocumentWindow() const
{
    const TSkinFile* active = FManager->Active();
    return active ? WindowOf(*active) : nullptr;
}

void DocumentWindows::RestoreActiveWindow()
{
    if (DocumentWindow* window = ActiveDocumentWindow()) {
        window->showNormal();
        window->showMaximized();
    }
}

void DocumentWindows::SettingsChanged()
{
    // Documents without a window are skipped.
    for (int index = 0; index < FManager->Count(); ++index)
        if (DocumentWindow* window = WindowOf(*FManager->Item(index)))
            window->Dispatch(veRefreshAll);
}

void DocumentWindows::CreateDocumentWindow(TSkinFile& document)
{
    auto* window = new DocumentWindow(document, *FServices);
    FArea.addSubWindow(window);
    connect(window, &QMdiSubWindow::windowStateChanged, this,
            [this, window](Qt::WindowStates /*before*/, Qt::WindowStates now) {
                // Only the active window's changes count: FShowMaximised remembers whether the
                // user last had it maximised, and SubWindowActivated applies that to the next
                // window that becomes active.
                if (FArea.activeSubWindow() == window)
                    FShowMaximised = now.testFlag(Qt::WindowMaximized);
            });
}

void DocumentWindows::FinishDocumentWindow(TSkinFile& document)
{
    DocumentWindow* window = WindowOf(document);
    // CreateDocumentWindow must already have run for this document, because the window is used
    // without a null check.
    window->PostOpen();
    window->showMaximized();
    FArea.setActiveSubWindow(window);
}

bool DocumentWindows::CloseDocumentWindow(TSkinFile& document)
{
    DocumentWindow* window = WindowOf(document);
    // A missing window or one whose QueryClose refuses stays open and gives false.
    if (window == nullptr || !window->QueryClose())
        return false;
    delete window;
    return true;
}

// Deletes without asking, and does nothing when the document has no window.
void DocumentWindows::DiscardDocumentWindow(TSkinFile& document) { delete WindowOf(document); }

void DocumentWindows::BringToFront(TSkinFile& document)
{
    DocumentWindow* window = WindowOf(document);
    if (window == nullptr)
        return;
    // A minimised window is maximised before it is activated, and any other window keeps its
    // state.
    if (window->isMinimized())
        window->showMaximized();
    FArea.setActiveSubWindow(window);
}

void DocumentWindows::DocumentsChanged()
{
    for (int index = 0; index < FManager->Count(); ++index)
        if (DocumentWindow* window = WindowOf(*FManager->Item(index)))
            window->NameChanged();
    emit ListChanged();
}

void DocumentWindows::NotifyModification(TSkinFile& /*document*/) { emit DocumentModified(); }

void DocumentWindows::SaveBegins(TSkinFile& /*document*/) {}

void DocumentWindows::SaveEnded(TSkinFile& document, const std::string& caption)
{
    if (DocumentWindow* window = WindowOf(document))
        window->setWindowTitle(QString::fromStdString(caption));
    // All names and the list are refreshed before DocumentSaved carries the document's source file
    // name.
    DocumentsChanged();
    emit DocumentSaved(document.SourceFileName());
}

void DocumentWindows::RefreshSectionEntry(TSkinFile& document, const std::string& /*section*/)
{
    if (DocumentWindow* window = WindowOf(document))
        window->RefreshFormats();
}

void DocumentWindows::ReloadPreviews(TSkinFile& document)
{
    if (DocumentWindow* window = WindowOf(document))
        window->ReloadPreviews();
}

bool DocumentWindows::SaveDocumentAs(TSkinFile& document)
{
    const std::string name = FSaveAs.Ask(document);
    // An empty name writes nothing and gives false.
    return !name.empty() && FManager->WriteUnderNewName(document, name);
}

void DocumentWindows::SubWindowActivated(QMdiSubWindow* window)
{
    // The area reports no window while a dialog has the focus; the active
    // document only becomes none when the last window is gone.
    if (auto* document = dynamic_cast<DocumentWindow*>(window)) {
        // Applies the remembered maximised state, so switching windows keeps them all maximised or
        // all not.
        if (FShowMaximised && !document->isMaximized())
            document->showMaximized();
        FManager->SetActive(&document->Skin());
    }
    else if (FArea.subWindowList().isEmpty())
        FManager->SetActive(nullptr);
}

} // namespace gs
