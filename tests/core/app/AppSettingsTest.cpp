/*
 * Tests reading and writing application settings through inis parsed from in-memory text. Settings
 * read from one ini are written to another, and its sections are compared line by line, in file
 * order, with the expected defaults. Two write scopes are covered: EveryKey writes every key,
 * while Shutdown leaves some keys out and keeps the file's own values for them. Path settings fill
 * a folder table in which the HC folder keeps its own value, and separate readers give the edition
 * name, the window size restore flag and the language.
 */
#include "core/app/AppSettings.h"

#include "core/app/FolderTable.h"
#include "core/ini/AcceleratedIniFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace gs {
namespace {

std::unique_ptr<TAcceleratedIniFile> IniFromText(const std::string& text)
{
    std::istringstream stream(text);
    return std::make_unique<TAcceleratedIniFile>(stream, false, false);
}

// Each entry is "key=value", in the order of the section, which lets a whole section be compared
// with a list.
std::vector<std::string> Lines(const TAcceleratedIniFile& ini, const std::string& section)
{
    TStrings lines;
    ini.ReadSectionValues(section, lines);
    return lines;
}

// Only the key names of a section, in order.
std::vector<std::string> Keys(const TAcceleratedIniFile& ini, const std::string& section)
{
    TStrings keys;
    ini.ReadSection(section, keys);
    return keys;
}

// Every [GENERAL] key with its default, in the order of the settings file.
std::vector<std::string> DefaultGeneralLines()
{
    // Debug's default follows the build, so this list holds for both debug and release test
    // builds.
    return {std::string("Debug=") + (BuildVersionInfo().Debug ? "1" : "0"),
            "DescriptiveNames=1",       "SimpleMode=1",         "HideUnknownAttributes=0",
            "HideIgnoredAttributes=1",  "ShowMenuIcons=0",      "BigIcons=0",
            "ShowToolbarText=0",        "LockToolbars=1",       "ShowDescriptions=0",
            "ShowShadowAttrs=1",        "HideMisplacedAttrs=1", "ShowAllSections=1",
            "CacheDefinitions=1",       "ClassicOpenSkin=0",    "AggressivePopups=0",
            "MarginEditorPaintsGrid=1", "ShowSectionTips=1",    "BackupStyle=1",
            "BackupFolder=Backup",      "BackupCount=10",       "SectionBehaviour=2",
            "RemeberGrouping=1",        "CustomColourSupport=0", "CustomColourRatio=50",
            "CustomColour=255",         "VPColouringBehaviour=1", "PreviewBackColorType=0",
            "PreviewBackColor=16711935", "ShowOldMargins=0",    "EmulateTGAwithPNG=0",
            "StorePngFrom=256",         "WMPKPXPaint=0",        "WMPNoThumbs=0"};
}

// The folder table for an application folder of /app/, with the HC folder set by hand to the path
// the path tests expect it to keep.
TFolderTable DefaultFolders()
{
    TFolderTable folders;
    SetApplicationFolders(folders, "/app/");
    folders.SetPath(Folder::HC, "/app/My Handcloak Skins/");
    return folders;
}

TEST(AppSettingsTest, AnEmptyFileGivesEveryDefault)
{
    const auto ini = IniFromText("");
    TAppSettings settings;
    // A value set before reading must be replaced by the default, so reading an empty file resets
    // it rather than leaving it alone.
    settings.BackupCount = 99;
    ReadAppSettings(*ini, settings);

    const auto out = IniFromText("");
    // EveryKey writes the whole [GENERAL] section in file order, and BackupCount comes out as 10,
    // not 99.
    WriteAppSettings(*out, settings, DefaultFolders(), SettingsWriteScope::EveryKey);
    EXPECT_EQ(Lines(*out, GeneralSection), DefaultGeneralLines());
    EXPECT_EQ(Lines(*out, PathsSection),
              (std::vector<std::string>{"USFFolder=/app/Universal Skins/",
                                        "UFFFolder=/app/Universal FreeForm Skins/",
                                        "HCFolder=/app/My Handcloak Skins/", "GtkFolder="}));
    // SectionBehaviour defaults to 2, which sets SectionBehaviourIsTwo and clears
    // SectionBehaviourIsOne.
    EXPECT_FALSE(settings.SectionBehaviourIsOne);
    EXPECT_TRUE(settings.SectionBehaviourIsTwo);
}

TEST(AppSettingsTest, ShutdownWritesOnlyTheKeysThatAreWrittenBack)
{
    const auto out = IniFromText("");
    WriteAppSettings(*out, TAppSettings(), DefaultFolders(), SettingsWriteScope::Shutdown);
    std::vector<std::string> expected;
    for (const auto& line : DefaultGeneralLines()) {
        const std::string key = line.substr(0, line.find('='));
        // These five keys are left out at shutdown; every other key keeps its place in file order.
        if (key != "Debug" && key != "SectionBehaviour" && key != "RemeberGrouping" && key != "WMPKPXPaint" &&
            key != "WMPNoThumbs")
            expected.push_back(key);
    }
    EXPECT_EQ(Keys(*out, GeneralSection), expected);
    EXPECT_EQ(Keys(*out, PathsSection),
              (std::vector<std::string>{"USFFolder", "UFFFolder", "HCFolder", "GtkFolder"}));
}

TEST(AppSettingsTest, ReadsStoredValuesLeniently)
{
    // Truth values are read from words such as Yes, True, Enabled and False, and BackupCount=0x10
    // is read as hexadecimal, giving 16.
    const auto ini = IniFromText("[GENERAL]\n"
                                 "Debug=Yes\nSimpleMode=False\nBigIcons=Enabled\nBackupStyle=3\n"
                                 "BackupFolder=Old Copies\nBackupCount=0x10\nSectionBehaviour=1\n"
                                 "RemeberGrouping=0\nCustomColourSupport=1\n"
                                 "WMPNoThumbs=True\nShowOldMargins=maybe\n");
    TAppSettings settings;
    ReadAppSettings(*ini, settings);
    EXPECT_TRUE(settings.Debug);
    EXPECT_FALSE(settings.SimpleMode);
    EXPECT_TRUE(settings.BigIcons);
    EXPECT_EQ(settings.BackupStyle, 3);
    EXPECT_EQ(settings.BackupFolder, "Old Copies");
    EXPECT_EQ(settings.BackupCount, 16);
    EXPECT_EQ(settings.SectionBehaviour, 1);
    EXPECT_TRUE(settings.SectionBehaviourIsOne);
    EXPECT_FALSE(settings.SectionBehaviourIsTwo);
    EXPECT_FALSE(settings.RemeberGrouping);
    EXPECT_FALSE(settings.CustomColourSupport) << "every start begins without custom colours";
    EXPECT_TRUE(settings.WMPNoThumbs);
    EXPECT_FALSE(settings.ShowOldMargins) << "an unreadable value gives the default";

    // The backup policy is built from the three backup fields just read.
    const TBackupPolicy policy = settings.BackupPolicy();
    EXPECT_EQ(policy.Style, 3);
    EXPECT_EQ(policy.Folder, "Old Copies");
    EXPECT_EQ(policy.Count, 16);
}

TEST(AppSettingsTest, WrittenSettingsReadBackTheSame)
{
    TAppSettings changed;
    changed.DescriptiveNames = false;
    changed.ShowMenuIcons = true;
    changed.BackupStyle = 2;
    changed.BackupFolder = "b";
    changed.BackupCount = 3;
    changed.CustomColourSupport = true;
    changed.CustomColourRatio = 7;
    changed.PreviewBackColor = 0x123456;
    changed.EmulateTGAwithPNG = true;

    const auto ini = IniFromText("");
    WriteAppSettings(*ini, changed, DefaultFolders(), SettingsWriteScope::Shutdown);
    // CustomColourSupport is written as 1 but reads back false, just as the read test above shows.
    EXPECT_EQ(ini->ReadString(GeneralSection, "CustomColourSupport", ""), "1");

    TAppSettings read;
    ReadAppSettings(*ini, read);
    EXPECT_FALSE(read.DescriptiveNames);
    EXPECT_TRUE(read.ShowMenuIcons);
    EXPECT_EQ(read.BackupPolicy().Style, 2);
    EXPECT_EQ(read.BackupFolder, "b");
    EXPECT_EQ(read.BackupCount, 3);
    EXPECT_FALSE(read.CustomColourSupport);
    EXPECT_EQ(read.CustomColourRatio, 7);
    EXPECT_EQ(read.PreviewBackColor, 0x123456);
    EXPECT_TRUE(read.EmulateTGAwithPNG);
}

TEST(AppSettingsTest, KeysNotWrittenBackKeepWhatTheFileHolds)
{
    const auto ini = IniFromText("[GENERAL]\nWMPNoThumbs=Yes\nSectionBehaviour=7\n");
    TAppSettings settings;
    ReadAppSettings(*ini, settings);
    // Writing with the Shutdown scope into the same ini must keep the two values the file already
    // holds and must not add Debug.
    WriteAppSettings(*ini, settings, DefaultFolders(), SettingsWriteScope::Shutdown);
    EXPECT_EQ(ini->ReadString(GeneralSection, "WMPNoThumbs", ""), "Yes");
    EXPECT_EQ(ini->ReadString(GeneralSection, "SectionBehaviour", ""), "7");
    EXPECT_FALSE(ini->KeyExists(GeneralSection, "Debug"));
}

TEST(AppSettingsTest, PathSettingsFillTheFolderTable)
{
    TFolderTable folders = DefaultFolders();
    // An empty ini leaves the folders as they were: USF keeps its application default and GTK
    // stays empty.
    ReadPathSettings(*IniFromText(""), folders);
    EXPECT_EQ(folders.Path(Folder::USF), "/app/Universal Skins/");
    EXPECT_EQ(folders.Path(Folder::GTK), "");

    ReadPathSettings(*IniFromText("[Paths]\nUSFFolder=/u\nUFFFolder=/f\nGtkFolder=/g\nHCFolder=/ignored\n"),
                     folders);
    EXPECT_EQ(folders.Path(Folder::USF), "/u");
    EXPECT_EQ(folders.Path(Folder::UFF), "/f");
    EXPECT_EQ(folders.Path(Folder::GTK), "/g");
    EXPECT_EQ(folders.Path(Folder::HC), "/app/My Handcloak Skins/") << "HC always comes from its rule";
}

TEST(AppSettingsTest, EditionWindowsRestoreAndLanguage)
{
    const auto empty = IniFromText("");
    // Defaults: no edition name, window sizes restored, and English.
    EXPECT_EQ(ReadEditionName(*empty), "");
    EXPECT_TRUE(ReadWindowsSizeRestore(*empty));
    EXPECT_EQ(ReadLanguageName(*empty), "English");

    // EditionName is read from [Branding], while WindowsSizeRestore and Locale come from
    // [GENERAL]; "No" reads as false.
    const auto set = IniFromText("[Branding]\nEditionName=Studio\n[GENERAL]\nWindowsSizeRestore=No\nLocale=Deutsch\n");
    EXPECT_EQ(ReadEditionName(*set), "Studio");
    EXPECT_FALSE(ReadWindowsSizeRestore(*set));
    EXPECT_EQ(ReadLanguageName(*set), "Deutsch");
}

} // namespace
} // namespace gs
