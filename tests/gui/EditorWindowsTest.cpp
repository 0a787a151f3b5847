// The main window's commands and looks, the document window's layout, the
// formats panel's rows, the icon preview and the replace confirmation.

#include "EditorTestSupport.h"
#include "core/app/DocumentLayout.h"
#include "core/imaging/ImageFormatConversions.h"
#include "gui/document/DocumentWindow.h"
#include "gui/document/ImageTabPage.h"
#include "gui/icons/FormatListModel.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "gui/icons/ScalableImageGrid.h"
#include "gui/shell/MainWindow.h"
#include "gui/toolkit/FittedPicture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QKeySequence>
#include <QMenuBar>
#include <QMainWindow>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <set>
#include <thread>

namespace gs {
namespace {

namespace fs = std::filesystem;

class EditorWindowsTest : public test::EditorTest {
protected:
    DocumentWindow* Active() const { return FProgram->Documents().ActiveDocumentWindow(); }
    // Opens an icon of solid formats (size, bit count).
    DocumentWindow* OpenIcon(const char* name, std::initializer_list<std::pair<int, int>> formats,
                             TRGBQuad colour = {40, 80, 160, 255})
    {
        // Writes the file, then opens it. The newly opened window is the active one, and the
        // helper returns it.
        test::WriteSolidIcon(FDir.File(name), formats, colour);
        EXPECT_TRUE(FProgram->Files().OpenFile(FDir.File(name), true));
        return Active();
    }
    int ButtonHeight(const char* action) const
    {
        QToolBar* bar = FWindow->findChild<QToolBar*>("ToolBarStandard");
        // Measures the widget the standard toolbar made for the action, which follows the chosen
        // icon size.
        return bar->widgetForAction(Action(action))->height();
    }
};

TEST_F(EditorWindowsTest, CommandsFollowTheDocumentsAndLaterFeaturesWait)
{
    // With no document open, the commands that need one are disabled.
    Start();
    for (const char* name : {"FileSaveItem", "FileSaveAsItem", "FileCloseItem", "ExportImageItem"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    for (const char* name : {"NewIconFromImageItem", "OpenTemplateImageItem", "PopupOpenTemplateImageItem",
                             "BatchIconsCreateItem", "RecolorFilesInFolderItem", "RecolorFilesInZipItem",
                             "SkinIconsInFolderItem"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    for (const char* name : {"FilePrintItem"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    EXPECT_TRUE(Action("PreferencesItem")->isEnabled()) << "the Preferences window is there";
    EXPECT_TRUE(Action("AboutItem")->isEnabled()) << "the about window is there";
    // The Debug menu is hidden unless the settings enable it.
    EXPECT_FALSE(FWindow->findChild<QMenu*>("DebugMenuItem")->menuAction()->isVisible());
    EXPECT_TRUE(Action("ImportWebPackageItem")->isEnabled()) << "packages are installed";
    EXPECT_EQ(Action("ImportWebPackageItem")->shortcut(), QKeySequence("Ctrl+I"));
    EXPECT_EQ(Action("NewIconItem")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(Action("FileSaveAsItem")->shortcut(), QKeySequence("Shift+Ctrl+S"));
    EXPECT_EQ(Action("PreferencesItem")->shortcut(), QKeySequence("Shift+Ctrl+F11"));

    // Menus and their items are there for screen readers, with their texts.
    QAccessibleInterface* file = QAccessible::queryAccessibleInterface(FWindow->findChild<QMenu*>("FileMenu"));
    ASSERT_NE(file, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < file->childCount(); ++i) {
        QAccessibleInterface* item = file->child(i);
        items.push_back(item->text(QAccessible::Name).toStdString());
        // Separators may be unnamed, but any other item must have a name even while hidden.
        EXPECT_TRUE(item->role() == QAccessible::Separator || !items.back().empty())
            << "item " << i << " has no name, hidden or not";
    }
    EXPECT_NE(std::find(items.begin(), items.end(), "Export"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Save As..."), items.end());
    QAccessibleInterface* exports = QAccessible::queryAccessibleInterface(FWindow->findChild<QMenu*>("ExportMenu"));
    ASSERT_NE(exports, nullptr);
    std::vector<std::string> exportItems;
    for (int i = 0; i < exports->childCount(); ++i)
        exportItems.push_back(exports->child(i)->text(QAccessible::Name).toStdString());
    // The Export submenu lists exactly these three items, in this order.
    EXPECT_EQ(exportItems,
              (std::vector<std::string>{"Export icon as image file", "Icon theme sizes...", "Web icons..."}));

    // Opening a document enables the commands that were disabled.
    OpenIcon("a.ico", {{16, 32}});
    for (const char* name : {"FileSaveItem", "FileSaveAsItem", "FileCloseItem", "ExportImageItem"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
}

TEST_F(EditorWindowsTest, TheDebugMenuShowsInDebugModeOnly)
{
    // The extra settings text goes straight after the [GENERAL] line, so Debug=1 is a GENERAL key.
    Start("Debug=1\n");
    EXPECT_TRUE(FWindow->findChild<QMenu*>("DebugMenuItem")->menuAction()->isVisible());
}

TEST_F(EditorWindowsTest, ToolbarButtonsFollowTheIconSizeAndTheChoiceIsWrittenBack)
{
    Start("BigIcons=1\n");
    EXPECT_EQ(ButtonHeight("NewIconItem"), 27);
    EXPECT_TRUE(Action("BigIconsItem")->isChecked());
    // Triggered directly, without the helper's event processing; the height changes without a pass
    // of the event loop.
    Action("SmallIconsItem")->trigger();
    EXPECT_EQ(ButtonHeight("NewIconItem"), 23);
    EXPECT_FALSE(Action("BigIconsItem")->isChecked());
    Action("ShowToolbarTextItem")->trigger();
    EXPECT_EQ(FWindow->findChild<QToolBar*>("ToolBarStandard")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    // Destroying the program and shutting the application down before reading the file makes the
    // two choices reach gsm.ini.
    FProgram.reset();
    FApplication->Shutdown();
    const TAcceleratedIniFile written(FDir.File("gsm.ini"), IniOptions::Settings);
    // The default given is the opposite of the expected value, so a missing key fails the check.
    EXPECT_FALSE(written.ReadBool("GENERAL", "BigIcons", true));
    EXPECT_TRUE(written.ReadBool("GENERAL", "ShowToolbarText", false));
}

TEST_F(EditorWindowsTest, NewIconsAreUntitledAndSavedUnderANameTheUserGives)
{
    Start();
    Trigger("NewIconItem");
    Trigger("NewIconItem");
    // Each new icon gets the next numbered "Undefined" name.
    EXPECT_EQ(OpenedSkins(), (std::vector<std::string>{"Undefined1.ico", "Undefined2.ico"}));

    // An empty answer means Cancel: nothing is saved and both names stay as they were.
    FDialogs.Answers.push_back({});
    Trigger("FileSaveItem");
    ASSERT_EQ(FDialogs.Requests.size(), 1u);
    // The suggestion is the active document's name, the second new icon.
    EXPECT_EQ(FDialogs.Requests[0].FileName, "Undefined2.ico");
    EXPECT_EQ(FDialogs.Requests[0].DefaultSuffix, "ico");
    EXPECT_EQ(OpenedSkins(), (std::vector<std::string>{"Undefined1.ico", "Undefined2.ico"}));

    FDialogs.Answers.push_back({{FDir.File("mine.ico")}, 1});
    Trigger("FileSaveAsItem");
    EXPECT_TRUE(fs::exists(FDir.File("mine.ico")));
    // Save As replaces only the saved document's entry with its new path.
    EXPECT_EQ(OpenedSkins(), (std::vector<std::string>{"Undefined1.ico", FDir.File("mine.ico")}));
}

TEST_F(EditorWindowsTest, RowsAreMeasuredAndDrawnAsTheirPictures)
{
    Start();
    DocumentWindow* window = OpenIcon("sizes.ico", {{16, 32}, {256, 32}}, {0, 0, 200, 255});
    QListView* list = window->Formats()->List();
    // Rows run largest first, so the 256-pixel format is row 0; its height is expected to be 255
    // and the 16-pixel row's 40.
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(), 255) << "256 pixels high";
    EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).height(), 40) << "16 pixels high";

    const QRect row = list->visualRect(list->model()->index(1, 0));
    const QImage drawn = list->viewport()->grab().toImage();
    // The fill written as {0, 0, 200, 255} is expected back as red 200. The point is 4 pixels
    // below the row's top plus 8, half of the 16-pixel picture, so it falls in the picture's
    // middle.
    EXPECT_EQ(QColor(drawn.pixel(row.center().x(), row.top() + 4 + 8)), QColor(200, 0, 0))
        << "the picture, centred 4 pixels below the top";

    window->findChild<QToolButton*>("ProportionalToolButton")->click();
    // The proportional view shrinks row 0 to 56 pixels high and its picture to 32 wide.
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(), 56);
    EXPECT_EQ(list->model()->index(0, 0).data(FormatListModel::PictureRole).value<QImage>().width(), 32);
}

TEST_F(EditorWindowsTest, APictureAtEightTimesShowsItsPixelGrid)
{
    Start();
    TBitmap picture(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            picture.SetPixel(x, y, x < 128 ? TRGBQuad{0, 160, 0, 255} : TRGBQuad{0, 0, 0, 0});
    TBitmapList list;
    list.AddBitmap("32", std::make_unique<TBitmap>(picture));
    list.SaveToFile(FDir.File("big.ico"));
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("big.ico"), true));

    IconPreview* preview = Active()->Preview();
    preview->findChild<QComboBox*>("ZoomComboBox")->setCurrentIndex(5);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand as a user's
    // choice would send it.
    emit preview->findChild<QComboBox*>("ZoomComboBox")->activated(5);
    ScalableImageGrid* grid = preview->Grid();
    ASSERT_EQ(grid->Factor(), 8);
    // The grid is 8 times the picture, plus 8 pixels; the grabs below put the first pixel 4 pixels
    // in from the edge.
    EXPECT_EQ(grid->size(), QSize(256 * 8 + 8, 256 * 8 + 8));
    EXPECT_TRUE(grid->isVisible());

    // Grabs the 4-pixel margin and the first three enlarged pixels.
    const QImage shown = grid->grab(QRect(0, 0, 4 + 8 * 3, 4 + 8 * 3)).toImage();
    // Offset 3 lies inside the first 8-pixel cell.
    EXPECT_EQ(QColor(shown.pixel(4 + 3, 4 + 3)), QColor(0, 160, 0)) << "inside the first pixel";
    // The grid line after it: light and half-transparent, so the green shows through.
    const QColor line = ScalableImageGrid::GridLineColour;
    // Blends the line colour over an underlying channel with the line's alpha: (a x line + (255 -
    // a) x under) / 255. When a is 255 the line shows alone; when a is 0 only the channel beneath
    // shows.
    const auto over = [&line](int under) { return (line.alpha() * line.red() + (255 - line.alpha()) * under) / 255; };
    // Offset 7 is the last column or row of the first cell, where the vertical and horizontal grid
    // lines fall.
    for (const QPoint& onLine : {QPoint(4 + 7, 4 + 3), QPoint(4 + 3, 4 + 7)}) {
        const QColor drawn = shown.pixelColor(onLine);
        EXPECT_NEAR(drawn.red(), over(0), 2);
        EXPECT_NEAR(drawn.green(), over(160), 2);
        EXPECT_GT(drawn.lightness(), QColor(0, 160, 0).lightness()) << "lighter than the picture, not black";
    }
    // Picture pixel 200 lies in the transparent right half (x of 128 and above).
    const QImage right = grid->grab(QRect(4 + 8 * 200, 4, 8, 8)).toImage();
    EXPECT_EQ(QColor(right.pixel(1, 1)), QColor(Qt::white)) << "the checkerboard under transparency";
    // Points 1 and 5 fall in different squares of the checkerboard.
    EXPECT_EQ(QColor(right.pixel(5, 1)), QColor(0xDD, 0xDD, 0xDD));

    preview->findChild<QToolButton*>("ShowGridToolButton")->click();
    const QImage plain = grid->grab(QRect(0, 0, 20, 20)).toImage();
    // With the grid turned off, the point that was on a grid line shows the picture's green.
    EXPECT_EQ(QColor(plain.pixel(4 + 7, 4 + 3)), QColor(0, 160, 0)) << "without the grid";
}

TEST_F(EditorWindowsTest, TheWindowKeepsItsLayoutInTheSettings)
{
    // This text adds its own [Explorer] section after the GENERAL lines.
    Start("[Explorer]\nIconRightTopPaneHeight=2000\nIconLeftSplitter=180\n");
    DocumentWindow* window = OpenIcon("a.ico", {{16, 32}});
    QApplication::processEvents();
    QSplitter* splitter = window->Splitter();
    ASSERT_GT(splitter->height(), 0);
    // The stored 2000 is converted by TopAreaHeight against the splitter's height less its handle.
    EXPECT_EQ(splitter->sizes().value(0), TopAreaHeight(2000, splitter->height() - splitter->handleWidth()));
    EXPECT_EQ(window->windowTitle(), "a - (Icon)");
    EXPECT_TRUE(window->isMaximized());

    window->FormatsDock()->hide();
    // Closing writes the layout, including the hidden formats panel, to the settings in memory,
    // which are read back below.
    Trigger("FileCloseItem");
    const TCustomIniFile& settings = FApplication->Settings();
    EXPECT_FALSE(settings.ReadBool("GENERAL", "IconTree", true));
    EXPECT_EQ(settings.ReadString("Explorer", "IconTreeTabSet", ""), "Left");
    EXPECT_GE(settings.ReadInteger("Explorer", "IconRightTopPaneHeight", 0), 420);

    window = OpenIcon("b.ico", {{16, 32}});
    // The next window reads the saved choice and starts with the panel hidden.
    EXPECT_TRUE(window->FormatsDock()->isHidden()) << "the panel stays hidden";
}

// Tools that do not fit wait behind their row's overflow button, so that the
// window fits beside the library panel on a small screen; at first the
// formats panel is as wide as its tools.
TEST_F(EditorWindowsTest, TheWindowFitsANarrowFrameAndTheFormatsPanelStartsWithItsToolsInView)
{
    Start();
    DocumentWindow* window = OpenIcon("a.ico", {{16, 32}});
    QApplication::processEvents();
    EXPECT_LE(window->minimumSizeHint().width(), 600);
    const auto* tools = window->FormatsDock()->findChild<QToolBar*>("FormatToolBar");
    ASSERT_NE(tools, nullptr);
    // The formats panel starts at least as wide as its toolbar asks for.
    EXPECT_GE(tools->width(), tools->sizeHint().width());

    // A narrower panel lays its rows out again, as wide as the list.
    QListView* list = window->Formats()->List();
    // Halves the panel's width to force the list to lay its rows out again.
    window->DockArea()->resizeDocks({window->FormatsDock()}, {tools->sizeHint().width() / 2}, Qt::Horizontal);
    QApplication::processEvents();
    EXPECT_LE(list->visualRect(list->model()->index(0, 0)).width(), list->viewport()->width());
}

// Alt and a letter opens the frame's menu of that letter; a label of the icon
// window with the same letter would take the key from the menu. In English
// and in the shipped German.
class IconWindowAltKeysTest : public EditorWindowsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IconWindowAltKeysTest, TheIconWindowsLabelsLeaveTheMenusAltKeysAlone)
{
    const std::string language = GetParam();
    // An empty parameter means the default language: nothing is copied and no Locale line is
    // written.
    if (!language.empty()) {
        std::filesystem::create_directories(FDir.File("app"));
        std::filesystem::copy(test::DataPath(language), FDir.File("app/" + language),
                              std::filesystem::copy_options::recursive);
    }
    Start(language.empty() ? std::string() : "Locale=" + language + "\n");
    DocumentWindow* window = OpenIcon("a.ico", {{16, 32}});
    QApplication::processEvents();
    std::set<int> menuKeys;
    for (const QAction* menu : FProgram->Window().menuBar()->actions())
        if (menu->isVisible())
            menuKeys.insert(QKeySequence::mnemonic(menu->text())[0].toCombined());
    // Requires at least five menus, so the check below cannot pass on an empty set.
    ASSERT_GE(menuKeys.size(), 5u);
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const QKeySequence key = QKeySequence::mnemonic(label->text());
        // Only labels with a buddy and an & letter take an Alt key, so only those can clash with a
        // menu.
        if (label->buddy() != nullptr && !key.isEmpty()) {
            EXPECT_FALSE(menuKeys.count(key[0].toCombined())) << label->text().toStdString();
        }
    }
}

// Runs once with the default language and once with the German one.
INSTANTIATE_TEST_SUITE_P(Languages, IconWindowAltKeysTest, ::testing::Values("", "Deutsch"));

TEST_F(EditorWindowsTest, PicturesChangedOnDiskReachThePanels)
{
    Start();
    DocumentWindow* window = OpenIcon("a.ico", {{16, 32}}, {0, 0, 255, 255});
    // The picture file of format 0 in the document's work folder.
    const std::string file = ExtractFilePath(window->Skin().FileName()) + "Icon0.png";
    // A short pause so the new file gets a later modification time than the one the editor wrote.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The icon was written as {0, 0, 255, 255} and the new picture as {255, 0, 0, 255}; the panels
    // are expected to show blue from the new file.
    ASSERT_TRUE(SaveBitmapToFile(test::SolidPicture(16, {255, 0, 0, 255}), file, test::WriteOptions, false));

    // Called directly rather than waiting for the folder watch to report the change.
    window->FolderChanged();
    const QImage row = window->Formats()->List()->model()->index(0, 0).data(FormatListModel::PictureRole).value<QImage>();
    EXPECT_EQ(QColor(row.pixel(2, 2)), QColor(0, 0, 255)) << "blue, as the outside editor left it";
    EXPECT_EQ(QColor(window->Preview()->Grid()->Image().pixel(2, 2)), QColor(0, 0, 255));
    // The list row, the preview grid and the image page all pick up the changed picture.
    EXPECT_EQ(window->ImagePage()->Picture()->Image().pixelColor(2, 2), QColor(0, 0, 255));

    fs::remove(file);
    // With the picture file gone, the preview grid is hidden.
    window->FolderChanged();
    EXPECT_FALSE(window->Preview()->Grid()->isVisible()) << "a format without a picture shows none";
}

} // namespace
} // namespace gs
