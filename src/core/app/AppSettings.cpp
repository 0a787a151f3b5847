/*
 * Maps each [GENERAL] key to a member of TAppSettings through a table of pointers to members, so
 * that reading and writing walk the same list; the Persistence tag of each entry decides whether a
 * start-up read, a shutdown write or both touch it. std::visit picks the bool, int or string
 * overload of ReadKey or WriteKey from the member's type. ReadAppSettings first resets the struct,
 * then reads, then derives the SectionBehaviour flags. The [Paths] folders, the edition name, the
 * locale and the window-restore flag are separate keys read or written directly.
 */
#include "core/app/AppSettings.h"

#include "core/app/FolderTable.h"
#include "core/ini/AcceleratedIniFile.h"

#include <variant>

namespace gs {

namespace {

// When a [GENERAL] key is read and written; keys that are not written at
// shutdown are left as the user or an installer wrote them.
enum class Persistence { ReadAndWritten, ReadOnly, WrittenOnly };

using TMember = std::variant<bool TAppSettings::*, int TAppSettings::*, std::string TAppSettings::*>;

// One table row: the key name in the file, the member it fills and when it is read or written. The
// key name need not match the member, e.g. "StorePngFrom" fills IconPngFromSide.
struct TSettingKey {
    const char* Key;
    // Which alternative of the variant is held picks the typed ReadKey or WriteKey overload at the
    // visit.
    TMember Member;
    Persistence When;
};

using enum Persistence;

// Every [GENERAL] setting in the order of the settings file.
const TSettingKey GeneralKeys[] = {
    {"Debug", &TAppSettings::Debug, ReadOnly},
    {"DescriptiveNames", &TAppSettings::DescriptiveNames, ReadAndWritten},
    {"SimpleMode", &TAppSettings::SimpleMode, ReadAndWritten},
    {"HideUnknownAttributes", &TAppSettings::HideUnknownAttributes, ReadAndWritten},
    {"HideIgnoredAttributes", &TAppSettings::HideIgnoredAttributes, ReadAndWritten},
    {"ShowMenuIcons", &TAppSettings::ShowMenuIcons, ReadAndWritten},
    {"BigIcons", &TAppSettings::BigIcons, ReadAndWritten},
    {"ShowToolbarText", &TAppSettings::ShowToolbarText, ReadAndWritten},
    {"LockToolbars", &TAppSettings::LockToolbars, ReadAndWritten},
    {"ShowDescriptions", &TAppSettings::ShowDescriptions, ReadAndWritten},
    {"ShowShadowAttrs", &TAppSettings::ShowShadowAttrs, ReadAndWritten},
    {"HideMisplacedAttrs", &TAppSettings::HideMisplacedAttrs, ReadAndWritten},
    {"ShowAllSections", &TAppSettings::ShowAllSections, ReadAndWritten},
    {"CacheDefinitions", &TAppSettings::CacheDefinitions, ReadAndWritten},
    {"ClassicOpenSkin", &TAppSettings::ClassicOpenSkin, ReadAndWritten},
    {"AggressivePopups", &TAppSettings::AggressivePopups, ReadAndWritten},
    {"MarginEditorPaintsGrid", &TAppSettings::MarginEditorPaintsGrid, ReadAndWritten},
    {"ShowSectionTips", &TAppSettings::ShowSectionTips, ReadAndWritten},
    {"BackupStyle", &TAppSettings::BackupStyle, ReadAndWritten},
    {"BackupFolder", &TAppSettings::BackupFolder, ReadAndWritten},
    {"BackupCount", &TAppSettings::BackupCount, ReadAndWritten},
    {"SectionBehaviour", &TAppSettings::SectionBehaviour, ReadOnly},
    {"RemeberGrouping", &TAppSettings::RemeberGrouping, ReadOnly},
    {"CustomColourSupport", &TAppSettings::CustomColourSupport, WrittenOnly},
    {"CustomColourRatio", &TAppSettings::CustomColourRatio, ReadAndWritten},
    {"CustomColour", &TAppSettings::CustomColour, ReadAndWritten},
    {"VPColouringBehaviour", &TAppSettings::VPColouringBehaviour, ReadAndWritten},
    {"PreviewBackColorType", &TAppSettings::PreviewBackColorType, ReadAndWritten},
    {"PreviewBackColor", &TAppSettings::PreviewBackColor, ReadAndWritten},
    {"ShowOldMargins", &TAppSettings::ShowOldMargins, ReadAndWritten},
    {"EmulateTGAwithPNG", &TAppSettings::EmulateTGAwithPNG, ReadAndWritten},
    {"StorePngFrom", &TAppSettings::IconPngFromSide, ReadAndWritten},
    {"WMPKPXPaint", &TAppSettings::WMPKPXPaint, ReadOnly},
    {"WMPNoThumbs", &TAppSettings::WMPNoThumbs, ReadOnly},
};

// Only WrittenOnly keys are skipped at start-up, so their value in the file never reaches the
// settings.
bool IsRead(Persistence when) { return when != WrittenOnly; }

// At shutdown the five ReadOnly keys (Debug, SectionBehaviour, RemeberGrouping, WMPKPXPaint,
// WMPNoThumbs) are left as the file has them; EveryKey writes them too.
bool IsWritten(Persistence when, SettingsWriteScope scope)
{
    return scope == SettingsWriteScope::EveryKey || when != ReadOnly;
}

// The member's current value is the default, so a missing or unreadable key leaves the member as
// it was.
void ReadKey(const TCustomIniFile& file, const char* key, bool& value)
{
    value = file.ReadBool(GeneralSection, key, value);
}
void ReadKey(const TCustomIniFile& file, const char* key, int& value)
{
    value = file.ReadInteger(GeneralSection, key, value);
}
void ReadKey(const TCustomIniFile& file, const char* key, std::string& value)
{
    value = file.ReadString(GeneralSection, key, value);
}

void WriteKey(TCustomIniFile& file, const char* key, bool value) { file.WriteBool(GeneralSection, key, value); }
void WriteKey(TCustomIniFile& file, const char* key, int value) { file.WriteInteger(GeneralSection, key, value); }
void WriteKey(TCustomIniFile& file, const char* key, const std::string& value)
{
    file.WriteString(GeneralSection, key, value);
}

} // namespace

// The reset before the loop is what makes every ReadKey default the member initializer rather than
// a value left from an earlier read.
void ReadAppSettings(const TCustomIniFile& file, TAppSettings& settings)
{
    // Each read's default is the value of a freshly made TAppSettings.
    settings = TAppSettings();
    for (const auto& key : GeneralKeys)
        if (IsRead(key.When))
            std::visit([&](auto member) { ReadKey(file, key.Key, settings.*member); }, key.Member);
    // Its key is WrittenOnly and never read, so the stored value is ignored and every start sees
    // false here.
    settings.CustomColourSupport = false;
    // Derived after the loop so it uses the value just read: SectionBehaviour 2 gives IsOne false
    // and IsTwo true, 1 the reverse, and any other value, e.g. 0, makes both false.
    settings.SectionBehaviourIsOne = settings.SectionBehaviour == 1;
    settings.SectionBehaviourIsTwo = settings.SectionBehaviour == 2;
}

void ReadPathSettings(const TCustomIniFile& file, TFolderTable& folders)
{
    // The defaults are the table's own entries, so a missing USFFolder or UFFFolder key keeps
    // whatever the table already held.
    folders.SetPath(Folder::USF, file.ReadString(PathsSection, "USFFolder", folders.Path(Folder::USF)));
    folders.SetPath(Folder::UFF, file.ReadString(PathsSection, "UFFFolder", folders.Path(Folder::UFF)));
    // GtkFolder defaults to empty instead, so a missing key clears any earlier entry.
    folders.SetPath(Folder::GTK, file.ReadString(PathsSection, "GtkFolder", std::string()));
}

// Rows are written in table order, then the four [Paths] folders; HCFolder is written here
// although ReadPathSettings does not read it.
void WriteAppSettings(TCustomIniFile& file, const TAppSettings& settings, const TFolderTable& folders,
                      SettingsWriteScope scope)
{
    for (const auto& key : GeneralKeys)
        if (IsWritten(key.When, scope))
            std::visit([&](auto member) { WriteKey(file, key.Key, settings.*member); }, key.Member);
    file.WriteString(PathsSection, "USFFolder", folders.Path(Folder::USF));
    file.WriteString(PathsSection, "UFFFolder", folders.Path(Folder::UFF));
    file.WriteString(PathsSection, "HCFolder", folders.Path(Folder::HC));
    file.WriteString(PathsSection, "GtkFolder", folders.Path(Folder::GTK));
}

std::string ReadEditionName(const TCustomIniFile& file)
{
    return file.ReadString(BrandingSection, "EditionName", std::string());
}

bool ReadWindowsSizeRestore(const TCustomIniFile& file)
{
    return file.ReadBool(GeneralSection, "WindowsSizeRestore", true);
}

std::string ReadLanguageName(const TCustomIniFile& file)
{
    return file.ReadString(GeneralSection, "Locale", "English");
}

} // namespace gs
