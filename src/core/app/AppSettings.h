#pragma once

#include "core/app/ApplicationIdentity.h"
#include "core/base/FileServices.h"
#include "core/document/DocumentPreferences.h"

#include <string>

namespace gs {

class TCustomIniFile;
class TFolderTable;

inline constexpr const char* GeneralSection = "GENERAL";
inline constexpr const char* PathsSection = "Paths";
inline constexpr const char* BrandingSection = "Branding";
inline constexpr const char* WindowsSection = "Windows";

// The application-wide settings of [GENERAL], read once at start-up and
// written back at shutdown. The initial values are the defaults. The
// preferences documents follow are among them; the program hands documents
// those as they are.
struct TAppSettings : TDocumentPreferences {
    bool Debug = BuildVersionInfo().Debug;
    bool SimpleMode = true;
    bool HideUnknownAttributes = false;
    bool HideIgnoredAttributes = true;
    bool ShowMenuIcons = false;
    bool BigIcons = false;
    bool ShowToolbarText = false;
    bool LockToolbars = true;
    bool ShowDescriptions = false;
    bool HideMisplacedAttrs = true;
    bool ShowAllSections = true;
    bool ClassicOpenSkin = false;
    bool AggressivePopups = false;
    bool MarginEditorPaintsGrid = true;
    bool ShowSectionTips = true;
    int BackupStyle = 1;
    std::string BackupFolder = "Backup";
    int BackupCount = 10;
    // Derived from SectionBehaviour when it is read.
    bool SectionBehaviourIsOne = false;
    bool SectionBehaviourIsTwo = true;
    bool RemeberGrouping = true;
    // Never read: every start begins without custom colours.
    bool CustomColourSupport = false;
    int CustomColourRatio = 50;
    int CustomColour = 255;
    bool VPColouringBehaviour = true;
    int PreviewBackColorType = 0;
    int PreviewBackColor = 0xFF00FF;
    bool ShowOldMargins = false;
    bool EmulateTGAwithPNG = false;
    bool WMPKPXPaint = false;
    bool WMPNoThumbs = false;

    TBackupPolicy BackupPolicy() const { return {BackupStyle, BackupFolder, BackupCount}; }
};

// Reads every [GENERAL] setting that is read at start-up, each with its
// default; CustomColourSupport becomes false.
void ReadAppSettings(const TCustomIniFile& file, TAppSettings& settings);
// Reads [Paths] USFFolder and UFFFolder (their defaults are the entries
// already in the table) and GtkFolder (default empty) into the folder table.
void ReadPathSettings(const TCustomIniFile& file, TFolderTable& folders);

// Which keys a write covers: at shutdown only those the program writes back;
// for an installation every key, so that the file lists every setting.
enum class SettingsWriteScope { Shutdown, EveryKey };

// Writes the [GENERAL] settings and the [Paths] folders (USFFolder, UFFFolder,
// HCFolder and GtkFolder from their folder-table entries).
void WriteAppSettings(TCustomIniFile& file, const TAppSettings& settings, const TFolderTable& folders,
                      SettingsWriteScope scope);

// [Branding] EditionName, default empty.
std::string ReadEditionName(const TCustomIniFile& file);
// [GENERAL] WindowsSizeRestore, default true: whether windows get their saved places back.
bool ReadWindowsSizeRestore(const TCustomIniFile& file);
// [GENERAL] Locale, default "English": the name of the current language.
std::string ReadLanguageName(const TCustomIniFile& file);

} // namespace gs
