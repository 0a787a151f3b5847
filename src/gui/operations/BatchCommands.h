#pragma once

#include "core/operations/BatchProcessing.h"
#include "gui/toolkit/WindowTexts.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace gs {

class Application;
class BatchProgressDialog;
class TBatchFoldersSelectorForm;
class FileDialogs;
class TFileReplacer;
class UserPrompt;
class ZipArchiver;

// The commands of the "Batch processing" menu: each asks for its folders
// (or its archive), collects the choices of the window that does the work,
// runs the batch off the main thread with a progress window and tells the
// user what was written.
class BatchCommands {
public:
    BatchCommands(Application& application, UserPrompt& prompt, FileDialogs& dialogs, TFileReplacer& replacer,
                  ZipArchiver& zip, QWidget* parent);

    // "Create icons from image files in a folder".
    void CreateIconsFromImagesInFolder();
    // The same for folders already chosen: the import dialog with the first
    // picture as its sample, then one icon per picture. Returns the report
    // (nothing written when the folder holds no picture or the dialog was
    // cancelled); the message has been shown.
    TBatchReport CreateIconsFromImages(const std::string& sourceFolder, const std::string& targetFolder);

    // "Recolor icons or images in a folder": the coloring dialog over the
    // folder's pictures, icons and libraries, then the checked files
    // recoloured into the target folder.
    void RecolourFilesInFolder();
    // "Skin icons in a folder": the icon skin dialog over the folder's icons
    // and libraries, then the checked files skinned into the target folder.
    void SkinIconsInFolder();
    // "Recolor icons or images in a zipped file": the archive is chosen,
    // unpacked into a work folder, recoloured with the coloring dialog's
    // settings and packed into the archive chosen after the dialog.
    void RecolourFilesInZip();
    // The same for an archive already chosen.
    TBatchReport RecolourArchive(const std::string& archive);

    // Called on the main thread with each progress window as it opens
    // (tests watch or cancel the batch through it).
    void SetProgressWatcher(std::function<void(BatchProgressDialog&)> watcher) { FWatcher = std::move(watcher); }

private:
    TBatchReport RunWithProgress(const QString& caption, TBackgroundBatch::TWork work);
    void Tell(const std::string& text);
    // Tells why nothing was done: the headline and the files it concerns.
    void TellNothingDone(const std::string& headline, const std::vector<std::string>& files);
    // The folder selector after "Next >"; nullptr when it was cancelled. It
    // stores the folder histories when it goes, so the caller keeps it until
    // the batch has made the target folder.
    std::unique_ptr<TBatchFoldersSelectorForm> ChooseFolders();

    Application& FApplication;
    UserPrompt& FPrompt;
    FileDialogs& FDialogs;
    TFileReplacer& FReplacer;
    ZipArchiver& FZip;
    QWidget* FParent;
    // The archive dialogs' filters are built-in texts; their captions are the main window's.
    FileDialogTexts FOpenZipDialog;
    FileDialogTexts FSaveZipDialog;
    std::function<void(BatchProgressDialog&)> FWatcher;
};

} // namespace gs
