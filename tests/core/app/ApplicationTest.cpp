/*
 * Drives Application through startup and shutdown against a temporary folder, a fake registry, a
 * recording shell and a recording instance channel. Startup turns the arguments into a RunMode,
 * fills the folder table, reads the settings and the language file, and makes its identity and
 * definition environment the process-wide current ones. It also talks to a running instance over
 * the channel. Shutdown writes the settings and the language file back and clears the definition
 * environment. TearDown resets the debug log, identity, definition environment and local texts, so
 * that each test starts from the defaults.
 */
#include "core/app/Application.h"

#include "core/app/Translation.h"
#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/base/LocalStrings.h"
#include "core/document/AcceleratedDefinitionFile.h"
#include "core/ini/AcceleratedIniFile.h"
#include "support/ShellFakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace gs {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Sent = std::vector<std::pair<std::string, std::string>>;

// The [GENERAL] keys that only an installation writes.
const char* const ReadOnlyKeys[] = {"Debug", "SectionBehaviour", "RemeberGrouping", "WMPKPXPaint", "WMPNoThumbs"};
// The number of [GENERAL] keys an installing run leaves in the settings file, read-only ones
// included.
constexpr std::size_t GeneralKeyCount = 34;

class ApplicationTest : public ::testing::Test {
protected:
    // Startup changes process-wide state; without these resets a later test would inherit this
    // test's identity, language texts or debug mode.
    void TearDown() override
    {
        DebugLog::Reset();
        ResetCurrentApplicationIdentity();
        SetDefinitionEnvironment({});
        ResetLocalTexts();
    }

    // Creates a fresh Application in place of any earlier one, using gsm.ini in the temporary
    // folder unless a file is given. The environment lookup answers only TEMP, with a tmp path
    // inside that folder, and gives no value for any other name.
    Application& Make(std::string settingsFile = {})
    {
        if (settingsFile.empty())
            settingsFile = SettingsFile();
        const std::string temp = FDir.File("tmp");
        FApplication = std::make_unique<Application>(
            FDir.Path().string(), settingsFile, FRegistry, FShell, FChannel,
            [temp](const std::string& name) -> std::optional<std::string> {
                if (name == "TEMP")
                    return temp;
                return std::nullopt;
            });
        return *FApplication;
    }

    std::string SettingsFile() const { return FDir.File("gsm.ini"); }
    // Folder paths in the table end with a slash, so the expected paths do too.
    std::string Folder() const { return FDir.Path().string() + "/"; }
    void WriteSettings(const std::string& text) const { test::WriteFileBytes(SettingsFile(), text); }
    std::unique_ptr<TAcceleratedIniFile> ReadSettings() const
    {
        return std::make_unique<TAcceleratedIniFile>(SettingsFile(), IniOptions::Settings);
    }

    TempDir FDir;
    test::FakeRegistry FRegistry;
    test::RecordingShell FShell;
    test::RecordingInstanceChannel FChannel;
    std::unique_ptr<Application> FApplication;
};

TEST_F(ApplicationTest, StartupBuildsFoldersIdentityAndSettings)
{
    WriteSettings("[Branding]\nEditionName=Studio\n[Paths]\nGtkFolder=/usr/share/themes\n");
    // The GC folder and its Themes subfolder come from this registry value.
    FRegistry.SetValue(RegistryRoot::LocalMachine, "Software\\Harrowgate\\Deskcraft\\Glyphcrate", "Path", "/opt/gc");
    Application& application = Make();

    EXPECT_EQ(application.Startup({}), RunMode::Normal);

    const TFolderTable& folders = application.Folders();
    EXPECT_EQ(folders.Path(Folder::TGM), Folder());
    EXPECT_EQ(folders.Path(Folder::LANGUAGE), Folder() + "English/");
    EXPECT_EQ(folders.Path(Folder::TEMP), FDir.File("tmp") + "/");
    EXPECT_EQ(folders.Path(Folder::GC), "/opt/gc/");
    EXPECT_EQ(folders.Path(Folder::GCTHEMES), "/opt/gc/Themes/");
    EXPECT_EQ(folders.Path(Folder::TEMPLATES), Folder() + "Template/");
    EXPECT_EQ(folders.Path(Folder::GTK), "/usr/share/themes/");
    // Nothing in this setup supplies the SDR folder, so its path stays empty.
    EXPECT_EQ(folders.Path(Folder::SDR), "");
    // Every folder path is either empty or ends with a slash.
    for (int i = 0; i < TFolderTable::Count; ++i)
        EXPECT_TRUE(folders.Path(i).empty() || folders.Path(i).ends_with("/")) << TFolderTable::Key(i);

    EXPECT_EQ(application.LinkListFileName(), "gsm_links.cfg");
    EXPECT_EQ(application.Identity().Title(), "Harrowgate Glyphsmith - Studio Edition");
    EXPECT_EQ(AboutLine(), application.Identity().AboutLine());
    // The application hands out the current identity object itself, so the two addresses match.
    EXPECT_EQ(&application.Identity(), &CurrentApplicationIdentity()) << "one identity, not a copy";
    // Even when no other instance runs, the channel receives one BringToFront with an empty
    // argument.
    EXPECT_EQ(FChannel.Sent, (Sent{{"BringToFront", ""}}));
}

