/*
 * Unpacks and packs zip archives through libzip functions loaded at run time. Functions resolves
 * the library on first use (the system one unless one was given), checks it once with the user
 * prompt and caches the verdict, so every call after a failed check throws. Unpacking handles the
 * entries one by one. It records in the report each unreadable entry, each path that leaves the
 * target folder, each symbolic link and each entry over MaxEntrySize, and writes the rest through
 * an atomic replace. Packing gathers the regular files below a folder, sorts them, and writes the
 * archive to a temporary file that then replaces the target.
 */
#include "platform/LibZipArchiver.h"

#include "core/base/Exceptions.h"
#include "core/base/SafeSave.h"
#include "platform/ZipLibrary.h"
#include "platform/ZipLibraryCheck.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace gs {

namespace fs = std::filesystem;

namespace {

// The deleters carry the loaded library's function pointer, so each handle is freed through the
// same library that made it.
struct TZipCloser {
    decltype(TZipFunctions::Discard) Discard;
    void operator()(zip_t* archive) const { Discard(archive); }
};
using TZipHandle = std::unique_ptr<zip_t, TZipCloser>;

struct TZipFileCloser {
    decltype(TZipFunctions::FClose) FClose;
    void operator()(zip_file_t* file) const { FClose(file); }
};
using TZipFileHandle = std::unique_ptr<zip_file_t, TZipFileCloser>;

std::string ZipErrorText(const TZipFunctions& zip, int code)
{
    // The libzip error object is built from the code, and finalized only after its text has been
    // copied into the string.
    zip_error_t error;
    zip.ErrorInitWithCode(&error, code);
    std::string text = zip.ErrorStrError(&error);
    zip.ErrorFini(&error);
    return text;
}

bool IsSymbolicLink(const TZipFunctions& zip, zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // An entry whose attributes cannot be read counts as not a link.
    if (zip.FileGetExternalAttributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // The Unix file mode sits in the upper 16 bits of the external attributes, and is only
    // meaningful when the entry says it was made on Unix.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// True when `path` stays inside `folder` once links already on disk are
// followed; guards against a folder of the target being a link elsewhere.
bool StaysInside(const fs::path& folder, const fs::path& path)
{
    // weakly_canonical resolves the part of each path that exists, so links already on disk are
    // followed. For example, with folder /t and /t/a a link to /etc, the path /t/a/x resolves to
    // /etc/x and fails the test.
    const fs::path base = fs::weakly_canonical(folder);
    const fs::path resolved = fs::weakly_canonical(path);
    const auto [mismatch, unused] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    // The path is inside when every component of the base matches the start of the resolved path.
    // Comparing whole components keeps /tmp/ab from passing as inside /tmp/a.
    return mismatch == base.end();
}

// Copies one entry into `target`, which shows either its old contents or the
// whole entry.
void WriteEntry(const TZipFunctions& zip, zip_t* archive, zip_uint64_t index, const fs::path& target)
{
    // Failing to open the entry throws before the target is touched.
    TZipFileHandle file(zip.FOpenIndex(archive, index, 0), {zip.FClose});
    if (!file)
        throw EFileError("Unable to read " + target.filename().string() + " from the archive: " +
                         zip.StrError(archive));
    // The unpacked files are copies for the batch work, made again at will.
    ReplaceFileAtomically(
        target,
        [&](const fs::path& partial) {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            std::vector<char> buffer(1 << 16);
            std::uint64_t total = 0;
            for (;;) {
                const zip_int64_t read = zip.FRead(file.get(), buffer.data(), buffer.size());
                // The running total is checked on every chunk, because the declared size can be
                // absent or wrong. A negative read or a total past MaxEntrySize aborts the write
                // with an exception.
                if (read < 0 || (total += static_cast<std::uint64_t>(read)) > LibZipArchiver::MaxEntrySize)
                    throw EFileError("Unable to unpack " + target.filename().string() +
                                     ": the entry is damaged or too large");
                if (read == 0)
                    break;
                out.write(buffer.data(), static_cast<std::streamsize>(read));
            }
            // Closing flushes the stream, so a failed write shows in the stream state only after
            // close.
            out.close();
            if (!out)
                throw EFileError("Unable to write to " + target.string());
        },
        TSaveSync::NoFlush);
}

} // namespace

LibZipArchiver::LibZipArchiver(UserPrompt& prompt) : FPrompt(prompt), FLibrary(nullptr) {}

LibZipArchiver::LibZipArchiver(UserPrompt& prompt, const TZipLibrary& library) : FPrompt(prompt), FLibrary(&library) {}

const TZipFunctions& LibZipArchiver::Functions()
{
    if (!FLibrary)
        FLibrary = &SystemZipLibrary();
    // FUsable caches the check's verdict, so the prompt is involved at most once for each
    // archiver, whatever the outcome.
    if (!FUsable)
        FUsable = CheckZipLibrary(*FLibrary, FPrompt);
    if (!*FUsable)
        throw EFileError("Zip archives cannot be read or written without a usable libzip");
    return FLibrary->Functions;
}

TUnzipReport LibZipArchiver::UnZipFiles(const fs::path& targetFolder, const fs::path& archivePath)
{
    const TZipFunctions& zip = Functions();
    int errorCode = 0;
    // The archive is opened read only, and the handle discards it on every exit, including a
    // throw.
    TZipHandle archive(zip.Open(archivePath.c_str(), ZIP_RDONLY, &errorCode), {zip.Discard});
    if (!archive)
        throw EFileError("Unable to open the archive " + archivePath.string() + ": " + ZipErrorText(zip, errorCode));

    TUnzipReport report;
    fs::create_directories(targetFolder);
    const zip_int64_t count = zip.GetNumEntries(archive.get(), 0);
    // A negative entry count from libzip is treated as zero entries.
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(std::max<zip_int64_t>(count, 0)); ++index) {
        zip_stat_t stat;
        zip.StatInit(&stat);
        if (zip.StatIndex(archive.get(), index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0) {
            report.Refused.push_back("Entry " + std::to_string(index) + " cannot be read.");
            continue;
        }
        const std::string name = stat.name;
        const auto target = ZipEntryTarget(targetFolder, name);
        // The target mapping and the link-aware containment test must both pass, so both ".."
        // names and folders that are links on disk are refused.
        if (!target || !StaysInside(targetFolder, *target)) {
            report.Refused.push_back("\"" + name + "\" would be written outside the target folder.");
            continue;
        }
        if (IsSymbolicLink(zip, archive.get(), index)) {
            report.Refused.push_back("\"" + name + "\" is a symbolic link.");
            continue;
        }
        // A trailing slash or backslash marks a folder entry; its folders are created and it is
        // not counted in FilesWritten.
        const bool isFolder = name.back() == '/' || name.back() == '\\';
        if (isFolder) {
            fs::create_directories(*target);
            continue;
        }
        // The declared size is checked up front when libzip knows it, and WriteEntry still counts
        // the real bytes.
        if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > MaxEntrySize) {
            report.Refused.push_back("\"" + name + "\" is too large to unpack.");
            continue;
        }
        fs::create_directories(target->parent_path());
        WriteEntry(zip, archive.get(), index, *target);
        ++report.FilesWritten;
    }
    return report;
}

std::size_t LibZipArchiver::ZipFiles(const fs::path& archivePath, const fs::path& folder)
{
    const TZipFunctions& zip = Functions();
    std::vector<fs::path> files;
    // is_regular_file follows links, so the second test is needed to leave links to files out of
    // the archive.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink())
            files.push_back(fs::relative(entry.path(), folder));
    std::sort(files.begin(), files.end()); // the same folder always gives the same archive

    ReplaceFileAtomically(archivePath, [&](const fs::path& temporary) {
        int errorCode = 0;
        TZipHandle archive(zip.Open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode), {zip.Discard});
        if (!archive)
            throw EFileError("Unable to write to " + archivePath.string() + ": " + ZipErrorText(zip, errorCode));
        for (const fs::path& file : files) {
            const std::string source = (folder / file).string();
            // Offset 0 with length -1 takes the whole file.
            zip_source_t* data = zip.SourceFile(archive.get(), source.c_str(), 0, -1);
            if (data == nullptr ||
                zip.FileAdd(archive.get(), file.generic_string().c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
                zip.SourceFree(data);
                throw EFileError("Unable to add " + source + " to the archive: " + zip.StrError(archive.get()));
            }
        }
        if (files.empty()) {
            // libzip writes no file for an empty archive; write the bare end record.
            archive.reset();
            const char emptyArchive[22] = {'P', 'K', 5, 6};
            std::ofstream(temporary, std::ios::binary).write(emptyArchive, sizeof emptyArchive);
        } else if (zip.Close(archive.get()) != 0) {
            throw EFileError("Unable to write to " + archivePath.string() + ": " + zip.StrError(archive.get()));
        } else {
            archive.release(); // zip_close freed it
        }
    });
    // The count is of the files added, so it is zero for a folder holding no regular files.
    return files.size();
}

} // namespace gs
