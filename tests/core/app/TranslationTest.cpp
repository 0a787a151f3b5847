/*
 * Tests the translation of the program's texts: the stored form of line breaks, which language and
 * component names are accepted, opening and closing a language file, looking up and collecting
 * keys, listing languages, and applying, reverting and selecting a language together with copies
 * of the English definition files. The fixture builds one TTranslation lazily over a temporary
 * folder. It adds a settings file whose Locale names the language, a folder table the translation
 * fills in, and a prompt that records every question. Built-in texts are global, so they are reset
 * around each test along with the debug log.
 */
#include "core/app/Translation.h"

#include "core/app/AppSettings.h"
#include "core/app/FolderTable.h"
#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/ini/AcceleratedIniFile.h"
#include "support/ShellFakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace gs {
namespace {

namespace fs = std::filesystem;

using test::RecordingPrompt;

// Stands in for the translation window: records the progress text and runs a
// scripted harvest in place of creating the program's windows.
struct FakeTranslationWindow : TranslationWindow {
    // Texts passed to ShowProcessingText, in order.
    std::vector<std::string> Shown;
    // Counts every harvest, even when no script is set.
    int Harvests = 0;
    // Optional script run during the harvest. Tests use it to check which language is open at that
    // moment, to look up texts, or to throw.
    std::function<void()> Harvest;
    void ShowProcessingText(const std::string& text) override { Shown.push_back(text); }
    void HarvestWindowTexts() override
    {
        ++Harvests;
        if (Harvest)
            Harvest();
    }
};

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLocalTexts(); }
    void TearDown() override
    {
        // The translation is destroyed first and the built-in texts are reset afterwards, so no
        // language opened here carries over into the next test.
        FTranslation.reset();
        ResetLocalTexts();
        DebugLog::Reset();
    }

    // The temporary folder with a trailing slash, so language folders can be appended directly, as
    // in App() + "Deutsch/".
    std::string App() const { return FDir.Path().string() + "/"; }
    std::string LanguageFilePath(const std::string& language) const
    {
        return App() + language + "/" + LanguageFileName;
    }
    void WriteAppFile(const std::string& relative, const std::string& bytes) const
    {
        // Parent folders are created first so any nested relative path can be written.
        const fs::path path = FDir.Path() / relative;
        fs::create_directories(path.parent_path());
        test::WriteFileBytes(path, bytes);
    }
    std::string ReadAppFile(const std::string& relative) const { return test::ReadFileBytes(FDir.Path() / relative); }
    bool AppFileExists(const std::string& relative) const { return fs::exists(FDir.Path() / relative); }
    // Writes the Locale key of the general section. Locale reads it back and gives English when
    // nothing was written, as the escape test shows.
    void SetLocale(const std::string& name) { FSettings.WriteString(GeneralSection, "Locale", name); }
    std::string Locale() const { return ReadLanguageName(FSettings); }

    TTranslation& Translation()
    {
        // Created on first use with the temporary folder as both application and user folder. A
        // test that needs a separate user folder assigns FTranslation before calling this.
        if (!FTranslation)
            FTranslation = std::make_unique<TTranslation>(App(), App(), FSettings, FFolders, &FPrompt);
        return *FTranslation;
    }
    // The language file as it is on disk, read in hashed mode.
    std::unique_ptr<TAcceleratedIniFile> ReadLanguageFile(const std::string& language) const
    {
        return std::make_unique<TAcceleratedIniFile>(LanguageFilePath(language), IniOptions::Language);
    }

    test::TempDir FDir;
    TAcceleratedIniFile FSettings{FDir.File("gsm.ini"), IniOptions::Settings};
    TFolderTable FFolders;
    RecordingPrompt FPrompt;
    std::unique_ptr<TTranslation> FTranslation;
};

// --- the "\n" rule ------------------------------------------------------------

TEST(TranslationLineBreaks, StoredAndShownForms)
{
    struct Row {
        const char* Name;
        const char* Text;
        const char* Stored;
    };
    const Row rows[] = {
        {"no break", "Caution!", "Caution!"},
        {"one break", "Name: %s\nFormat: %s", "Name: %s\\nFormat: %s"},
        {"break alone", "\n", "\\n"},
        {"breaks at both ends", "\nmiddle\n", "\\nmiddle\\n"},
        {"empty line between", "a\n\nb", "a\\n\\nb"},
    };
    // Each row is checked both ways: every line break is stored as backslash-n and decoded back to
    // the same text.
    for (const Row& row : rows) {
        EXPECT_EQ(EncodeLineBreaks(row.Text), row.Stored) << row.Name;
        EXPECT_EQ(DecodeLineBreaks(row.Stored), row.Text) << row.Name;
    }
}

TEST(TranslationLineBreaks, CarriageReturnsNeverReachTheFile)
{
    // A CR LF pair and a lone CR each become one stored break, so decoded texts hold only LF. A
    // backslash not followed by n decodes unchanged.
    EXPECT_EQ(EncodeLineBreaks("a\r\nb"), "a\\nb");
    EXPECT_EQ(EncodeLineBreaks("a\rb"), "a\\nb");
    EXPECT_EQ(EncodeLineBreaks("a\r\n\r\nb"), "a\\n\\nb");
    EXPECT_EQ(DecodeLineBreaks("back\\slash"), "back\\slash");
}

