#pragma once

#include <string>
#include <vector>

namespace gs {

// What the Language page of the Preferences lets the user do.
struct TLanguageChoiceState {
    bool ListEnabled = false;
    // "Select this language"
    bool SelectEnabled = false;
    // "Edit translation"
    bool EditEnabled = false;
    // "Create language"
    bool CreateEnabled = false;
    // The group in which the name of a new language is typed.
    bool NameGroupShown = false;
};

// The state of the Language page. `languages` is the list of ListLanguages,
// `selected` the chosen entry; `naming` is set after the first press of
// "Create language", while the name of the new language is typed as
// `typedName`. While documents are open nothing on the page can be used: a
// change of language restarts the program. A new name must be a valid
// language name that is not in the list yet (compared without regard to case).
TLanguageChoiceState LanguageChoiceState(const std::vector<std::string>& languages, const std::string& selected,
                                         bool documentsOpen, bool naming, const std::string& typedName);

} // namespace gs
