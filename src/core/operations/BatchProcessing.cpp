/*
 * Runs the batch commands over many files on a worker pool: icons made from pictures, and
 * recolouring or skinning of pictures, icons, icon libraries and zip archives. Each command turns
 * its inputs into source and target pairs and gives them to RunBatch with a per-file operation.
 * RunBatch first asks on the main thread about targets that already exist, then runs the files in
 * parallel and builds a TBatchReport: files written, problems in task order, and whether the batch
 * was cancelled. Inside a file's work, a stop request throws TBatchCancelled between formats, and
 * any other std::exception becomes a problem line. TBackgroundBatch runs a whole command on its
 * own thread and posts the report to the main thread.
 */
#include "core/operations/BatchProcessing.h"

#include "core/base/Exceptions.h"
#include "core/base/FileServices.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/base/MainThreadPoster.h"
#include "core/base/ParallelTasks.h"
#include "core/base/TextCase.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/IconDocument.h"
#include "core/icons/BitmapList.h"
#include "core/icons/IconContainerKinds.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/ImageProcessing.h"
#include "core/operations/IconFormatImport.h"
#include "core/operations/ZipArchiver.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

namespace gs {

namespace fs = std::filesystem;

namespace {

// One file of a batch: what is read and where the result goes.
struct TBatchTask {
    std::string Source;
    std::string Target;
};

using TFileOperation = std::function<void(const TBatchTask& task)>;

// Thrown inside the work on one file when the batch was cancelled before the
// file was written: the file is abandoned, which is neither a result nor a
// problem. Not a std::exception, so that no handler of failures takes it.
struct TBatchCancelled {};

void CheckStop(const std::stop_token& stop)
{
    if (stop.stop_requested())
        throw TBatchCancelled{};
}

// Asks the replacer, on the main thread, whether an existing target may be
// replaced. False without a replacer; also false, with `cancelled` set, when
// the batch was cancelled before the answer came.
bool MayReplace(const TBatchEnvironment& environment, const std::string& target, bool& cancelled)
{
    if (environment.Replacer == nullptr)
        return false;
    TFileReplacer& replacer = *environment.Replacer;
    // The target is copied into the closure. The replacer is held by reference, so it must outlive
    // the call.
    const std::optional<bool> answer = CallOnMainThread<bool>(
        environment.Poster, [&replacer, target] { return replacer.MayReplace(target, true); }, environment.Stop);
    if (!answer)
        cancelled = true;
    return answer.value_or(false);
}

// Lower-casing lets "A.ZIP" match ".zip".
std::string Extension(const std::string& name) { return AsciiLowerCase(ExtractFileExt(name)); }

// Any known image kind counts, including kinds that cannot be written; only icon creation uses
// this.
bool IsPicture(const std::string& name) { return ImageKindOfFileName(name) != ikOther; }
// A recoloured picture is written back in its own kind, which drawings are not.
bool IsWritablePicture(const std::string& name)
{
    // An unknown kind gives a null descriptor, which is refused.
    const TImageFileKind* kind = FindImageFileKind(ImageKindOfFileName(name));
    return kind != nullptr && kind->CanWrite();
}
bool IsIconFile(const std::string& name) { return IconContainerKindOfName(name) == TIconContainerKind::Ico; }
bool IsLibrary(const std::string& name) { return IconContainerKindOfName(name) == TIconContainerKind::Icl; }
// Decided by name only; RecolourFiles also requires a regular file before unpacking.
bool IsArchive(const std::string& name) { return Extension(name) == ".zip"; }

// The files of a folder that `accept` takes, relative to the folder.
std::vector<std::string> FilesOf(const std::string& folder, bool recursive,
                                  const std::function<bool(const std::string&)>& accept)
{
    std::vector<std::string> all;
    // Names come back relative to the folder. The filter sees the relative name, and the
    // regular-file test rebuilds the full path. The list is not sorted here.
    FindFiles(IncludeTrailingPathDelimiter(folder), "*", all, recursive, false);
    std::vector<std::string> files;
    for (std::string& file : all)
        if (accept(file) && fs::is_regular_file(IncludeTrailingPathDelimiter(folder) + file))
            files.push_back(std::move(file));
    return files;
}

// Runs the operation over the tasks on the worker pool, asking first (one
// question at a time, in task order, on the main thread) about targets that
// exist. Problems are reported in task order, so the report equals that of a
// sequential run. Progress goes to the main thread in order, one report per
// finished file. Once the batch is stopped no file is started; a file whose
// work checks the stop between formats is abandoned unwritten.
TBatchReport RunBatch(const std::vector<TBatchTask>& tasks, const TFileOperation& operation,
                      const TBatchEnvironment& environment, bool askBeforeReplacing = true)
{
    TBatchReport report;
    // Each task owns one slot, so workers write their own problem without locking, and the final
    // pass keeps task order.
    std::vector<std::string> problems(tasks.size());
    // Written only in this sequential pass; workers only read it, which is why a vector<bool> can
    // be shared.
    std::vector<bool> allowed(tasks.size(), true);
    if (askBeforeReplacing) {
        for (std::size_t i = 0; i < tasks.size() && !report.Cancelled; ++i) {
            std::error_code error;
            // A target whose existence cannot be checked is treated as missing and is not asked
            // about.
            if (!fs::exists(tasks[i].Target, error))
                continue;
            allowed[i] = MayReplace(environment, tasks[i].Target, report.Cancelled);
            if (!allowed[i])
                problems[i] = tasks[i].Target + ": already exists and was kept.";
        }
        // On cancel nothing runs, and any "kept" lines already gathered are dropped; the report
        // only says Cancelled.
        if (report.Cancelled)
            return report;
    }

    // These are atomic because workers increment them concurrently. `done` is only touched under
    // progressLock.
    std::atomic<std::size_t> written{0};
    std::atomic<std::size_t> finished{0};
    std::size_t done = 0;
    std::mutex progressLock;
    RunParallelTasks(tasks.size(), [&](std::size_t i) {
        if (allowed[i]) {
            try {
                // Creates the sub-folders that recursive relative paths need below the target. A
                // failure here throws a filesystem_error and becomes a problem line.
                fs::create_directories(fs::path(tasks[i].Target).parent_path());
                operation(tasks[i]);
                ++written;
            } catch (const TBatchCancelled&) {
                // The abandoned file neither counts as finished nor reports progress, so
                // `finished` ends below the task count.
                return;
            } catch (const std::exception& error) {
                // Failures name the source, while refusals above name the target.
                problems[i] = tasks[i].Source + ": " + error.what();
            }
        }
        ++finished;
        if (environment.Progress) {
            // The count is taken and posted under the lock, so posts go out in count order: three
            // files give (1,3), (2,3), (3,3) whichever file finishes first.
            const std::lock_guard lock(progressLock);
            RunOnMainThread(environment.Poster, [progress = environment.Progress, count = ++done,
                                                 total = tasks.size()] { progress(count, total); });
        }
    }, environment.Workers, environment.Stop);

    report.Written = written;
    // Files never started and files abandoned both leave `finished` short, which marks the batch
    // cancelled.
    report.Cancelled = finished < tasks.size();
    for (std::string& problem : problems)
        if (!problem.empty())
            report.Problems.push_back(std::move(problem));
    return report;
}

void Merge(TBatchReport& into, TBatchReport&& from)
{
    into.Written += from.Written;
    // A batch is cancelled if any part of it was.
    into.Cancelled = into.Cancelled || from.Cancelled;
    for (std::string& problem : from.Problems)
        into.Problems.push_back(std::move(problem));
}

// Applies `change` to every format of the icon and rebuilds it with the
// formats' own bit counts. Checks the stop before each format.
std::unique_ptr<TMultiResIcon> ChangeFormats(TMultiResIcon& icon, const std::function<void(TBitmap&)>& change,
                                             const std::stop_token& stop)
{
    TBitmapList formats = TBitmapList::CreateFromIcon(icon);
    for (std::size_t i = 0; i < formats.Count(); ++i) {
        // A stop throws before the icon is rebuilt and saved, so the target stays untouched.
        CheckStop(stop);
        change(*formats.Bitmaps(i));
    }
    return formats.BuildIcon();
}

void ChangeIconFile(const TBatchTask& task, const std::function<void(TBitmap&)>& change, const std::stop_token& stop)
{
    TMultiResIcon icon;
    // Becomes the problem line "<source>: not an icon file".
    if (!icon.LoadFromFile(task.Source))
        throw EIconError("not an icon file");
    // The icon is fully loaded before saving, so in-place work with source equal to target is
    // possible.
    ChangeFormats(icon, change, stop)->SaveToFile(task.Target);
}

void ChangeLibrary(const TBatchTask& task, const std::function<void(TBitmap&)>& change, const std::stop_token& stop)
{
    TIconLibrary library;
    library.LoadFromFile(task.Source);
    TIconList& icons = library.Icons();
    for (std::size_t i = 0; i < icons.Count(); ++i) {
        // The name is copied before Delete, and the new icon is inserted at the same index, so
        // names and order are kept.
        std::string name = icons.Names(i);
        auto changed = ChangeFormats(*icons.Icons(i), change, stop);
        icons.Delete(i);
        icons.InsertObject(i, std::move(name), std::move(changed));
    }
    // A stop inside any icon throws before this, so a library is written whole or not at all.
    library.SaveToFile(task.Target);
}

void RecolourFile(const TBatchTask& task, const RecolourSettings& settings, const TBatchEnvironment& environment)
{
    const auto recolour = [&](TBitmap& bitmap) { RecolourBitmap(bitmap, bitmap, settings); };
    if (IsIconFile(task.Source)) {
        ChangeIconFile(task, recolour, environment.Stop);
    } else if (IsLibrary(task.Source)) {
        ChangeLibrary(task, recolour, environment.Stop);
    } else {
        // A picture is a single step with no stop check; it is written back through the same
        // target name.
        TBitmap picture = ReadImageFile(task.Source);
        recolour(picture);
        SaveBitmapToFile(picture, task.Target, environment.WriteOptions, false);
    }
}

bool IsRecolourable(const std::string& name)
{
    // Archives are not included; RecolourFiles unpacks them separately.
    return IsWritablePicture(name) || IsIconFile(name) || IsLibrary(name);
}

// The tasks of one input: itself, or the files of a folder below the target.
std::vector<TBatchTask> TasksOf(const std::string& input, const std::string& targetFolder, bool recursive,
                                const std::function<bool(const std::string&)>& accept)
{
    std::vector<TBatchTask> tasks;
    // A folder mirrors its relative paths under the target. Input "C:\in" with file "sub\a.png"
    // and target "D:\out" gives "C:\in\sub\a.png" to "D:\out\sub\a.png".
    if (fs::is_directory(input)) {
        for (const std::string& file : FilesOf(input, recursive, accept))
            tasks.push_back(
                {IncludeTrailingPathDelimiter(input) + file, IncludeTrailingPathDelimiter(targetFolder) + file});
    } else {
        // A named file is taken as it is, without the accept test, and is placed directly in the
        // target folder.
        tasks.push_back({input, IncludeTrailingPathDelimiter(targetFolder) + ExtractFileName(input)});
    }
    return tasks;
}

// Recolours an archive: unpacked into a fresh work folder, recoloured in
// place there, packed into the target folder under the archive's name.
TBatchReport RecolourArchive(const std::string& archive, const std::string& targetFolder,
                             const RecolourSettings& settings, ZipArchiver& zip, const TBatchEnvironment& environment)
{
    const std::string target = IncludeTrailingPathDelimiter(targetFolder) + ExtractFileName(archive);
    TBatchReport report;
    std::error_code error;
    // The replacement question comes before any unpacking. A cancelled answer adds no problem
    // line.
    if (fs::exists(target, error) && !MayReplace(environment, target, report.Cancelled)) {
        if (!report.Cancelled)
            report.Problems.push_back(target + ": already exists and was kept.");
        return report;
    }
    // Unpacking, recolouring and packing all happen in the folder of the work document, which is
    // removed at the end.
    const std::string workFolder = ExtractFilePath(NewWorkDocument(archive, environment.TemporaryFolder));
    try {
        const fs::path unpacked = fs::path(workFolder) / "files";
        TUnzipReport unzipped = zip.UnZipFiles(unpacked, archive);
        // Entries the unzip refused are reported under the archive's name.
        for (const std::string& refused : unzipped.Refused)
            report.Problems.push_back(archive + ": " + refused);
        std::vector<TBatchTask> tasks;
        for (const std::string& file : FilesOf(unpacked.string(), true, IsRecolourable)) {
            const std::string path = IncludeTrailingPathDelimiter(unpacked.string()) + file;
            tasks.push_back({path, path});
        }
        const auto recolour = [&](const TBatchTask& task) { RecolourFile(task, settings, environment); };
        // No questions are asked here, because the targets are the unpacked copies being
        // overwritten.
        TBatchReport inside = RunBatch(tasks, recolour, environment, false);
        for (std::string& problem : inside.Problems)
            report.Problems.push_back(archive + ": " + problem);
        // A partly recoloured archive is not packed: the target stays as it was.
        if (inside.Cancelled) {
            report.Cancelled = true;
        } else {
            zip.ZipFiles(target, unpacked);
            // One archive counts as one written file, however many files it holds.
            ++report.Written;
        }
    } catch (const std::exception& failure) {
        report.Problems.push_back(archive + ": " + failure.what());
    }
    // Runs after both success and a caught failure.
    DeleteFolderTree(workFolder);
    return report;
}

} // namespace

std::string IconsCreatedMessage(std::size_t count) { return std::to_string(count) + " icons created."; }

std::string FilesWrittenMessage(std::size_t count)
{
    // 0 gives "0 files written." and 1 gives "1 file written.".
    return std::to_string(count) + (count == 1 ? " file written." : " files written.");
}

std::string BatchSummary(const std::string& headline, const TBatchReport& report, std::size_t maxProblems)
{
    std::string text = headline;
    if (report.Cancelled)
        text += "\nThe batch was cancelled; the files not yet written were left as they were.";
    if (report.Problems.empty())
        return text;
    text += "\n\nProblems:";
    // With maxProblems 3 and 5 problems, three lines are shown, followed by "... and 2 more.";
    // with maxProblems 0 only the count line appears.
    const std::size_t shown = std::min(maxProblems, report.Problems.size());
    for (std::size_t i = 0; i < shown; ++i)
        text += "\n" + report.Problems[i];
    if (shown < report.Problems.size())
        text += "\n... and " + std::to_string(report.Problems.size() - shown) + " more.";
    return text;
}

void CreateIconFromPicture(const TPicture& picture, const TImportChoices& choices, const std::string& iconFileName,
                           const std::string& temporaryFolder, const TImageWriteOptions& writeOptions,
                           const TIconEncodingRules& encoding)
{
    const std::string documentPath = NewWorkDocument(iconFileName, temporaryFolder);
    // The work folder is removed on failure, and the failure is then rethrown.
    try {
        TSkinFile document(documentPath, IconDocumentMode);
        document.WriteString("Source", "File", iconFileName);
        document.SetSourceFileName(iconFileName);
        StoreFormats(document, picture, choices, writeOptions);
        SetFormatEncodings(document, encoding);
        document.SaveDocument();
    } catch (...) {
        DeleteFolderTree(ExtractFilePath(documentPath));
        throw;
    }
    DeleteFolderTree(ExtractFilePath(documentPath));
}

TPicture ReadIconPicture(const std::string& fileName, const std::optional<TColor>& transparentColour)
{
    TPicture picture = ReadPictureFile(fileName);
    // A 32-bit picture keeps its own alpha; only other formats get transparency from the colour
    // key.
    if (transparentColour && picture.Bitmap.PixelFormat() != pf32bit)
        AlphaFromColourKey(picture.Bitmap, *transparentColour);
    return picture;
}

std::vector<std::string> BatchPictureFiles(const std::string& folder)
{
    std::vector<std::string> pictures;
    for (const std::string& file : FilesOf(folder, false, IsPicture))
        pictures.push_back(IncludeTrailingPathDelimiter(folder) + file);
    // The order of the folder's entries depends on the file system; by name,
    // the sample of the import dialog is the same picture every time.
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

TBatchReport CreateIconsFromImages(const std::string& sourceFolder, const std::string& targetFolder,
                                   const TImportChoices& choices, const TBatchEnvironment& environment,
                                   const std::optional<TColor>& transparentColour)
{
    std::vector<TBatchTask> tasks;
    const std::string target = IncludeTrailingPathDelimiter(targetFolder);
    for (const std::string& picture : BatchPictureFiles(sourceFolder))
        tasks.push_back({picture, target + FileNameWithoutExtension(picture) + ".ico"});
    return RunBatch(tasks, [&](const TBatchTask& task) {
        // The icon name is made absolute before it is stored in the document.
        CreateIconFromPicture(ReadIconPicture(task.Source, transparentColour), choices, fs::absolute(task.Target).string(),
                              environment.TemporaryFolder, environment.WriteOptions, environment.IconEncoding);
    }, environment);
}

TBatchReport RecolourFiles(const std::vector<std::string>& inputs, const std::string& targetFolder,
                           const RecolourSettings& settings, bool recursive, ZipArchiver& zip,
                           const TBatchEnvironment& environment)
{
    TBatchReport report;
    std::vector<TBatchTask> tasks;
    // Archives are handled one after another, each with its own parallel run, before the loose
    // files. Problems for archives and missing inputs therefore come first, in input order.
    for (const std::string& input : inputs) {
        // A folder named "x.zip" is walked as a folder, not unpacked.
        if (IsArchive(input) && fs::is_regular_file(input)) {
            // Once stopped, the remaining archives are skipped but the batch is still marked
            // cancelled.
            if (environment.Stop.stop_requested())
                report.Cancelled = true;
            else
                Merge(report, RecolourArchive(input, targetFolder, settings, zip, environment));
        } else if (!fs::exists(input)) {
            report.Problems.push_back(input + ": no such file or folder");
        } else {
            for (TBatchTask& task : TasksOf(input, targetFolder, recursive, IsRecolourable))
                tasks.push_back(std::move(task));
        }
    }
    const auto recolour = [&](const TBatchTask& task) { RecolourFile(task, settings, environment); };
    // Loose files run in a single batch, with questions about existing targets.
    Merge(report, RunBatch(tasks, recolour, environment));
    return report;
}

bool IsRecolourableFile(const std::string& name) { return IsRecolourable(name); }

TBatchReport RecolourFilesInPlace(const std::vector<std::string>& files, const RecolourSettings& settings,
                                  const TBatchEnvironment& environment)
{
    std::vector<TBatchTask> tasks;
    for (const std::string& file : files)
        tasks.push_back({file, file});
    const auto recolour = [&](const TBatchTask& task) { RecolourFile(task, settings, environment); };
    // No questions are asked, since overwriting each file is the point.
    return RunBatch(tasks, recolour, environment, false);
}

TBatchReport SkinIcons(const std::vector<std::string>& inputs, const std::string& targetFolder,
                       const TSkinLayer& background, const TSkinLayer& overlay, const TBatchEnvironment& environment)
{
    const auto isIcon = [](const std::string& name) { return IsIconFile(name) || IsLibrary(name); };
    TBatchReport report;
    std::vector<TBatchTask> tasks;
    for (const std::string& input : inputs) {
        if (!fs::exists(input))
            report.Problems.push_back(input + ": no such file or folder");
        else
            for (TBatchTask& task : TasksOf(input, targetFolder, false, isIcon))
                tasks.push_back(std::move(task));
    }
    const auto skin = [&](TBitmap& bitmap) {
        TBitmap skinned;
        // SkinIcon writes into a separate bitmap. If it fails, the whole icon or library is
        // abandoned unwritten and reported.
        if (!SkinIcon(bitmap, skinned, background, overlay))
            throw EIconError("a format could not be skinned (see the debug log)");
        bitmap = std::move(skinned);
    };
    Merge(report, RunBatch(tasks, [&](const TBatchTask& task) {
        if (IsLibrary(task.Source))
            ChangeLibrary(task, skin, environment.Stop);
        else
            ChangeIconFile(task, skin, environment.Stop);
    }, environment));
    return report;
}

TBackgroundBatch::TBackgroundBatch(TWork work, TBatchEnvironment environment,
                                   std::function<void(const TBatchReport&)> finished)
{
    // Checked before the thread starts, so a poster is always available to the thread.
    if (environment.Poster == nullptr)
        throw Exception("A batch run in the background needs a main-thread poster.");
    FThread = std::jthread([work = std::move(work), environment = std::move(environment),
                            finished = std::move(finished)](std::stop_token stop) mutable {
        // The thread's own stop token replaces the caller's, so RunBatch and CheckStop react to
        // this object's stop requests.
        environment.Stop = std::move(stop);
        TBatchReport report;
        try {
            report = work(environment);
        } catch (const std::exception& error) {
            // An escaping failure becomes the report's only problem line; the written count stays
            // zero.
            report.Problems.push_back(error.what());
        }
        if (finished)
            environment.Poster->Post([finished = std::move(finished), report = std::move(report)] { finished(report); });
    });
}

TBackgroundBatch::~TBackgroundBatch()
{
    // Destroying the object stops the batch and blocks until the work returns.
    FThread.request_stop();
    if (FThread.joinable())
        FThread.join();
}

} // namespace gs
