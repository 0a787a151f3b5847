/*
 * Converts between icon files and work documents kept in work folders under a temporary folder.
 * IconToDocument reads the icon's formats first, then makes a fresh folder holding a marker that
 * names the icon file, one section and one PNG picture per format, and a stored-images icon file
 * with each format's image as it was read. DocumentToIcon reverses this: it reads the sections
 * back and pairs each with its stored image by position. The marker lets FindWorkDocuments
 * recognise folders a crashed run left behind, newest first, and IconToDocument with reuse returns
 * the newest instead of converting again. When writing fails after the folder exists, the whole
 * folder is deleted before the error is passed on.
 */
#include "core/document/IconDocument.h"

#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/base/FileReading.h"
#include "core/base/FileServices.h"
#include "core/base/SafeSave.h"
#include "core/base/TextCase.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/DocumentPreferences.h"
#include "core/icons/BinaryReading.h"
#include "core/icons/BitmapList.h"
#include "core/imaging/PngUnit.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace gs {

namespace fs = std::filesystem;

namespace {

// Sections are named Icon plus the decimal position, so format 0 is "Icon0" and format 12 is
// "Icon12"; FormatsOf and SetFormatEncodings probe the same names from 0 to MaxIconFormatSection.
std::string SectionName(std::size_t number) { return "Icon" + std::to_string(number); }

// A leftover work folder is only ours to recover when it is a real folder of
// this user: in a shared temporary folder anyone may plant a folder or a link
// with a marker naming our file.
bool IsOwnFolder(const fs::path& folder)
{
    // lstat describes a link itself rather than its target, so a link to a folder fails the
    // S_ISDIR test; the owner must also equal the effective user id.
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

// Every encoding other than Png is written as "Bitmap"; EncodingNamed reads both back without
// regard to ASCII case.
const char* EncodingName(TFormatEncoding encoding) { return encoding == TFormatEncoding::Png ? "PNG" : "Bitmap"; }

std::optional<TFormatEncoding> EncodingNamed(const std::string& name)
{
    // Any other value, including an empty one, gives nullopt and leaves the format's encoding
    // unset.
    if (AsciiLowerCase(name) == "png")
        return TFormatEncoding::Png;
    if (AsciiLowerCase(name) == "bitmap")
        return TFormatEncoding::Bitmap;
    return std::nullopt;
}

// The images of the formats as they were read, in the order of the sections,
// kept in one icon file beside the document, so that saving can write every
// format nobody changed exactly as it was.
void WriteStoredImages(const TBitmapList& formats, const std::string& folder)
{
    // Only formats with a stored image are added, so a position in the kept file counts stored
    // formats alone; WriteDocument numbers StoredImage the same way, e.g. when only Icon1 and
    // Icon3 have one, they get 0 and 1.
    TMultiResIcon stored;
    stored.SetResourceType(formats.ResourceType());
    for (std::size_t i = 0; i < formats.Count(); ++i)
        if (formats.Storage(i).Stored)
            stored.Images().Add(formats.Storage(i).Stored->CreateCopy());
    const TByteBlock bytes = stored.SaveToBytes();
    // When SaveToBytes yields no bytes no file is written, and ReadStoredImages then finds none.
    if (!bytes.empty())
        SaveFileAtomically(JoinPath(folder, StoredImagesName),
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           TSaveSync::NoFlush);
}

void WriteDocument(const TBitmapList& formats, const std::string& iconFileName, const std::string& documentPath,
                   const TImageWriteOptions& writeOptions)
{
    // The PNG pictures and the stored-images file go into the folder of the document file.
    const std::string folder = ExtractFilePath(documentPath);
    TSkinFile document(documentPath, IconDocumentMode);
    document.WriteString("Source", "File", iconFileName);
    if (!formats.IconName().empty())
        document.WriteString("Source", "Name", formats.IconName());
    // Hot spots are written only for cursor resources; StorageOfSection reads them back with a
    // default of 0.
    const bool cursor = formats.ResourceType() == CursorResourceType;
    int storedIndex = 0;
    for (std::size_t i = 0; i < formats.Count(); ++i) {
        const TBitmap& bitmap = *formats.Bitmaps(i);
        const TFormatStorage& storage = formats.Storage(i);
        const std::string section = SectionName(i);
        const std::string image = section + ".png";
        document.WriteIconFormat(section, image, bitmap.Width(), bitmap.Height(), formats.BitCount(i));
        // A format without an encoding gets no Encoding key; SetFormatEncodings can fill it in
        // later.
        if (storage.Encoding)
            document.WriteString(section, "Encoding", EncodingName(*storage.Encoding));
        if (storage.Stored)
            document.WriteInteger(section, "StoredImage", storedIndex++);
        if (cursor) {
            document.WriteInteger(section, "HotspotX", storage.HotspotX);
            document.WriteInteger(section, "HotspotY", storage.HotspotY);
        }
        // The pictures can be made again from the icon as long as nothing
        // has changed them, so they are neither packed nor flushed one by
        // one: the window that opens reads them back at once.
        SaveFileAtomically(JoinPath(folder, image), EncodePng(bitmap, writeOptions.Software, TPngPacking::Scratch),
                           TSaveSync::NoFlush);
    }
    // The stored images and the document itself are written only after every picture; anything
    // thrown here reaches IconToDocument, which deletes the folder.
    WriteStoredImages(formats, folder);
    document.UpdateFile();
}

// The images WriteStoredImages kept; none when there are none or they cannot
// be read (every format is then encoded afresh).
TMultiResIcon ReadStoredImages(const std::string& folder)
{
    TMultiResIcon stored;
    try {
        if (const auto bytes = ReadFileIfExists(JoinPath(folder, StoredImagesName)))
            stored.LoadFromBytes(AsBytes(*bytes));
    } catch (const Exception& error) {
        // Only gs::Exception is caught; the partly read list is cleared so that no format is
        // paired with a wrong image and every one is encoded afresh.
        DebugMessage("The stored images of " + folder + " cannot be read: " + error.what());
        stored.Images().Clear();
    }
    return stored;
}

// How the document's formats are stored when it is saved.
TFormatStorage StorageOfSection(TSkinFile& document, const std::string& section, const TMultiResIcon& stored)
{
    TFormatStorage storage;
    storage.Encoding = EncodingNamed(document.ReadString(section, "Encoding", ""));
    // -1 means the section has no stored image.
    const int storedIndex = document.ReadInteger(section, "StoredImage", -1);
    if (const TIconImage* image = storedIndex >= 0 ? stored.Images()[static_cast<std::size_t>(storedIndex)] : nullptr)
        storage.Stored = image->CreateCopy();
    // Hot spots are clamped to 0..65535 before narrowing, so -5 becomes 0 and 70000 becomes 65535
    // instead of wrapping.
    storage.HotspotX = static_cast<std::uint16_t>(std::clamp(document.ReadInteger(section, "HotspotX", 0), 0, 0xFFFF));
    storage.HotspotY = static_cast<std::uint16_t>(std::clamp(document.ReadInteger(section, "HotspotY", 0), 0, 0xFFFF));
    return storage;
}

TIconEncodingRules EncodingRulesOf(const TSkinFile& document)
{
    const TDocumentPreferences* preferences = document.Preferences();
    // Without preferences the default-constructed rules apply.
    return preferences != nullptr ? PngFromSetting(preferences->IconPngFromSide) : TIconEncodingRules{};
}

} // namespace

std::string WorkFolderSource(const std::string& workFolder)
{
    // A work folder without a readable marker stands for no file.
    std::string source;
    try {
        // An EFileError while reading is treated like a missing marker and gives an empty source.
        source = ReadFileIfExists(fs::path(workFolder) / WorkFolderMarkerName).value_or(std::string());
    } catch (const EFileError&) {
    }
    // Trailing CR and LF are stripped, so the "\n" that WriteWorkFolderSource appends, or a
    // "\r\n", does not spoil the comparison with an icon file name.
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
    // Candidate folders must begin with the icon's name without extension and an underscore, e.g.
    // "app_" for "app.ico".
    const std::string prefix = FileNameWithoutExtension(iconFileName) + "_";
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code error;
    // With an error code, a missing or unreadable temporary folder gives no entries instead of
    // throwing.
    for (const auto& entry : fs::directory_iterator(temporaryFolder, error)) {
        const fs::path document = entry.path() / WorkDocumentName;
        // The marker must hold exactly the same string as iconFileName, so the same icon reached
        // by another spelling of its path is not matched.
        if (entry.path().filename().string().starts_with(prefix) && IsOwnFolder(entry.path()) &&
            fs::exists(document, error) && WorkFolderSource(entry.path().string()) == iconFileName)
            found.emplace_back(fs::last_write_time(document, error), document.string());
    }
    // Sorted by the document file's write time, newest first; a time that could not be read is
    // file_time_type::min() and sorts last.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> documents;
    for (auto& [time, path] : found)
        documents.push_back(std::move(path));
    return documents;
}

std::string IconToDocument(const std::string& iconFileName, bool reuse, const std::string& temporaryFolder,
                           const TImageWriteOptions& writeOptions, std::vector<std::string>* leftOut)
{
    // Cleared first so that a reused document reports no left-out formats.
    if (leftOut != nullptr)
        leftOut->clear();
    if (reuse) {
        const std::vector<std::string> left = FindWorkDocuments(iconFileName, temporaryFolder);
        if (!left.empty())
            return left.front();
    }
    // The icon is read before any folder exists, so an unreadable icon leaves nothing on disk.
    const TBitmapList formats = TBitmapList::CreateFromFile(iconFileName);
    const std::string documentPath = NewWorkDocument(iconFileName, temporaryFolder);
    try {
        WriteDocument(formats, iconFileName, documentPath, writeOptions);
    } catch (...) {
        // The document's folder is the work folder NewWorkDocument made; it is removed as a whole
        // and the error rethrown.
        DeleteFolderTree(ExtractFilePath(documentPath));
        throw;
    }
    // Problems are reported only once the document was written.
    if (leftOut != nullptr)
        *leftOut = formats.Problems();
    return documentPath;
}

std::string NewWorkDocument(const std::string& iconFileName, const std::string& temporaryFolder)
{
    // When the marker cannot be written the new folder is removed, so no folder without a marker
    // is left in the temporary folder.
    const std::string folder = CreateWorkFolder(iconFileName, temporaryFolder);
    try {
        WriteWorkFolderSource(folder, iconFileName);
    } catch (...) {
        DeleteFolderTree(folder);
        throw;
    }
    return JoinPath(folder, WorkDocumentName);
}

namespace {

// The formats of the document, with how they were stored when `stored`
// holds the images they were read from.
TBitmapList FormatsOf(TSkinFile& document, const TMultiResIcon* stored)
{
    TBitmapList formats;
    // Every number is probed and gaps are allowed: a document with only Icon0 and Icon5 gives two
    // formats.
    for (int number = 0; number <= MaxIconFormatSection; ++number) {
        const std::string section = SectionName(static_cast<std::size_t>(number));
        const TBitmap* bitmap = document.GetImage(section, "Image");
        // Sections without a readable Image are skipped; the bitmap is copied for the list, and a
        // missing PixelFormat counts as "24".
        if (bitmap != nullptr)
            formats.AddBitmap(document.ReadString(section, "PixelFormat", "24"), std::make_unique<TBitmap>(*bitmap),
                              stored ? StorageOfSection(document, section, *stored) : TFormatStorage{});
    }
    return formats;
}

} // namespace

TBitmapList DocumentFormats(TSkinFile& document) { return FormatsOf(document, nullptr); }

std::vector<std::string> DocumentToIcon(TSkinFile& document)
{
    // The stored images come from the folder of the document file, where WriteDocument put them.
    const TMultiResIcon stored = ReadStoredImages(ExtractFilePath(document.FileName()));
    // An empty stored list still yields formats; they just carry no stored image.
    const TBitmapList formats = FormatsOf(document, &stored);
    // An icon without formats is no icon: refuse rather than report a save
    // that wrote nothing.
    if (formats.Empty())
        throw EIconError("'" + ExtractFileName(document.SourceFileName()) +
                         "' has no formats, so it was not saved. Add a format, then save again.");
    // The returned sentences are those SaveToFile gives for the formats it left out.
    return formats.SaveToFile(document.SourceFileName(), EncodingRulesOf(document));
}

void SetFormatEncodings(TSkinFile& document, const TIconEncodingRules& rules)
{
    for (int number = 0; number <= MaxIconFormatSection; ++number) {
        const std::string section = SectionName(static_cast<std::size_t>(number));
        // Missing sections and sections whose Encoding is already recognised are left alone; an
        // unrecognised value is replaced.
        if (!document.SectionExists(section) || EncodingNamed(document.ReadString(section, "Encoding", "")))
            continue;
        // A missing Width or Height counts as 0 and a missing PixelFormat as 24 when the rules
        // choose.
        const TFormatEncoding encoding =
            rules.EncodingFor(document.ReadInteger(section, "Width", 0), document.ReadInteger(section, "Height", 0),
                              document.ReadInteger(section, "PixelFormat", 24));
        document.WriteString(section, "Encoding", EncodingName(encoding));
    }
}

bool CanWriteIconFile(const std::string& fileName)
{
    // The extension is compared in ASCII lower case, so "App.EXE" is refused too; a bare name
    // without a folder is refused as well.
    const std::string extension = AsciiLowerCase(ExtractFileExt(fileName));
    return !ExtractFilePath(fileName).empty() && extension != ".exe" && extension != ".dll";
}

} // namespace gs
