// The main window's way into the navigator of installed icon themes.

#include "gui/shell/MainWindow.h"

#include "core/app/Application.h"
#include "core/app/FolderTable.h"
#include "core/app/Navigator.h"
#include "core/app/PackageInstallation.h"
#include "core/base/UserPrompt.h"
#include "gui/app/NavigatorDialog.h"
#include "gui/toolkit/ShellOpen.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace gs {

// Icon themes count as installed when the folder table gives a non-empty path for GCTHEMES;
// whether that folder exists on disk is not checked here.
bool MainWindow::IconThemesInstalled() const
{
    return !FApplication.Folders().Path(Folder::GCTHEMES).empty();
}

void MainWindow::NavigatorClick()
{
    // Without installed themes the click offers the icon-theme product instead, and any address
    // that offer hands back is opened through ShellOpen with the window's prompt.
    if (IconThemesInstalled())
        ShowNavigator();
    else
        OfferIconThemeProduct(FPrompt, [this](const std::string& address) { ShellOpen(address, FPrompt); });
}

void MainWindow::ShowNavigator()
{
    // The navigator gets every action it may take as callbacks into this window, so it never
    // touches the window itself.
    NavigatorServices services;
    services.Prompt = &FPrompt;
    services.Dialogs = FDialogs;
    services.OpenFile = [this](const std::string& file) { OpenFile(file, true); };
    services.ShellOpen = [this](const std::string& target) { ShellOpen(target, FPrompt); };
    const std::string productFolder = FApplication.Folders().Path(Folder::GC);
    // The program path and folder are worked out once, before the dialog opens, and copied into
    // the lambda, so starting the product later needs no local of this method.
    const std::string program = IconThemeProductProgram(productFolder, FApplication.SystemRegistry());
    services.StartIconThemeProduct = [this, program, productFolder](const std::vector<std::string>& arguments) {
        // Started with an argument list in the product's folder, never through a shell.
        QStringList list;
        for (const std::string& argument : arguments)
            list << QString::fromStdString(argument);
        const QString file = QString::fromStdString(program);
        // Three cases give the same "File not found." message: an empty program path, a path that
        // is not a regular file, or a failed detached start; the arguments go as a list, with the
        // product folder as working directory.
        if (program.empty() || !QFileInfo(file).isFile() ||
            !QProcess::startDetached(file, list, QString::fromStdString(productFolder)))
            FPrompt.Tell("File not found.", "Caution", PromptIcon::Error);
    };
    std::string chosen;
    {
        NavigatorDialog navigator(FApplication, std::move(services), this);
        // A rejected or closed navigator leaves nothing to open.
        if (navigator.exec() != QDialog::Accepted)
            return;
        // The path is read while the dialog still exists; an empty path opens nothing.
        chosen = navigator.ResultPath();
    }
    // The navigator is gone before the file opens, as after any dialog.
    if (!chosen.empty())
        OpenFile(chosen, true);
}

} // namespace gs
