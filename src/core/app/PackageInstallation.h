#pragma once

#include <functional>
#include <string>

namespace gs {

class TCustomIniFile;
class TFileReplacer;
class TFolderTable;
class UserPrompt;
class ZipArchiver;

// The kind numbers of the documents that packages bring.
inline constexpr int SkinEngineBordersType = 2;
inline constexpr int SkinEnginePersonalityType = 3;
inline constexpr int PlayerSkinType = 10;
inline constexpr int HardcoreSkinType = 11;
inline constexpr int UsfDocumentType = 12;
inline constexpr int UffDocumentType = 13;
inline constexpr int IconThemeType = 16;

// Installs zip packages (".zip", ".vpa", ".gc", ".usz") of icon themes and
// skins: the archive is unpacked into a new private folder under TEMP, the
// first document found in it ("*.uis", "*.usf", "*.uff", "*.kps",
// "*.gctheme", searched in this order) tells which installed folder the
// package belongs to, and every unpacked file is copied there without
// sub-folders, asking before it replaces a file. The unpacked folder is
// deleted afterwards whatever happened.
class TPackageInstaller {
public:
    // All must outlive the installer.
    TPackageInstaller(TCustomIniFile& settings, const TFolderTable& folders, ZipArchiver& zip,
                      TFileReplacer& replacer, UserPrompt& prompt);

    // What opens a web address when the user asks for the icon-theme
    // product's download page; without one the offer is not made.
    void SetAddressOpener(std::function<void(const std::string&)> opener) { FOpenAddress = std::move(opener); }

    // Installs the archive and returns the installed path of its document;
    // empty when nothing was installed, after telling the user why. A ".gc"
    // archive needs the icon-theme product (GCTHEMES not empty); without it
    // the download offer is shown instead. Archive entries the zip layer
    // refuses (names climbing out of the folder, links, oversized entries)
    // are not installed and are told to the user, as are files that cannot
    // be copied into the folder.
    std::string InstallArchive(const std::string& archivePath);

private:
    std::string TargetFolder(const std::string& document, int kind, const std::string& archivePath);

    TCustomIniFile& FSettings;
    const TFolderTable& FFolders;
    ZipArchiver& FZip;
    TFileReplacer& FReplacer;
    UserPrompt& FPrompt;
    std::function<void(const std::string&)> FOpenAddress;
};

// Tells that the icon-theme product is not installed and offers its download
// page (caption "Caution", Yes and No); Yes opens the page with `openAddress`.
void OfferIconThemeProduct(UserPrompt& prompt, const std::function<void(const std::string&)>& openAddress);

// The kind of a package's document: the type the document reader detects,
// else the kind its extension stands for (".gctheme" 16, ".usf" 12, ".uff"
// 13, ".kps" 10, ".uis" 2 with a [BORDERS] section, else 3); 0 for none.
int PackageDocumentKind(const std::string& documentPath);

// The folder part of a value naming a file inside an installed folder
// ("Skins/Blue/top.bmp" gives "Skins/Blue/"), or nothing when the value is
// absolute or climbs out with "..": a package never names where outside
// its folder it is installed. Backslashes count as delimiters.
bool RelativeFolderOfValue(const std::string& value, std::string& folder);

} // namespace gs
