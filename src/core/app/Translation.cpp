/*
 * Manages the program's interface language: finds language folders, opens the chosen language's
 * ini file, translates the general and documentation texts from it and, while it is open, records
 * every text it is asked for but lacks, with the English text as value. English lives in the
 * application folder and has no file; other languages live in the user folder, or are read from
 * the application folder when only it has them. SelectLanguage runs the creation of a language:
 * ApplyLanguage makes the user's folder and file and opens them, the window harvests its texts,
 * and RevertLanguage closes the file, writing it, and reopens the remembered language.
 */
#include "core/app/Translation.h"

#include "core/app/AppSettings.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/base/FileReading.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/SafeSave.h"
#include "core/base/TextCase.h"
#include "core/base/UserPrompt.h"
#include "core/ini/AcceleratedIniFile.h"
#include "core/ini/IniText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace gs {

namespace {

namespace fs = std::filesystem;

constexpr const char* LocaleKey = "Locale";
constexpr const char* LanguageKey = "Language";
constexpr const char* FileFormatSection = "FileFormat";

// The error_code form does not throw: a missing path, a folder or an entry that cannot be examined
// all count as no file.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(fs::path(path), error);
}

// A name the language file can hold and give back: one line, no blanks at
// either end (lines are trimmed when read). A section name may not hold "]"
// and a key may not hold "=" or begin like a comment or a section header,
// or reading the file would split them differently.
bool IsStorableName(std::string_view name, bool isKey)
{
    if (name.empty() || IniText::IsBlank(name.front()) || IniText::IsBlank(name.back()) ||
        IniText::HasLineBreak(name))
        return false;
    if (!isKey)
        return name.find(']') == std::string_view::npos;
    return name.find('=') == std::string_view::npos && name.front() != ';' && name.front() != '[';
}

// Example: the stored text a, backslash, n, b becomes a, line break, b; the text after the last
// match is appended unchanged.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
        result.append(text.substr(start, found - start)).append(to);
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

// Languages sorted without regard to case: directory order differs between
// file systems, a sorted list reads the same everywhere.
bool LanguageOrder(const std::string& a, const std::string& b)
{
    const std::string lowerA = AsciiLowerCase(a);
    const std::string lowerB = AsciiLowerCase(b);
    // Names that differ only in case are then ordered case-sensitively, e.g. "Dutch" before
    // "dutch", so std::sort gets a consistent strict order.
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

std::string MissingLanguageText(const std::string& name)
{
    return "Tegument was unable to find \"" + name + "\" language. Setting the language back to \"" +
           EnglishLanguageName + "\"";
}

std::string TranslationFailedText(const std::string& reason)
{
    return "Translation Unsuccesfull! \nOne of the stages exited with error: \n\n\"" + reason + "\"" + "\n\n" +
           "Please report this to the " + std::string(ProductName) + " team at " +
           std::string(ProductWebAddress) + ".";
}

// A language file's values lose the blanks at their ends, which texts that
// the program continues ("Selected: " + a name) need: a translation gets
// the English text's outer blanks back. An empty translation stays empty.
std::string WithOuterBlanksOf(const std::string& english, std::string translated)
{
    // Only spaces count as outer blanks. Example: English "  Selected: " has 2 leading and 1
    // trailing space, so "Chosen:" becomes "  Chosen: "; a translation that already starts or ends
    // with a space is left alone at that end, and an English text of only spaces changes nothing.
    const std::size_t first = english.find_first_not_of(' ');
    if (translated.empty() || first == std::string::npos)
        return translated;
    const std::size_t trailing = english.size() - 1 - english.find_last_not_of(' ');
    if (first > 0 && !translated.starts_with(' '))
        translated.insert(0, first, ' ');
    if (trailing > 0 && !translated.ends_with(' '))
        translated.append(trailing, ' ');
    return translated;
}

} // namespace

// --- free helpers -------------------------------------------------------------

bool IsEnglishLanguage(std::string_view name) { return SameText(name, EnglishLanguageName); }