TEST(TranslationNames, LanguageNamesThatStayInsideTheApplicationFolder)
{
    struct Row {
        const char* Name;
        bool Valid;
    };
    const Row rows[] = {
        {"Deutsch", true}, {"Português", true}, {"Chinese (Simplified)", true}, {"", false},
        {".", false},      {"..", false},       {"../etc", false},              {"a/b", false},
        {"a\\b", false},   {"tab\there", false},
    };
    // Names are refused when empty, dot or dot-dot, or when they hold a slash, backslash or tab,
    // so a language folder can only be a direct child of the application folder. Non-ASCII
    // letters, blanks and parentheses pass.
    for (const Row& row : rows)
        EXPECT_EQ(IsValidLanguageName(row.Name), row.Valid) << '"' << row.Name << '"';
    // English is recognised without regard to case, but only under its English spelling.
    EXPECT_TRUE(IsEnglishLanguage("english"));
    EXPECT_FALSE(IsEnglishLanguage("Englisch"));
}

TEST(TranslationNames, ComponentTextsWorthTranslating)
{
    struct Row {
        const char* Name;
        const char* Text;
        const char* Key;
        bool Translated;
    };
    const Row rows[] = {
        {"caption", "Open", "OpenButton", true},
        {"one-character caption", "X", "CloseButton", false},
        {"menu separator", "-", "N1Separator", false},
        {"three-character key", "Separator", "N12", false},
        {"four-character key", "Edit", "Edit", true},
        {"two-character text", "OK", "OkButton", true},
    };
    // A text is translated only if it has at least two characters and its key at least four. OK
    // with OkButton passes; X, a dash, or a three-character key such as N12 does not.
    for (const Row& row : rows)
        EXPECT_EQ(IsTranslatableComponentText(row.Text, row.Key), row.Translated) << row.Name;
}

// --- opening and closing a language -------------------------------------------

TEST_F(TranslationTest, EnglishReadsAndWritesNoLanguageFile)
{
    const std::string english = "[GeneralLocale]\r\ntgCaution=Not read\r\n";
    WriteAppFile("English/tgmtexts.lng", english);
    SetLocale("english");

    // For English, OpenLanguage returns false, opens no file and keeps the built-in texts, though
    // the language folder is still set to English. The English tgmtexts.lng written above is
    // neither read nor changed.
    EXPECT_FALSE(Translation().OpenLanguage());
    EXPECT_EQ(Translation().LanguageName(), "English");
    EXPECT_EQ(Translation().LanguageFile(), nullptr);
    EXPECT_EQ(FFolders.Path(Folder::LANGUAGE), App() + "English/");
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Caution!");

    std::string text = "Open";
    EXPECT_FALSE(Translation().TranslateText(text, "TMainForm", "OpenButton"));
    // Closing succeeds when no language file is open.
    EXPECT_TRUE(Translation().CloseLanguage());
    EXPECT_EQ(ReadAppFile("English/tgmtexts.lng"), english);
    EXPECT_TRUE(FPrompt.Asked.empty());
}

TEST_F(TranslationTest, MissingLanguageFileWarnsOnceAndFallsBackToEnglish)
{
    fs::create_directories(FDir.Path() / "Klingon"); // a folder without a language file
    SetLocale("Klingon");

    // The missing file is reported once as a warning. The saved locale is reset to English, which
    // is why the second open below asks nothing. No file is created in the empty folder.
    EXPECT_FALSE(Translation().OpenLanguage());
    ASSERT_EQ(FPrompt.Asked.size(), 1u);
    EXPECT_EQ(FPrompt.Asked[0].Text,
              "Tegument was unable to find \"Klingon\" language. Setting the language back to \"English\"");
    EXPECT_EQ(FPrompt.Asked[0].Caption, "Warning!");
    EXPECT_EQ(FPrompt.Asked[0].Icon, PromptIcon::Warning);
    EXPECT_EQ(Translation().LanguageName(), "English");
    EXPECT_EQ(FFolders.Path(Folder::LANGUAGE), App() + "English/");
    EXPECT_EQ(Locale(), "English");
    EXPECT_FALSE(AppFileExists("Klingon/tgmtexts.lng"));

    // The next start is in English without a warning.
    EXPECT_FALSE(Translation().OpenLanguage());
    EXPECT_EQ(FPrompt.Asked.size(), 1u);
}

TEST_F(TranslationTest, LocaleNamingAFolderOutsideIsTreatedAsMissing)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "[GeneralLocale]\r\ntgCaution=Achtung!\r\n");
    // The locale climbs out of and back into the same temporary folder, so it names the existing
    // Deutsch folder, yet its path form alone makes it count as missing.
    SetLocale("../" + FDir.Path().filename().string() + "/Deutsch");

    EXPECT_FALSE(Translation().OpenLanguage());
    EXPECT_EQ(FPrompt.Asked.size(), 1u);
    EXPECT_EQ(Locale(), "English");
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Caution!");
}

