/*
 * Turns an icon file into a work document inside its own temporary folder and back again.
 * IconToDocument either reuses the newest work document left for the same icon or has
 * NewWorkDocument claim a fresh folder and write a marker file naming the icon. WriteDocument then
 * fills that folder with one section and one PNG picture per format. FindWorkDocuments and
 * FreeWorkDocumentName tell which icon a folder belongs to by the marker's text. DocumentToIcon
 * goes the other way, gathering the section images and saving them over the document's source
 * file.
 */
#include "core/icons/IconDocument.h"

#include "core/icons/BitmapList.h"
#include "core/imaging/PngUnit.h"
#include "core/shell/Exceptions.h"
#include "core/shell/FileServices.h"
#include "core/storage/AcceleratedSkinFile.h"
#include "core/storage/SafeSave.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace gs {

namespace fs = std::filesystem;

namespace {

constexpr int MaxWorkNameAttempts = 100;

std::string SectionName(std::size_t number) { return "Icon" + std::to_string(number); }

bool IsOurWorkFolder(const fs::path& folder)
{
    std::error_code error;
    // Either file marks the folder as a work folder. The error_code overloads make a failed check
    // count as absent instead of throwing.
    return fs::exists(folder / WorkFolderMarkerName, error) || fs::exists(folder / WorkDocumentName, error);
}

// A work document path whose folder is free, or ours for the same icon.
// The name generator is shared, so batch workers take names one at a time.
std::string FreeWorkDocumentName(const std::string& iconFileName, const std::string& temporaryFolder)
{
    static std::mutex generatorLock;
    const std::lock_guard lock(generatorLock);
    // A name whose folder does not exist yet is created and returned. A folder whose marker names
    // this icon is emptied and recreated. Any other folder is skipped. After MaxWorkNameAttempts
    // tries this gives up.
    for (int attempt = 0; attempt < MaxWorkNameAttempts; ++attempt) {
        const std::string path = MakeWorkDocumentName(iconFileName, temporaryFolder);
        const fs::path folder = fs::path(path).parent_path();
        std::error_code error;
        if (!fs::exists(folder, error) && fs::create_directories(folder, error))
            return path;
        if (IsOurWorkFolder(folder) && WorkFolderSource(folder.string()) == iconFileName) {
            // The whole leftover folder goes, old work document included, before it is used again.
            DeleteFolderTree(folder.string());
            if (fs::create_directories(folder, error))
                return path;
        }
    }
    throw EFileError("Unable to create temporary file");
}

void WriteDocument(const std::string& iconFileName, const std::string& documentPath)
{
    // Format i becomes section Icon<i>, with its picture Icon<i>.png beside the document.
    TBitmapList formats = TBitmapList::CreateFromFile(iconFileName);
    const std::string folder = ExtractFilePath(documentPath);
    TSkinFile document(documentPath, IconDocumentMode);
    document.WriteString("Source", "File", iconFileName);
    for (std::size_t i = 0; i < formats.Count(); ++i) {
        const TBitmap& bitmap = *formats.Bitmaps(i);
        const std::string image = SectionName(i) + ".png";
        document.WriteIconFormat(SectionName(i), image, bitmap.Width(), bitmap.Height(), formats.BitCount(i));
        // The pictures can be made again from the icon as long as nothing
        // has changed them, so they are not flushed one by one.
        SaveFileAtomically(folder + image, EncodePng(bitmap), TSaveSync::NoFlush);
    }
    // The document file is written only after every picture has been saved.
    document.UpdateFile();
}

} // namespace

std::string WorkFolderSource(const std::string& workFolder)
{
    // A missing marker leaves the stream failed, so the result is an empty string.
    std::ifstream marker(fs::path(workFolder) / WorkFolderMarkerName, std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(marker)), std::istreambuf_iterator<char>());
    // Drops the line ending that NewWorkDocument writes after the name.
    while (!source.empty() && (source.back() == '\n' || source.back() == '\r'))
        source.pop_back();
    return source;
}

std::vector<std::string> FindWorkDocuments(const std::string& iconFileName, const std::string& temporaryFolder)
{
    const std::string prefix = FileNameWithoutExtension(iconFileName) + "_";
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code error;
    // With an error_code, a temporary folder that cannot be listed gives an empty result.
    for (const auto& entry : fs::directory_iterator(temporaryFolder, error)) {
        const fs::path document = entry.path() / WorkDocumentName;
        // A folder matches only when its name starts with the icon's base name and an underscore,
        // it holds a work document, and its marker names exactly this icon path.
        if (entry.is_directory(error) && entry.path().filename().string().starts_with(prefix) &&
            fs::exists(document, error) && WorkFolderSource(entry.path().string()) == iconFileName)
            found.emplace_back(fs::last_write_time(document, error), document.string());
    }
    // Newest work document first, so IconToDocument reuses the one written most recently.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> documents;
    for (auto& [time, path] : found)
        documents.push_back(std::move(path));
    return documents;
}

std::string IconToDocument(const std::string& iconFileName, bool reuse, const std::string& temporaryFolder)
{
    if (reuse) {
        const std::vector<std::string> left = FindWorkDocuments(iconFileName, temporaryFolder);
        if (!left.empty())
            return left.front();
    }
    const std::string documentPath = NewWorkDocument(iconFileName, temporaryFolder);
    try {
        WriteDocument(iconFileName, documentPath);
    } catch (...) {
        // Removes the new folder, marker included, so a half-written document is never found and
        // reused later.
        DeleteFolderTree(ExtractFilePath(documentPath));
        throw;
    }
    return documentPath;
}

std::string NewWorkDocument(const std::string& iconFileName, const std::string& temporaryFolder)
{
    const std::string documentPath = FreeWorkDocumentName(iconFileName, temporaryFolder);
    const std::string folder = ExtractFilePath(documentPath);
    try {
        // The marker holds the icon path and a newline. If saving it fails, the folder is removed
        // again.
        SaveFileAtomically(fs::path(folder) / WorkFolderMarkerName, iconFileName + "\n");
    } catch (...) {
        DeleteFolderTree(folder);
        throw;
    }
    return documentPath;
}

void DocumentToIcon(TSkinFile& document)
{
    TBitmapList formats;
    // Sections without an image are skipped. A missing PixelFormat value reads as "24".
    for (int number = 0; number <= MaxIconFormatSection; ++number) {
        const std::string section = SectionName(static_cast<std::size_t>(number));
        const TBitmap* bitmap = document.GetImage(section, "Image");
        // The image is copied, because the document keeps ownership of its own bitmap.
        if (bitmap != nullptr)
            formats.AddBitmap(document.ReadString(section, "PixelFormat", "24"), std::make_unique<TBitmap>(*bitmap));
    }
    // When no section has an image, the source file is left untouched.
    if (!formats.Empty())
        formats.SaveToFile(document.SourceFileName());
}

} // namespace gs
