// The formats panel, the icon preview and the Image page of an icon window
// with real widgets: the order of the rows, what a row and the Image page
// draw, the selection after a deletion, and the edit commands, menus and
// keys that the panel and the preview share.

#include "EditorTestSupport.h"
#include "core/app/IconFormatList.h"
#include "core/app/DocumentLayout.h"
#include "core/base/FileServices.h"
#include "core/document/DocumentViews.h"
#include "core/icons/BitmapList.h"
#include "core/imaging/ImageFormatConversions.h"
#include "gui/document/DocumentWindow.h"
#include "gui/document/ImageTabPage.h"
#include "gui/document/TemplatePanel.h"
#include "gui/icons/FormatListModel.h"
#include "gui/icons/FormatRowDelegate.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "gui/icons/ScalableImageGrid.h"
#include "gui/toolkit/FittedPicture.h"

#include <QComboBox>
#include <QDockWidget>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>

namespace gs {
namespace {

namespace fs = std::filesystem;
using test::WaitFor;

// The captions of a menu's entries, "-" for a separator.
QStringList Captions(const QMenu* menu)
{
    QStringList captions;
    // Entries are read in the menu's own order, so a comparison of two caption lists checks the
    // order as well as the entries.
    for (const QAction* item : menu->actions())
        captions << (item->isSeparator() ? "-" : item->text());
    return captions;
}

// Active() and List() look up the active document window on every call, so after a file is closed
// and another opened they follow the new window instead of a pointer kept from before.
class IconPanelsTest : public test::EditorTest {
protected:
    DocumentWindow* Active() const { return FProgram->Documents().ActiveDocumentWindow(); }
    QListView* List() const { return Active()->Formats()->List(); }
    // Opens an icon of solid formats (size, bit count).
    DocumentWindow* OpenIcon(std::initializer_list<std::pair<int, int>> formats, TRGBQuad colour = {40, 80, 160, 255})
    {
        // Each call rewrites icon.ico in the test folder. If the open fails, the expectation is
        // recorded but the helper still returns whatever window is active.
        test::WriteSolidIcon(FDir.File("icon.ico"), formats, colour);
        EXPECT_TRUE(FProgram->Files().OpenFile(FDir.File("icon.ico"), true));
        return Active();
    }
    // Opens an icon of one 32-bit format made from `picture`.
    DocumentWindow* OpenPicture(const TBitmap& picture)
    {
        TBitmapList list;
        // make_unique copies `picture`, so the caller's bitmap stays as it was while the list owns
        // its own copy.
        list.AddBitmap("32", std::make_unique<TBitmap>(picture));
        list.SaveToFile(FDir.File("picture.ico"));
        EXPECT_TRUE(FProgram->Files().OpenFile(FDir.File("picture.ico"), true));
        return Active();
    }
    // The rows' captions up to their first space: the formats' widths.
    QStringList RowWidths() const
    {
        QStringList widths;
        for (int row = 0; row < List()->model()->rowCount(); ++row)
            widths << List()->model()->index(row, 0).data().toString().section(' ', 0, 0);
        return widths;
    }
    // An "editor" that appends the file it is given to edits.log.
    std::string LoggingEditor()
    {
        const std::string script = FDir.File("editor.sh");
        // Each run of the script appends its first argument as one line, so two edits of the same
        // file leave that path on two lines.
        test::WriteFileBytes(script, "#!/bin/sh\necho \"$1\" >> '" + FDir.File("edits.log") + "'\n");
        // owner_all sets the execute bit, so the program can run the script as an editor.
        fs::permissions(script, fs::perms::owner_all);
        // Editor 0 is the only one named, so the script is the editor that a plain Edit or double
        // click uses.
        return "[ImageEditors]\nEditorName0=Logger\nEditorFile0=" + script + "\n";
    }
    std::string EditsLog() const
    {
        // A log that does not exist yet reads as empty, so polling before the first edit compares
        // against "" instead of failing on a missing file.
        return fs::exists(FDir.File("edits.log")) ? test::ReadFileBytes(FDir.File("edits.log")) : std::string();
    }
};

TEST_F(IconPanelsTest, FormatsAddedToAnIconTakeTheirPlacesAsAReopenedIconListsThem)
{
    Start();
    DocumentWindow* window = OpenIcon({{48, 32}});
    TSkinFile& icon = window->Skin();
    // The sizes as a user adds them one after the other.
    int number = 1;
    for (int size : {32, 16, 128, 20}) {
        // Sections are named Icon1, Icon2, ... in the order they are added, and each picture file
        // takes its section's name.
        const std::string section = "Icon" + std::to_string(number++);
        ASSERT_TRUE(SaveBitmapToFile(test::SolidPicture(size, {0, 200, 0, 255}),
                                     JoinPath(icon.ImageFolder(), section + ".png"), test::WriteOptions, false));
        // Width and height are both `size` and the bit count is 32. ImageImported then lets the
        // window rebuild its rows from the changed skin.
        icon.WriteIconFormat(section, section + ".png", size, size, 32);
        window->ImageImported();
    }
    // The rows come out largest first, whatever order the formats were added in, with the 48 of
    // the opened icon in its place among them.
    EXPECT_EQ(RowWidths(), (QStringList{"128", "48", "32", "20", "16"}));

    // The icon is saved, closed and opened again from the same icon.ico, so the second check reads
    // the rows of the file as written.
    Trigger("FileSaveItem");
    Trigger("FileCloseItem");
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("icon.ico"), true));
    EXPECT_EQ(RowWidths(), (QStringList{"128", "48", "32", "20", "16"})) << "the same order once reopened";
}