TEST_F(TranslationTest, LanguageFileTranslatesBuiltInTextsAndGainsMissingKeys)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "[Translation]\r\nLanguage=Deutsch\r\n"
                                         "[GeneralLocale]\r\n"
                                         "tgCaution=Achtung!\r\n"
                                         "tgTabControlHintText=Name: %s\\nFormat: %s\\nDatei: %s\r\n");
    SetLocale("Deutsch");

    // Translations of built-in texts take effect on open: a stored \n becomes a real break, and
    // keys absent from the file keep their English text.
    ASSERT_TRUE(Translation().OpenLanguage());
    EXPECT_EQ(FFolders.Path(Folder::LANGUAGE), App() + "Deutsch/");
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Achtung!");
    EXPECT_EQ(LocalText(GeneralText::tgTabControlHintText), "Name: %s\nFormat: %s\nDatei: %s");
    EXPECT_EQ(LocalText(GeneralText::tgIconLibraryLocalName), "Icon library");

    // Nothing reaches the disk before the language is closed.
    EXPECT_EQ(ReadLanguageFile("Deutsch")->ReadString("GeneralLocale", "tgIconLibraryLocalName", "none"), "none");
    EXPECT_TRUE(Translation().CloseLanguage());

    const auto file = ReadLanguageFile("Deutsch");
    TStrings keys;
    file->ReadSection("GeneralLocale", keys);
    // After closing, the section holds every built-in general text, 230 of them: the two already
    // translated plus the missing ones in English, with their breaks stored as \n.
    ASSERT_EQ(keys.size(), 230u);
    // The two translated keys keep their place; the added ones follow in list order.
    EXPECT_EQ(keys[0], "tgCaution");
    EXPECT_EQ(keys[1], "tgTabControlHintText");
    EXPECT_EQ(keys[2], "tgCustomizeImageEditorsMenuIteCaption");
    EXPECT_EQ(keys.back(), "tgCompoundSkinmustbeinonefolderTitle");
    EXPECT_EQ(file->ReadString("GeneralLocale", "tgCaution", ""), "Achtung!");
    EXPECT_EQ(file->ReadString("GeneralLocale", "tgIconLibraryLocalName", ""), "Icon library");
    EXPECT_EQ(file->ReadString("GeneralLocale", "zqUnknownFileExtText", ""),
              "A file of that format?\\nIt might be very useful.\\nHere it will not work.");
    // The [Translation] section is kept as it was read.
    EXPECT_EQ(file->ReadString("Translation", "Language", ""), "Deutsch");
}

TEST_F(TranslationTest, UnchangedLanguageFileIsNotRewritten)
{
    SetLocale("Deutsch");
    WriteAppFile("Deutsch/tgmtexts.lng", "[Translation]\r\nLanguage=Deutsch\r\n");
    ASSERT_TRUE(Translation().OpenLanguage());
    ASSERT_TRUE(Translation().CloseLanguage());
    // A file that already holds every key is written identically the second time, so whole files
    // can be compared byte for byte.
    const std::string complete = ReadAppFile("Deutsch/tgmtexts.lng");

    ASSERT_TRUE(Translation().OpenLanguage());
    ASSERT_TRUE(Translation().CloseLanguage());
    EXPECT_EQ(ReadAppFile("Deutsch/tgmtexts.lng"), complete);
}

TEST_F(TranslationTest, TranslateTextLooksUpOrAddsTheKey)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "[Translation]\r\n"
                                         "Locale=de\r\n"
                                         "[TMainForm]\r\n"
                                         "OpenButton=Öffnen\r\n"
                                         "TwoLinesLabel=Erste\\nZweite\r\n"
                                         "PrefixLabel=  Ausgewählt: \r\n"
                                         "EmptyLabel=\r\n");
    SetLocale("Deutsch");
    ASSERT_TRUE(Translation().OpenLanguage());
    // The Locale key of [Translation] becomes LocaleCode.
    EXPECT_EQ(Translation().LocaleCode(), "de") << "the toolkit's own texts follow";

    struct Row {
        const char* Name;
        const char* Section;
        const char* Key;
        const char* Text;
        bool Found;
        const char* After;
    };
    const Row rows[] = {
        {"translated", "TMainForm", "OpenButton", "Open", true, "Öffnen"},
        {"key case ignored", "TMainForm", "openbutton", "Open", true, "Öffnen"},
        {"two lines", "TMainForm", "TwoLinesLabel", "First\nSecond", true, "Erste\nZweite"},
        {"empty translation", "TMainForm", "EmptyLabel", "Empty", true, ""},
        {"blanks at the ends kept", "TMainForm", "PrefixLabel", " Selected: ", true, " Ausgewählt: "},
        {"empty stays empty", "TMainForm", "EmptyLabel", "Selected: ", true, ""},
        {"missing key", "TMainForm", "SaveButton", "Save\nAll", false, "Save\nAll"},
        {"missing section", "TAboutForm", "OkButton", "OK", false, "OK"},
        {"empty text", "TMainForm", "EmptyText", "", false, ""},
        {"empty key", "TMainForm", "", "Text", false, "Text"},
        {"empty section", "", "Key", "Text", false, "Text"},
        {"key with equals sign", "TMainForm", "a=b", "Text", false, "Text"},
        {"key like a comment", "TMainForm", ";Key", "Text", false, "Text"},
        {"section with bracket", "T]Form", "Key", "Text", false, "Text"},
    };
    // Found is true whenever the key exists, even with an empty value, which then replaces the
    // text. A missing key leaves the text unchanged and adds it to the file as the value. It is
    // not added when the text, key or section is empty, the key holds = or starts with ;, or the
    // section holds ].
    for (const Row& row : rows) {
        std::string text = row.Text;
        EXPECT_EQ(Translation().TranslateText(text, row.Section, row.Key), row.Found) << row.Name;
        EXPECT_EQ(text, row.After) << row.Name;
    }
    ASSERT_TRUE(Translation().CloseLanguage());

    const auto file = ReadLanguageFile("Deutsch");
    EXPECT_EQ(file->ReadString("TMainForm", "SaveButton", ""), "Save\\nAll");
    EXPECT_EQ(file->ReadString("TAboutForm", "OkButton", ""), "OK");
    TStrings keys;
    file->ReadSection("TMainForm", keys);
    // Only SaveButton was added: openbutton matched OpenButton and the other missing rows were
    // refused, so the section keeps its four keys in file order plus one.
    EXPECT_EQ(keys, (TStrings{"OpenButton", "TwoLinesLabel", "PrefixLabel", "EmptyLabel", "SaveButton"}));
    TStrings sections;
    file->ReadSections(sections);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "T]Form"), 0);
}