bool IsValidLanguageName(std::string_view name)
{
    // The name becomes a folder name, so separators, control characters, "." and ".." are refused;
    // any of them could make the path name a folder outside the language folders.
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32;
    });
}

std::string DecodeLineBreaks(std::string_view stored) { return ReplaceAll(stored, "\\n", "\n"); }

std::string EncodeLineBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    // CRLF, a lone CR and a lone LF each become the two characters backslash and n, e.g. "a\r\nb"
    // is stored as one line; DecodeLineBreaks turns them back into LF only.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r') {
            if (at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
            result.append("\\n");
        } else if (text[at] == '\n') {
            result.append("\\n");
        } else {
            result.push_back(text[at]);
        }
    }
    return result;
}

bool IsTranslatableComponentText(std::string_view text, std::string_view key)
{
    // Example: "OK" with key "BtnOK" passes, while "OK" with key "Btn", a one-character text or
    // "-" does not.
    return text.size() > 1 && text != "-" && key.size() > 3;
}

void ListLanguages(const std::string& applicationFolder, std::vector<std::string>& list)
{
    list.clear();
    list.emplace_back(EnglishLanguageName);
    const std::string folder = IncludeTrailingPathDelimiter(applicationFolder);
    std::vector<std::string> found;
    std::error_code error;
    // An iteration error ends the listing quietly, so a missing folder gives English alone; only
    // subfolders holding a language file count, and any spelling of English is skipped because it
    // is already first.
    for (fs::directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!IsEnglishLanguage(name) && IsValidLanguageName(name) &&
            FileExists(JoinPath(LanguageFolder(folder, name), LanguageFileName)))
            found.push_back(name);
    }
    std::sort(found.begin(), found.end(), LanguageOrder);
    list.insert(list.end(), found.begin(), found.end());
}

// --- TTranslation -------------------------------------------------------------

TTranslation::TTranslation(std::string applicationFolder, std::string userFolder, TCustomIniFile& settings,
                           TFolderTable& folders, UserPrompt* prompt)
    : FApplicationFolder(IncludeTrailingPathDelimiter(applicationFolder)),
      FUserFolder(IncludeTrailingPathDelimiter(userFolder)),
      FSettings(settings),
      FFolders(folders),
      FPrompt(prompt),
      FLanguageName(EnglishLanguageName)
{
}

TTranslation::~TTranslation()
{
    CloseLanguage();
}

std::string TTranslation::LanguageFolderOf(const std::string& name) const
{
    // English comes with the program. Other languages are made by the user
    // in a folder of the user's; one that came with a read-only installation
    // is read where it was installed.
    if (IsEnglishLanguage(name))
        return LanguageFolder(FApplicationFolder, EnglishLanguageName);
    const std::string own = LanguageFolder(FUserFolder, name);
    const std::string installed = LanguageFolder(FApplicationFolder, name);
    // The user's copy is preferred; the installed folder is used only when it has the file and the
    // user's copy lacks it, and when neither has one the user's folder is returned, which is where
    // ApplyLanguage creates it.
    return !FileExists(JoinPath(own, LanguageFileName)) && FileExists(JoinPath(installed, LanguageFileName))
               ? installed
               : own;
}

std::string TTranslation::LanguageFileOf(const std::string& name) const
{
    return JoinPath(LanguageFolderOf(name), LanguageFileName);
}

void TTranslation::ListAvailableLanguages(std::vector<std::string>& list) const
{
    ListLanguages(FApplicationFolder, list);
    if (FUserFolder == FApplicationFolder)
        return;
    std::vector<std::string> own;
    ListLanguages(FUserFolder, own);
    // Names are compared exactly, so a language present in both folders is listed once.
    for (const std::string& name : own)
        if (std::find(list.begin(), list.end(), name) == list.end())
            list.push_back(name);
    // English stays first.
    std::sort(list.begin() + 1, list.end(), LanguageOrder);
}

bool TTranslation::OpenLanguage() { return OpenNamedLanguage(ReadLanguageName(FSettings), true); }

