/*
 * Installs skin and icon-theme zip packages. InstallArchive unpacks the archive into a fresh work
 * folder under TEMP and takes the first regular file matching DocumentMasks as the document.
 * PackageDocumentKind classifies that document, and TargetFolder turns the kind into an installed
 * folder. Every unpacked regular file is then copied flat into that folder through the file
 * replacer. TUnpackedFolder is created as soon as the work folder exists, so the folder is removed
 * on every later return path, including after an unpacking exception.
 */
#include "core/app/PackageInstallation.h"

#include "core/app/AppSettings.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/base/FileServices.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/base/LocalStrings.h"
#include "core/base/TextCase.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/ini/AcceleratedIniFile.h"
#include "core/operations/ZipArchiver.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace gs {

namespace {

// The documents a package may bring, in the order they are looked for.
constexpr const char* DocumentMasks[] = {"*.uis", "*.usf", "*.uff", "*.kps", "*.gctheme"};

constexpr const char* NoDocumentText = "This package does not contain a personality file or is corrupted";
constexpr const char* NoDocumentCaption = "Caution!";
constexpr std::string_view IconThemeProductName = "Glyphcrate";

// The unpacked folder goes whatever happens to the installation.
class TUnpackedFolder {
public:
    explicit TUnpackedFolder(std::string path) : FPath(std::move(path)) {}
    // A folder that cannot be deleted is only logged, so the destructor throws nothing.
    ~TUnpackedFolder()
    {
        if (!DeleteFolderTree(FPath))
            DebugMessage("Unable to delete the unpacked package " + FPath);
    }
    TUnpackedFolder(const TUnpackedFolder&) = delete;
    TUnpackedFolder& operator=(const TUnpackedFolder&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// The value of a key of the package's document, or empty.
std::string DocumentValue(const std::string& document, const std::string& section, const std::string& key)
{
    const TAcceleratedIniFile file(document, IniOptions::Document);
    return file.ReadString(section, key, {});
}

// The plain files among found names: folders and links whose names match a
// mask are not documents and are not copied.
std::vector<std::string> RegularFiles(std::vector<std::string> names)
{
    // symlink_status does not follow links, so a link to a regular file is dropped too; a name
    // whose status cannot be read reports a type other than regular and is dropped as well.
    std::erase_if(names, [](const std::string& name) {
        std::error_code error;
        return std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::regular;
    });
    return names;
}

} // namespace

bool RelativeFolderOfValue(const std::string& value, std::string& folder)
{
    // Backslashes are turned into slashes first so both styles meet the same checks; a leading
    // slash or a drive letter such as "C:" marks the value as absolute.
    std::string path = value;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.starts_with('/') || (path.size() > 1 && path[1] == ':'))
        return false;
    // The folder part keeps its trailing slash; a bare "top.bmp" gives an empty folder, so the
    // files go into the base folder itself.
    const std::string::size_type end = path.rfind('/');
    folder = end == std::string::npos ? std::string() : path.substr(0, end + 1);
    std::string::size_type start = 0;
    // Each segment between slashes is compared whole with "..": "a/../b.bmp" is rejected at its
    // second segment, while "..x/" passes. Because folder ends in a slash, find never returns npos
    // inside the loop.
    while (start < folder.size()) {
        const std::string::size_type next = folder.find('/', start);
        if (folder.compare(start, next - start, "..") == 0)
            return false;
        start = next + 1;
    }
    return true;
}

int PackageDocumentKind(const std::string& documentPath)
{
    // The reader recognises only the documents this edition edits; the
    // others are known by their extensions.
    if (const int detected = TSkinFile::CreateProbe(documentPath, ProbeDocumentMode)->DocumentType(); detected != 0)
        return detected;
    // Reached only when the probe detects nothing; the lower-cased extension makes the comparison
    // case-insensitive, and HardcoreSkinType can only come from the probe.
    const std::string extension = AsciiLowerCase(ExtractFileExt(documentPath));
    if (extension == ".gctheme")
        return IconThemeType;
    if (extension == ".usf")
        return UsfDocumentType;
    if (extension == ".uff")
        return UffDocumentType;
    if (extension == ".kps")
        return PlayerSkinType;
    if (extension == ".uis") {
        const TAcceleratedIniFile file(documentPath, IniOptions::Document);
        return file.SectionExists("BORDERS") ? SkinEngineBordersType : SkinEnginePersonalityType;
    }
    return 0;
}

TPackageInstaller::TPackageInstaller(TCustomIniFile& settings, const TFolderTable& folders, ZipArchiver& zip,
                                     TFileReplacer& replacer, UserPrompt& prompt)
    : FSettings(settings), FFolders(folders), FZip(zip), FReplacer(replacer), FPrompt(prompt)
{
}

std::string TPackageInstaller::TargetFolder(const std::string& document, int kind, const std::string& archivePath)
{
    const std::string packageName = FileNameWithoutExtension(archivePath);
    // The base folder and, for the skins, the value whose folder part names
    // the sub-folder the skin's files belong in.
    Folder base = Folder::TEMP;
    std::string section;
    std::string key;
    std::string subFolder;
    // A theme's sub-folder is the document's own name, a ".usf" or ".uff" package's the archive's
    // name: "Blue.zip" holding "Night.usf" goes into USF/Blue/. The skin kinds take it from a
    // document value below; an unknown kind, including 0, gets no folder.
    switch (kind) {
    case IconThemeType:
        base = Folder::GCTHEMES;
        subFolder = FileNameWithoutExtension(document) + PathDelimiter;
        break;
    case UsfDocumentType:
        base = Folder::USF;
        subFolder = packageName + PathDelimiter;
        break;
    case UffDocumentType:
        base = Folder::UFF;
        subFolder = packageName + PathDelimiter;
        break;
    case SkinEngineBordersType:
        base = Folder::VP;
        section = "BORDERS";
        key = "HorzFrame";
        break;
    case SkinEnginePersonalityType:
        base = Folder::VP;
        section = "PERSONALITY";
        key = "Top";
        break;
    case PlayerSkinType:
        base = Folder::KP;
        section = "PlayerControl";
        key = "ButtonImage";
        break;
    case HardcoreSkinType:
        base = Folder::HC;
        section = "PERSONALITY";
        key = "Top";
        break;
    default:
        return {};
    }
    // Only the kinds that set a key read the document; an absolute value or one with a ".."
    // segment cancels the installation instead of falling back to the base folder.
    if (!key.empty() && !RelativeFolderOfValue(DocumentValue(document, section, key), subFolder)) {
        DebugMessageImportant("The package names a folder outside its installation: [" + section + "] " + key);
        return {};
    }
    // A product that is not installed has no folder; the package would land
    // in the working folder instead.
    const std::string& folder = FFolders.Path(base);
    if (folder.empty()) {
        DebugMessageImportant("No folder to install a package of kind " + std::to_string(kind) + " into");
        return {};
    }
    return IncludeTrailingPathDelimiter(JoinPath(folder, subFolder));
}

void OfferIconThemeProduct(UserPrompt& prompt, const std::function<void(const std::string&)>& openAddress)
{
    const std::string text = FillInText(
        "%s cannot perform the requested operation because %s is not installed on your computer.\nTo download %s "
        "please visit its website at: %s \n\nDo you want to download %s now?",
        {ProductName, IconThemeProductName, IconThemeProductName, IconThemeProductWebAddress, IconThemeProductName});
    // The answer is checked before the opener, so without an opener the question is still asked
    // but Yes does nothing.
    if (prompt.Ask(text, "Caution", PromptButtons::YesNo, PromptIcon::Information) == PromptAnswer::Yes && openAddress)
        openAddress(std::string(IconThemeProductWebAddress));
}

std::string TPackageInstaller::InstallArchive(const std::string& archivePath)
{
    if (SameExtension(archivePath, ".gc") && FFolders.Path(Folder::GCTHEMES).empty()) {
        OfferIconThemeProduct(FPrompt, FOpenAddress);
        return {};
    }
    // The archive's folder is remembered before any step that can fail, so it is stored even when
    // the installation fails.
    FSettings.WriteString(GeneralSection, "RecentZipFolder", ExtractFilePath(archivePath));
    const std::string caption = CurrentApplicationIdentity().Title();
    // A new private folder: a folder of the archive's name that exists under
    // TEMP already is neither written into nor deleted.
    std::string unpackedPath;
    try {
        unpackedPath = CreateWorkFolder(archivePath, FFolders.Path(Folder::TEMP));
    } catch (const Exception& error) {
        FPrompt.Tell(error.what(), caption, PromptIcon::Error);
        return {};
    }
    const TUnpackedFolder unpacked(unpackedPath);
    TUnzipReport report;
    try {
        // An unpacking failure is logged with its reason but told to the user as a package without
        // a document; the unpacked folder's destructor still removes whatever was partly
        // extracted.
        report = FZip.UnZipFiles(unpacked.Path(), archivePath);
    } catch (const Exception& error) {
        DebugMessageImportant(std::string("Unpacking ") + archivePath + ": " + error.what());
        FPrompt.Tell(NoDocumentText, NoDocumentCaption, PromptIcon::Warning);
        return {};
    }
    if (!report.Refused.empty()) {
        std::string text = "These entries of the package were not unpacked:";
        for (const std::string& refused : report.Refused)
            text += "\n" + refused;
        FPrompt.Tell(text, NoDocumentCaption, PromptIcon::Warning);
    }

    std::vector<std::string> documents;
    // The masks are tried in order and the first that yields a regular file wins, so a package
    // holding both a ".uis" and a ".gctheme" installs as a skin.
    for (const char* mask : DocumentMasks) {
        std::vector<std::string> found;
        FindFiles(unpacked.Path(), mask, found, true, true);
        documents = RegularFiles(std::move(found));
        if (!documents.empty())
            break;
    }
    if (documents.empty()) {
        FPrompt.Tell(NoDocumentText, NoDocumentCaption, PromptIcon::Warning);
        return {};
    }
    const std::string& document = documents.front();
    // An unknown kind, an unsafe folder value and a missing base folder all arrive here as an
    // empty target; a target folder that already exists is not an error for create_directories.
    const std::string target = TargetFolder(document, PackageDocumentKind(document), archivePath);
    std::error_code error;
    if (!target.empty())
        std::filesystem::create_directories(target, error);
    if (target.empty() || error) {
        FPrompt.Tell(FillInText("The package cannot be installed: it has no folder to go into.\n%s", {archivePath}),
                     caption, PromptIcon::Warning);
        return {};
    }
    std::vector<std::string> found;
    FindFiles(unpacked.Path(), "*.*", found, true, true);
    // Earlier replace answers are reset so that choices made during a previous installation do not
    // decide this one.
    FReplacer.ResetReplaceAnswers();
    // A file the user chose to keep is no problem; one that could not be
    // copied is told, and the rest is installed all the same.
    std::string failed;
    // Each file is copied under its bare name, so same-named files from different unpacked
    // sub-folders land on one target name and the replacer decides. Only a missing source or an
    // exception counts as a failure.
    for (const std::string& file : RegularFiles(std::move(found))) {
        try {
            if (FReplacer.CopyFileConfirmed(file, JoinPath(target, ExtractFileName(file)), true, false) ==
                TCopyOutcome::SourceMissing)
                failed += "\ncannot copy " + file + ": it is missing";
        } catch (const Exception& failure) {
            failed += "\n" + std::string(failure.what());
        }
    }
    if (!failed.empty())
        FPrompt.Tell("These files of the package could not be installed:" + failed, caption, PromptIcon::Warning);
    // The path is built from the document's name even when its own copy was kept or failed.
    return JoinPath(target, ExtractFileName(document));
}

} // namespace gs