TEST_F(TranslationTest, ComponentTextsFollowTheLengthRules)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "[TMainForm]\r\nN12=Trenner\r\n");
    SetLocale("Deutsch");
    ASSERT_TRUE(Translation().OpenLanguage());

    std::string separator = "-";
    std::string shortKeyText = "Separator";
    std::string oneCharacter = "X";
    std::string caption = "Edit";
    // Each call returns false. The dash, the one-character text and the three-character key are
    // skipped without a lookup. EditMenu is absent from the file, so it is added to it.
    EXPECT_FALSE(Translation().TranslateComponentText(separator, "TMainForm", "SeparatorItem"));
    EXPECT_FALSE(Translation().TranslateComponentText(shortKeyText, "TMainForm", "N12"));
    EXPECT_FALSE(Translation().TranslateComponentText(oneCharacter, "TMainForm", "CloseButton"));
    EXPECT_FALSE(Translation().TranslateComponentText(caption, "TMainForm", "EditMenu"));
    EXPECT_EQ(shortKeyText, "Separator"); // not looked up although the file has the key
    ASSERT_TRUE(Translation().CloseLanguage());

    TStrings keys;
    ReadLanguageFile("Deutsch")->ReadSection("TMainForm", keys);
    EXPECT_EQ(keys, (TStrings{"N12", "EditMenu"}));
}

TEST_F(TranslationTest, DocumentationTextsAreTranslatedOncePerLanguage)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "[DocumentationLocale]\r\ntgDocumentationSection=Abschnitt\r\n");
    SetLocale("Deutsch");
    ASSERT_TRUE(Translation().OpenLanguage());
    // Documentation texts stay English after OpenLanguage and are loaded only on request.
    EXPECT_EQ(LocalText(DocumentationText::tgDocumentationSection), "Section");

    Translation().LoadDocumentationTexts();
    EXPECT_EQ(LocalText(DocumentationText::tgDocumentationSection), "Abschnitt");
    SetLocalText(DocumentationText::tgDocumentationSection, "changed since");
    // A second load for the same language leaves the texts alone, keeping a change made after the
    // first load.
    Translation().LoadDocumentationTexts();
    EXPECT_EQ(LocalText(DocumentationText::tgDocumentationSection), "changed since");
    ASSERT_TRUE(Translation().CloseLanguage());

    TStrings keys;
    ReadLanguageFile("Deutsch")->ReadSection("DocumentationLocale", keys);
    // Closing writes every documentation key, 61 of them, into its section.
    EXPECT_EQ(keys.size(), 61u);
}

TEST_F(TranslationTest, UnwritableLanguageFileIsReportedNotThrown)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "[Translation]\r\nLanguage=Deutsch\r\n");
    SetLocale("Deutsch");
    ASSERT_TRUE(Translation().OpenLanguage());
    // A folder in the place of the file makes the write fail.
    fs::remove(FDir.Path() / "Deutsch/tgmtexts.lng");
    fs::create_directories(FDir.Path() / "Deutsch/tgmtexts.lng/blocked");
    // The failure comes back as false rather than an exception, and the language file is released
    // anyway.
    EXPECT_FALSE(Translation().CloseLanguage());
    EXPECT_EQ(Translation().LanguageFile(), nullptr);
}

// --- listing languages ----------------------------------------------------------

