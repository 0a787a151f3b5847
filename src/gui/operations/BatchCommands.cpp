/*
 * Carries out the batch menu commands on top of the core batch routines. Each command gathers its
 * input, either a folder pair from TBatchFoldersSelectorForm or an archive from a file dialog,
 * lists the files, opens the dialog whose choices the batch needs, then passes a work function to
 * RunWithProgress. That method fills a TBatchEnvironment from the application's folders and
 * settings and runs the work under a BatchProgressDialog. Finished runs end in a summary through
 * the UserPrompt, built from a TBatchReport whose problems start with the files that could not be
 * read.
 */
#include "gui/operations/BatchCommands.h"

#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "core/base/FileServices.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/IconDocument.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/operations/BatchFileLists.h"
#include "core/operations/ZipRecolouring.h"
#include "gui/imaging/ColoringDialog.h"
#include "gui/operations/BatchFoldersSelectorForm.h"
#include "gui/operations/BatchProgressDialog.h"
#include "gui/operations/ImageOverlayDialog.h"
#include "gui/operations/ImportSubIconDialog.h"
#include "gui/toolkit/FileDialogs.h"

#include <QApplication>

namespace gs {

namespace {

// The first picture of the list that can be read, as it is on disk (an SVG
// file with its drawing), with its path; an empty picture when none can. Pictures that cannot be read are
// reported again by the batch itself.
std::pair<TPicture, std::string> FirstReadablePicture(const std::vector<std::string>& pictures)
{
    // The first file that reads without throwing is returned; the files after it are not opened.
    for (const std::string& file : pictures) {
        try {
            return {ReadPictureFile(file), file};
        } catch (const std::exception&) {
            continue;
        }
    }
    // A default pair: an empty picture and an empty path, which callers detect by the bitmap being
    // empty.
    return {};
}

} // namespace

BatchCommands::BatchCommands(Application& application, UserPrompt& prompt, FileDialogs& dialogs,
                             TFileReplacer& replacer, ZipArchiver& zip, QWidget* parent)
    : FApplication(application), FPrompt(prompt), FDialogs(dialogs), FReplacer(replacer), FZip(zip), FParent(parent),
      FOpenZipDialog(LocalFileDialog(WindowTexts(application, MainWindowClass), "OpenZipDialog", "Open")),
      FSaveZipDialog(LocalFileDialog(WindowTexts(application, MainWindowClass), "SaveZipDialog", "Save As"))
{
}

void BatchCommands::Tell(const std::string& text)
{
    // Every message carries the application's title and the information icon.
    FPrompt.Tell(text, CurrentApplicationIdentity().Title(), PromptIcon::Information);
}

void BatchCommands::TellNothingDone(const std::string& headline, const std::vector<std::string>& files)
{
    // A report with nothing written and only problems, so the summary lists the given files under
    // the headline.
    TBatchReport none;
    none.Problems = files;
    Tell(BatchSummary(headline, none));
}

TBatchReport BatchCommands::RunWithProgress(const QString& caption, TBackgroundBatch::TWork work)
{
    TBatchEnvironment environment;
    // The batch works in the application's temporary folder and writes with the current image and
    // icon settings.
    environment.TemporaryFolder = FApplication.Folders().Path(Folder::TEMP);
    environment.Replacer = &FReplacer;
    environment.WriteOptions = CurrentImageWriteOptions();
    environment.IconEncoding = PngFromSetting(FApplication.AppSettings().IconPngFromSide);
    // Replace answers are cleared before every run, including right after RecolourArchive has
    // cleared them and asked about its own target.
    FReplacer.ResetReplaceAnswers();
    BatchProgressDialog progress(caption, FParent);
    // The watcher sees the progress window before the batch starts running in it.
    if (FWatcher)
        FWatcher(progress);
    return progress.Run(std::move(work), std::move(environment));
}

std::unique_ptr<TBatchFoldersSelectorForm> BatchCommands::ChooseFolders()
{
    auto selector = std::make_unique<TBatchFoldersSelectorForm>(FApplication, FDialogs, FParent);
    // A cancelled selector is destroyed here, so its destructor stores the folder histories at
    // once.
    if (!selector->Execute())
        return nullptr;
    return selector;
}

void BatchCommands::CreateIconsFromImagesInFolder()
{
    // The selector stays in scope until CreateIconsFromImages has returned, so the histories are
    // stored only after the batch.
    if (const auto selector = ChooseFolders())
        CreateIconsFromImages(selector->SourceFolder(), selector->TargetFolder());
}

TBatchReport BatchCommands::CreateIconsFromImages(const std::string& sourceFolder, const std::string& targetFolder)
{
    TBatchReport report;
    const std::vector<std::string> pictures = BatchPictureFiles(sourceFolder);
    auto [sample, sampleFile] = FirstReadablePicture(pictures);
    std::optional<TImportChoices> choices;
    // With no readable picture there is no dialog, choices stay empty, and only the summary with
    // nothing written is shown.
    if (!sample.Bitmap.Empty()) {
        // The dialog works on an empty icon document named after the first
        // icon, in a work folder of its own that goes with it.
        const std::string iconName = IncludeTrailingPathDelimiter(targetFolder) +
                                     FileNameWithoutExtension(sampleFile) + ".ico";
        // Set only once NewWorkDocument has succeeded, so the folder is removed exactly when one
        // was made, even if the document or the dialog then throws.
        std::string workFolder;
        try {
            const std::string documentPath =
                NewWorkDocument(iconName, FApplication.Folders().Path(Folder::TEMP));
            workFolder = ExtractFilePath(documentPath);
            TSkinFile document(documentPath, IconDocumentMode);
            ImportSubIconDialog dialog(FApplication, document, std::move(sample), FParent);
            // Choices exist only when the dialog was accepted; cancelling leads straight to the
            // summary.
            if (dialog.exec() == QDialog::Accepted)
                choices = dialog.Model().Choices();
        } catch (const std::exception& error) {
            // A failure becomes a problem in the report; with no choices no batch runs.
            report.Problems.push_back(error.what());
        }
        if (!workFolder.empty())
            DeleteFolderTree(workFolder);
    }
    // The work function gets its own copies of both folders and the choices.
    if (choices) {
        // Pictures without alpha are made opaque: the transparent colour of
        // the dialog shapes its previews only.
        report = RunWithProgress("Creating icons", [source = sourceFolder, target = targetFolder,
                                                    chosen = *choices](const TBatchEnvironment& environment) {
            return gs::CreateIconsFromImages(source, target, chosen, environment);
        });
    }
    // Shown in every case, also when the dialog was cancelled or nothing could be read.
    Tell(BatchSummary(IconsCreatedMessage(report.Written), report));
    return report;
}

void BatchCommands::RecolourFilesInFolder()
{
    const auto selector = ChooseFolders();
    if (!selector)
        return;
    const std::string source = selector->SourceFolder();
    const std::string target = selector->TargetFolder();
    TBatchFileLists files(RecolourableFilesOf(source, false));
    // With nothing to recolour the message names the files that could not be read.
    if (files.Entries().empty()) {
        TellNothingDone("There are no icons or images to recolor in " + source + ".", files.Unreadable());
        return;
    }
    TColoringDialog dialog(FParent, files.Entries(), &FApplication);
    // Cancelling the dialog ends the command without a message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    TBatchReport report;
    const std::vector<std::string> checked = files.CheckedFiles();
    // With no file checked no batch runs, but the summary is still shown with the unreadable
    // files.
    if (!checked.empty())
        report = RunWithProgress("Recoloring", [&checked, target, settings = dialog.Settings(),
                                                this](const TBatchEnvironment& environment) {
            return RecolourFiles(checked, target, settings, false, FZip, environment);
        });
    // Files that could not be read are listed before the problems the batch itself met.
    report.Problems.insert(report.Problems.begin(), files.Unreadable().begin(), files.Unreadable().end());
    Tell(BatchSummary(FilesWrittenMessage(report.Written), report));
}

void BatchCommands::SkinIconsInFolder()
{
    const auto selector = ChooseFolders();
    if (!selector)
        return;
    const std::string source = selector->SourceFolder();
    const std::string target = selector->TargetFolder();
    TBatchFileLists files(SkinnableFilesOf(source));
    if (files.Entries().empty()) {
        TellNothingDone("There are no icons to skin in " + source + ".", files.Unreadable());
        return;
    }
    const TFolderTable& folders = FApplication.Folders();
    // The layers' images belong to the dialog, which lives until the batch has ended.
    TImageOverlayDialog dialog(FParent, files.Entries(),
                               {folders.Path(Folder::TEMPLATES), folders.Path(Folder::TGM)},
                               {&FApplication, &FDialogs});
    // Cancelling ends the command without a message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    TBatchReport report;
    const std::vector<std::string> checked = files.CheckedFiles();
    // The background and overlay are taken from the dialog when the batch is set up.
    if (!checked.empty())
        report = RunWithProgress("Skinning icons", [&checked, target, background = dialog.Background(),
                                                    overlay = dialog.Overlay()](const TBatchEnvironment& environment) {
            return SkinIcons(checked, target, background, overlay, environment);
        });
    report.Problems.insert(report.Problems.begin(), files.Unreadable().begin(), files.Unreadable().end());
    Tell(BatchSummary(FilesWrittenMessage(report.Written), report));
}

void BatchCommands::RecolourFilesInZip()
{
    const FileDialogAnswer answer = FDialogs.OpenFiles(
        FParent, {FOpenZipDialog.Caption, {}, {}, LocalText(GeneralText::tgZipRecolorFileOpenFilter), 1, {}});
    if (!answer.Files.empty())
        RecolourArchive(answer.Files.front());
}

TBatchReport BatchCommands::RecolourArchive(const std::string& archive)
{
    TBatchReport report;
    // Cursor theme archives are refused before anything is unpacked.
    if (IsCursorThemeArchive(archive)) {
        Tell(CursorThemeRefusal(archive));
        return report;
    }
    std::unique_ptr<TUnpackedArchive> unpacked;
    try {
        // The archive is unpacked into the temporary folder; a failure to unpack is told and
        // returns an empty report.
        unpacked = std::make_unique<TUnpackedArchive>(archive, FApplication.Folders().Path(Folder::TEMP), FZip);
    } catch (const std::exception& error) {
        Tell("The archive " + archive + " cannot be unpacked: " + error.what());
        return report;
    }
    // Packing what was unpacked must give the whole archive back, recoloured.
    if (!unpacked->Refused().empty()) {
        TellNothingDone("The archive " + archive + " holds entries that cannot be unpacked safely; it is left "
                        "as it was.", unpacked->Refused());
        return report;
    }
    const std::vector<std::string> recolourable = unpacked->RecolourableFiles();
    if (recolourable.empty()) {
        Tell("The archive " + archive + " holds no icons or images to recolor.");
        return report;
    }
    TBatchFileLists files(recolourable);
    // One unreadable file stops the whole archive, since the repacked archive must hold every
    // entry.
    if (!files.Unreadable().empty()) {
        TellNothingDone("The archive " + archive + " holds files that cannot be read; it is left as it was.",
                        files.Unreadable());
        return report;
    }
    TColoringDialog dialog(FParent, files.Entries(), &FApplication);
    if (dialog.exec() != QDialog::Accepted)
        return report;

    // The extension includes its dot, as the substr(1) below shows: ".zip" becomes the default
    // suffix "zip"; with no extension there is none.
    const std::string extension = ExtractFileExt(archive);
    const FileDialogAnswer answer =
        FDialogs.SaveFile(FParent, {FSaveZipDialog.Caption, ExtractFilePath(archive), ExtractFileName(archive),
                                    ZipSaveFilter(extension), 1, extension.empty() ? "" : extension.substr(1)});
    // Cancelling the save dialog returns the empty report without a message.
    if (answer.Files.empty())
        return report;
    const std::string target = answer.Files.front();
    // Answers are cleared before asking, so only this question decides; a refusal returns the
    // empty report.
    FReplacer.ResetReplaceAnswers();
    if (!FReplacer.MayReplace(target, false))
        return report;

    const std::vector<std::string> checked = files.CheckedFiles();
    // The work function refers to the unpacked folder and the checked list, both of which live in
    // this method's scope.
    const TUnpackedArchive& folder = *unpacked;
    report = RunWithProgress("Recoloring " + QString::fromStdString(ExtractFileName(archive)),
                             [&folder, &checked, target, settings = dialog.Settings(),
                              this](const TBatchEnvironment& environment) {
                                 return RecolourUnpackedArchive(folder, checked, settings, target, FZip, environment);
                             });
    // The headline says how many files went into the target, or that the archive was not written
    // when none did.
    const std::string headline = report.Written > 0 ? std::to_string(report.Written) + " files recolored into " +
                                                          target + "."
                                                    : "The archive " + target + " was not written.";
    Tell(BatchSummary(headline, report));
    return report;
}

} // namespace gs
