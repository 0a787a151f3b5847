/*
 * Checks the desktop-integration core through two recording fakes. `FakeShell` stands in for the
 * desktop: it logs each associate, remove and verb call, and it claims the extensions listed in
 * `Owned`. `ScriptedPrompt` logs each message and answers Ok. The `Settings` class holds an
 * `[Associations]` section built from key and value pairs, and the guard and verb functions read
 * their switches from it. The helper-DLL cases fix the exact texts shown and when a file is
 * accepted.
 */
#include "core/app/ShellAssociations.h"

#include "core/base/UserPrompt.h"
#include "core/ini/AcceleratedIniFile.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace gs {
namespace {

// Records what the core asks of the desktop; an extension "belongs" to the
// program when it is in Owned.
struct FakeShell : ShellIntegration {
    // Extensions whose registration counts as this program's own.
    std::set<std::string> Owned;
    // Desktop calls in the order they were made, as "verb extension" texts.
    std::vector<std::string> Calls;

    // A row counts as owned only when its extension is in `Owned`.
    bool BelongsToProgram(const AssociationRow& row) const override { return Owned.count(row.Extension) > 0; }
    void Associate(const AssociationRow& row) override { Calls.push_back(std::string("associate ") + row.Extension); }
    void RemoveAssociation(const AssociationRow& row) override { Calls.push_back(std::string("remove ") + row.Extension); }
    void RegisterShellVerbs() override { Calls.push_back("register verbs"); }
    void RemoveShellVerbs() override { Calls.push_back("remove verbs"); }
};

struct ScriptedPrompt : UserPrompt {
    struct TMessage {
        std::string Text, Caption;
        PromptButtons Buttons;
    };
    std::vector<TMessage> Messages;
    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon) override
    {
        // Keeps text, caption and buttons so a test can compare the whole message.
        Messages.push_back({text, caption, buttons});
        // Ok is the only button of every message these cases expect.
        return PromptAnswer::Ok;
    }
};

// Settings holding the given [Associations] booleans, nothing else.
class Settings {
public:
    // `FEmpty` is declared before `FIni`, so the stream exists when `FIni` parses it; swapping the
    // two members would hand `FIni` an unbuilt stream.
    Settings(std::initializer_list<std::pair<const char*, bool>> values)
        : FEmpty(""), FIni(FEmpty, false, false)
    {
        // Values are written through the INI object after parsing, all into `[Associations]`.
        for (const auto& [key, value] : values)
            FIni.WriteBool("Associations", key, value);
    }
    const TCustomIniFile& Ini() const { return FIni; }

private:
    std::istringstream FEmpty;
    TAcceleratedIniFile FIni;
};

// Exact texts `CheckHelperDll` must show; they are compared in full.
const std::string WrongVersionMessage =
    "KPX.DLL has the wrong version number.\nInsure that you have the correct dll's installed, and that \n"
    "an older dll is not in your path or Windows System directory.\n";
const std::string CannotFindMessage =
    "Cannot find KPX.DLL.\nThe Dll must be in the application directory, the path,\n"
    "the Windows directory or the Windows System directory.";

// Rows 12 to 15 are the associable ones, and none is associated by default. Only .ico and .icl use
// the file itself as its icon.
TEST(ShellAssociationTable, HoldsTheFourAssociableRowsAndTheVerbExtensions)
{
    const std::vector<AssociationRow>& rows = AssociableRows();
    ASSERT_EQ(rows.size(), 4u);
    const struct {
        int Row;
        std::string Extension, Description;
        bool IconIsTheFile;
    } expected[] = {{12, ".ico", "Icon", true},
                    {13, ".icl", "Icon Library", true},
                    {14, ".gctheme", "Glyphcrate Theme", false},
                    {15, ".gc", "Glyphcrate Theme Archive", false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].Extension);
        EXPECT_EQ(rows[i].Row, expected[i].Row);
        EXPECT_EQ(rows[i].Extension, expected[i].Extension);
        EXPECT_EQ(rows[i].Description, expected[i].Description);
        EXPECT_FALSE(rows[i].DefaultAssociate);
        EXPECT_EQ(rows[i].IconIsTheFile, expected[i].IconIsTheFile);
    }
    EXPECT_EQ(ShellVerbExtensions(), (std::vector<std::string>{".bmp", ".png", ".jpg", ".tga", ".svg"}));
    // The class name is the program name, a dot, then the extension without its dot.
    EXPECT_EQ(AssociationClassName(rows[0]), "Glyphsmith.ico");
    EXPECT_EQ(AssociationCaption(), "Edit with Glyphsmith");
    EXPECT_EQ(ShellVerbCaption(), "Create Icon with Glyphsmith");
}

// A handler counts as this program's when it contains the program name in any letter case; a
// shorter name or an empty one does not count.
TEST(ShellAssociationTable, RecognisesHandlersOfThisProgramWithoutRegardToCase)
{
    EXPECT_TRUE(HandlerBelongsToProgram("glyphsmith-ico.desktop"));
    EXPECT_TRUE(HandlerBelongsToProgram("GLYPHSMITH.ico"));
    EXPECT_TRUE(HandlerBelongsToProgram("Glyphsmith"));
    EXPECT_FALSE(HandlerBelongsToProgram("Glyphsmit"));
    EXPECT_FALSE(HandlerBelongsToProgram("org.gnome.eog.desktop"));
    EXPECT_FALSE(HandlerBelongsToProgram(""));
}

