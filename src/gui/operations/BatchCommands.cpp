#include "gui/operations/BatchCommands.h"

#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "core/base/FileServices.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/IconDocument.h"
#include "core/imaging/ImageFormatConversions.h"
#include "gui/operations/BatchFoldersSelectorForm.h"
#include "gui/operations/BatchProgressDialog.h"
#include "gui/operations/ImportSubIconDialog.h"

#include <QApplication>

namespace gs {

namespace {

// The first picture of the list that can be read, as it is on disk, with its
// path; an empty bitmap when none can. Pictures that cannot be read are
// reported again by the batch itself.
std::pair<TBitmap, std::string> FirstReadablePicture(const std::vector<std::string>& pictures)
{
    for (const std::string& file : pictures) {
        try {
            return {ReadImageFile(file), file};
        } catch (const std::exception&) {
            continue;
        }
    }
    return {};
}

} // namespace

BatchCommands::BatchCommands(Application& application, UserPrompt& prompt, FileDialogs& dialogs,
                             TFileReplacer& replacer, ZipArchiver& zip, QWidget* parent)
    : FApplication(application), FPrompt(prompt), FDialogs(dialogs), FReplacer(replacer), FZip(zip), FParent(parent)
{
}

void BatchCommands::Tell(const std::string& text)
{
    FPrompt.Tell(text, CurrentApplicationIdentity().Title(), PromptIcon::Information);
}

TBatchReport BatchCommands::RunWithProgress(const QString& caption, TBackgroundBatch::TWork work)
{
    TBatchEnvironment environment;
    environment.TemporaryFolder = FApplication.Folders().Path(Folder::TEMP);
    environment.Replacer = &FReplacer;
    environment.WriteOptions = CurrentImageWriteOptions();
    FReplacer.ResetReplaceAnswers();
    BatchProgressDialog progress(caption, FParent);
    if (FWatcher)
        FWatcher(progress);
    return progress.Run(std::move(work), std::move(environment));
}

void BatchCommands::CreateIconsFromImagesInFolder()
{
    TBatchFoldersSelectorForm selector(FApplication, FDialogs, FParent);
    if (!selector.Execute())
        return;
    CreateIconsFromImages(selector.SourceFolder(), selector.TargetFolder());
}

TBatchReport BatchCommands::CreateIconsFromImages(const std::string& sourceFolder, const std::string& targetFolder)
{
    TBatchReport report;
    const std::vector<std::string> pictures = BatchPictureFiles(sourceFolder);
    auto [sample, sampleFile] = FirstReadablePicture(pictures);
    std::optional<TImportChoices> choices;
    if (!sample.Empty()) {
        // The dialog works on an empty icon document named after the first
        // icon, in a work folder of its own that goes with it.
        const std::string iconName = IncludeTrailingPathDelimiter(targetFolder) +
                                     FileNameWithoutExtension(sampleFile) + ".ico";
        std::string workFolder;
        try {
            const std::string documentPath =
                NewWorkDocument(iconName, FApplication.Folders().Path(Folder::TEMP));
            workFolder = ExtractFilePath(documentPath);
            TSkinFile document(documentPath, IconDocumentMode);
            ImportSubIconDialog dialog(FApplication, document, std::move(sample), FParent);
            if (dialog.exec() == QDialog::Accepted)
                choices = dialog.Model().Choices();
        } catch (const std::exception& error) {
            report.Problems.push_back(error.what());
        }
        if (!workFolder.empty())
            DeleteFolderTree(workFolder);
    }
    if (choices) {
        // Pictures without alpha are made opaque: the transparent colour of
        // the dialog shapes its previews only.
        report = RunWithProgress("Creating icons", [source = sourceFolder, target = targetFolder,
                                                    chosen = *choices](const TBatchEnvironment& environment) {
            return gs::CreateIconsFromImages(source, target, chosen, environment);
        });
    }
    Tell(BatchSummary(IconsCreatedMessage(report.Written), report));
    return report;
}

} // namespace gs
