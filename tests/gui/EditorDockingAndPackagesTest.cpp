// The document window's docking hosts and own menus, packages installed
// from zip archives, and the program's own glyphs and icon.

#include "EditorTestSupport.h"
#include "core/app/DocumentLayout.h"
#include "gui/document/DocumentWindow.h"
#include "gui/document/TemplatePanel.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "gui/toolkit/Glyphs.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>

#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace gs {
namespace {

namespace fs = std::filesystem;

class EditorDockingTest : public test::EditorTest {
protected:
    // Each call writes the same two-format icon, then returns whatever window is active; a failed
    // open is reported, but the returned pointer may then be null.
    DocumentWindow* OpenIcon(const char* name)
    {
        test::WriteSolidIcon(FDir.File(name), {{16, 32}, {32, 32}}, {40, 80, 160, 255});
        EXPECT_TRUE(FProgram->Files().OpenFile(FDir.File(name), true));
        return FProgram->Documents().ActiveDocumentWindow();
    }
    std::string Setting(const char* section, const std::string& key) const
    {
        // An empty default lets a missing key compare as "" instead of failing inside the settings
        // read.
        return FApplication->Settings().ReadString(section, key, "");
    }
};

// Every host the settings can name, for both panels: the panel is where the
// settings say, shown, and closing the window writes the same host back.
TEST_F(EditorDockingTest, PanelsGoToTheHostsTheSettingsName)
{
    struct Row {
        const char* FormatsStored; // [Explorer] IconTreeTabSet, nullptr: none
        const char* PreviewsStored; // [Explorer] PreviewsTabSet
        TDockHost Formats;
        TDockHost Previews;
    };
    // The last two rows cover fallbacks: a host name that does not match (including the lower-case
    // "right") or is unknown, and a missing previews key, give Left for the formats and Central
    // for the previews, except that "Right" also falls back to Central, since an icon window has
    // no right host.
    const Row rows[] = {
        {"Left", "Central", TDockHost::Left, TDockHost::Central},
        {"Central", "Left", TDockHost::Central, TDockHost::Left},
        {"Left", "LeftBottom", TDockHost::Left, TDockHost::LeftBottom},
        {"Floating", "Floating", TDockHost::Floating, TDockHost::Floating},
        // No right host in an icon window.
        {"Right", "right", TDockHost::Central, TDockHost::Central},
        {"Nowhere", nullptr, TDockHost::Left, TDockHost::Central},
    };
    Start();
    for (const Row& row : rows) {
        // The trace names the row, so a failure inside the loop shows which pair of stored values
        // caused it.
        SCOPED_TRACE(std::string(row.FormatsStored) + " " + (row.PreviewsStored ? row.PreviewsStored : "-"));
        TCustomIniFile& settings = FApplication->Settings();
        // The section is cleared on every pass because the previous pass's close wrote its own
        // hosts back into it.
        settings.EraseSection("Explorer");
        settings.WriteString("Explorer", "IconTreeTabSet", row.FormatsStored);
        if (row.PreviewsStored)
            settings.WriteString("Explorer", "PreviewsTabSet", row.PreviewsStored);
        DocumentWindow* window = OpenIcon("a.ico");
        ASSERT_NE(window, nullptr);
        // Pending events are processed, so the dock placement has settled before hosts and
        // visibility are read.
        QApplication::processEvents();
        const std::pair<QWidget*, TDockHost> panels[] = {{window->Formats(), row.Formats},
                                                         {window->Preview(), row.Previews}};
        for (const auto& [panel, host] : panels) {
            EXPECT_EQ(window->PanelHost(panel), host) << panel->objectName().toStdString();
            EXPECT_TRUE(window->PanelShown(panel));
            // A panel must be a tab of the central host exactly when its host is Central; in any
            // other host it must be visible within the window.
            const bool central = window->CentralHost()->indexOf(panel) >= 0;
            EXPECT_EQ(central, host == TDockHost::Central);
            if (!central) {
                EXPECT_TRUE(panel->isVisibleTo(window)) << panel->objectName().toStdString();
            }
        }
        if (row.Previews == TDockHost::LeftBottom) {
            // LeftBottom shares the left dock area with the formats dock and is placed below it,
            // so its y is larger.
            EXPECT_EQ(window->DockArea()->dockWidgetArea(window->PreviewsDock()), Qt::LeftDockWidgetArea);
            EXPECT_GT(window->PreviewsDock()->y(), window->FormatsDock()->y()) << "below the left host";
        }
        Trigger("FileCloseItem");
        // Closing writes the host actually used under its canonical name, so fallback rows store
        // the resolved host, not the text they started with.
        EXPECT_EQ(Setting("Explorer", "IconTreeTabSet"), DockHostName(row.Formats));
        EXPECT_EQ(Setting("Explorer", "PreviewsTabSet"), DockHostName(row.Previews));
    }
}

TEST_F(EditorDockingTest, MovedPanelsKeepTheirPlaceBoundsAndTabSides)
{
    // The tab sides are given as ini text before start-up; BOTTOM maps to South and RIGHT to East,
    // as the next two checks show.
    Start("[Windows]\nCentralTabsPosition=BOTTOM\nLeftTabsPosition=RIGHT\nLeftBottomTabsPosition=LEFT\n");
    DocumentWindow* window = OpenIcon("a.ico");
    EXPECT_EQ(window->CentralHost()->tabPosition(), QTabWidget::South);
    EXPECT_EQ(window->DockArea()->tabPosition(Qt::LeftDockWidgetArea), QTabWidget::East);

    window->MovePanel(window->Formats(), TDockHost::Central);
    window->MovePanel(window->Preview(), TDockHost::Floating);
    // The geometry is set after the previews panel is floated, so its 700 x 500 size is what
    // closing must store and reopening restore.
    window->PreviewsDock()->setGeometry(30, 40, 700, 500);
    // The central host keeps the formats and the template, not the previews.
    EXPECT_NE(window->CentralHost()->indexOf(window->Formats()), -1);
    EXPECT_EQ(window->CentralHost()->indexOf(window->Preview()), -1);
    EXPECT_NE(window->CentralHost()->indexOf(window->Template()), -1);
    EXPECT_TRUE(window->PreviewsDock()->isFloating());
    window->ShowPanel(window->Formats(), false);
    EXPECT_FALSE(window->PanelShown(window->Formats()));

    // The hosts' pop-up menu turns the central tabs to the top.
    QMenu* menu = window->HostMenu(TDockHost::Central);
    QAction* top = menu->findChild<QAction*>("TabsTopItem");
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->isChecked());
    EXPECT_TRUE(menu->findChild<QAction*>("TabsBottomItem")->isChecked());
    top->trigger();
    EXPECT_EQ(window->CentralHost()->tabPosition(), QTabWidget::North);
    // The same menu can show a hidden panel again; this is what makes the IconTree flag read true
    // after closing.
    menu->findChild<QAction*>("ShowFormatsItem")->trigger();
    EXPECT_TRUE(window->PanelShown(window->Formats()));
    delete menu;

