/*
 * Checks which controls of a language page are enabled. The inputs are the list of languages, the
 * selected entry, whether documents are open, whether a new name is being typed, and the typed
 * text. Each row names a situation, and the loop compares all five fields of the computed
 * TLanguageChoiceState with the expected one.
 */
#include "core/app/LanguageChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs {
namespace {

const std::vector<std::string> Languages = {"English", "Deutsch", "Français"};

struct ChoiceCase {
    const char* Name;
    std::string Selected;
    bool DocumentsOpen;
    bool Naming;
    std::string Typed;
    TLanguageChoiceState Expected;
};

// Fields of the expected state: list, select, edit, create, name group.
TLanguageChoiceState State(bool list, bool select, bool edit, bool create, bool group)
{
    return {list, select, edit, create, group};
}

TEST(LanguageChoiceTest, PageStateFollowsSelectionDocumentsAndTypedName)
{
    // English can be selected but not edited, and an entry outside the list cannot be selected.
    // Open documents disable everything, naming included. While naming, only create and the name
    // group apply. Create needs a name that is non-empty, not listed in any case (English counts
    // as listed), free of path delimiters and not made of dots.
    const ChoiceCase cases[] = {
        {"English: no file to edit", "English", false, false, "", State(true, true, false, true, false)},
        {"another language", "Deutsch", false, false, "", State(true, true, true, true, false)},
        {"an entry not in the list", "Klingon", false, false, "", State(true, false, false, true, false)},
        {"open documents lock the page", "Deutsch", true, false, "", State(false, false, false, false, false)},
        {"open documents lock naming", "Deutsch", true, true, "Dansk", State(false, false, false, false, false)},
        {"naming waits for a name", "Deutsch", false, true, "", State(false, false, false, false, true)},
        {"a new name", "Deutsch", false, true, "Dansk", State(false, false, false, true, true)},
        {"a listed name, in any case", "Deutsch", false, true, "deutsch", State(false, false, false, false, true)},
        {"English", "Deutsch", false, true, "ENGLISH", State(false, false, false, false, true)},
        {"a path delimiter", "Deutsch", false, true, "../etc", State(false, false, false, false, true)},
        {"a name of dots", "Deutsch", false, true, "..", State(false, false, false, false, true)},
    };
    for (const ChoiceCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const TLanguageChoiceState state =
            LanguageChoiceState(Languages, row.Selected, row.DocumentsOpen, row.Naming, row.Typed);
        EXPECT_EQ(state.ListEnabled, row.Expected.ListEnabled);
        EXPECT_EQ(state.SelectEnabled, row.Expected.SelectEnabled);
        EXPECT_EQ(state.EditEnabled, row.Expected.EditEnabled);
        EXPECT_EQ(state.CreateEnabled, row.Expected.CreateEnabled);
        EXPECT_EQ(state.NameGroupShown, row.Expected.NameGroupShown);
    }
}

} // namespace
} // namespace gs
