#include "gui/shell/MainWindow.h"

#include "core/app/Application.h"
#include "core/app/ShellAssociations.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/shell/QtWindowPlacement.h"
#include "platform/ZipLibraryCheck.h"

#include <QMdiArea>
#include <QShowEvent>

namespace gs {

MainWindow::MainWindow(Application& application, UserPrompt& prompt, QWidget* parent)
    : QMainWindow(parent), FApplication(application), FMdiArea(new QMdiArea(this))
{
    setCentralWidget(FMdiArea);
    setWindowTitle(QString::fromStdString(application.Identity().Title()));
    FormCreate(prompt);
}

void MainWindow::FormCreate(UserPrompt& prompt)
{
    // Archives cannot be opened or written without the zip library.
    if (!CheckZipLibrary(prompt)) {
        FTerminateRequested = true;
        return;
    }
    const TCustomIniFile& settings = FApplication.Settings();
    GuardAssociations(FApplication.Shell(), settings);
    RegisterShellVerbsIfEnabled(FApplication.Shell(), settings);
    if (FApplication.Mode() == RunMode::Converter)
        setWindowFlag(Qt::FramelessWindowHint);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous() || !FApplication.SettingsOpen())
        return;
    if (FApplication.Mode() == RunMode::Converter)
        resize(0, 0);
    else
        RestoreWindowPlacement(*this, FApplication.Settings());
}

void MainWindow::hideEvent(QHideEvent* event)
{
    // A window still shown when the settings were written back has nothing to store them in.
    if (!event->spontaneous() && FApplication.SettingsOpen())
        SaveWindowPlacement(*this, FApplication.Settings());
    QMainWindow::hideEvent(event);
}

} // namespace gs