TEST_F(IconPanelsTest, DeletingAFormatSelectsTheRowAfterIt)
{
    Start();
    OpenIcon({{48, 32}, {32, 32}, {24, 32}, {16, 32}});
    ASSERT_EQ(RowWidths(), (QStringList{"48", "32", "24", "16"}));
    // Each row acts on the list the row before it left. 48,32,24,16 minus 32 gives 48,24,16 with
    // 24 current. Row 2 is now 16, the last, so 24 before it is current. Deleting 48 from 48,24
    // leaves 24 alone.
    struct {
        int Selected;
        QString Deleted;
        QString Next;
    } const rows[] = {
        {1, "32", "24"}, // the row after it moves up into its place
        {2, "16", "24"}, // the last row: the one before it
        {0, "48", "24"},
    };
    for (const auto& row : rows) {
        List()->setCurrentIndex(List()->model()->index(row.Selected, 0));
        // The Yes is queued so that any confirmation the Delete key raises is answered as a user
        // would.
        FPrompt.Answers = {PromptAnswer::Yes};
        QTest::keyClick(List(), Qt::Key_Delete);
        EXPECT_FALSE(RowWidths().contains(row.Deleted)) << row.Deleted.toStdString();
        EXPECT_EQ(List()->currentIndex().data().toString().section(' ', 0, 0), row.Next) << row.Deleted.toStdString();
        EXPECT_TRUE(List()->selectionModel()->isSelected(List()->currentIndex()));
        // Both the window's skin selection and the panel report the same section, so the format
        // that is edited follows the list's new current row.
        EXPECT_EQ(Active()->Skin().Selection().CurrentSection(),
                  Active()->Formats()->SelectedSection()) << "the window edits the newly selected format";
    }
}

