#pragma once

#include "core/icons/IconFormatStorage.h"
#include "core/imaging/ImageOverlaying.h"
#include "core/imaging/ImageProcessingRecolour.h"
#include "core/imaging/ImageWriteOptions.h"
#include "core/operations/ImportSubIcon.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace gs {

class TFileReplacer;
class TMainThreadPoster;
class ZipArchiver;

// Called after each file of a batch: files done so far and the total.
using TBatchProgress = std::function<void(std::size_t done, std::size_t total)>;

// What a batch did: the files written and, one line each naming the file,
// those skipped because they could not be read or written, or because the
// user kept the existing target. A cancelled batch says so; the files it
// did not get to are not listed.
struct TBatchReport {
    std::size_t Written = 0;
    std::vector<std::string> Problems;
    bool Cancelled = false;
};

// Where batch work happens, whom it asks and who may stop it.
struct TBatchEnvironment {
    // Work folders go here (the folder table's temporary folder).
    std::string TemporaryFolder;
    // Asked before an existing target is replaced, on the main thread.
    TFileReplacer* Replacer = nullptr;
    // Worker threads; 0 means one per processor.
    unsigned Workers = 0;
    // Told on the main thread, in order, after each file.
    TBatchProgress Progress;
    // Pictures and work files are written with these (the program's own).
    TImageWriteOptions WriteOptions;
    // How the formats of new icons are stored.
    TIconEncodingRules IconEncoding;
    // How the replacer and the progress are reached from the batch's
    // threads; nullptr when the thread that runs the batch owns them.
    TMainThreadPoster* Poster = nullptr;
    // Once stopped, no further file is started (nor the next format of a
    // file that is still being changed); a file is either written whole or
    // not at all, since every writer saves atomically.
    std::stop_token Stop;
};

// The message shown after icons were made from pictures: "%d icons created.".
std::string IconsCreatedMessage(std::size_t count);

// The message shown after a batch: `headline` (which says how many files
// were written), a line saying that the batch was cancelled when it was, and
// the problems one a line, the first `maxProblems` of them followed by how
// many more there were.
std::string BatchSummary(const std::string& headline, const TBatchReport& report, std::size_t maxProblems = 20);

// The headline of the batches that change files: "%d files written." ("1 file written.").
std::string FilesWrittenMessage(std::size_t count);

// Makes one icon file from a picture the way the icon commands do: a work
// document receives the formats the choices name (written with
// `writeOptions`) and is saved into `iconFileName`; the work folder is
// removed afterwards; `encoding` says which formats are stored as PNG. Throws
// what making or writing the formats throws.
void CreateIconFromPicture(const TPicture& picture, const TImportChoices& choices, const std::string& iconFileName,
                           const std::string& temporaryFolder, const TImageWriteOptions& writeOptions,
                           const TIconEncodingRules& encoding);

// Reads a picture to make an icon from. A picture without alpha takes it from
// the transparent colour when one is given (those pixels become fully
// transparent, all others opaque); otherwise it stays opaque. An SVG file
// keeps its drawing. Throws what reading the file throws.
TPicture ReadIconPicture(const std::string& fileName, const std::optional<TColor>& transparentColour);

// The pictures (BMP, TGA, JPEG, PNG, SVG) of a folder, not its sub-folders, as
// paths sorted by name, in the order the batch takes them.
std::vector<std::string> BatchPictureFiles(const std::string& folder);

// An icon for each picture (BMP, TGA, JPEG, PNG, SVG) of the source folder, not
// its sub-folders, written as <target>/<picture's base name>.ico. Pictures
// without alpha are opaque unless a transparent colour is given.
TBatchReport CreateIconsFromImages(const std::string& sourceFolder, const std::string& targetFolder,
                                   const TImportChoices& choices, const TBatchEnvironment& environment,
                                   const std::optional<TColor>& transparentColour = std::nullopt);

// Recolours pictures (keeping name and kind), .ico files (keeping their
// formats and bit counts) and .icl libraries (written back whole), given as
// files, folders (with their sub-folders when `recursive`) and zip archives
// (unpacked into a work folder, recoloured there and packed again into an
// archive of the same name). Results go into the target folder; files of a
// folder keep their place below it.
TBatchReport RecolourFiles(const std::vector<std::string>& inputs, const std::string& targetFolder,
                           const RecolourSettings& settings, bool recursive, ZipArchiver& zip,
                           const TBatchEnvironment& environment);

// Whether recolouring takes a file of this name: a picture, an .ico icon or
// an .icl library.
bool IsRecolourableFile(const std::string& name);

// Recolours each file where it is, without asking about replacing it: for
// the program's own work copies, such as the files of an unpacked archive.
TBatchReport RecolourFilesInPlace(const std::vector<std::string>& files, const RecolourSettings& settings,
                                  const TBatchEnvironment& environment);

// Puts a background and an overlay on every format of the icons given as
// .ico files, folders of them and .icl libraries (written back whole).
TBatchReport SkinIcons(const std::vector<std::string>& inputs, const std::string& targetFolder,
                       const TSkinLayer& background, const TSkinLayer& overlay, const TBatchEnvironment& environment);

// Runs one batch on a thread of its own, so that the main thread stays free
// to answer the batch's questions and show its progress, both of which come
// to it through the environment's poster. The main thread never waits for the
// batch while the batch waits for it: a batch waiting for an answer gives up
// when it is cancelled, so Cancel followed by the destructor's wait is safe
// on the main thread.
class TBackgroundBatch {
public:
    using TWork = std::function<TBatchReport(const TBatchEnvironment& environment)>;
    // Starts `work` with `environment`, whose Stop becomes this run's (the
    // poster must be set). `finished` is posted to the main thread with the
    // report when the work ends; a failure of the whole batch becomes its
    // only problem.
    TBackgroundBatch(TWork work, TBatchEnvironment environment, std::function<void(const TBatchReport&)> finished);
    // Cancels the batch and waits for it to end.
    ~TBackgroundBatch();
    TBackgroundBatch(const TBackgroundBatch&) = delete;
    TBackgroundBatch& operator=(const TBackgroundBatch&) = delete;

    // Asks the batch to stop; returns at once.
    void Cancel() { FThread.request_stop(); }

private:
    std::jthread FThread;
};

} // namespace gs