TEST_F(ApplicationTest, TheLanguageAndItsDefinitionsHoldFromStartupToShutdown)
{
    WriteSettings("[GENERAL]\nLocale=Deutsch\n");
    const std::string languageFile = FDir.File("Deutsch/tgmtexts.lng");
    // The language file is looked for in a folder named after the Locale value.
    fs::create_directories(FDir.Path() / "Deutsch");
    test::WriteFileBytes(languageFile, "[GeneralLocale]\ntgCaution=Vorsicht!\n");
    Application& application = Make();
    application.Startup({});

    EXPECT_EQ(application.Folders().Path(Folder::LANGUAGE), Folder() + "Deutsch/");
    // The text read from the language file replaces the built-in English one.
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Vorsicht!");
    const TDefinitionEnvironment running = CurrentDefinitionEnvironment();
    EXPECT_EQ(running.DefinitionsFolder, Folder() + "Deutsch/");
    EXPECT_EQ(running.Preferences, &application.AppSettings());
    // The definition environment points at the application's own settings object, not at a copy.
    EXPECT_EQ(running.ApplicationTitle, application.Identity().Title());

    application.Shutdown();
    // Shutdown clears the definition environment: no preferences and no definitions folder.
    EXPECT_EQ(CurrentDefinitionEnvironment().Preferences, nullptr);
    EXPECT_TRUE(CurrentDefinitionEnvironment().DefinitionsFolder.empty());
    // The language file was written back with the keys it lacked.
    const TAcceleratedIniFile written(languageFile, IniOptions::Language);
    EXPECT_EQ(written.ReadString("GeneralLocale", "tgCaution", ""), "Vorsicht!");
    // Keys missing from the language file are written with their English text, line breaks
    // encoded.
    EXPECT_EQ(written.ReadString("GeneralLocale", "tgDllWarning", ""),
              EncodeLineBreaks(EnglishText(GeneralText::tgDllWarning)));
    // Once shut down, the translation is gone and asking for it throws.
    EXPECT_THROW(application.Translation(), Exception);
}

TEST_F(ApplicationTest, ALanguageWithoutItsFileIsReportedAndReplacedByEnglish)
{
    // No folder or file exists for this locale.
    WriteSettings("[GENERAL]\nLocale=Klingon\n");
    test::RecordingPrompt prompt;
    Application& application = Make();
    application.SetPrompt(&prompt);
    application.Startup({});

    EXPECT_EQ(application.Folders().Path(Folder::LANGUAGE), Folder() + "English/");
    // The missing language is reported once, by name, and startup goes on with English.
    ASSERT_EQ(prompt.Asked.size(), 1u);
    EXPECT_NE(prompt.Asked[0].Text.find("Klingon"), std::string::npos) << prompt.Asked[0].Text;
    application.Shutdown();
    // The fallback is also saved, so the next run starts in English.
    EXPECT_EQ(ReadSettings()->ReadString("GENERAL", "Locale", ""), "English");
}

TEST_F(ApplicationTest, StartupSetsDebugModeAndRestartsUntitledNumbers)
{
    WriteSettings("[GENERAL]\nDebug=1\n");
    // The untitled counter is process-wide; it is advanced twice so that startup's restart to 1
    // can be seen.
    NextUntitledNumber();
    NextUntitledNumber();
    Make().Startup({});
    EXPECT_TRUE(DebugLog::DebugMode());
    EXPECT_EQ(NextUntitledNumber(), 1);
}

TEST_F(ApplicationTest, ShutdownWritesTheSettingsBackOnce)
{
    // A normal shutdown writes some keys back as given, forces others, and keeps installation-only
    // keys only when they were already there.
    WriteSettings("[GENERAL]\nBigIcons=1\nCustomColourSupport=1\nWMPNoThumbs=Yes\n");
    Application& application = Make();
    application.Startup({});
    application.AppSettings().ShowToolbarText = true;
    EXPECT_TRUE(application.Shutdown());

    const auto written = ReadSettings();
    EXPECT_TRUE(written->ReadBool(GeneralSection, "BigIcons", false));
    EXPECT_TRUE(written->ReadBool(GeneralSection, "ShowToolbarText", false));
    // CustomColourSupport is written as "0" even though the file held 1.
    EXPECT_EQ(written->ReadString(GeneralSection, "CustomColourSupport", ""), "0");
    EXPECT_EQ(written->ReadString(GeneralSection, "WMPNoThumbs", ""), "Yes");
    // Debug is an installation-only key and was not in the file, so a normal shutdown does not add
    // it.
    EXPECT_FALSE(written->KeyExists(GeneralSection, "Debug"));
    // Without a configured path, HCFolder is written as a subfolder of the program folder.
    EXPECT_EQ(written->ReadString(PathsSection, "HCFolder", ""), Folder() + "My Handcloak Skins/");

    // A second Shutdown does nothing and returns false; the settings are gone, so asking for them
    // throws.
    EXPECT_FALSE(application.Shutdown());
    EXPECT_THROW(application.Settings(), Exception);
}