bool TTranslation::OpenNamedLanguage(const std::string& name, bool fromSettings)
{
    // Closing first writes the keys recorded in the previous language file; the flag is reset so
    // that LoadDocumentationTexts reads the new language on its next call.
    CloseLanguage();
    FDocumentationLoaded = false;
    // "english" names the built-in language too; its folder is spelt "English".
    FLanguageName = IsEnglishLanguage(name) ? std::string(EnglishLanguageName) : name;
    const bool valid = IsValidLanguageName(FLanguageName);
    if (!IsEnglish() &&
        (!valid || !FileExists(JoinPath(LanguageFolderOf(FLanguageName), LanguageFileName)))) {
        // Only a name read from the settings warns the user and rewrites the setting to English; a
        // name from RevertLanguage falls back quietly.
        if (fromSettings) {
            const std::string text = MissingLanguageText(FLanguageName);
            DebugMessage(text);
            if (FPrompt)
                FPrompt->Tell(text, LocalText(GeneralText::tgTranslationNotFoundTitle), PromptIcon::Warning);
            StoreLanguageSetting(EnglishLanguageName);
        } else {
            DebugMessage("Language \"" + FLanguageName + "\" has no language file; using English");
        }
        FLanguageName = EnglishLanguageName;
    }
    FFolders.SetPath(Folder::LANGUAGE, LanguageFolderOf(FLanguageName));

    // The texts may hold another language's translations; a missing key must
    // be added with the English text, never with those.
    ResetGeneralTexts();
    // Returns false for English, including a fallback to it, and true once a language file is
    // open.
    if (IsEnglish())
        return false;
    FLanguageFile = std::make_unique<TAcceleratedIniFile>(JoinPath(FFolders.Path(Folder::LANGUAGE), LanguageFileName),
                                                          IniOptions::Language);
    TranslateGeneralTexts();
    return true;
}

bool TTranslation::CloseLanguage()
{
    if (!FLanguageFile)
        return true;
    // The file object is dropped even when writing failed, so its recorded keys are lost; the
    // failure shows only in the result and the log.
    bool written = true;
    try {
        FLanguageFile->UpdateFile();
    } catch (const Exception& error) {
        DebugMessageImportant(DescribeEscapedException(error));
        written = false;
    }
    FLanguageFile.reset();
    return written;
}

void TTranslation::TranslateGeneralTexts()
{
    for (int i = 0; i < GeneralTextCount; ++i) {
        const auto key = static_cast<GeneralText>(i);
        // Each text starts from the English value put back by ResetGeneralTexts and is replaced
        // only when the language file holds its key.
        std::string text = LocalText(key);
        if (TranslateText(text, GeneralLocaleSection, std::string(LocalTextKey(key))))
            SetLocalText(key, std::move(text));
    }
}

void TTranslation::LoadDocumentationTexts()
{
    if (FDocumentationLoaded)
        return;
    // The flag is set before reading, so English also counts as loaded and the work runs once per
    // opened language.
    FDocumentationLoaded = true;
    ResetDocumentationTexts();
    if (IsEnglish())
        return;
    for (int i = 0; i < DocumentationTextCount; ++i) {
        const auto key = static_cast<DocumentationText>(i);
        std::string text = LocalText(key);
        if (TranslateText(text, DocumentationLocaleSection, std::string(LocalTextKey(key))))
            SetLocalText(key, std::move(text));
    }
}

std::string TTranslation::LocaleCode() const
{
    return FLanguageFile ? FLanguageFile->ReadString(TranslationSection, "Locale", {}) : std::string();
}

bool TTranslation::TranslateText(std::string& text, const std::string& section, const std::string& key)
{
    if (!FLanguageFile || text.empty() || !IsStorableName(section, false) || !IsStorableName(key, true))
        return false;
    // AbsenceMarker tells a missing key from a stored empty value: an empty stored value replaces
    // the text with an empty one and still returns true.
    const std::string stored = FLanguageFile->ReadString(section, key, std::string(AbsenceMarker));
    if (stored != AbsenceMarker) {
        text = WithOuterBlanksOf(text, DecodeLineBreaks(stored));
        return true;
    }
    // A missing key is added with the English text in stored form and the text is left as it was,
    // so the file gains every key asked for; it reaches disk when CloseLanguage writes it.
    FLanguageFile->WriteString(section, key, EncodeLineBreaks(text));
    return false;
}