TEST_F(IconPanelsTest, ARowDrawsItsPictureAboveTheCaptionAndMarksTheSelection)
{
    Start();
    DocumentWindow* window = OpenIcon({{256, 32}, {16, 32}}, {0, 0, 200, 255});
    QListView* list = window->Formats()->List();
    list->setCurrentIndex(list->model()->index(1, 0));
    // Processing events lets the list lay out its rows and repaint the new selection before
    // rectangles and pixels are read.
    QApplication::processEvents();
    const QRect large = list->visualRect(list->model()->index(0, 0));
    const QRect small = list->visualRect(list->model()->index(1, 0));
    ASSERT_EQ(large.height(), 255);

    // The 256-pixel picture is scaled down into the room above the caption
    // band (the row's last 20 pixels) and within the row's sides.
    const QRect shown = FormatRowDelegate::PictureRect(large, QSize(256, 256));
    // The picture starts 4 pixels below the row's top.
    EXPECT_EQ(shown.top(), large.top() + 4);
    EXPECT_LE(shown.bottom(), large.bottom() - 20);
    EXPECT_EQ(shown.width(), shown.height()) << "keeps its shape";
    // With 4-pixel margins at the top and at each side and the 20-pixel caption band, the room is
    // 255-24 = 231 high and width-8 wide. The picture takes the smaller of the two, so a row 300
    // wide gives 231.
    EXPECT_EQ(shown.height(), std::min(255 - 24, large.width() - 8));
    EXPECT_EQ(shown.center().x(), large.center().x());
    // PictureRect only scales down: a 16-pixel picture in a 255-pixel row keeps its 16 x 16.
    EXPECT_EQ(FormatRowDelegate::PictureRect(small, QSize(16, 16)).size(), QSize(16, 16)) << "a small one as it is";

    const QImage drawn = list->viewport()->grab().toImage();
    // TRGBQuad lists blue, green, red and alpha, so the icon colour {0, 0, 200, 255} is drawn as
    // red 200.
    const QColor picture(200, 0, 0);
    EXPECT_EQ(drawn.pixelColor(shown.center()), picture);
    EXPECT_EQ(drawn.pixelColor(shown.left() + 2, shown.bottom() - 2), picture) << "the whole picture is drawn";
    // bottom - 11 lies inside the 20-pixel caption band, below the picture.
    EXPECT_NE(drawn.pixelColor(large.center().x(), large.bottom() - 11), picture) << "nothing under the caption";

    // The selected row stands out from the list; the other keeps its colour.
    const QColor list0 = drawn.pixelColor(large.left() + 6, large.top() + 2);
    const QColor selected = drawn.pixelColor(small.left() + 6, small.top() + 2);
    EXPECT_EQ(list0, list->palette().color(QPalette::Base));
    EXPECT_NE(selected, list0);
    // One pixel in from the row's left edge, at mid height, lies on the selection frame and not on
    // the background.
    EXPECT_EQ(drawn.pixelColor(small.left() + 1, small.center().y()), list->palette().color(QPalette::Highlight))
        << "a frame in the highlight colour";
}

TEST_F(IconPanelsTest, TheImagePageShowsTheWholePictureFittedToThePage)
{
    Start();
    // Red on top, blue at the bottom: a strip of the middle would show neither.
    TBitmap picture(256, 256);
    // The bands are 32 rows each at the top and bottom. A page that showed only a middle strip
    // would read green at both probes.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            picture.SetPixel(x, y, y < 32 ? TRGBQuad{0, 0, 220, 255} : y >= 224 ? TRGBQuad{220, 0, 0, 255}
                                                                                 : TRGBQuad{0, 160, 0, 255});
    DocumentWindow* window = OpenPicture(picture);
    QApplication::processEvents();
    const FittedPicture* page = window->ImagePage()->Picture();
    // With the page smaller than 256, the picture has to be scaled down to fit and cannot be shown
    // at its own size.
    ASSERT_LT(page->height(), 256) << "the page is smaller than the picture";
    const QRect shown = page->PictureRect();
    EXPECT_TRUE(page->rect().contains(shown));
    // The picture fills the page's height, keeps its square shape and is centred across, so the
    // page's sides are left empty.
    EXPECT_EQ(shown.height(), page->height());
    EXPECT_EQ(shown.width(), shown.height());
    EXPECT_EQ(shown.center().x(), page->rect().center().x());

    // grab() is not const, so the const pointer from Picture() is cast to take the page's drawing.
    const QImage drawn = const_cast<FittedPicture*>(page)->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(shown.center().x(), shown.top() + 1), QColor(220, 0, 0)) << "the top";
    EXPECT_EQ(drawn.pixelColor(shown.center()), QColor(0, 160, 0));
    EXPECT_EQ(drawn.pixelColor(shown.center().x(), shown.bottom() - 1), QColor(0, 0, 220)) << "the bottom";
    // The accessible name gives the picture's width and height.
    EXPECT_EQ(page->accessibleName(), "256 x 256");
}

