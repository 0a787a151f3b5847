// The main window's part in a change of language: the windows whose texts a
// new language collects, and the restart that makes the language take effect.

#include "gui/shell/MainWindow.h"

#include "core/app/Application.h"
#include "core/app/FolderTable.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/operations/CheckedBitmapLists.h"
#include "gui/app/AboutBox.h"
#include "gui/app/NavigatorDialog.h"
#include "gui/app/PreferencesDialog.h"
#include "gui/app/ReplaceDialog.h"
#include "gui/imaging/ColoringDialog.h"
#include "gui/operations/BatchFoldersSelectorForm.h"
#include "gui/operations/BatchProgressDialog.h"
#include "gui/operations/IconLibraryWindow.h"
#include "gui/operations/ImageOverlayDialog.h"
#include "gui/operations/ImportSubIconDialog.h"

#include <QMetaObject>

namespace gs {

void MainWindow::RequestRestart()
{
    FRestartRequested = true;
    // Queued: the Preferences window that asks for it is still running.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

namespace {

// A dialog over an empty list of entries. The dialogs borrow their list; a
// connection to the dialog's own destruction keeps the list until after the
// dialog's destructor has run.
template <typename TDialog, typename... TArguments>
std::unique_ptr<QWidget> OverEmptyList(QWidget* owner, TArguments&&... arguments)
{
    auto lists = std::make_shared<TCheckedBitmapLists>();
    auto dialog = std::make_unique<TDialog>(owner, *lists, std::forward<TArguments>(arguments)...);
    QObject::connect(dialog.get(), &QObject::destroyed, [lists] {});
    return dialog;
}

} // namespace

std::vector<std::function<std::unique_ptr<QWidget>(QWidget*)>> MainWindow::HarvestedWindows()
{
    // Each window is made as the user would meet it, but hidden and without
    // the set-up that reaches outside the window. The debug window is left
    // out: made, it takes over the program's debug log.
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
        [this](QWidget* owner) -> std::unique_ptr<QWidget> {
            return std::make_unique<IconLibraryWindow>(FApplication, FPrompt, *FDialogs, *FReplacer, nullptr, owner);
        },
        [this](QWidget* owner) { return OverEmptyList<TColoringDialog>(owner, &FApplication); },
        [this](QWidget* owner) {
            const TSkinImageFolders folders{FApplication.Folders().Path(Folder::TEMPLATES),
                                            FApplication.Folders().Path(Folder::TGM)};
            return OverEmptyList<TImageOverlayDialog>(owner, folders, TImageOverlayServices{&FApplication, FDialogs});
        },
        [](QWidget* owner) -> std::unique_ptr<QWidget> {
            return std::make_unique<BatchProgressDialog>(QString(), owner);
        },
        [this](QWidget* owner) -> std::unique_ptr<QWidget> {
            NavigatorServices services;
            services.Prompt = &FPrompt;
            services.Dialogs = FDialogs;
            return std::make_unique<NavigatorDialog>(FApplication, std::move(services), owner);
        },
    };
}

} // namespace gs
