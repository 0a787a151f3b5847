#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace gs {

// The built-in message texts of the program. Each has a key in the language
// file and an English text; a language other than English replaces the
// current texts in place when it is opened (TTranslation::OpenLanguage).
// The values are process-wide and used on the main thread only.

// Keys of section [GeneralLocale], in the order of the language file. The
// enumerators are spelt exactly as the keys.
enum class GeneralText : int {
#define GS_GENERAL_TEXT(key, english) key,
#include "core/base/LocalStringsGeneral.inc"
#undef GS_GENERAL_TEXT
};

// Keys of section [DocumentationLocale], in the order of the language file.
enum class DocumentationText : int {
#define GS_DOCUMENTATION_TEXT(key, english) key,
#include "core/base/LocalStringsDocumentation.inc"
#undef GS_DOCUMENTATION_TEXT
};

inline constexpr int GeneralTextCount = 230;
inline constexpr int DocumentationTextCount = 61;
inline constexpr const char* GeneralLocaleSection = "GeneralLocale";
inline constexpr const char* DocumentationLocaleSection = "DocumentationLocale";

// The current text: the English one until a language translated it.
const std::string& LocalText(GeneralText key);
const std::string& LocalText(DocumentationText key);
// The key in the language file ("tgCaution").
std::string_view LocalTextKey(GeneralText key);
std::string_view LocalTextKey(DocumentationText key);
// The built-in English text.
std::string_view EnglishText(GeneralText key);
std::string_view EnglishText(DocumentationText key);
// Replaces the current text.
void SetLocalText(GeneralText key, std::string text);
void SetLocalText(DocumentationText key, std::string text);

// A text with its "%s" and "%d" places filled in turn by `values`; places
// beyond the values stay as they are, so a translation that drops or adds
// one never reads past the values.
std::string FillInText(std::string_view text, std::initializer_list<std::string_view> values);

// Every general text, or every documentation text, back to English.
void ResetGeneralTexts();
void ResetDocumentationTexts();
inline void ResetLocalTexts()
{
    ResetGeneralTexts();
    ResetDocumentationTexts();
}

} // namespace gs