TEST_F(TranslationTest, ListLanguagesFindsFoldersWithALanguageFile)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "");
    WriteAppFile("dansk/tgmtexts.lng", "");
    WriteAppFile("Français/tgmtexts.lng", "");
    WriteAppFile("english/tgmtexts.lng", "");      // the built-in language is listed once
    WriteAppFile("Template/empty.ico", "");         // a folder without a language file
    WriteAppFile("Odd/TGMTEXTS.LNG", "");           // the file name is exact
    WriteAppFile("tgmtexts.lng", "");               // a file is no language
    fs::create_directories(FDir.Path() / "Empty");

    std::vector<std::string> list = {"stale entry"};
    // The list is cleared first and begins with English. Other folders follow in an order that
    // ignores case (dansk before Deutsch), and the english folder is not listed a second time.
    // Only the exact file name inside a direct subfolder makes a language.
    ListLanguages(App(), list);
    EXPECT_EQ(list, (std::vector<std::string>{"English", "dansk", "Deutsch", "Français"}));

    // A folder that does not exist still yields English alone.
    ListLanguages(FDir.File("no such folder"), list);
    EXPECT_EQ(list, (std::vector<std::string>{"English"}));
}

// --- applying a language ----------------------------------------------------------

const char* const IconDefinition = "[FileFormat]\r\n"
                                   "RootSection=Icon\r\n"
                                   "tgHTMLFormatSpecPageTitle=Icon format\r\n"
                                   "tgHTMLFormatSpecDefaultText=About\\nicons\r\n"
                                   "[Root,Icon]\r\n"
                                   "Name=Format\r\n"
                                   "Description=One image of the icon\r\n"
                                   "Group0=General\r\n"
                                   "[Icon,PixelFormat]\r\n"
                                   "Name=Bit count\r\n"
                                   "Type=CHOICE\r\n"
                                   "Value0=1 bit\r\n"
                                   "Value1=4 bits\r\n"
                                   "Value2=8 bits\r\n"
                                   "Value4=never reached\r\n"
                                   "[Icon,Image]\r\n"
                                   "Name=Image\r\n"
                                   "Image1=Picture\r\n"
                                   "Value0=No choice\r\n"
                                   "Value1=Not a choice\r\n"
                                   "Name1=First name\r\n"
                                   "Name2=\r\n"
                                   "Name3=never reached\r\n";

TEST_F(TranslationTest, LanguagesOfAnInstallationThatIsNotWritableAreMadeInTheUsersFolder)
{
    WriteAppFile("English/ici.def", IconDefinition);
    WriteAppFile("Installed/" + std::string(LanguageFileName), "[Translation]\r\nLanguage=Installed\r\n");
    const std::string user = FDir.File("user") + "/";
    // Here the user folder differs from the application folder. A language made by ApplyLanguage
    // goes to the user folder with its own definition copies, and nothing is made in the
    // application folder. A language already in the application folder is still opened from there.
    FTranslation = std::make_unique<TTranslation>(App(), user, FSettings, FFolders, &FPrompt);
    FakeTranslationWindow window;

    Translation().ApplyLanguage(window, "Deutsch");
    EXPECT_EQ(FFolders.Path(Folder::LANGUAGE), user + "Deutsch/");
    EXPECT_EQ(test::ReadFileBytes(user + "Deutsch/ici.def"), IconDefinition);
    EXPECT_FALSE(AppFileExists("Deutsch"));

    SetLocale("Installed");
    Translation().OpenLanguage();
    EXPECT_EQ(Translation().LanguageName(), "Installed");
    EXPECT_EQ(FFolders.Path(Folder::LANGUAGE), App() + "Installed/");
}

TEST_F(TranslationTest, SelectingAnInstalledLanguageStartsTheUsersCopyFromIt)
{
    WriteAppFile("English/ici.def", IconDefinition);
    WriteAppFile("Deutsch/" + std::string(LanguageFileName),
                 "[Translation]\nLanguage=Deutsch\n[TTGMMainForm]\nFileMenu=&Datei\n");
    WriteAppFile("Deutsch/gsm_links.cfg", "[HelpFiles]\n");
    const std::string user = FDir.File("user") + "/";
    FTranslation = std::make_unique<TTranslation>(App(), user, FSettings, FFolders, &FPrompt);
    FakeTranslationWindow window;
    // The harvest runs with the new language open and already sees the installed translation
    // copied into the user's file.
    window.Harvest = [this] {
        std::string text = "&File";
        EXPECT_TRUE(Translation().TranslateText(text, "TTGMMainForm", "FileMenu"));
        EXPECT_EQ(text, "&Datei");
    };

    ASSERT_TRUE(SelectLanguage(Translation(), window, FPrompt, "Deutsch"));
    EXPECT_EQ(window.Harvests, 1);
    const TAcceleratedIniFile copy(user + "Deutsch/" + LanguageFileName, IniOptions::Language);
    EXPECT_EQ(copy.ReadString("TTGMMainForm", "FileMenu", ""), "&Datei");
    EXPECT_TRUE(fs::exists(user + "Deutsch/gsm_links.cfg"));
    // LanguageFileOf now points at the user's copy, not the installed file.
    EXPECT_EQ(Translation().LanguageFileOf("Deutsch"), user + "Deutsch/" + LanguageFileName);
}