    Trigger("FileCloseItem");
    EXPECT_EQ(Setting("Explorer", "IconTreeTabSet"), "Central");
    EXPECT_EQ(Setting("Explorer", "PreviewsTabSet"), "Floating");
    // Only the floating previews dock's width is checked among the stored bounds; the side hosts'
    // tab positions were never touched, so they are written back as they were read.
    EXPECT_EQ(Setting("Windows", "PreviewsWIDTH"), "700");
    EXPECT_EQ(Setting("Windows", "CentralTabsPosition"), "TOP");
    EXPECT_EQ(Setting("Windows", "LeftTabsPosition"), "RIGHT");
    EXPECT_EQ(Setting("Windows", "LeftBottomTabsPosition"), "LEFT");
    EXPECT_TRUE(FApplication->Settings().ReadBool("GENERAL", "IconTree", false));

    // A second icon opens with the layout the first one saved: same hosts, and the floating dock
    // at the stored size.
    window = OpenIcon("b.ico");
    EXPECT_EQ(window->PanelHost(window->Formats()), TDockHost::Central);
    EXPECT_EQ(window->PanelHost(window->Preview()), TDockHost::Floating);
    EXPECT_EQ(window->PreviewsDock()->size(), QSize(700, 500));
}

TEST_F(EditorDockingTest, TheWindowsOwnMenusShowAndHideItsPanels)
{
    Start();
    DocumentWindow* window = OpenIcon("a.ico");
    std::vector<std::string> titles;
    for (QMenu* menu : window->Menus())
        titles.push_back(menu->title().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"&View", "&Insert", "&Tools"}));

    QMenu* view = window->findChild<QMenu*>("ViewMenu");
    QAction* showPreviews = view->findChild<QAction*>("ShowPreviewsItem");
    ASSERT_NE(showPreviews, nullptr);
    // The signal is raised by hand, because the menu updates its check marks only when it is about
    // to show, and it is never really opened here.
    emit view->aboutToShow();
    EXPECT_TRUE(showPreviews->isChecked());
    showPreviews->trigger();
    EXPECT_FALSE(window->PanelShown(window->Preview()));
    EXPECT_TRUE(view->findChild<QAction*>("ReloadPreviewItem")->isEnabled());
    // The skin-editing views and the preview windows are not part of this edition.
    for (const char* name : {"ShowSectionTipsItem", "PreviewOnTopItem"})
        EXPECT_FALSE(view->findChild<QAction*>(name)->isEnabled()) << name;

    Trigger("FileCloseItem");
    // Hiding the previews through the menu is stored on close under the general section.
    EXPECT_FALSE(FApplication->Settings().ReadBool("GENERAL", "Previews", true));
}

