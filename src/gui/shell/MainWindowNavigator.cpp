// The main window's way into the navigator of installed icon themes.

#include "gui/shell/MainWindow.h"

#include "core/app/Application.h"
#include "core/app/FolderTable.h"
#include "core/app/PackageInstallation.h"
#include "gui/app/NavigatorDialog.h"
#include "gui/app/ShellOpen.h"

namespace gs {

bool MainWindow::IconThemesInstalled() const
{
    return !FApplication.Folders().Path(Folder::GCTHEMES).empty();
}

void MainWindow::NavigatorClick()
{
    if (IconThemesInstalled())
        ShowNavigator();
    else
        OfferIconThemeProduct(FPrompt, [this](const std::string& address) { ShellOpen(address, FPrompt); });
}

void MainWindow::ShowNavigator()
{
    NavigatorServices services;
    services.Prompt = &FPrompt;
    services.Dialogs = FDialogs;
    services.OpenFile = [this](const std::string& file) { OpenFile(file, true); };
    services.ShellOpen = [this](const std::string& target) { ShellOpen(target, FPrompt); };
    std::string chosen;
    {
        NavigatorDialog navigator(FApplication, std::move(services), this);
        if (navigator.exec() != QDialog::Accepted)
            return;
        chosen = navigator.ResultPath();
    }
    // The navigator is gone before the file opens, as after any dialog.
    if (!chosen.empty())
        OpenFile(chosen, true);
}

} // namespace gs