TEST_F(TranslationTest, ApplyLanguageCreatesTheLanguageAndItsDefinitions)
{
    WriteAppFile("English/ici.def", IconDefinition);
    WriteAppFile("English/gsm_links.cfg", "[SkinLibraries]\r\nName=Libraries\r\n");
    WriteAppFile("English/notes.txt", "[Other]\r\nName=Not a definition\r\n");
    SetLocale("English");
    Translation().OpenLanguage();
    FakeTranslationWindow window;

    Translation().ApplyLanguage(window, "Deutsch");

    // ApplyLanguage shows one progress text and remembers the language open before it (English)
    // for a revert. It then opens the new language, saves it as the locale and copies English
    // definition files into its folder.
    EXPECT_EQ(window.Shown, (std::vector<std::string>{"Please wait while processing language settings..."}));
    EXPECT_EQ(window.RememberedLanguage(), "English");
    EXPECT_EQ(Translation().LanguageName(), "Deutsch");
    EXPECT_NE(Translation().LanguageFile(), nullptr);
    EXPECT_EQ(Locale(), "Deutsch");
    EXPECT_EQ(FFolders.Path(Folder::LANGUAGE), App() + "Deutsch/");
    // Nothing was translated yet, so the copies are the English files.
    EXPECT_EQ(ReadAppFile("Deutsch/ici.def"), IconDefinition);
    // Definition files (.def) and gsm_links.cfg are copied; other files in the English folder are
    // not.
    EXPECT_TRUE(AppFileExists("Deutsch/gsm_links.cfg"));
    EXPECT_FALSE(AppFileExists("Deutsch/notes.txt"));
    ASSERT_TRUE(Translation().CloseLanguage());

    const auto file = ReadLanguageFile("Deutsch");
    EXPECT_EQ(file->ReadString("Translation", "Language", ""), "Deutsch");
    TStrings general;
    file->ReadSection("GeneralLocale", general);
    EXPECT_EQ(general.size(), 230u);
    const std::string section = "English/ici.def";
    TStrings keys;
    file->ReadSection(section, keys);
    // Each definition file gets a section named by its path under the application folder, with
    // keys that join section and attribute by commas. Name, Description and the numbered Value,
    // Image and Name attributes are collected, and the FileFormat texts keep their tg names.
    // RootSection, Type and Group0 are not collected. Value4 is left out because no Value3
    // precedes it, and Name3 because Name2 is empty.
    EXPECT_EQ(keys, (TStrings{"tgHTMLFormatSpecPageTitle", "tgHTMLFormatSpecDefaultText", "Root,Icon,Name",
                              "Root,Icon,Description", "Icon,PixelFormat,Name", "Icon,PixelFormat,Value0",
                              "Icon,PixelFormat,Value1", "Icon,PixelFormat,Value2", "Icon,Image,Name",
                              "Icon,Image,Image1", "Icon,Image,Value0", "Icon,Image,Value1",
                              "Icon,Image,Name1"}));
    EXPECT_EQ(file->ReadString(section, "tgHTMLFormatSpecDefaultText", ""), "About\\nicons");
    EXPECT_EQ(file->ReadString("English/gsm_links.cfg", "SkinLibraries,Name", ""), "Libraries");
}

TEST_F(TranslationTest, TranslatedDefinitionTextsReachTheCopy)
{
    WriteAppFile("English/ici.def", IconDefinition);
    WriteAppFile("Deutsch/ici.def", "stale copy");
    WriteAppFile("Deutsch/tgmtexts.lng", "[English/ici.def]\r\n"
                                         "tgHTMLFormatSpecPageTitle=Symbolformat\r\n"
                                         "tgHTMLFormatSpecDefaultText=Über\\nSymbole\r\n"
                                         "Icon,Image,Image1=Bild\r\n"
                                         "Icon,Image,Value1=Keine Auswahl\r\n"
                                         "Icon,PixelFormat,Value1=4 Bit\r\n");
    FakeTranslationWindow window;
    Translation().ApplyLanguage(window, "Deutsch");

    // Applying rebuilds the copy from the English file, replacing the stale one. Translated values
    // replace the English ones and everything else stays English.
    const TAcceleratedIniFile copy(App() + "Deutsch/ici.def", IniOptions::Document);
    EXPECT_EQ(copy.ReadString("FileFormat", "tgHTMLFormatSpecPageTitle", ""), "Symbolformat");
    // The copy keeps the line break in its stored form, on one line.
    EXPECT_EQ(copy.ReadString("FileFormat", "tgHTMLFormatSpecDefaultText", ""), "Über\\nSymbole");
    EXPECT_EQ(copy.ReadString("FileFormat", "RootSection", ""), "Icon");
    // Image1 and Value1 of one section are told apart by their attribute names.
    EXPECT_EQ(copy.ReadString("Icon,Image", "Image1", ""), "Bild");
    EXPECT_EQ(copy.ReadString("Icon,Image", "Value1", ""), "Keine Auswahl");
    EXPECT_EQ(copy.ReadString("Icon,PixelFormat", "Value1", ""), "4 Bit");
    EXPECT_EQ(copy.ReadString("Icon,PixelFormat", "Value0", ""), "1 bit");
    EXPECT_EQ(copy.ReadString("Icon,PixelFormat", "Type", ""), "CHOICE");
    EXPECT_EQ(copy.ReadString("Icon,Image", "Name3", ""), "never reached");
    // The English file itself is never changed.
    EXPECT_EQ(ReadAppFile("English/ici.def"), IconDefinition);
}

