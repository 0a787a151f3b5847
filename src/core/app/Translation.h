#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gs {

class TAcceleratedIniFile;
class TCustomIniFile;
class TFolderTable;
class UserPrompt;

// The built-in language: it has no language file and nothing is translated.
inline constexpr const char* EnglishLanguageName = "English";
// The language file inside each language folder.
inline constexpr const char* LanguageFileName = "tgmtexts.lng";
// [Translation] Language names the language of a language file.
inline constexpr const char* TranslationSection = "Translation";

// The [FileFormat] keys of a definition file whose values are texts shown to
// the user, in the order they are translated.
inline constexpr std::array<std::string_view, 12> DefinitionFormatTextKeys = {
    "tgHTMLFormatSpecPageTitle",         "tgHTMLFormatSpecDefaultTitle",      "tgHTMLFormatSpecDefaultText",
    "tgHTMLFormatSpecColourKeyExplain",  "tgHTMLFormatSpecColourKeySection",  "tgHTMLFormatSpecColourKeySectionD",
    "tgHTMLFormatSpecColourKeyAttribM",  "tgHTMLFormatSpecColourKeyAttribMD", "tgHTMLFormatSpecColourKeyAttribO",
    "tgHTMLFormatSpecColourKeyAttribOD", "tgHTMLFormatSpecColourKeyMoreInfo", "tgHTMLFormatSpecColourKeyMoreInfoD",
};

// True for "English" in any case.
bool IsEnglishLanguage(std::string_view name);
// True when the name can be a language folder directly inside the
// application folder: not empty, not "." or "..", no path delimiter and no
// control character.
bool IsValidLanguageName(std::string_view name);

// A value of the language file as a text: every "\n" becomes a line feed.
std::string DecodeLineBreaks(std::string_view stored);
// A text as a value of the language file: every line break (LF, CR LF or a
// lone CR) becomes "\n", so that the value stays on one line.
std::string EncodeLineBreaks(std::string_view text);

// Whether a window translates a component's text under `key`: the text is
// longer than one character and not "-" (a menu separator), the key longer
// than three characters.
bool IsTranslatableComponentText(std::string_view text, std::string_view key);

// Clears the list and fills it with "English" followed by every folder of the
// application folder that holds a language file, sorted without regard to case.
void ListLanguages(const std::string& applicationFolder, std::vector<std::string>& list);

// The window that runs a change of language. The GUI implements it: it shows
// the progress text and creates the program's windows so that they write
// their texts into the new language file.
class TranslationWindow {
public:
    virtual ~TranslationWindow() = default;
    // Shows `text` centred in the window.
    virtual void ShowProcessingText(const std::string& text) = 0;
    // Creates one window of each class with this window as owner and frees it
    // at once; each window's translation writes its texts into the open
    // language file. Throws to abandon the change.
    virtual void HarvestWindowTexts() = 0;

    // The language in force before the change, restored by RevertLanguage.
    const std::string& RememberedLanguage() const { return FRememberedLanguage; }
    void RememberLanguage(std::string name) { FRememberedLanguage = std::move(name); }

private:
    std::string FRememberedLanguage;
};

// The current language and its language file. The language name lives in
// [GENERAL] Locale of the settings; every language other than English has a
// folder in the application folder holding its language file, which is read
// whole when the language is opened and written back, with every key it
// lacked, when the language is closed. Main thread only.
class TTranslation {
public:
    // `applicationFolder` holds the language folders. The settings file and
    // the folder table (whose LANGUAGE entry this object keeps) must outlive
    // it. `prompt` shows the warning about a missing language; without one
    // the warning goes to the debug log only.
    // `userFolder` receives the languages the user makes; it is the
    // application folder itself when that is writable.
    TTranslation(std::string applicationFolder, std::string userFolder, TCustomIniFile& settings, TFolderTable& folders,
                 UserPrompt* prompt);
    // Closes the language, writing its file back.
    ~TTranslation();
    TTranslation(const TTranslation&) = delete;
    TTranslation& operator=(const TTranslation&) = delete;