bool TTranslation::TranslateComponentText(std::string& text, const std::string& section, const std::string& key)
{
    return IsTranslatableComponentText(text, key) && TranslateText(text, section, key);
}

void TTranslation::StoreLanguageSetting(const std::string& name)
{
    FSettings.WriteString(GeneralSection, LocaleKey, name);
}

void TTranslation::ApplyLanguage(TranslationWindow& window, const std::string& name)
{
    window.ShowProcessingText(LocalText(GeneralText::zqTranslationProcessing));
    if (name.empty())
        return;
    // Remembered first, so that a failure below can still be reverted.
    window.RememberLanguage(FLanguageName);
    // An invalid name throws only after the current language was remembered, so the caller can
    // still revert to it.
    if (!IsValidLanguageName(name))
        throw Exception("\"" + name + "\" is not a valid language name");
    CloseLanguage();
    FLanguageName = IsEnglishLanguage(name) ? std::string(EnglishLanguageName) : name;
    // English has no language file, so none is created for it.
    if (!IsEnglish()) {
        const std::string folder = LanguageFolder(FUserFolder, FLanguageName);
        std::error_code error;
        fs::create_directories(fs::path(folder), error);
        if (error)
            throw EFileError("Unable to create the folder " + folder + ": " + error.message());
        CopyInstalledLanguage(FLanguageName, folder);
        // The file is written with its Language key before OpenLanguage runs, because
        // OpenNamedLanguage falls back to English for a language without a file.
        TAcceleratedIniFile file(JoinPath(folder, LanguageFileName), IniOptions::Language);
        file.WriteString(TranslationSection, LanguageKey, FLanguageName);
        file.UpdateFile();
    }
    // Stored before OpenLanguage, which opens the language that the settings name.
    StoreLanguageSetting(FLanguageName);
    OpenLanguage();
    TranslateDefinitionFiles();
}