TEST_F(IconPanelsTest, ADoubleClickOnARowOrOnThePreviewEditsTheFormatInTheDefaultEditor)
{
    Start(LoggingEditor());
    DocumentWindow* window = OpenIcon({{32, 32}, {16, 32}});
    QListView* list = window->Formats()->List();
    // The second row's section and its picture file are the path that the logging editor is
    // expected to write.
    const std::string section = qobject_cast<FormatListModel*>(list->model())->SectionAt(1);
    const std::string second = FormatPictureFile(window->Skin(), section);

    // A double click as the user makes it: a click, then the second press.
    const QPoint rowCentre = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre);
    // The script runs as its own process, so the log is polled until it holds exactly one line
    // with that path.
    ASSERT_TRUE(WaitFor([&] { return EditsLog() == second + "\n"; })) << EditsLog();

    ScalableImageGrid* grid = window->Preview()->Grid();
    ASSERT_TRUE(grid->isVisible());
    // The click on the grid leaves the second format selected, so the preview's double click opens
    // the same file again and adds a second line.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rect().center());
    QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->rect().center());
    ASSERT_TRUE(WaitFor([&] { return EditsLog() == second + "\n" + second + "\n"; })) << EditsLog();
    // No prompt was raised by either double click.
    EXPECT_TRUE(FPrompt.Asked.empty());
}

TEST_F(IconPanelsTest, TheEditDropDownsAndThePopUpMenuAreThePanelsOwn)
{
    Start("[ImageEditors]\nEditorName0=First\nEditorFile0=/bin/true\nEditorName1=Second\nEditorFile1=/bin/true\n");
    DocumentWindow* window = OpenIcon({{32, 32}});
    FormatsPanel* formats = window->Formats();
    QMenu* edit = formats->findChild<QToolButton*>("EditIconToolButton")->menu();
    ASSERT_NE(edit, nullptr);
    // The Edit button's drop-down holds the two edit commands, a separator and the New format
    // submenu.
    EXPECT_EQ(Captions(edit), (QStringList{"Edit", "Edit with...", "-", "New format..."}));
    EXPECT_EQ(edit->defaultAction()->text(), "Edit");
    QMenu* editors = edit->findChild<QMenu*>("EditWithMenu");
    ASSERT_NE(editors, nullptr);
    // The editors are read only after aboutToShow, as when the user opens the submenu, and come
    // from the [ImageEditors] entries in their numbered order.
    emit editors->aboutToShow();
    EXPECT_EQ(Captions(editors), (QStringList{"First", "Second", "-", "Customize"}));
    QMenu* newFormat = edit->findChild<QMenu*>("NewFormatMenu");
    ASSERT_NE(newFormat, nullptr);
    EXPECT_EQ(Captions(newFormat), (QStringList{"Open image to cut from", "-", "From clipboard ...",
                                                "Browse for file...", "Based on selected format"}));
    // The preview's Edit button holds the same QMenu object as the panel's, so both offer the same
    // commands.
    EXPECT_EQ(window->Preview()->findChild<QToolButton*>("EditImageToolButton")->menu(), edit)
        << "the preview's Edit offers the same menu";
    EXPECT_TRUE(window->Preview()->findChild<QToolButton*>("EditImageToolButton")->isEnabled());

    QMenu* listMenu = formats->findChild<QMenu*>("PopupMenuAttributeList");
    ASSERT_NE(listMenu, nullptr);
    EXPECT_EQ(Captions(listMenu), (QStringList{"Edit file", "Edit with...", "-", "Browse for file", "Remove format",
                                               "-", "Export as image", "Copy To Clipboard"}));
    // A right click on the preview opens that same menu, its format commands enabled.
    QScrollArea* preview = window->Preview()->ScrollBox();
    // Emitting the signal stands for a right click at the centre of the preview's scroll area.
    emit preview->customContextMenuRequested(preview->rect().center());
    EXPECT_TRUE(listMenu->isVisible());
    // Remove format is enabled because the window has a selected format.
    EXPECT_TRUE(listMenu->findChild<QAction*>("RemoveFormatItem")->isEnabled());
    listMenu->close();
    for (const QMenu* menu : {edit, editors, newFormat, listMenu})
        EXPECT_FALSE(menu->accessibleName().isEmpty()) << menu->objectName().toStdString();
}

