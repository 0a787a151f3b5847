#pragma once

#include "core/operations/BatchProcessing.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace gs {

class Application;
class BatchProgressDialog;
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

    // Called on the main thread with each progress window as it opens
    // (tests watch or cancel the batch through it).
    void SetProgressWatcher(std::function<void(BatchProgressDialog&)> watcher) { FWatcher = std::move(watcher); }

private:
    TBatchReport RunWithProgress(const QString& caption, TBackgroundBatch::TWork work);
    void Tell(const std::string& text);

    Application& FApplication;
    UserPrompt& FPrompt;
    FileDialogs& FDialogs;
    TFileReplacer& FReplacer;
    ZipArchiver& FZip;
    QWidget* FParent;
    std::function<void(BatchProgressDialog&)> FWatcher;
};

} // namespace gs
