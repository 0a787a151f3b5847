/*
 * Decides what kind of file a name stands for and routes it to the package installer, the picture
 * import, the library shower or the skin manager's open documents. ClassifyFileToOpen and
 * FileToOpenExists work from the name alone; TFileOpener::OpenFile is the single entry that the
 * other opener methods and OpenStartupDocuments all go through. StartupFileProblem checks the same
 * command-line file independently and returns the reason as text.
 */
#include "core/app/FileOpening.h"

#include "core/app/AppSettings.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/CommandLine.h"
#include "core/app/PackageInstallation.h"
#include "core/app/PictureImport.h"
#include "core/app/RecentFiles.h"
#include "core/app/SkinManager.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/TextCase.h"
#include "core/base/UserPrompt.h"
#include "core/icons/IconContainerKinds.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <filesystem>

namespace gs {

namespace {

// Exact, case-sensitive comparison; the caller lower-cases the extension first.
bool IsOneOf(const std::string& text, std::initializer_list<std::string_view> words)
{
    return std::find(words.begin(), words.end(), text) != words.end();
}

constexpr const char* NoSuchFileText = "There is no such file. Check its name and folder.";

// Only the three kinds without a handler produce text; Document gives an empty string, which
// OpenFile never shows because documents go to the manager.
std::string NotYetSupported(TFileToOpen kind, const std::string& path)
{
    switch (kind) {
    case TFileToOpen::Picture:
        return FillInText("New icons are made from pictures in the import dialog, which this version does not "
                          "have yet.\n%s",
                          {path});
    case TFileToOpen::Archive:
        return FillInText("Installing packages is not supported by this version yet.\n%s", {path});
    case TFileToOpen::Library:
        return FillInText("Whole icon libraries and programs are shown in the icon library window, which this "
                          "version does not have yet. To open one of their icons, add a comma and its number to "
                          "the name (\"%s,0\" is the first).",
                          {path});
    case TFileToOpen::Document:
        break;
    }
    return {};
}

} // namespace

TFileToOpen ClassifyFileToOpen(const std::string& path)
{
    // The picture test comes first, so a picture extension is a picture even when another test
    // would also match it.
    if (ImageKindOfFileName(path) != ikOther)
        return TFileToOpen::Picture;
    const std::string extension = AsciiLowerCase(ExtractFileExt(path));
    // ".gc" is among the archives, so it is installed as a package rather than opened as a
    // document.
    if (IsOneOf(extension, {".zip", ".vpa", ".gc", ".usz"}))
        return TFileToOpen::Archive;
    const std::optional<TIconContainerKind> container = IconContainerKindOfName(path);
    // With a ",N" icon number a many-icon container falls through to Document, so that one icon
    // opens; without a number it is a Library.
    if (container && HoldsManyIcons(*container) && !TIconSourceName::Parse(path).Index)
        return TFileToOpen::Library;
    return TFileToOpen::Document;
}

bool FileToOpenExists(const std::string& path)
{
    std::error_code error;
    // The error_code overload does not throw, and any error counts as absent; only regular files
    // count, so a folder name is missing.
    return !path.empty() && std::filesystem::is_regular_file(TIconSourceName::Parse(path).File, error);
}

std::string UntitledIconName(int number) { return "Undefined" + std::to_string(number) + ".ico"; }

std::string UntitledCursorName(int number) { return "Undefined" + std::to_string(number) + ".cur"; }

TFileOpener::TFileOpener(TSkinManager& manager, UserPrompt& prompt) : FManager(manager), FPrompt(prompt) {}

bool TFileOpener::OpenFile(const std::string& path, bool mustExist, std::string* installedDocument)
{
    // Untitled names pass mustExist false because no such file exists on disk.
    if (mustExist && !FileToOpenExists(path))
        return false;
    const TFileToOpen kind = ClassifyFileToOpen(path);
    // Without an installer an archive falls through to the not-supported message below.
    if (kind == TFileToOpen::Archive && FInstaller != nullptr) {
        // The package's document takes the place of the archive.
        const std::string document = FInstaller->InstallArchive(path);
        if (installedDocument != nullptr)
            *installedDocument = document;
        // The installed document goes back through this method with mustExist set, so it is
        // classified again; an empty name means the install failed.
        return !document.empty() && OpenFile(document, true);
    }
    // Only an Imported outcome counts as opened; every other outcome gives false.
    if (kind == TFileToOpen::Picture && FPictures != nullptr)
        return NewIconFromImageFile(path, FManager, *FPictures, FPrompt) == TNewIconOutcome::Imported;
    if (kind == TFileToOpen::Library && FLibraryShower)
        return FLibraryShower(path);
    // Reached for a picture, archive or library whose handler is not set.
    if (kind != TFileToOpen::Document) {
        FPrompt.Tell(NotYetSupported(kind, path), CurrentApplicationIdentity().Title(), PromptIcon::Information);
        return false;
    }
    // Documents include untitled names and numbered library icons; a null result from the manager
    // means it did not open.
    return FManager.Open(path) != nullptr;
}

bool TFileOpener::OpenNamedFile(const std::string& path)
{
    // The missing-file message comes from here, since OpenFile only returns false.
    if (FileToOpenExists(path))
        return OpenFile(path, true);
    FPrompt.Tell(path + ":\n" + NoSuchFileText, LocalText(GeneralText::zqMainNoFileWarningTitle), PromptIcon::Error);
    return false;
}

bool TFileOpener::OpenUntitledIcon() { return OpenFile(UntitledIconName(NextUntitledNumber()), false); }

bool TFileOpener::OpenUntitledCursor() { return OpenFile(UntitledCursorName(NextUntitledNumber()), false); }

void OpenStartupDocuments(TFileOpener& opener, const std::vector<std::string>& arguments,
                          const TCustomIniFile& settings, UserPrompt& prompt)
{
    // A command-line file replaces the recent-file opening entirely, even when it fails to open.
    if (const std::string file = FileArgument(arguments); !file.empty()) {
        opener.OpenNamedFile(file);
        return;
    }
    // The recent file is opened only with the setting on, and the message is shown only when
    // opening failed and the file is missing; a recent file that exists but fails to open gets no
    // message here.
    if (settings.ReadBool(GeneralSection, "LoadRecentlyEdited", false) &&
        !opener.OpenFile(RecentFileAt(settings, 0), true) && !FileToOpenExists(RecentFileAt(settings, 0)))
        prompt.Tell(LocalText(GeneralText::zqMainLoadRecentNotFound), LocalText(GeneralText::zqMainNoFileWarningTitle),
                    PromptIcon::Error);
}

std::string StartupFileProblem(const std::vector<std::string>& arguments)
{
    const std::string file = FileArgument(arguments);
    // An uninstalling command line reports nothing even when it names a file.
    if (file.empty() || ParseCommandLineSwitches(arguments).UninstallMode)
        return {};
    if (!FileToOpenExists(file))
        return file + ": " + NoSuchFileText;
    // An empty text from MissingLibraryIconText means no problem was found, so the whole result is
    // then empty.
    const std::string missingIcon = MissingLibraryIconText(file);
    return missingIcon.empty() ? std::string() : file + ": " + missingIcon;
}

} // namespace gs