TEST_F(TranslationTest, ShippedIconDefinitionIsTranslated)
{
    // The shipped icon definition is copied in so the round trip runs on real content.
    WriteAppFile("English/ici.def", test::ReadFileBytes(test::DataPath("English/ici.def")));
    WriteAppFile("Deutsch/tgmtexts.lng", "[English/ici.def]\r\n"
                                         "Icon,PixelFormat,Value1=16 Farben\r\n"
                                         "Root,Icon,Description=Ein Format des Symbols\r\n");
    FakeTranslationWindow window;
    Translation().ApplyLanguage(window, "Deutsch");
    ASSERT_TRUE(Translation().CloseLanguage());

    const TAcceleratedIniFile english(App() + "English/ici.def", IniOptions::DefinitionSource);
    const TAcceleratedIniFile copy(App() + "Deutsch/ici.def", IniOptions::DefinitionSource);
    EXPECT_EQ(copy.ReadString("Icon,PixelFormat", "Value1", ""), "16 Farben");
    EXPECT_EQ(copy.ReadString("Root,Icon", "Description", ""), "Ein Format des Symbols");
    // Everything else of the copy reads as the English file does.
    TStrings sections;
    english.ReadSections(sections);
    TStrings copySections;
    copy.ReadSections(copySections);
    EXPECT_EQ(copySections, sections);
    for (const std::string& section : sections) {
        TStrings keys;
        english.ReadSection(section, keys);
        for (const std::string& key : keys) {
            if ((section == "Icon,PixelFormat" && key == "Value1") || (section == "Root,Icon" && key == "Description"))
                continue;
            EXPECT_EQ(copy.ReadString(section, key, "missing"), english.ReadString(section, key, ""))
                << section << " " << key;
        }
    }

    // Every description and choice text is offered for translation.
    const auto file = ReadLanguageFile("Deutsch");
    EXPECT_EQ(file->ReadString("English/ici.def", "Icon,Width,Description", ""), "Width of the format in pixels.");
    EXPECT_EQ(file->ReadString("English/ici.def", "Icon,PixelFormat,Value4", ""), "Windows XP");
    EXPECT_EQ(file->ReadString("English/ici.def", "Icon,PixelFormat,Value1", ""), "16 Farben");
}

TEST_F(TranslationTest, ApplyingEnglishCreatesNoLanguageFile)
{
    WriteAppFile("English/ici.def", IconDefinition);
    WriteAppFile("Deutsch/tgmtexts.lng", "[GeneralLocale]\r\ntgCaution=Achtung!\r\n");
    SetLocale("Deutsch");
    ASSERT_TRUE(Translation().OpenLanguage());
    FakeTranslationWindow window;

    // Applying English remembers Deutsch, closes its file without making an English one, and
    // brings back the built-in texts.
    Translation().ApplyLanguage(window, "English");

    EXPECT_EQ(window.RememberedLanguage(), "Deutsch");
    EXPECT_EQ(Translation().LanguageFile(), nullptr);
    EXPECT_EQ(Locale(), "English");
    EXPECT_FALSE(AppFileExists("English/tgmtexts.lng"));
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Caution!");
}

TEST_F(TranslationTest, ApplyWithoutANameOnlyShowsProgress)
{
    SetLocale("English");
    FakeTranslationWindow window;
    // An empty name stops after the progress text: nothing is remembered and the locale stays.
    Translation().ApplyLanguage(window, "");
    EXPECT_EQ(window.Shown.size(), 1u);
    EXPECT_EQ(window.RememberedLanguage(), "");
    EXPECT_EQ(Locale(), "English");
}

TEST_F(TranslationTest, ApplyRefusesNamesLeavingTheApplicationFolder)
{
    FakeTranslationWindow window;
    // A name leaving the application folder throws before any folder is made or the locale is
    // changed.
    EXPECT_THROW(Translation().ApplyLanguage(window, "../Escaped"), Exception);
    EXPECT_FALSE(fs::exists(FDir.Path().parent_path() / "Escaped"));
    EXPECT_EQ(Locale(), "English");
}

TEST_F(TranslationTest, NewLanguageGetsEnglishTextsNotThoseOfTheCurrentLanguage)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "[GeneralLocale]\r\ntgCaution=Achtung!\r\n");
    SetLocale("Deutsch");
    ASSERT_TRUE(Translation().OpenLanguage());
    ASSERT_EQ(LocalText(GeneralText::tgCaution), "Achtung!");
    FakeTranslationWindow window;

    // A new language starts from the English texts, not the open Deutsch ones, and its file is
    // written with them. Reverting brings the Deutsch texts back.
    Translation().ApplyLanguage(window, "Français");
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Caution!");
    Translation().RevertLanguage(window);
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Achtung!");

    EXPECT_EQ(ReadLanguageFile("Français")->ReadString("GeneralLocale", "tgCaution", ""), "Caution!");
}

