/*
 * Builds the program's frame around a multiple-document area and reacts to its show, hide and
 * close events. The constructor names the frame and its area, takes the title from the
 * application's identity, drops the window frame in converter mode, and builds the menus before
 * the tool bar. A show event that the program itself causes restores the saved placement, or
 * shrinks the window in converter mode, and then applies the tool-bar look. A hide event of the
 * same kind writes the placement back. Both steps need the settings to be open. Closing first asks
 * the check given to SetCloseCheck, if there is one.
 */
#include "gui/shell/MainWindow.h"

#include "core/app/Application.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/PanelToolButtons.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"
#include "gui/toolkit/QtWindowPlacement.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QShowEvent>

namespace gs {

MainWindow::MainWindow(Application& application, UserPrompt& prompt, QWidget* parent)
    : QMainWindow(parent), FApplication(application), FPrompt(prompt), FMdiArea(new QMdiArea(this))
{
    setObjectName("TGMMainForm");
    SetWindowClass(this, MainWindowClass);
    FMdiArea->setObjectName("MdiArea");
    FMdiArea->setAccessibleName("Documents");
    setCentralWidget(FMdiArea);
    setWindowTitle(QString::fromStdString(application.Identity().Title()));
    setAccessibleName(windowTitle());
    if (application.Mode() == RunMode::Converter)
        setWindowFlag(Qt::FramelessWindowHint);
    // Menus first: CreateToolBar puts FActions.NewIcon, Open, Save and Preferences on the bar,
    // attaches FOpenPopup and looks up the Internet menu, and all of these are made here.
    CreateMenus();
    CreateToolBar();
    NameOverflowButtons(*this);
}

void MainWindow::ShowCommandStates(const TCommandStates& states)
{
    FActions.Save->setEnabled(states.Save);
    FActions.SaveAs->setEnabled(states.SaveAs);
    FActions.Close->setEnabled(states.Close);
    // All three export entries follow the one ExportImage state.
    for (QAction* exporting : {FActions.Export, FActions.ExportIconTheme, FActions.ExportWebIcons})
        exporting->setEnabled(states.ExportImage);
}

// An empty function turns the check off, since closeEvent tests it before calling it.
void MainWindow::SetCloseCheck(std::function<bool()> mayClose) { FMayClose = std::move(mayClose); }

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, for example on restoring a minimised window,
    // and must not reapply the placement. Without open settings there is nothing to read.
    if (event->spontaneous() || !FApplication.SettingsOpen())
        return;
    if (FApplication.Mode() == RunMode::Converter)
        resize(0, 0);
    else
        RestoreMainWindowPlacement(*this, FApplication.Settings());
    // Runs only past the check above, because UpdateSettings reads the application's settings.
    UpdateSettings();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    // A window still shown when the settings were written back has nothing to store them in.
    if (!event->spontaneous() && FApplication.SettingsOpen())
        SaveWindowPlacement(*this, FApplication.Settings());
    QMainWindow::hideEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // With no check set, the window always closes.
    if (FMayClose && !FMayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace gs
