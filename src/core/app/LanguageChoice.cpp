/*
 * Derives which controls of the Language page can be used from the language list, the selection
 * and whether a new name is being typed.
 */
#include "core/app/LanguageChoice.h"

#include "core/app/Translation.h"
#include "core/base/TextCase.h"

#include <algorithm>

namespace gs {

TLanguageChoiceState LanguageChoiceState(const std::vector<std::string>& languages, const std::string& selected,
                                         bool documentsOpen, bool naming, const std::string& typedName)
{
    TLanguageChoiceState state;
    if (documentsOpen)
        return state;
    auto listed = [&languages](const std::string& name) {
        return std::any_of(languages.begin(), languages.end(),
                           [&name](const std::string& entry) { return SameText(entry, name); });
    };
    if (naming) {
        state.NameGroupShown = true;
        state.CreateEnabled = IsValidLanguageName(typedName) && !listed(typedName);
        return state;
    }
    // Unlike the test of a new name, the selection must match a list entry with exact case.
    const bool inList = std::find(languages.begin(), languages.end(), selected) != languages.end();
    state.ListEnabled = true;
    state.SelectEnabled = inList;
    // An English entry can be selected but not edited.
    state.EditEnabled = inList && !IsEnglishLanguage(selected);
    state.CreateEnabled = true;
    return state;
}

} // namespace gs