// `ParseDllVersion` fills up to four numbers, splitting on dots or on commas with spaces. Empty
// parts are skipped ("1..3" gives 1.3), and anything past four numbers is ignored. The first word
// ends the numbers. A leading non-digit gives all zeros, and a value too large for 32 bits is
// clamped to 4294967295.
TEST(DllVersion, ParsesVersionTextsAsTheCheckReadsThem)
{
    const struct {
        const char* Name;
        const char* Text;
        TDllVersion Expected;
    } cases[] = {
        {"four numbers", "1.2.9.9", {1, 2, 9, 9}},
        {"two numbers", "1.3", {1, 3, 0, 0}},
        {"one number", "7", {7, 0, 0, 0}},
        {"empty", "", {0, 0, 0, 0}},
        {"more than four", "1.3.0.0.7", {1, 3, 0, 0}},
        {"comma separated", "1, 0, 11, 0", {1, 0, 11, 0}},
        {"repeated dots", "1..3", {1, 3, 0, 0}},
        {"word ends the numbers", "2.1 beta 3", {2, 1, 0, 0}},
        {"leading word", "v1.2", {0, 0, 0, 0}},
        {"clamped", "99999999999.1", {4294967295u, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ParseDllVersion(c.Text), c.Expected);
    }
}

TEST(CheckHelperDll, AcceptsOnlyFilesWithTheCompanyAndAVersionNotLower)
{
    const TDllVersion required{1, 3, 0, 0};
    const std::optional<std::string> company = "Harrowgate";
    const struct {
        const char* Name;
        THelperDllFile Located;
        std::optional<std::string> Expected;
        bool Accepted;
        const std::string* Message;
    } cases[] = {
        {"equal version", {true, "Harrowgate", "1.3.0.0"}, company, true, nullptr},
        {"version given short", {true, "Harrowgate", "1.3"}, company, true, nullptr},
        {"newer minor compared as a number", {true, "Harrowgate", "1.10"}, company, true, nullptr},
        {"newer major with lower minor", {true, "Harrowgate", "2.0.0.0"}, company, true, nullptr},
        {"older build", {true, "Harrowgate", "1.2.9.9"}, company, false, &WrongVersionMessage},
        {"no version strings", {true, std::nullopt, std::nullopt}, company, false, &WrongVersionMessage},
        {"no file version", {true, "Harrowgate", std::nullopt}, company, false, &WrongVersionMessage},
        {"other company", {true, "Someone Else", "9.0"}, company, false, &WrongVersionMessage},
        {"company differs in case", {true, "harrowgate", "1.3"}, company, false, &WrongVersionMessage},
        {"no company check", {true, std::nullopt, "1.3.0.1"}, std::nullopt, true, nullptr},
        {"not found", {false, std::nullopt, std::nullopt}, company, false, &CannotFindMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedPrompt prompt;
        // A fresh prompt per case, so an accepted file must leave no message at all.
        EXPECT_EQ(CheckHelperDll("KPX.DLL", c.Located, required, c.Expected, prompt), c.Accepted);
        if (!c.Message) {
            EXPECT_TRUE(prompt.Messages.empty());
            continue;
        }
        // A refusal shows exactly one message, as "Caution!" with only an Ok button.
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, *c.Message);
        EXPECT_EQ(prompt.Messages[0].Caption, "Caution!");
        EXPECT_EQ(prompt.Messages[0].Buttons, PromptButtons::Ok);
    }
}

// `Guard` defaults to on; while it is on, each ticked associable row is associated again, in table
// order (.ico before .gc). Keys without the leading dot, and extensions outside the table such as
// .bmp, are ignored.
TEST(GuardAssociations, ReassociatesTheTickedRowsOnlyWhileGuardIsOn)
{
    const struct {
        const char* Name;
        Settings Ini;
        std::vector<std::string> Calls;
    } cases[] = {
        {"guard by default", {{".ico", true}, {".gc", true}, {".icl", false}},
         {"associate .ico", "associate .gc"}},
        {"guard on", {{"Guard", true}, {".gctheme", true}}, {"associate .gctheme"}},
        {"guard off", {{"Guard", false}, {".ico", true}}, {}},
        {"nothing ticked", {}, {}},
        {"other keys ignored", {{"ico", true}, {".bmp", true}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeShell shell;
        // `c.Ini` lives in the case array, so the settings outlive the call.
        GuardAssociations(shell, c.Ini.Ini());
        EXPECT_EQ(shell.Calls, c.Calls);
    }
}

// `ShellIntegration` defaults to on, and only an explicit false skips registering the verbs.
TEST(GuardAssociations, RegistersTheVerbsUnlessShellIntegrationIsOff)
{
    const struct {
        const char* Name;
        Settings Ini;
        std::vector<std::string> Calls;
    } cases[] = {
        {"on by default", {}, {"register verbs"}},
        {"on", {{"ShellIntegration", true}}, {"register verbs"}},
        {"off", {{"ShellIntegration", false}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeShell shell;
        RegisterShellVerbsIfEnabled(shell, c.Ini.Ini());
        EXPECT_EQ(shell.Calls, c.Calls);
    }
}

// Only owned rows of the associable table are removed, in table order. Owned .bmp is not such a
// row and stays. The verbs are removed last, even when nothing is owned.
TEST(RemoveShellRegistrations, RemovesOnlyRowsOfThisProgramThenTheVerbs)
{
    FakeShell shell;
    shell.Owned = {".icl", ".gc", ".bmp"};
    RemoveShellRegistrations(shell);
    EXPECT_EQ(shell.Calls, (std::vector<std::string>{"remove .icl", "remove .gc", "remove verbs"}));

    FakeShell none;
    RemoveShellRegistrations(none);
    EXPECT_EQ(none.Calls, std::vector<std::string>{"remove verbs"});
}

} // namespace
} // namespace gs
