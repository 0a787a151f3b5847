// The main window's part in a change of language: the windows whose texts a
// new language collects, and the restart that makes the language take effect.

#include "gui/shell/MainWindow.h"

#include "core/app/Application.h"
#include "core/base/FilesCopyRoutines.h"
#include "gui/app/PreferencesDialog.h"
#include "gui/app/ReplaceDialog.h"
#include "gui/operations/BatchFoldersSelectorForm.h"
#include "gui/operations/ImportSubIconDialog.h"
#include "gui/shell/AboutBox.h"

#include <QMetaObject>

namespace gs {

void MainWindow::RequestRestart()
{
    FRestartRequested = true;
    // Queued: the Preferences window that asks for it is still running.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

std::vector<std::function<std::unique_ptr<QWidget>(QWidget*)>> MainWindow::HarvestedWindows()
{
    // Each window is made as the user would meet it, but hidden and without
    // the set-up that reaches outside the window.
    return {
        [this](QWidget* owner) -> std::unique_ptr<QWidget> {
            MainWindowSeams seams{FReplacePrompt, FDialogs};
            seams.Harvest = true;
            auto window = std::make_unique<MainWindow>(FApplication, FPrompt, seams, owner);
            // A new icon brings the document window with its panels; the
            // harvest window's own list of documents frees it with the window.
            window->FileNewIcon();
            // The import window belongs to the harvest window, whose walk
            // reaches it under its own class.
            if (TSkinFile* document = window->Manager().Active())
                new ImportSubIconDialog(FApplication, *document, TBitmap(32, 32), window.get());
            return window;
        },
        [this](QWidget* owner) -> std::unique_ptr<QWidget> {
            PreferencesOptions options;
            options.Pages = StandardPreferencePages();
            return std::make_unique<PreferencesDialog>(FApplication, *FDialogs, std::move(options), nullptr, owner);
        },
        [](QWidget* owner) -> std::unique_ptr<QWidget> {
            ReplaceQuestion question;
            question.OfferAll = true;
            return std::make_unique<ReplaceFileDialog>(question, owner);
        },
        [this](QWidget* owner) -> std::unique_ptr<QWidget> {
            return std::make_unique<TBatchFoldersSelectorForm>(FApplication, *FDialogs, owner);
        },
        [this](QWidget* owner) -> std::unique_ptr<QWidget> {
            return std::make_unique<AboutBox>(FApplication, FSplashPicture, owner);
        },
    };
}

} // namespace gs
