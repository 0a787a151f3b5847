// The one list of the program's windows: what a new language collects the
// English texts of, and what the program may make.

#include "gui/shell/ProgramWindows.h"

#include "core/app/Application.h"
#include "core/app/FolderTable.h"
#include "core/app/SkinManager.h"
#include "core/operations/CheckedBitmapLists.h"
#include "gui/app/NavigatorDialog.h"
#include "gui/app/PreferencesDialog.h"
#include "gui/app/ReplaceDialog.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"
#include "gui/operations/IconLibraryWindow.h"
#include "gui/imaging/ColoringDialog.h"
#include "gui/operations/ImageOverlayDialog.h"
#include "gui/operations/BatchFoldersSelectorForm.h"
#include "gui/operations/BatchProgressDialog.h"
#include "gui/operations/IconSetExportDialog.h"
#include "gui/operations/ImportSubIconDialog.h"
#include "gui/app/AboutBox.h"
#include "gui/app/DebugWindow.h"
#include "gui/shell/FileCommands.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/ProgramAssembly.h"
#include "gui/shell/WindowRegistry.h"

namespace gs {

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

// A whole program in harvest mode around its frame, which goes with it. It
// carries the frame's window class, so that the texts are collected under it.
class HarvestedProgram : public QWidget {
public:
    HarvestedProgram(const HarvestServices& services, QWidget* owner) : QWidget(owner)
    {
        SetWindowClass(this, MainWindowClass);
        ProgramSeams seams{&services.Replace, &services.Dialogs};
        seams.Harvest = true;
        FProgram = std::make_unique<ProgramAssembly>(services.App, services.Prompt, seams, this);
        // A new icon brings the document window with its panels; the
        // program's own list of documents frees it with the program.
        FProgram->Files().NewIcon();
        // The import window belongs to the frame, whose walk reaches it under its own class.
        if (TSkinFile* document = FProgram->Manager().Active())
            new ImportSubIconDialog(services.App, *document, TBitmap(32, 32), &FProgram->Window());
    }

private:
    std::unique_ptr<ProgramAssembly> FProgram;
};

} // namespace

void ListProgramWindows(WindowRegistry& windows, const HarvestServices& services)
{
    // Each window is made as the user would meet it, but hidden and without
    // the set-up that reaches outside the window.
    windows.Add<MainWindow>([services](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<HarvestedProgram>(services, owner);
    });
    windows.Add<PreferencesDialog>([services](QWidget* owner) -> std::unique_ptr<QWidget> {
        PreferencesOptions options;
        options.Pages = StandardPreferencePages();
        return std::make_unique<PreferencesDialog>(services.App, services.Dialogs, std::move(options), nullptr, owner);
    });
    windows.Add<ReplaceFileDialog>([services](QWidget* owner) -> std::unique_ptr<QWidget> {
        ReplaceQuestion question;
        question.OfferAll = true;
        return std::make_unique<ReplaceFileDialog>(question, &services.App.Translation(), owner);
    });
    windows.Add<TBatchFoldersSelectorForm>([services](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<TBatchFoldersSelectorForm>(services.App, services.Dialogs, owner);
    });
    windows.Add<AboutBox>([services](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<AboutBox>(services.App, services.SplashPicture, owner);
    });
    windows.Add<IconLibraryWindow>([services](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<IconLibraryWindow>(services.App, services.Prompt, services.Dialogs, services.Replacer,
                                                   nullptr, owner);
    });
    windows.Add<TColoringDialog>(
        [services](QWidget* owner) { return OverEmptyList<TColoringDialog>(owner, &services.App); });
    windows.Add<TImageOverlayDialog>([services](QWidget* owner) {
        const TSkinImageFolders folders{services.App.Folders().Path(Folder::TEMPLATES),
                                        services.App.Folders().Path(Folder::TGM)};
        return OverEmptyList<TImageOverlayDialog>(owner, folders,
                                                  TImageOverlayServices{&services.App, &services.Dialogs});
    });
    windows.Add<BatchProgressDialog>([](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<BatchProgressDialog>(QString(), owner);
    });
    windows.Add<NavigatorDialog>([services](QWidget* owner) -> std::unique_ptr<QWidget> {
        NavigatorServices navigator;
        navigator.Prompt = &services.Prompt;
        navigator.Dialogs = &services.Dialogs;
        return std::make_unique<NavigatorDialog>(services.App, std::move(navigator), owner);
    });
    windows.Add<IconSetExportDialog>([services](QWidget* owner) -> std::unique_ptr<QWidget> {
        // The theme's questions, with the web icons' dialog inside it, so
        // that the controls of both are collected.
        auto theme = std::make_unique<IconSetExportDialog>(IconSetExportDialog::Kind::IconTheme, QString(),
                                                           services.App, services.Dialogs, owner);
        new IconSetExportDialog(IconSetExportDialog::Kind::WebIcons, QString(), services.App, services.Dialogs,
                                theme.get());
        return theme;
    });
    // Made, the debug window takes over the program's debug log.
    windows.AddUnharvested<DebugWindow>();
}

} // namespace gs
