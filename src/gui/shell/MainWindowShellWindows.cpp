// The main window's splash, about window and debug window.

#include "gui/shell/MainWindow.h"

#include "core/app/AboutBox.h"
#include "core/app/Application.h"
#include "core/app/FolderTable.h"
#include "core/base/DebugLog.h"
#include "gui/app/AboutBox.h"
#include "gui/app/DebugWindow.h"

#include <QTimer>

namespace gs {

void MainWindow::ShowSplash()
{
    // The splash is parented to the window and kept in FSplash until the timer below deletes it.
    FSplash = new AboutBox(FApplication, FSplashPicture, this);
    FSplash->SetAsSplash();
    FSplash->show();
    // repaint paints the splash at once, before the event loop runs again.
    FSplash->repaint();
    // After SplashInterval(true) milliseconds the splash is deleted and FinishStartup runs, so
    // startup documents open only after the splash is gone.
    QTimer::singleShot(SplashInterval(true), this, [this] {
        delete FSplash;
        FinishStartup();
    });
}

void MainWindow::FinishStartup()
{
    OpenStartupDocuments();
    ShowPreferencesAfterUpdate();
}

AboutBox* MainWindow::Splash() const { return FSplash; }

DebugWindow* MainWindow::DebugLogWindow() const { return FDebugWindow; }

void MainWindow::ShowAbout()
{
    AboutBox about(FApplication, FSplashPicture, this);
    about.ShowCredits();
    about.exec();
}

DebugWindow* MainWindow::ShowDebugWindow()
{
    // FDebugWindow becomes null once its window object is destroyed, so a later call builds a
    // fresh one instead of showing a deleted one.
    if (FDebugWindow.isNull())
        FDebugWindow = new DebugWindow(FApplication, [this] { ShowItemsState(); }, false, this);
    FDebugWindow->show();
    FDebugWindow->raise();
    return FDebugWindow;
}

void MainWindow::CreateShellWindows()
{
    FSplashPicture = LoadSplashPicture(FApplication.Folders().Path(Folder::TGM));
    if (!FApplication.AppSettings().Debug)
        return;
    // In debug mode the window exists from startup, and each folder key of the table is logged
    // with its path.
    FDebugWindow = new DebugWindow(FApplication, [this] { ShowItemsState(); }, true, this);
    FDebugWindow->show();
    for (int index = 0; index < TFolderTable::Count; ++index)
        DebugMessage(std::string(TFolderTable::Key(index)) + " :  " + FApplication.Folders().Path(index));
}

} // namespace gs