TEST_F(IconPanelsTest, ArrowKeysScrollThePreviewByOnePixelOfThePicture)
{
    Start();
    DocumentWindow* window = OpenPicture(test::SolidPicture(256, {0, 160, 0, 255}));
    IconPreview* preview = window->Preview();
    QComboBox* zoom = preview->findChild<QComboBox*>("ZoomComboBox");
    // findData(8) picks the entry whose data is 8. activated is emitted by hand because
    // setCurrentIndex does not emit it.
    zoom->setCurrentIndex(zoom->findData(8));
    emit zoom->activated(zoom->currentIndex());
    QApplication::processEvents();
    QScrollArea* box = preview->ScrollBox();
    // With a maximum above 16, the two steps to the right are not clamped at the end of the scroll
    // bar.
    ASSERT_GT(box->horizontalScrollBar()->maximum(), 16);
    box->horizontalScrollBar()->setValue(0);
    box->verticalScrollBar()->setValue(0);
    struct {
        Qt::Key Key;
        int Across;
        int Down;
    } const rows[] = {
        {Qt::Key_Right, 8, 0}, {Qt::Key_Right, 16, 0}, {Qt::Key_Down, 16, 8}, {Qt::Key_Left, 8, 8}, {Qt::Key_Up, 8, 0},
    };
    for (const auto& row : rows) {
        QTest::keyClick(box, row.Key);
        EXPECT_EQ(box->horizontalScrollBar()->value(), row.Across) << row.Key;
        EXPECT_EQ(box->verticalScrollBar()->value(), row.Down) << row.Key;
    }
}

TEST_F(IconPanelsTest, RefreshingEverythingReadsThePreviewSettingsAgainAndKeepsTheUsersChoice)
{
    Start();
    DocumentWindow* window = OpenIcon({{16, 32}});
    IconPreview* preview = window->Preview();
    QToolButton* grid = preview->findChild<QToolButton*>("ShowGridToolButton");
    // The grid is shown by default.
    ASSERT_TRUE(grid->isChecked());

    // The user switches the grid off; refreshing keeps that.
    grid->click();
    // The first refresh comes after the click, so it shows whether the user's choice survives
    // reading the settings again.
    window->Dispatch(veRefreshAll);
    EXPECT_FALSE(grid->isChecked());
    EXPECT_FALSE(preview->Grid()->ShowGrid());

    // Settings changed elsewhere (the Preferences) reach the preview on the refresh.
    TCustomIniFile& settings = FApplication->Settings();
    // The keys are written straight into the application's settings, as another part of the
    // program would write them.
    settings.WriteBool("TPreviewIconForm", "ShowGrid", true);
    settings.WriteInteger("TPreviewIconForm", "Zoom", 4);
    window->Dispatch(veRefreshAll);
    EXPECT_TRUE(grid->isChecked());
    EXPECT_TRUE(preview->Grid()->ShowGrid());
    // The zoom read from the settings reaches both the grid's factor and the combo box's text.
    EXPECT_EQ(preview->Grid()->Factor(), 4);
    EXPECT_EQ(preview->findChild<QComboBox*>("ZoomComboBox")->currentText(), "4x");
}

