#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gs {

class TCustomIniFile;
class TPackageInstaller;
class TPictureImportHost;
class TSkinManager;
class UserPrompt;

// What a file given to OpenFile is, by its name.
enum class TFileToOpen {
    Picture,  // any picture kind (ImageKindOfFileName, any case): a new icon from it
    Archive,  // ".zip", ".vpa", ".gc", ".usz": a package to install
    Library,  // numbered icons (".icl", ".exe", ".dll", ".ani") without an icon number: the library window
    Document, // everything else: the list of open documents
};

// The kind of a name. The picture test takes the extension with everything
// after the last dot, so "photo.png,2" is no picture; the other tests ignore
// a ",N" icon number.
TFileToOpen ClassifyFileToOpen(const std::string& path);

// Whether the file a name stands for exists: "library.icl,3" is tested
// without its ",3".
bool FileToOpenExists(const std::string& path);

// The name of a new untitled icon: "Undefined" + number + ".ico"; of a
// new untitled cursor the same with ".cur".
std::string UntitledIconName(int number);
std::string UntitledCursorName(int number);

// The main window's OpenFile: one door for every way of opening a file
// (menus, recent entries, dropped files, start-up). Icons, library icons
// ("file.icl,2", "prog.exe,2") and untitled names go to the list of open
// documents; packages are installed first and the document found in them
// is opened; pictures become new icons through the import dialog when a
// picture import host is set; whole libraries and programs go to the
// library shower when one is set and are otherwise told to the user by name.
class TFileOpener {
public:
    // Both must outlive the opener.
    TFileOpener(TSkinManager& manager, UserPrompt& prompt);

    // The installer of packages, which must outlive the opener; without one
    // packages are told as not supported.
    void SetPackageInstaller(TPackageInstaller* installer) { FInstaller = installer; }

    // False when `mustExist` is set and the file is missing (the caller
    // reports it), when the kind cannot be opened yet, when a package was
    // not installed, or when the document did not open. For a package,
    // `installedDocument` (when given) receives where the package's document
    // was installed, also when it does not open; it stays empty otherwise.
    bool OpenFile(const std::string& path, bool mustExist, std::string* installedDocument = nullptr);
    // A file named from outside the windows (the command line, another
    // program's text command): OpenFile with the existence check, and a
    // missing file is told to the user by its name. False when it did not open.
    bool OpenNamedFile(const std::string& path);
    // Opens a new untitled icon or cursor under the next untitled number.
    bool OpenUntitledIcon();
    bool OpenUntitledCursor();
    // Where pictures go (see NewIconFromImageFile); nullptr tells the user
    // that pictures cannot be opened. The host must outlive the opener.
    void SetPictureImportHost(TPictureImportHost* host) { FPictures = host; }
    // Shows a whole library or program (the library window); returns whether it is shown.
    using TLibraryShower = std::function<bool(const std::string& path)>;
    void SetLibraryShower(TLibraryShower shower) { FLibraryShower = std::move(shower); }

private:
    TSkinManager& FManager;
    UserPrompt& FPrompt;
    TPackageInstaller* FInstaller = nullptr;
    TPictureImportHost* FPictures = nullptr;
    TLibraryShower FLibraryShower;
};

// The start-up opening: the file of the command line (FileArgument) is
// opened with OpenNamedFile. Without one, [GENERAL] LoadRecentlyEdited opens
// the most recent file, and a missing one is told with the message that
// says how to turn that off.
void OpenStartupDocuments(TFileOpener& opener, const std::vector<std::string>& arguments,
                          const TCustomIniFile& settings, UserPrompt& prompt);

// Why the file of the command line cannot be opened, as one line for a start
// from a terminal ("NAME: reason"): the file does not exist, or "FILE,N"
// names an icon the library or program does not have. Empty when the command
// line opens no file (an uninstalling one neither) or neither is the case
// (opening may still fail; the window says why).
std::string StartupFileProblem(const std::vector<std::string>& arguments);

} // namespace gs
