/*
 * Tests the main window's command logic without a window. It covers which commands and tab-menu
 * entries are enabled for the manager's documents, tab strip visibility, titles, hints and save-as
 * proposals. It also covers the open and save dialog filters, toolbar choices, and reading a link
 * menu from an INI section. The document tests use the SkinManagerTestBase fixture, whose FManager
 * opens icons that MakeIcon writes into its folder.
 */
#include "core/app/MainCommands.h"

#include "SkinManagerTestSupport.h"
#include "core/app/AppSettings.h"
#include "core/app/FileOpening.h"
#include "core/app/IconFormatList.h"
#include "core/operations/IconLibraryModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace gs {
namespace {

class MainCommandsTest : public test::SkinManagerTestBase {};

// With no document, every state is all false. One unmodified icon enables all four commands and
// the last two tab-menu entries. Deleting a format modifies the first document, which sets the
// second tab-menu entry even while the other document is active. Making the first document active
// also sets the first entry.
TEST_F(MainCommandsTest, CommandsFollowTheOpenDocuments)
{
    EXPECT_EQ(CommandStates(*FManager), (TCommandStates{}));
    EXPECT_EQ(TabMenuStates(*FManager), (TTabMenuStates{}));

    TSkinFile* first = FManager->Open(MakeIcon("a.ico"));
    EXPECT_EQ(CommandStates(*FManager), (TCommandStates{true, true, true, true}))
        << "an unmodified icon can be saved";
    EXPECT_EQ(TabMenuStates(*FManager), (TTabMenuStates{false, false, true, true}));

    FManager->Open(MakeIcon("b.ico"));
    ASSERT_TRUE(DeleteIconFormat(*first, "Icon0"));
    EXPECT_EQ(TabMenuStates(*FManager), (TTabMenuStates{false, true, true, true}));
    FManager->SetActive(first);
    EXPECT_EQ(TabMenuStates(*FManager), (TTabMenuStates{true, true, true, true}));
    FManager->SetActive(nullptr);
    EXPECT_EQ(CommandStates(*FManager), (TCommandStates{})) << "nothing to act on without an active document";
}

// The tab strip shows only from two documents. A library entry opened as 'tools.icl,2' is titled
// from the library name and the row name icon2. Its save-as proposal is an .ico beside the
// library, and it must equal what TIconLibraryModel proposes when exporting that row. A new,
// unsaved icon has no folder.
TEST_F(MainCommandsTest, TabsShowFromTwoDocumentsWithTitlesAndHints)
{
    EXPECT_FALSE(TabStripVisible(0));
    EXPECT_FALSE(TabStripVisible(1));
    EXPECT_TRUE(TabStripVisible(2));

    test::WriteSolidLibrary(FDir.File("tools.icl"), 3);
    const TSkinFile* icon = FManager->Open(MakeIcon("app.ico"));
    const TSkinFile* libraryIcon = FManager->Open(FDir.File("tools.icl,2"));
    EXPECT_EQ(TabTitle(*icon), "app - (Icon)");
    EXPECT_EQ(TabTitle(*libraryIcon), "tools (icon2) - (Icon)");
    EXPECT_EQ(TabHint(*libraryIcon), "Name: tools (icon2)\nFormat: Icon\nFile: " + FDir.File("tools.icl,2"));
    EXPECT_EQ(SaveAsProposal(*icon), FDir.File("app.ico"));
    EXPECT_EQ(SaveAsProposal(*libraryIcon), FDir.File("tools (icon2).ico"));
    TIconLibraryModel library;
    library.Load(FDir.File("tools.icl"));
    EXPECT_EQ(library.Name(2), "icon2") << "the library's row";
    EXPECT_EQ(library.ProposedExportName(2), SaveAsProposal(*libraryIcon)) << "exporting the row proposes the same name";
    EXPECT_EQ(DocumentFolder(*icon), FDir.File(""));
    EXPECT_EQ(DocumentFolder(*libraryIcon), FDir.File(""));
    EXPECT_EQ(DocumentFolder(*FManager->Open("Undefined9.ico")), "") << "a new icon has no folder yet";
}

TEST(DialogFilterTest, PairsOfTextAndPatterns)
{
    // The filter string splits into description and pattern pairs, and an empty string gives none.
    const std::vector<TDialogFilter> filters = SplitDialogFilter(OpenDialogFilter());
    ASSERT_EQ(filters.size(), 5u);
    EXPECT_EQ(filters[0], (TDialogFilter{"Icons (*.ico, *.cur, *.icns, *.ani, *.icl, *.exe, *.dll)",
                                         {"*.ico", "*.cur", "*.icns", "*.ani", "*.icl", "*.exe", "*.dll"}}));
    EXPECT_EQ(filters[1], (TDialogFilter{"Icon Theme (*.gctheme, *.gc)", {"*.gctheme", "*.gc"}}));
    EXPECT_EQ(filters[4], (TDialogFilter{"All files (*.*)", {"*.*"}}));
    EXPECT_TRUE(SplitDialogFilter("").empty());
}

TEST(DialogFilterTest, OpenListsEveryContainerAndSaveAsTheWritableIconFiles)
{
    const std::vector<TDialogFilter> open = SplitDialogFilter(OpenDialogFilter());
    ASSERT_EQ(open.size(), 5u);
    const auto lists = [](const TDialogFilter& filter, const std::string& pattern) {
        return std::find(filter.Patterns.begin(), filter.Patterns.end(), pattern) != filter.Patterns.end() &&
               filter.Description.find(pattern) != std::string::npos;
    };
    // Every container extension must appear in both the first pair and the 'All supported types'
    // pair, in the patterns and in the description text. Adding a kind without updating the filter
    // therefore fails here.
    for (const TIconContainerKindInfo& kind : IconContainerKinds()) {
        for (const std::string& extension : kind.Extensions) {
            EXPECT_TRUE(lists(open[0], "*" + extension)) << extension;
            EXPECT_TRUE(lists(open[3], "*" + extension)) << "all supported types: " << extension;
        }
    }
    EXPECT_TRUE(lists(open[3], "*.gctheme") && lists(open[3], "*.png"));
    // Every picture kind that opens as a new icon is offered.
    for (const char* picture : {"*.bmp", "*.tga", "*.jpg", "*.png", "*.svg"}) {
        EXPECT_TRUE(lists(open[2], picture)) << picture;
        EXPECT_TRUE(lists(open[3], picture)) << picture;
        EXPECT_EQ(ClassifyFileToOpen(std::string("/d/a") + (picture + 1)), TFileToOpen::Picture) << picture;
    }
    EXPECT_EQ(open[3].Description.rfind("All supported types (", 0), 0u) << open[3].Description;

    EXPECT_EQ(SplitDialogFilter(SaveIconDialogFilter()),
              (std::vector<TDialogFilter>{{"Icon files (*.ico)", {"*.ico"}},
                                          {"Cursor files (*.cur)", {"*.cur"}},
                                          {"macOS icon files (*.icns)", {"*.icns"}},
                                          {"All Files (*.*)", {"*.*"}}}));
    // The save index is 1-based: .cur in any case gives 2, .icns gives 3, and anything else, a
    // library entry name included, gives 1.
    EXPECT_EQ(SaveIconDialogFilterIndex("/d/pointer.CUR"), 2);
    EXPECT_EQ(SaveIconDialogFilterIndex("/d/app.icns"), 3);
    EXPECT_EQ(SaveIconDialogFilterIndex("/d/app.ico"), 1);
    EXPECT_EQ(SaveIconDialogFilterIndex("/d/tools(Icon 2).ico"), 1);
    EXPECT_EQ(SaveIconDialogFilterIndex("/d/tools.icl,2"), 1);
    EXPECT_EQ(IconContainerDialogFilter(TIconContainerKind::Icl), "Icon library files (*.icl)|*.icl|All files (*.*)|*.*");
}

TEST(ToolbarChoiceTest, SizesAndToggles)
{
    TAppSettings settings;
    settings.BigIcons = true;
    // The button size is 27 with BigIcons and 23 after the small-icons choice. The text and lock
    // choices toggle their settings, so the test compares them with the values from before.
    EXPECT_EQ(ToolbarButtonSize(settings.BigIcons), 27);
    ApplyToolbarChoice(settings, TToolbarChoice::SmallIcons);
    EXPECT_EQ(ToolbarButtonSize(settings.BigIcons), 23);
    ApplyToolbarChoice(settings, TToolbarChoice::BigIcons);
    EXPECT_TRUE(settings.BigIcons);

    const bool text = settings.ShowToolbarText;
    const bool locked = settings.LockToolbars;
    ApplyToolbarChoice(settings, TToolbarChoice::ShowToolbarText);
    ApplyToolbarChoice(settings, TToolbarChoice::BlockDetachment);
    EXPECT_NE(settings.ShowToolbarText, text);
    EXPECT_NE(settings.LockToolbars, locked);
}

TEST(LinkMenuTest, EntriesEndAtTheFirstMissingAddress)
{
    // Entries are read as NameN and URLN counting from 1, and a missing name becomes 'UNDEFINED'.
    // Reading stops at entry 3, which has no URL, so entry 4 is never reached. A missing section
    // gives an empty list.
    std::istringstream text("[HelpFiles]\nName1=Manual\nURL1=https://example.org/manual\nURL2=https://x\n"
                            "Name4=Skipped\nURL4=https://y\n");
    const TAcceleratedIniFile links(text, false, false);
    EXPECT_EQ(ReadLinkMenu(links, "HelpFiles"),
              (std::vector<TLinkItem>{{"Manual", "https://example.org/manual"}, {"UNDEFINED", "https://x"}}));
    EXPECT_TRUE(ReadLinkMenu(links, "RelatedSites").empty());
}

} // namespace
} // namespace gs
