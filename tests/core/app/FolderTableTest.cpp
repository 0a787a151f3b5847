/*
 * Tests a fixed table of named folder paths: its keys and their order, lookups by index, key and
 * Folder value, trailing delimiters, and the helpers that fill it from environment variables, the
 * application folder and a registry. Each test builds its own TFolderTable, fills it through one
 * helper, then reads paths back. The registry test is table-driven: every case runs against a
 * fresh FakeRegistry and an Environment lookup. Every registry-filled entry is then compared with
 * a shared baseline, so each case lists only what it changes.
 */
#include "core/app/FolderTable.h"

#include "support/ShellFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace gs {
namespace {

using enum RegistryRoot;
using test::FakeRegistry;

// Wraps a fixed map as the lookup function the helpers take. The lambda captures the map by value,
// so the returned function stays valid after the argument is gone. A name missing from the map
// gives nullopt, which differs from a name present with an empty value.
EnvironmentLookup Environment(std::map<std::string, std::string> variables)
{
    return [variables](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
}

// A key's index is its Folder enum value, so this order must match the enumeration. The checks
// also show that key lookup ignores case, an unknown key gives -1, and an index outside 0..Count-1
// gives an empty key.
TEST(FolderTableTest, KeysInTheirFixedOrder)
{
    const std::vector<std::string> expected = {"TGM", "LANGUAGE", "TEMP",     "VP",  "SDR", "RS",  "GC",
                                               "GCTHEMES", "KP", "WIDGETS", "HC", "PLUGINS", "SETTINGS",
                                               "USF", "UFF", "WMP", "TEMPLATES", "VS", "GTK"};
    // With 19 keys listed, Count must be 19, which makes 19 the first index out of range below.
    ASSERT_EQ(TFolderTable::Count, static_cast<int>(expected.size()));
    for (int i = 0; i < TFolderTable::Count; ++i) {
        EXPECT_EQ(TFolderTable::Key(i), expected[static_cast<std::size_t>(i)]);
        EXPECT_EQ(TFolderTable::IndexOf(expected[static_cast<std::size_t>(i)]), i);
    }
    EXPECT_EQ(TFolderTable::IndexOf("templates"), static_cast<int>(Folder::TEMPLATES));
    EXPECT_EQ(TFolderTable::IndexOf("NOPE"), -1);
    EXPECT_EQ(TFolderTable::Key(19), "");
    EXPECT_EQ(TFolderTable::Key(-1), "");
}

// Path accepts an int index, a key in any case, or a Folder value. TEMP is index 2 in the key
// order. An unknown index or key gives an empty string rather than failing.
TEST(FolderTableTest, LookupByIndexAndKey)
{
    TFolderTable table;
    table.SetPath(Folder::TEMP, "/tmp/");
    EXPECT_EQ(table.Path(2), "/tmp/");
    EXPECT_EQ(table.Path("Temp"), "/tmp/");
    EXPECT_EQ(table.Path(Folder::TEMP), "/tmp/");
    EXPECT_EQ(table.Path(99), "");
    EXPECT_EQ(table.Path("UNKNOWN"), "");
}

// A delimiter is appended only where one is missing, and unset entries stay empty: '/opt/gc'
// becomes '/opt/gc/', '/tmp/' is unchanged and SDR stays ''.
TEST(FolderTableTest, TrailingDelimitersOnlyOnNonEmptyEntries)
{
    TFolderTable table;
    table.SetPath(Folder::GC, "/opt/gc");
    table.SetPath(Folder::TEMP, "/tmp/");
    table.AddTrailingDelimiters();
    EXPECT_EQ(table.Path(Folder::GC), "/opt/gc/");
    EXPECT_EQ(table.Path(Folder::TEMP), "/tmp/");
    EXPECT_EQ(table.Path(Folder::SDR), "");
}

// TEMP wins over TMPDIR. An empty TEMP counts as unset and falls through to TMPDIR, and with
// neither set '/tmp/' is used. A delimiter is added only when missing, so '/t1' gives '/t1/' while
// '/t2/' is kept.
TEST(FolderTableTest, TemporaryFolderFallsBackFromTempToTmpdirToTmpWithItsDelimiter)
{
    EXPECT_EQ(TemporaryFolder(Environment({{"TEMP", "/t1"}, {"TMPDIR", "/t2"}})), "/t1/");
    EXPECT_EQ(TemporaryFolder(Environment({{"TEMP", ""}, {"TMPDIR", "/t2/"}})), "/t2/");
    EXPECT_EQ(TemporaryFolder(Environment({})), "/tmp/");
}

// The application folder itself becomes TGM, and the other entries are fixed sub-folder names
// under it, each ending in a delimiter. LanguageFolder joins the folder and the language name the
// same way.
TEST(FolderTableTest, SubFoldersOfTheApplicationFolder)
{
    TFolderTable table;
    SetApplicationFolders(table, "/app/");
    EXPECT_EQ(table.Path(Folder::TGM), "/app/");
    EXPECT_EQ(table.Path(Folder::WIDGETS), "/app/Widgets/");
    EXPECT_EQ(table.Path(Folder::PLUGINS), "/app/Plugins/");
    EXPECT_EQ(table.Path(Folder::SETTINGS), "/app/Settings/");
    EXPECT_EQ(table.Path(Folder::USF), "/app/Universal Skins/");
    EXPECT_EQ(table.Path(Folder::UFF), "/app/Universal FreeForm Skins/");
    EXPECT_EQ(table.Path(Folder::TEMPLATES), "/app/Template/");
    EXPECT_EQ(LanguageFolder("/app/", "English"), "/app/English/");
}

// Key path shared by the documents-folder cases, read under both the current-user and the
// local-machine root.
const char* const ShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Read together, the cases show several rules. VP takes the local-machine Personal folder and HC
// the current-user one, each with a delimiter added when missing, so '/home/u/Documents' gets '/'
// before the sub-folder. GC also yields GCTHEMES as its path plus 'Themes/', while GC itself keeps
// '/opt/gc' without a delimiter. VS is built from the windir variable.
TEST(FolderTableTest, RegistryRulesAndTheirFallbacks)
{
    // What an empty registry gives; each case states what differs.
    const std::map<Folder, std::string> baseline = {
        {Folder::VP, "/app/My Veilpane Skins/"},
        {Folder::SDR, ""},
        {Folder::RS, ""},
        {Folder::GC, ""},
        {Folder::GCTHEMES, ""},
        {Folder::KP, ""},
        {Folder::HC, "/app/My Handcloak Skins/"},
        {Folder::WMP, "/app/Universal FreeForm Skins/"},
        {Folder::VS, ""},
    };
    // Setup seeds the registry, Variables feed the environment lookup, and Expected lists only the
    // entries that differ from the baseline.
    struct Case {
        const char* Name;
        std::function<void(FakeRegistry&)> Setup;
        std::map<std::string, std::string> Variables;
        std::map<Folder, std::string> Expected;
    };
    const Case cases[] = {
        {"empty registry", [](FakeRegistry&) {}, {}, {}},
        {"veilpane installed",
         [](FakeRegistry& r) { r.SetValue(CurrentUser, "Software\\Harrowgate\\Veilpane\\VP5.ini\\Installed", "Path", "/opt/vp"); },
         {},
         {{Folder::VP, "/opt/vp"}}},
        {"veilpane key without path",
         [](FakeRegistry& r) {
             // An existing key without a Path value clears VP instead of falling back, even though
             // a machine documents folder is also set. In the next case, without that key, VP
             // comes from the documents folder.
             r.AddKey(CurrentUser, "Software\\Harrowgate\\Veilpane\\VP5.ini\\Installed");
             r.SetValue(LocalMachine, ShellFolders, "Personal", "/docs");
         },
         {},
         {{Folder::VP, ""}}},
        {"machine documents folder",
         [](FakeRegistry& r) { r.SetValue(LocalMachine, ShellFolders, "Personal", "/home/u/Documents"); },
         {},
         {{Folder::VP, "/home/u/Documents/My Veilpane Skins/"}}},
        {"user documents folder",
         [](FakeRegistry& r) { r.SetValue(CurrentUser, ShellFolders, "Personal", "/home/u/Docs/"); },
         {},
         {{Folder::HC, "/home/u/Docs/My Handcloak Skins/"}}},
        {"shell folders without a documents folder",
         [](FakeRegistry& r) {
             // A current-user Shell Folders key without Personal, and an empty machine Personal,
             // both leave the baseline fallbacks under '/app/' in place.
             r.AddKey(CurrentUser, ShellFolders);
             r.SetValue(LocalMachine, ShellFolders, "Personal", "");
         },
         {},
         {}},
        {"sitedrape",
         [](FakeRegistry& r) { r.SetValue(CurrentUser, "Software\\Harrowgate\\Sitedrape", "SitedrapeDir", "/opt/sd"); },
         {},
         {{Folder::SDR, "/opt/sd"}}},
        {"railstrip",
         [](FakeRegistry& r) { r.SetValue(LocalMachine, "Software\\Harrowgate\\Deskcraft\\Railstrip", "Path", "/opt/rs"); },
         {},
         {{Folder::RS, "/opt/rs"}}},
        {"glyphcrate with its themes",
         [](FakeRegistry& r) { r.SetValue(LocalMachine, "Software\\Harrowgate\\Deskcraft\\Glyphcrate", "Path", "/opt/gc"); },
         {},
         {{Folder::GC, "/opt/gc"}, {Folder::GCTHEMES, "/opt/gc/Themes/"}}},
        {"glyphcrate key without path",
         [](FakeRegistry& r) { r.AddKey(LocalMachine, "Software\\Harrowgate\\Deskcraft\\Glyphcrate"); },
         {},
         {}},
        {"player skins",
         [](FakeRegistry& r) { r.SetValue(CurrentUser, "Software\\Koala\\Player", "SkinsPath", "/opt/kp"); },
         {},
         {{Folder::KP, "/opt/kp"}}},
        {"media player skins",
         [](FakeRegistry& r) { r.SetValue(LocalMachine, "Software\\Microsoft\\MediaPlayer", "SkinsDir", "/opt/wmp"); },
         {},
         {{Folder::WMP, "/opt/wmp"}}},
        {"media player key without skins",
         [](FakeRegistry& r) { r.AddKey(LocalMachine, "Software\\Microsoft\\MediaPlayer"); },
         {},
         {{Folder::WMP, ""}}},
        {"windows folder", [](FakeRegistry&) {}, {{"windir", "/win"}}, {{Folder::VS, "/win/resources/themes"}}},
    };
    // A fresh registry and table per case keep the cases independent. Only baseline entries are
    // checked, and a failure names both the case and the folder key.
    for (const auto& c : cases) {
        FakeRegistry registry;
        c.Setup(registry);
        TFolderTable table;
        LookUpRegistryFolders(table, registry, "/app/", Environment(c.Variables));
        for (const auto& [folder, path] : baseline) {
            // count is checked first because at would throw for a Folder the case does not list.
            const auto expected = c.Expected.count(folder) ? c.Expected.at(folder) : path;
            EXPECT_EQ(table.Path(folder), expected)
                << c.Name << ": " << TFolderTable::Key(static_cast<int>(folder));
        }
    }
}

} // namespace
} // namespace gs