    // Reads the language from the settings, sets the LANGUAGE folder, and for
    // a language other than English opens its file and translates the
    // built-in texts. A language without a language file is reported once and
    // replaced by English, also in the settings. True when a language file is
    // open. Throws EFileError when the language file exists but cannot be read.
    bool OpenLanguage();
    // Writes the language file back and frees it; nothing for English. False
    // when the file could not be written (the reason goes to the debug log).
    bool CloseLanguage();

    // With an open language file: when it holds `key` in `section`, `text`
    // becomes its value with "\n" turned into line breaks and the English
    // text's blanks at its ends (which the file cannot hold), and the result
    // is true; otherwise the text is added to the file under that key and
    // stays as it is. False, and nothing done, without a language file, with an
    // empty text, section or key, or with a name the file cannot hold.
    bool TranslateText(std::string& text, const std::string& section, const std::string& key);
    // TranslateText for a text of a window component, applying
    // IsTranslatableComponentText first.
    bool TranslateComponentText(std::string& text, const std::string& section, const std::string& key);
    // Translates the documentation texts for the current language, once per
    // opened language.
    void LoadDocumentationTexts();

    // Switches to the language `name` and creates its language folder and
    // file when missing: shows the progress text, remembers the current
    // language in the window, closes it, stores the name in the settings,
    // opens the new language and translates the definition files into its
    // folder. An empty name does nothing after the progress text. Throws
    // gs::Exception for an invalid name and EFileError when a file cannot be
    // written.
    void ApplyLanguage(TranslationWindow& window, const std::string& name);
    // Closes the language and opens the one remembered by ApplyLanguage. The
    // settings keep naming the new language (it takes effect at the next
    // start) unless `restoreSetting` is set.
    void RevertLanguage(TranslationWindow& window, bool restoreSetting = false);
    // Copies every definition file (*.def, *.cfg) of the English folder into
    // the current language's folder with its texts translated. Nothing for
    // English. Throws EFileError when a copy cannot be written.
    void TranslateDefinitionFiles();

    const std::string& LanguageName() const { return FLanguageName; }
    bool IsEnglish() const { return IsEnglishLanguage(FLanguageName); }
    // The language file while one is open, else nullptr.
    TAcceleratedIniFile* LanguageFile() { return FLanguageFile.get(); }
    // The language's locale code ("de"), from its file's [Translation]
    // "Locale": the windows take the toolkit's own texts (standard buttons,
    // the file dialogs) in that language. Empty for English and for a
    // language that names none.
    std::string LocaleCode() const;
    const std::string& ApplicationFolder() const { return FApplicationFolder; }
    // The language file of the language `name`, where it is read from.
    std::string LanguageFileOf(const std::string& name) const;
    // ListLanguages over the application folder and the user's own folder of
    // languages, each name once.
    void ListAvailableLanguages(std::vector<std::string>& list) const;

private:
    bool OpenNamedLanguage(const std::string& name, bool fromSettings);
    std::string LanguageFolderOf(const std::string& name) const;
    void TranslateGeneralTexts();
    void TranslateDefinitionFile(const std::string& englishFile, const std::string& copyFile,
                                 const std::string& section);
    void StoreLanguageSetting(const std::string& name);
    void CopyInstalledLanguage(const std::string& name, const std::string& userLanguageFolder) const;

    std::string FApplicationFolder;
    std::string FUserFolder;
    TCustomIniFile& FSettings;
    TFolderTable& FFolders;
    UserPrompt* FPrompt;
    std::string FLanguageName;
    std::unique_ptr<TAcceleratedIniFile> FLanguageFile;
    bool FDocumentationLoaded = false;
};

// "Select this language" without its windows: applies the language, lets the
// window harvest the texts of every window (not for English) and reverts, so
// that the new language takes effect at the next start; on true the caller
// tells the user (tgTranslationAppliedText) and restarts the program. On an
// error the user is told what failed, the language is reverted, the settings
// name the previous language again and the result is false.
bool SelectLanguage(TTranslation& translation, TranslationWindow& window, UserPrompt& prompt,
                    const std::string& name);

} // namespace gs
