#include "core/document/IconDocument.h"

#include "core/base/Exceptions.h"
#include "core/base/FileReading.h"
#include "core/base/FileServices.h"
#include "core/base/SafeSave.h"
#include "core/base/TextCase.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/icons/BitmapList.h"
#include "core/imaging/PngUnit.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace gs {

namespace fs = std::filesystem;

namespace {

std::string SectionName(std::size_t number) { return "Icon" + std::to_string(number); }

// A leftover work folder is only ours to recover when it is a real folder of
// this user: in a shared temporary folder anyone may plant a folder or a link
// with a marker naming our file.
bool IsOwnFolder(const fs::path& folder)
{
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

void WriteDocument(const std::string& iconFileName, const std::string& documentPath,
                   const TImageWriteOptions& writeOptions)
{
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
        SaveFileAtomically(JoinPath(folder, image), EncodePng(bitmap, writeOptions.Software), TSaveSync::NoFlush);
    }
    document.UpdateFile();
}

} // namespace

std::string WorkFolderSource(const std::string& workFolder)
{
    // A work folder without a readable marker stands for no file.
    std::string source;
    try {
        source = ReadFileIfExists(fs::path(workFolder) / WorkFolderMarkerName).value_or(std::string());
    } catch (const EFileError&) {
    }
    while (!source.empty() && (source.back() == '\n' || source.back() == '\r'))
        source.pop_back();
    return source;
}

void WriteWorkFolderSource(const std::string& workFolder, const std::string& iconFileName)
{
    SaveFileAtomically(JoinPath(workFolder, WorkFolderMarkerName), iconFileName + "\n");
}

std::vector<std::string> FindWorkDocuments(const std::string& iconFileName, const std::string& temporaryFolder)
{
    const std::string prefix = FileNameWithoutExtension(iconFileName) + "_";
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(temporaryFolder, error)) {
        const fs::path document = entry.path() / WorkDocumentName;
        if (entry.path().filename().string().starts_with(prefix) && IsOwnFolder(entry.path()) &&
            fs::exists(document, error) && WorkFolderSource(entry.path().string()) == iconFileName)
            found.emplace_back(fs::last_write_time(document, error), document.string());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> documents;
    for (auto& [time, path] : found)
        documents.push_back(std::move(path));
    return documents;
}

std::string IconToDocument(const std::string& iconFileName, bool reuse, const std::string& temporaryFolder,
                           const TImageWriteOptions& writeOptions)
{
    if (reuse) {
        const std::vector<std::string> left = FindWorkDocuments(iconFileName, temporaryFolder);
        if (!left.empty())
            return left.front();
    }
    const std::string documentPath = NewWorkDocument(iconFileName, temporaryFolder);
    try {
        WriteDocument(iconFileName, documentPath, writeOptions);
    } catch (...) {
        DeleteFolderTree(ExtractFilePath(documentPath));
        throw;
    }
    return documentPath;
}

std::string NewWorkDocument(const std::string& iconFileName, const std::string& temporaryFolder)
{
    const std::string folder = CreateWorkFolder(iconFileName, temporaryFolder);
    try {
        WriteWorkFolderSource(folder, iconFileName);
    } catch (...) {
        DeleteFolderTree(folder);
        throw;
    }
    return JoinPath(folder, WorkDocumentName);
}

void DocumentToIcon(TSkinFile& document)
{
    TBitmapList formats;
    for (int number = 0; number <= MaxIconFormatSection; ++number) {
        const std::string section = SectionName(static_cast<std::size_t>(number));
        const TBitmap* bitmap = document.GetImage(section, "Image");
        if (bitmap != nullptr)
            formats.AddBitmap(document.ReadString(section, "PixelFormat", "24"), std::make_unique<TBitmap>(*bitmap));
    }
    if (!formats.Empty())
        formats.SaveToFile(document.SourceFileName());
}

bool CanWriteIconFile(const std::string& fileName)
{
    const std::string extension = AsciiLowerCase(ExtractFileExt(fileName));
    return !ExtractFilePath(fileName).empty() && extension != ".exe" && extension != ".dll";
}

} // namespace gs
