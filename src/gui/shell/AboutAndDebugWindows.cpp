/*
 * Makes the splash, the about window and the debug window through the window registry, all
 * parented to the main window. The splash picture is loaded once in the constructor and shared by
 * the splash and the about box. The debug window's callback logs the active document's panels
 * through ShowItemsState.
 */
#include "gui/shell/AboutAndDebugWindows.h"

#include "core/app/AboutBox.h"
#include "core/app/AppSettings.h"
#include "core/app/Application.h"
#include "core/app/FolderTable.h"
#include "core/base/DebugLog.h"
#include "gui/document/DocumentWindow.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "gui/app/AboutBox.h"
#include "gui/app/DebugWindow.h"
#include "gui/shell/DocumentWindows.h"
#include "gui/shell/WindowRegistry.h"

#include <QDockWidget>
#include <QTimer>

namespace gs {

AboutAndDebugWindows::AboutAndDebugWindows(Application& application, const WindowRegistry& windows,
                                           DocumentWindows& documents, QWidget& parent)
    : FApplication(application),
      FWindows(windows),
      FDocuments(documents),
      FParent(parent),
      FSplashPicture(LoadSplashPicture(application.Folders().Path(Folder::TGM)))
{
}

void AboutAndDebugWindows::ShowSplash(std::function<void()> finished)
{
    // The pointer is released so that the parent owns the splash, and FSplash, a QPointer, turns
    // null if the splash is destroyed elsewhere.
    FSplash = FWindows.Make<AboutBox>(FApplication, FSplashPicture, &FParent).release();
    FSplash->SetAsSplash();
    FSplash->show();
    FSplash->repaint();
    // The timer uses this object as its context, so it does not fire after this object is gone,
    // and deleting a QPointer that has turned null does nothing.
    QTimer::singleShot(SplashInterval(true), this, [this, finished = std::move(finished)] {
        delete FSplash;
        finished();
    });
}

AboutBox* AboutAndDebugWindows::Splash() const { return FSplash; }

void AboutAndDebugWindows::ShowAbout()
{
    // The unique_ptr frees the about box once exec returns.
    const auto about = FWindows.Make<AboutBox>(FApplication, FSplashPicture, &FParent);
    about->ShowCredits();
    about->exec();
}

void AboutAndDebugWindows::MakeDebugWindow(bool atStart)
{
    FDebugWindow =
        FWindows.Make<DebugWindow>(FApplication, [this] { ShowItemsState(); }, atStart, &FParent).release();
}

void AboutAndDebugWindows::ShowDebugWindowIfDebugging()
{
    if (!FApplication.AppSettings().Debug)
        return;
    MakeDebugWindow(true);
    FDebugWindow->show();
    // Logs each of the TFolderTable::Count folder keys with its path.
    for (int index = 0; index < TFolderTable::Count; ++index)
        DebugMessage(std::string(TFolderTable::Key(index)) + " :  " + FApplication.Folders().Path(index));
}

DebugWindow* AboutAndDebugWindows::DebugLogWindow() const { return FDebugWindow; }

DebugWindow* AboutAndDebugWindows::ShowDebugWindow()
{
    // QPointer turns null once the debug window is destroyed, so a deleted window is made again.
    if (FDebugWindow.isNull())
        MakeDebugWindow(false);
    FDebugWindow->show();
    FDebugWindow->raise();
    return FDebugWindow;
}

void AboutAndDebugWindows::ShowItemsState()
{
    DocumentWindow* window = FDocuments.ActiveDocumentWindow();
    if (window == nullptr) {
        DebugMessage("No skin is opened");
        return;
    }
    for (TIntegrable* panel : std::initializer_list<TIntegrable*>{window->Formats(), window->Preview()})
        DebugMessage(panel->GetName() + " (" + panel->GetID() + ")");
    DebugMessage(std::string("Formats panel ") + (window->FormatsDock()->isHidden() ? "hidden" : "shown"));
}

} // namespace gs