TEST_F(IconPanelsTest, TheTemplatePanelDocksHidesAndKeepsItsHostLikeTheOtherPanels)
{
    Start();
    DocumentWindow* window = OpenIcon({{16, 32}});
    TemplatePanel* panel = window->Template();
    // By default the template panel sits in the central host and is shown.
    ASSERT_EQ(window->PanelHost(panel), TDockHost::Central);
    ASSERT_TRUE(window->PanelShown(panel));
    QAction* item = window->findChild<QAction*>("ShowTemplateItem");
    ASSERT_NE(item, nullptr) << "the View menu shows or hides it";
    EXPECT_EQ(item->text(), "Show &template");

    window->MovePanel(panel, TDockHost::Left);
    EXPECT_EQ(window->PanelHost(panel), TDockHost::Left);
    // Once on the left, the panel is the widget of the template dock.
    EXPECT_EQ(window->TemplateDock()->widget(), panel);
    // The menu shows the panel's state when it opens.
    emit qobject_cast<QMenu*>(item->parent())->aboutToShow();
    ASSERT_TRUE(item->isChecked());
    // Triggering the checked item hides the panel.
    item->trigger();
    EXPECT_FALSE(window->PanelShown(panel));
    Trigger("FileCloseItem");
    // Closing the window stores the host under Explorer/IconTemplateTabSet and the shown state
    // under GENERAL/IconTemplate. The default of true in ReadBool makes a missing key fail the
    // check.
    EXPECT_EQ(FApplication->Settings().ReadString("Explorer", "IconTemplateTabSet", ""), "Left");
    EXPECT_FALSE(FApplication->Settings().ReadBool("GENERAL", "IconTemplate", true));

    window = OpenIcon({{16, 32}});
    // The new window takes both the host and the hidden state from the stored settings.
    EXPECT_EQ(window->PanelHost(window->Template()), TDockHost::Left);
    EXPECT_FALSE(window->PanelShown(window->Template()));
    window->ShowTemplate(false);
    EXPECT_TRUE(window->PanelShown(window->Template())) << "bringing it forward shows it";
}

TEST_F(IconPanelsTest, TheFileBoxPointsTheFormatAtAnotherPictureOfTheWorkFolder)
{
    Start();
    DocumentWindow* window = OpenIcon({{32, 32}, {16, 32}});
    TSkinFile& icon = window->Skin();
    // drawn.png is 24 pixels and lies in the icon's image folder, beside the pictures the icon
    // already has.
    ASSERT_TRUE(SaveBitmapToFile(test::SolidPicture(24, {0, 0, 250, 255}), JoinPath(icon.ImageFolder(), "drawn.png"),
                                 test::WriteOptions, false));
    const std::string section = window->Formats()->SelectedSection();
    ASSERT_FALSE(section.empty());
    // Refresh lets the page list the folder again, so the new file is offered.
    window->ImagePage()->Refresh();
    EXPECT_TRUE(window->ImagePage()->RemoveAlphaButton()->isHidden()) << "only in debug mode";
    QComboBox* box = window->ImagePage()->FileBox();
    EXPECT_TRUE(box->isEnabled());
    // Before any change, the box shows the file named by the section's Image key.
    EXPECT_EQ(box->currentText().toStdString(), icon.ReadString(section, "Image", {}));
    const int drawn = box->findText("drawn.png");
    ASSERT_GE(drawn, 0) << "the folder's pictures are offered";
    // Icon1.png, already in the folder, is listed as well.
    EXPECT_GE(box->findText("Icon1.png"), 0);

    box->setCurrentIndex(drawn);
    // activated is emitted by hand because setCurrentIndex does not emit it, and the page acts on
    // activation.
    emit box->activated(drawn);
    EXPECT_EQ(icon.ReadString(section, "Image", {}), "drawn.png");
    // HashCode follows the new picture: 24, 24 and 32, its width, height and bit count.
    EXPECT_EQ(icon.ReadString(section, "HashCode", {}), "24,24,32");
    EXPECT_TRUE(icon.Modified());
    EXPECT_EQ(window->ImagePage()->Picture()->Image().size(), QSize(24, 24));
    // TRGBQuad {0, 0, 250} is red 250, so the preview is drawing the new picture.
    EXPECT_EQ(window->Preview()->Grid()->Image().pixelColor(2, 2), QColor(250, 0, 0));
    EXPECT_TRUE(RowWidths().contains("24")) << "the row shows the new picture's size";
    // The same section stays selected after the row takes the new size.
    EXPECT_EQ(window->Formats()->SelectedSection(), section);
}

