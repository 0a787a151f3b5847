/*
 * Runs the Preferences dialog modally. Show fills a PreferencesOptions from the shared services
 * (open documents, installed applications, prompt, and callbacks for harvested windows and
 * restart), has the window registry make the dialog, and emits Applied when the dialog stores
 * settings. ShowAfterUpdate calls Show in first-start mode only when TakeFirstStartAfterUpdate
 * reports a first start for the current version text.
 */
#include "gui/shell/PreferencesRunner.h"

#include "core/app/Application.h"
#include "core/app/SkinManager.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/app/PreferencesDialog.h"
#include "gui/shell/LanguageChange.h"
#include "gui/shell/WindowRegistry.h"
#include "platform/DesktopApplications.h"

namespace gs {

PreferencesRunner::PreferencesRunner(Services services) : FServices(services) {}

void PreferencesRunner::ShowAfterUpdate()
{
    if (TakeFirstStartAfterUpdate(FServices.App.Settings(), FServices.App.Identity().VersionText()))
        Show(std::nullopt, true);
}

void PreferencesRunner::Show(std::optional<TPreferencesPage> page, bool firstStart)
{
    PreferencesOptions options;
    // Only the first start restricts the page list; otherwise the dialog's own default pages
    // apply.
    if (firstStart)
        options.Pages = FirstStartPreferencePages();
    options.ActivePage = page;
    options.FirstStart = firstStart;
    // Counted at the moment the dialog opens; for example, after startup opened two documents this
    // is true.
    options.DocumentsOpen = FServices.Manager.Count() > 0;
    options.Installed = InstalledApplications(ApplicationFolders());
    options.Prompt = &FServices.Prompt;
    // These callbacks capture this, so the runner has to outlive the dialog; exec below blocks
    // until the dialog closes.
    options.HarvestedWindows = [this] { return FServices.Languages.HarvestedWindows(); };
    options.Restart = [this] { FServices.Languages.RequestRestart(); };
    const auto dialog = FServices.Windows.Make<PreferencesDialog>(
        FServices.App, FServices.Dialogs, std::move(options), [this] { emit Applied(); }, &FServices.Parent);
    dialog->exec();
}

} // namespace gs