TEST_F(TranslationTest, RevertReopensTheRememberedLanguageAndKeepsTheNewSetting)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "[GeneralLocale]\r\ntgCaution=Achtung!\r\n");
    SetLocale("Deutsch");
    ASSERT_TRUE(Translation().OpenLanguage());
    FakeTranslationWindow window;
    Translation().ApplyLanguage(window, "Dansk");

    // Revert reopens the remembered language with its folder and texts and asks nothing. It leaves
    // the saved locale at Dansk unless its second argument is true.
    Translation().RevertLanguage(window);
    EXPECT_EQ(Translation().LanguageName(), "Deutsch");
    EXPECT_EQ(FFolders.Path(Folder::LANGUAGE), App() + "Deutsch/");
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Achtung!");
    EXPECT_EQ(Locale(), "Dansk"); // takes effect at the next start
    EXPECT_TRUE(FPrompt.Asked.empty());

    Translation().RevertLanguage(window, true);
    EXPECT_EQ(Locale(), "Deutsch");
}

// --- selecting a language -----------------------------------------------------------

TEST_F(TranslationTest, SelectLanguageHarvestsWindowTextsIntoTheNewLanguage)
{
    SetLocale("English");
    Translation().OpenLanguage();
    FakeTranslationWindow window;
    // The harvest sees the new language open, so any component text looked up there is added to
    // that language's file.
    window.Harvest = [&] {
        ASSERT_EQ(Translation().LanguageName(), "Deutsch");
        std::string caption = "Open";
        Translation().TranslateComponentText(caption, "TMainForm", "OpenButton");
    };

    EXPECT_TRUE(SelectLanguage(Translation(), window, FPrompt, "Deutsch"));
    EXPECT_EQ(window.Harvests, 1);
    EXPECT_TRUE(FPrompt.Asked.empty());
    // Afterwards the session is back in English while the locale names Deutsch for the next start.
    EXPECT_EQ(Translation().LanguageName(), "English");
    EXPECT_EQ(Locale(), "Deutsch");

    // What the next start finds: the harvested window and every built-in text.
    const auto file = ReadLanguageFile("Deutsch");
    EXPECT_EQ(file->ReadString("TMainForm", "OpenButton", ""), "Open");
    TStrings keys;
    file->ReadSection("GeneralLocale", keys);
    EXPECT_EQ(keys.size(), 230u);
}

TEST_F(TranslationTest, SelectingEnglishHarvestsNothing)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "[GeneralLocale]\r\ntgCaution=Achtung!\r\n");
    SetLocale("Deutsch");
    ASSERT_TRUE(Translation().OpenLanguage());
    FakeTranslationWindow window;

    // English has no file to fill, so nothing is harvested. The locale changes, but Deutsch stays
    // open for this session.
    EXPECT_TRUE(SelectLanguage(Translation(), window, FPrompt, "English"));
    EXPECT_EQ(window.Harvests, 0);
    EXPECT_EQ(Locale(), "English");
    EXPECT_EQ(Translation().LanguageName(), "Deutsch");
}

TEST_F(TranslationTest, FailedSelectionIsReportedAndReverted)
{
    WriteAppFile("Deutsch/tgmtexts.lng", "[GeneralLocale]\r\ntgCaution=Achtung!\r\n");
    SetLocale("Deutsch");
    ASSERT_TRUE(Translation().OpenLanguage());
    FakeTranslationWindow window;
    // A throwing harvest makes SelectLanguage show an error prompt quoting the exception text and
    // return false. The old language, its texts and the locale are restored.
    window.Harvest = [] { throw std::runtime_error("window could not be created"); };

    EXPECT_FALSE(SelectLanguage(Translation(), window, FPrompt, "Dansk"));
    ASSERT_EQ(FPrompt.Asked.size(), 1u);
    EXPECT_EQ(FPrompt.Asked[0].Text.rfind("Translation Unsuccesfull! \nOne of the stages exited with error: \n\n"
                                          "\"window could not be created\"\n\n",
                                          0),
              0u);
    EXPECT_EQ(FPrompt.Asked[0].Caption, "Error!");
    EXPECT_EQ(FPrompt.Asked[0].Icon, PromptIcon::Error);
    EXPECT_EQ(Translation().LanguageName(), "Deutsch");
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Achtung!");
    EXPECT_EQ(Locale(), "Deutsch");
}

TEST_F(TranslationTest, InvalidNameFailsTheSelection)
{
    FakeTranslationWindow window;
    // An invalid name gives one prompt and returns false before any harvest or locale change.
    EXPECT_FALSE(SelectLanguage(Translation(), window, FPrompt, "a/b"));
    EXPECT_EQ(FPrompt.Asked.size(), 1u);
    EXPECT_EQ(Locale(), "English");
    EXPECT_EQ(window.Harvests, 0);
}

} // namespace
} // namespace gs