// An archive written with libzip, entry names exactly as given.
void MakeArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    // CREATE with TRUNCATE replaces any earlier archive at the path instead of adding to it.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, contents] : entries) {
        // The source reads straight from the caller's strings without owning them, so the entries
        // must outlive zip_close, which is when the data is actually written.
        zip_source_t* data = zip_source_buffer(archive, contents.data(), contents.size(), 0);
        // Raw encoding stores the names untouched, so "../x" stays a parent-relative path inside
        // the archive.
        ASSERT_GE(zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_RAW), 0) << name;
    }
    ASSERT_EQ(zip_close(archive), 0);
}

TEST_F(EditorDockingTest, ImportWebPackageInstallsTheArchiveAndRefusesEscapingEntries)
{
    Start();
    const fs::path archive = FDir.Path() / "downloads" / "Sunset.zip";
    fs::create_directories(archive.parent_path());
    // Two entries point outside any unpack folder; the real package sits under one top folder,
    // with its image in a subfolder.
    MakeArchive(archive, {{"../x", "evil"},
                          {"../../y", "evil"},
                          {"Sunset/sunset.usf", "[Skin]\nName=Sunset\n"},
                          {"Sunset/images/sky.png", "sky"}});

    FDialogs.Answers.push_back({{archive.string()}, 2});
    Trigger("ImportWebPackageItem");

    // The package's top folder becomes the skin folder, and the image from its subfolder ends up
    // directly beside the .usf file.
    const fs::path installed = FDir.Path() / "app" / "Universal Skins" / "Sunset";
    EXPECT_EQ(test::ReadFileBytes(installed / "sunset.usf"), "[Skin]\nName=Sunset\n");
    EXPECT_EQ(test::ReadFileBytes(installed / "sky.png"), "sky");
    // The escaping entries are named with one letter, so any one-letter file anywhere under the
    // test folder means an entry got out.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(FDir.Path()))
        if (entry.is_regular_file() && entry.path().filename().string().size() == 1)
            files.push_back(entry.path().string());
    EXPECT_TRUE(files.empty()) << files.front();
    EXPECT_TRUE(fs::is_empty(FDir.File("temp"))) << "the unpacked files are gone";
    // The folder of the chosen archive is remembered with a trailing separator.
    EXPECT_EQ(Setting("GENERAL", "RecentZipFolder"), archive.parent_path().string() + "/");

    const std::vector<std::string> told = FPrompt.TakeTexts();
    // The user is told twice, and the first message names both refused entries.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find("../x"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("../../y"), std::string::npos) << told[0];
    // This edition edits icons only: the installed skin is not opened.
    EXPECT_EQ(FProgram->Manager().Count(), 0);
}

TEST_F(EditorDockingTest, GlyphsAndTheProgramIconComeFromTheProgramsData)
{
    // The glyphs and icons are copied into the program folder before start-up, so the program
    // finds its own data when it starts.
    fs::create_directories(FDir.File("app"));
    fs::copy(test::DataPath("Glyphs"), FDir.File("app/Glyphs"), fs::copy_options::recursive);
    fs::copy(test::DataPath("icons"), FDir.File("app/icons"), fs::copy_options::recursive);
    Start();
    for (Glyph glyph : {Glyph::New, Glyph::Open, Glyph::Save, Glyph::Internet, Glyph::IconDocument}) {
        const QIcon icon = OwnGlyphIcon(glyph);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(20, 20)}));
        // The centre pixel must be opaque, so each glyph is a real picture rather than an empty
        // icon of the right size.
        EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8).alpha(), 255) << "a picture, not a blank";
    }
    // The recent-file list picks its glyph from this code: 255 gives the icon document glyph, and
    // 53 gives the plain document glyph.
    EXPECT_EQ(RecentEntryGlyph(255), Glyph::IconDocument);
    EXPECT_EQ(RecentEntryGlyph(53), Glyph::Document);

    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    // The window icon must offer every size from 16 to 256 in the listed steps.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

} // namespace
} // namespace gs
