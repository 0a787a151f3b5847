/*
 * Decides whether the icon-theme navigator replaces the open dialog, and shows it with the
 * services it needs: the prompt, the dialogs, the file opener, a shell opener and a starter for
 * the icon-theme product. The themes count as installed only when their folder has a path. The
 * file chosen in the navigator is opened only after the dialog has been destroyed.
 */
#include "gui/shell/IconThemeNavigator.h"

#include "core/app/AppSettings.h"
#include "core/app/Application.h"
#include "core/app/FolderTable.h"
#include "core/app/Navigator.h"
#include "core/app/PackageInstallation.h"
#include "core/base/UserPrompt.h"
#include "gui/app/NavigatorDialog.h"
#include "gui/toolkit/ShellOpen.h"
#include "gui/shell/WindowRegistry.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace gs {

IconThemeNavigator::IconThemeNavigator(Application& application, UserPrompt& prompt, FileDialogs& dialogs,
                                       const WindowRegistry& windows, QWidget& parent, FileOpener openFile)
    : FApplication(application),
      FPrompt(prompt),
      FDialogs(dialogs),
      FWindows(windows),
      FParent(parent),
      FOpenFile(std::move(openFile))
{
}

bool IconThemeNavigator::IconThemesInstalled() const
{
    return !FApplication.Folders().Path(Folder::GCTHEMES).empty();
}

bool IconThemeNavigator::TakesOverOpen() const
{
    // Installed themes alone are not enough: the classic open setting keeps the plain dialog.
    return IconThemesInstalled() && !FApplication.AppSettings().ClassicOpenSkin;
}

void IconThemeNavigator::OpenAddress(const std::string& address) { ShellOpen(address, FPrompt); }

void IconThemeNavigator::Click()
{
    if (IconThemesInstalled())
        Show();
    else
        OfferIconThemeProduct(FPrompt, [this](const std::string& address) { OpenAddress(address); });
}

void IconThemeNavigator::Show()
{
    NavigatorServices services;
    services.Prompt = &FPrompt;
    services.Dialogs = &FDialogs;
    services.OpenFile = FOpenFile;
    services.ShellOpen = [this](const std::string& target) { OpenAddress(target); };
    const std::string productFolder = FApplication.Folders().Path(Folder::GC);
    // The product's program is looked up once per Show, before the dialog runs, and the starter
    // captures it by value.
    const std::string program = IconThemeProductProgram(productFolder, FApplication.SystemRegistry());
    services.StartIconThemeProduct = [this, program, productFolder](const std::vector<std::string>& arguments) {
        // Started with an argument list in the product's folder, never through a shell.
        QStringList list;
        for (const std::string& argument : arguments)
            list << QString::fromStdString(argument);
        const QString file = QString::fromStdString(program);
        // A missing program, a path that is not a regular file or a failed start all give the same
        // message.
        if (program.empty() || !QFileInfo(file).isFile() ||
            !QProcess::startDetached(file, list, QString::fromStdString(productFolder)))
            FPrompt.Tell("File not found.", "Caution", PromptIcon::Error);
    };
    std::string chosen;
    {
        // The inner block ends the navigator's lifetime. On cancel the method returns without
        // opening anything.
        const auto navigator = FWindows.Make<NavigatorDialog>(FApplication, std::move(services), &FParent);
        if (navigator->exec() != QDialog::Accepted)
            return;
        chosen = navigator->ResultPath();
    }
    // The navigator is gone before the file opens, as after any dialog.
    if (!chosen.empty())
        FOpenFile(chosen);
}

} // namespace gs