void TTranslation::CopyInstalledLanguage(const std::string& name, const std::string& userLanguageFolder) const
{
    // A language that came with the program starts the user's own copy, which
    // is read from then on: without its files the user's copy would begin
    // empty and the shipped translations would be lost.
    const std::string installed = LanguageFolder(FApplicationFolder, name);
    // Nothing is copied when both folders are the same, when the user already has a language file
    // or when none was installed; files already in the user's folder are not overwritten, and
    // unreadable ones are skipped.
    if (installed == userLanguageFolder || FileExists(JoinPath(userLanguageFolder, LanguageFileName)) ||
        !FileExists(JoinPath(installed, LanguageFileName)))
        return;
    std::error_code error;
    for (fs::directory_iterator it(fs::path(installed), error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const std::string target = JoinPath(userLanguageFolder, it->path().filename().string());
        if (FileExists(target))
            continue;
        const std::optional<std::string> bytes = ReadFileIfExists(it->path().string());
        if (bytes)
            SaveFileAtomically(target, *bytes);
    }
}

void TTranslation::RevertLanguage(TranslationWindow& window, bool restoreSetting)
{
    CloseLanguage();
    // With nothing remembered, the language named in the settings is reopened; it is opened as not
    // coming from the settings, so a missing language falls back to English without a warning or a
    // change to the setting.
    const std::string previous =
        window.RememberedLanguage().empty() ? ReadLanguageName(FSettings) : window.RememberedLanguage();
    if (restoreSetting)
        StoreLanguageSetting(previous);
    OpenNamedLanguage(previous, false);
}

void TTranslation::TranslateDefinitionFiles()
{
    if (IsEnglish() || !FLanguageFile)
        return;
    const std::string englishFolder = LanguageFolderOf(EnglishLanguageName);
    const std::string languageFolder = LanguageFolderOf(FLanguageName);
    std::vector<std::string> names;
    FindFiles(englishFolder, "*.def", names, false, false);
    FindFiles(englishFolder, "*.cfg", names, false, false);
    // Each definition file's texts go into a language section named after its English path, e.g.
    // "English/skin.def" when the path delimiter is "/".
    for (const std::string& name : names) {
        if (FileExists(JoinPath(englishFolder, name)))
            TranslateDefinitionFile(JoinPath(englishFolder, name), JoinPath(languageFolder, name),
                                    std::string(EnglishLanguageName) + PathDelimiter + name);
    }
}

void TTranslation::TranslateDefinitionFile(const std::string& englishFile, const std::string& copyFile,
                                           const std::string& section)
{
    const std::optional<std::string> bytes = ReadFileIfExists(englishFile);
    if (!bytes)
        return;
    // The copy starts as the English file's bytes, so every key not rewritten below keeps its
    // English value.
    SaveFileAtomically(copyFile, *bytes);

    // Read as the definition reader reads them, so that the copy written
    // back keeps the values that reader would see.
    TAcceleratedIniFile english(englishFile, IniOptions::DefinitionSource);
    TAcceleratedIniFile copy(copyFile, IniOptions::DefinitionSource);

    // The copy gets the stored form, so that a translated line break survives
    // in a file that holds one line per key.
    auto translate = [&](const std::string& target, const std::string& attribute, const std::string& key) {
        std::string text = english.ReadString(target, attribute, std::string());
        if (text.empty())
            return false;
        // The result is not checked: an untranslated text stays English and is written back all
        // the same, while TranslateText records its key in the language file.
        TranslateText(text, section, key);
        copy.WriteString(target, attribute, EncodeLineBreaks(text));
        return true;
    };

    for (const std::string_view key : DefinitionFormatTextKeys)
        translate(FileFormatSection, std::string(key), std::string(key));

    TStrings sections;
    english.ReadSections(sections);
    for (const std::string& name : sections) {
        for (const char* attribute : {"Name", "Description"})
            translate(name, attribute, name + "," + attribute);
        // Each numbered series runs up to its first empty value.
        const std::pair<const char*, int> series[] = {{"Image", 1}, {"Value", 0}, {"Name", 1}};
        for (const auto& [prefix, first] : series) {
            // Image and Name count from 1, Value from 0; a gap ends the series, so with Image1 and
            // Image3 set but Image2 empty, Image3 is not translated.
            for (int n = first;; ++n) {
                const std::string attribute = prefix + std::to_string(n);
                if (!translate(name, attribute, name + "," + attribute))
                    break;
            }
        }
    }
    copy.UpdateFile();
}

// --- selecting a language -----------------------------------------------------

bool SelectLanguage(TTranslation& translation, TranslationWindow& window, UserPrompt& prompt,
                    const std::string& name)
{
    try {
        translation.ApplyLanguage(window, name);
        // English is not harvested, since it has no language file to record texts into.
        if (!name.empty() && !IsEnglishLanguage(name))
            window.HarvestWindowTexts();
        // Reverting closes the new language file, which writes whatever keys were recorded, and
        // brings the running program back to the language it used before.
        translation.RevertLanguage(window);
        return true;
    } catch (const std::exception& error) {
        DebugMessageImportant("Creating the language \"" + name + "\" failed: " + error.what());
        prompt.Ask(TranslationFailedText(error.what()), "Error!", PromptButtons::Ok, PromptIcon::Error);
    }
    // Without the restart the new language would be half made; the settings
    // go back to the language in force, so that the next start uses it too.
    try {
        // Passing true also writes the remembered language back into the settings, which
        // ApplyLanguage may already have changed.
        translation.RevertLanguage(window, true);
    } catch (const std::exception& error) {
        DebugMessageImportant("Reverting the language failed: " + std::string(error.what()));
    }
    return false;
}

} // namespace gs