TEST_F(ApplicationTest, InstallLeavesEveryKeyAndKeepsExistingValues)
{
    WriteSettings("[GENERAL]\nBigIcons=1\n");
    Application& application = Make();
    // The install switch matches in capitals too.
    EXPECT_EQ(application.Startup({"/INSTALL"}), RunMode::Install);
    EXPECT_TRUE(FChannel.Sent.empty()) << "an installer's call is never forwarded";
    EXPECT_TRUE(application.Shutdown());

    const auto written = ReadSettings();
    TStrings keys;
    written->ReadSection(GeneralSection, keys);
    // An install writes every [GENERAL] key, installation-only ones included, while keeping values
    // that were already set, such as BigIcons.
    EXPECT_EQ(keys.size(), GeneralKeyCount);
    for (const char* key : ReadOnlyKeys)
        EXPECT_TRUE(written->KeyExists(GeneralSection, key)) << key;
    EXPECT_EQ(written->ReadString(GeneralSection, "CustomColourSupport", ""), "0");
    EXPECT_EQ(written->ReadString(GeneralSection, "SectionBehaviour", ""), "2");
    EXPECT_TRUE(written->ReadBool(GeneralSection, "BigIcons", false));
    written->ReadSection(PathsSection, keys);
    EXPECT_EQ(keys, (TStrings{"USFFolder", "UFFFolder", "HCFolder", "GtkFolder"}));
}

TEST_F(ApplicationTest, UninstallRemovesTheProgramsRegistrations)
{
    // The fake shell reports these extensions as registered to the program.
    FShell.Owned = {".ico", ".gc"};
    Application& application = Make();
    // /uninstall in second place still selects uninstall, even after a file name.
    EXPECT_EQ(application.Startup({"file.ico", "/uninstall"}), RunMode::Uninstall);
    // Each owned extension is removed in the order the shell reported them, then the verbs.
    EXPECT_EQ(FShell.Calls, (std::vector<std::string>{"remove .ico", "remove .gc", "remove verbs"}));
    EXPECT_TRUE(FChannel.Sent.empty());
    EXPECT_TRUE(application.Shutdown());
    // Uninstalling still writes the settings file at shutdown.
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
}

TEST_F(ApplicationTest, ARunningInstanceGetsTheCommandLine)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        Sent Expected;
    };
    // The file is sent without its quotes and with any ",n" icon index kept; only the first file
    // counts, and a switch alone sends no OpenSkin.
    const Case cases[] = {
        {"no arguments", {}, {{"BringToFront", ""}}},
        {"a quoted file", {"\"/home/u/My Icon.ico\"", "x"}, {{"BringToFront", ""}, {"OpenSkin", "/home/u/My Icon.ico"}}},
        {"an icon of a program", {"/home/u/tool.exe,2"}, {{"BringToFront", ""}, {"OpenSkin", "/home/u/tool.exe,2"}}},
        {"the file after /hyperconvert", {"/hyperconvert", "/home/u/a.ico"},
         {{"BringToFront", ""}, {"OpenSkin", "/home/u/a.ico"}}},
        {"/hyperconvert alone names no file", {"/HyperConvert"}, {{"BringToFront", ""}}},
    };
    for (const auto& c : cases) {
        // Clears what the previous case sent, then marks an instance as running so that startup
        // forwards.
        FChannel = {};
        FChannel.InstanceRunning = true;
        Application& application = Make();
        EXPECT_EQ(application.Startup(c.Arguments), RunMode::Forward) << c.Name;
        EXPECT_EQ(FChannel.Sent, c.Expected) << c.Name;
        EXPECT_TRUE(application.Shutdown()) << c.Name;
    }
}

TEST_F(ApplicationTest, ConverterModeWhenNoInstanceRuns)
{
    // With no instance running, /hyperconvert or a .msstyles file in second place selects
    // converter mode.
    EXPECT_EQ(Make().Startup({"/hyperconvert"}), RunMode::Converter);
    EXPECT_EQ(Make().Startup({"a.ico", "Luna.msstyles"}), RunMode::Converter);
}

TEST_F(ApplicationTest, AFailedWriteIsReportedNotThrown)
{
    // The settings file lies in a folder that does not exist, so the write at shutdown fails.
    // Shutdown returns false and leaves a debug text instead of throwing.
    Application& application = Make(FDir.File("missing/gsm.ini"));
    application.Startup({});
    EXPECT_FALSE(application.Shutdown());
    EXPECT_FALSE(DebugLog::LastDebugText().empty());
}

} // namespace
} // namespace gs