TEST_F(IconPanelsTest, TheTemplatesEditFileHasTheEditAndEditWithMenu)
{
    Start("[ImageEditors]\nEditorName0=First\nEditorFile0=/bin/true\n");
    DocumentWindow* window = OpenIcon({{16, 32}});
    QToolButton* edit = window->Template()->findChild<QToolButton*>("EditImageToolButton");
    ASSERT_NE(edit->menu(), nullptr);
    // Unlike the formats panel, the template's Edit menu has no separator and no New format entry.
    EXPECT_EQ(Captions(edit->menu()), (QStringList{"Edit", "Edit with..."}));
    QMenu* editors = edit->menu()->findChild<QMenu*>("EditWithMenu");
    emit editors->aboutToShow();
    // With one editor configured, the submenu lists it, then a separator and Customize.
    EXPECT_EQ(Captions(editors), (QStringList{"First", "-", "Customize"}));
}

TEST_F(IconPanelsTest, TheLeftBottomHeightAndTheCentralWidthAreKept)
{
    // The key names, IconLefBottomPanelHeight among them, are spelled as the program reads them.
    Start("[Explorer]\nIconLefBottomPanelHeight=150\nIconRightSplitter=500\nPreviewsTabSet=LeftBottom\n");
    DocumentWindow* window = OpenIcon({{16, 32}});
    QApplication::processEvents();
    ASSERT_EQ(window->PanelHost(window->Preview()), TDockHost::LeftBottom);
    // The tolerance of 8 leaves room for the dock's frame and the splitter around the stored 150.
    EXPECT_NEAR(window->PreviewsDock()->height(), 150, 8);
    Trigger("FileCloseItem");
    const TCustomIniFile& settings = FApplication->Settings();
    EXPECT_NEAR(settings.ReadInteger("Explorer", "IconLefBottomPanelHeight", 0), 150, 8);
    // Only the left bottom host is in use, so the central width is written back as it was read,
    // 500.
    EXPECT_EQ(settings.ReadInteger("Explorer", "IconRightSplitter", 0), 500) << "no right host: kept as read";
}

TEST_F(IconPanelsTest, RemoveAlphaShowsInDebugModeAndMakesTheFormatOpaqueOnDisk)
{
    // Debug=1 turns on debug mode, the only mode in which the Remove Alpha button is shown.
    Start("Debug=1\n");
    TBitmap picture = test::SolidPicture(16, {0, 0, 200, 255});
    // A single pixel with alpha 0 is the one the button has to make opaque.
    picture.SetPixel(3, 3, {0, 0, 200, 0});
    DocumentWindow* window = OpenPicture(picture);
    QToolButton* button = window->ImagePage()->RemoveAlphaButton();
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->accessibleName(), "Remove Alpha");
    button->click();
    const std::string file = FormatPictureFile(window->Skin(), window->Formats()->SelectedSection());
    // The picture file on disk is read back: Reserved is the alpha byte and is now 255 at the
    // pixel that was transparent.
    EXPECT_EQ(ReadImageFile(file).Pixel(3, 3).Reserved, 255);
    EXPECT_TRUE(window->Skin().Modified()) << "the next save writes it";
    EXPECT_EQ(window->Preview()->Grid()->Image().pixelColor(3, 3).alpha(), 255);
}

} // namespace
} // namespace gs
