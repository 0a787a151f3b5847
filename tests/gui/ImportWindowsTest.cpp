// The import dialog, the new-icon commands, the template panel, the zoom
// panel and the screen colour picker, driven through their widgets.

#include "EditorTestSupport.h"
#include "core/app/IconFormatList.h"
#include "core/app/TemplateSelection.h"
#include "core/imaging/ImageFormatConversions.h"
#include "gui/document/DocumentWindow.h"
#include "gui/document/TemplatePanel.h"
#include "gui/toolkit/BitmapImages.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "gui/toolkit/ScreenColourPicker.h"
#include "gui/imaging/ZoomPanel.h"
#include "gui/operations/IconImportCommands.h"
#include "gui/operations/ImportSubIconDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <set>

namespace gs {
namespace {

// The quad's first field holds blue: Blue reads back from the pasted QColor(20, 40, 200) in the
// paste test.
constexpr TRGBQuad Fuchsia{255, 0, 255, 255};
constexpr TRGBQuad Blue{200, 40, 20, 255};

// Runs `steps` on the import dialog once it shows, from inside its own loop.
void OnImportDialog(std::function<void(ImportSubIconDialog&)> steps)
{
    // A zero timer fires once an event loop runs. The command that opens the dialog blocks in the
    // dialog's own modal loop, so the steps run while the dialog is showing and must end by
    // closing it.
    QTimer::singleShot(0, [steps] {
        auto* dialog = qobject_cast<ImportSubIconDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the import dialog is not showing";
        steps(*dialog);
    });
}

// Looks up a button by object name and clicks its centre with the left mouse button.
void Click(QWidget& dialog, const char* button)
{
    auto* control = dialog.findChild<QAbstractButton*>(button);
    ASSERT_NE(control, nullptr) << button;
    // Requiring the button to be visible makes a step that relies on a button the dialog hides
    // fail at that button's name.
    ASSERT_TRUE(control->isVisible()) << button;
    QTest::mouseClick(control, Qt::LeftButton);
}

// Empties the selected list with Remove, adds the custom format
// width x height in `colourCode` and the standard format `more`, then OK.
void ChooseFormats(ImportSubIconDialog& dialog, int width, int height, int colourCode, const std::string& more)
{
    // Removing everything first means only the formats added below reach the icon. That is why the
    // tests can compare the icon's keys as an exact set.
    dialog.SelectedList()->selectAll();
    Click(dialog, "RemoveButton");
    EXPECT_EQ(dialog.SelectedList()->count(), 0);
    // OK stays disabled while the selected list is empty.
    EXPECT_FALSE(dialog.findChild<QAbstractButton*>("OKButton")->isEnabled()) << "no format to make";
    dialog.findChild<QCheckBox*>("ProportionalCheckBox")->setChecked(false);
    dialog.findChild<QSpinBox*>("WidthEdit")->setValue(width);
    dialog.findChild<QSpinBox*>("HeightEdit")->setValue(height);
    // The colour code is used directly as the combo index, so the cc constants must follow the
    // combo's order.
    dialog.findChild<QComboBox*>("PixelFormatsComboBox")->setCurrentIndex(colourCode);
    Click(dialog, "CustomAddButton");
    if (!more.empty()) {
        // IndexOfMore gives -1 for a format the list does not offer, for example one already
        // added.
        const int index = dialog.Model().Lists().IndexOfMore(more);
        ASSERT_GE(index, 0) << more;
        dialog.MoreCombo()->setCurrentIndex(index);
        Click(dialog, "MoreAddButton");
    }
    Click(dialog, "OKButton");
}

class ImportWindowsTest : public test::EditorTest {
protected:
    // Returns the manager's active document, the one the last command created or opened.
    TSkinFile& ActiveDocument() const
    {
        TSkinFile* active = FProgram->Manager().Active();
        EXPECT_NE(active, nullptr);
        return *active;
    }
    // Each format section carries a HashCode of the form width,height,bits. For example, a custom
    // 20 x 30 format in ccWindowsXP gives "20,30,32".
    std::set<std::string> FormatKeys(TSkinFile& document) const
    {
        std::set<std::string> keys;
        for (const std::string& section : IconFormatSections(document))
            keys.insert(document.ReadString(section, "HashCode", {}));
        return keys;
    }
    // Returns the picture of the first section whose HashCode matches. If none matches, it records
    // a failure and returns a static empty bitmap, so the caller's later checks still have
    // something to read.
    const TBitmap& Format(TSkinFile& document, const std::string& hashKey) const
    {
        for (const std::string& section : IconFormatSections(document))
            if (document.ReadString(section, "HashCode", {}) == hashKey)
                if (const TBitmap* picture = document.GetImage(section, "Image"))
                    return *picture;
        ADD_FAILURE() << "no picture for " << hashKey;
        static const TBitmap none;
        return none;
    }
    // A 48 x 48 picture: `background` with a square of `square` from 16 to 31.
    std::string WritePicture(const char* name, TPixelFormat format, TRGBQuad background, TRGBQuad square)
    {
        // The square covers x and y from 16 to 31 inclusive, the middle third of the picture.
        TBitmap picture(48, 48, format);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                picture.SetPixel(x, y, x >= 16 && x < 32 && y >= 16 && y < 32 ? square : background);
        // The picture is saved in whatever format the file name's extension selects, so
        // "photo.jpg" is written as a lossy JPEG.
        EXPECT_TRUE(SaveBitmapToFile(picture, FDir.File(name), test::WriteOptions, false));
        return FDir.File(name);
    }
};

TEST_F(ImportWindowsTest, NewIconFromAPngWithAlphaGetsExactlyTheChosenFormats)
{
    Start();
    const std::string png = WritePicture("alpha.png", pf32bit, {0, 0, 0, 0}, Blue);
    // Queues the answer the open-file dialog gives: the picture's path.
    FDialogs.Answers.push_back({{png}, 1});
    OnImportDialog([](ImportSubIconDialog& dialog) {
        // A 32-bit picture with a transparent background makes the dialog hide the
        // transparent-colour picker.
        EXPECT_FALSE(dialog.findChild<QAbstractButton*>("TransColourPickerSpeedButton")->isVisible())
            << "a picture with alpha needs no transparent colour";
        ChooseFormats(dialog, 20, 30, ccWindowsXP, "24,24,4");
    });
    Trigger("NewIconFromImageItem");

    TSkinFile& icon = ActiveDocument();
    // Exactly the custom format and the one standard format are made, and nothing the dialog
    // preselected.
    EXPECT_EQ(FormatKeys(icon), (std::set<std::string>{"20,30,32", "24,24,4"}));
    const TBitmap& custom = Format(icon, "20,30,32");
    EXPECT_EQ(custom.Width(), 20);
    EXPECT_EQ(custom.Height(), 30);
    // The corner is transparent and the middle of the 20 x 30 result is the square's colour. This
    // shows the alpha survives scaling into a non-square size.
    EXPECT_EQ(custom.Pixel(1, 1).Reserved, 0);
    EXPECT_EQ(custom.Pixel(10, 15), Blue);
    const TBitmap& sixteen = Format(icon, "24,24,4");
    EXPECT_EQ(sixteen.Pixel(0, 0).Reserved, 0);
    EXPECT_EQ(sixteen.Pixel(12, 12).Reserved, 255);
    EXPECT_EQ(FProgram->Documents().ActiveDocumentWindow()->Formats()->findChild<QListView*>("IconList")->model()->rowCount(), 2)
        << "the formats panel shows what the icon holds";
    // Each chosen format is stored under its key with the value "1", so the next import preselects
    // it.
    EXPECT_EQ(FApplication->Settings().ReadString("SubIconCreatorSettings", "20,30,32", {}), "1");
}

TEST_F(ImportWindowsTest, TheWindowsSizesButtonAddsTheSizesOfWindowsTenAndElevenAsTheyAreRemembered)
{
    Start();
    const std::string png = WritePicture("alpha.png", pf32bit, {0, 0, 0, 0}, Blue);
    FDialogs.Answers.push_back({{png}, 1});
    OnImportDialog([](ImportSubIconDialog& dialog) {
        dialog.SelectedList()->selectAll();
        Click(dialog, "RemoveButton");
        Click(dialog, "WindowsSizesButton");
        // The button adds eleven sizes, the sides listed below, all 32-bit. The current row is the
        // first, the 256 size.
        EXPECT_EQ(dialog.SelectedList()->count(), 11);
        EXPECT_EQ(dialog.SelectedList()->currentRow(), 0) << "the group's largest size";
        // Sizes already in the selected list leave the list of more formats.
        EXPECT_EQ(dialog.Model().Lists().IndexOfMore("256,256,32"), -1);
        Click(dialog, "OKButton");
    });
    Trigger("NewIconFromImageItem");

    TSkinFile& icon = ActiveDocument();
    std::set<std::string> expected;
    for (const int side : {20, 24, 30, 36, 40, 60, 64, 72, 80, 96, 256})
        expected.insert(std::to_string(side) + "," + std::to_string(side) + ",32");
    EXPECT_EQ(FormatKeys(icon), expected);
    EXPECT_EQ(Format(icon, "256,256,32").Width(), 256);
    EXPECT_EQ(FApplication->Settings().ReadString("SubIconCreatorSettings", "256,256,32", {}), "1")
        << "the choice is remembered for the next import";
}

TEST_F(ImportWindowsTest, NewIconFromAJpegKeysItsFuchsiaBackground)
{
    Start();
    // JPEG is lossy, so the decoded background is near fuchsia, not exact. Picking from the
    // decoded picture makes the keyed colour match the pixels the import sees.
    const std::string jpeg = WritePicture("photo.jpg", pf24bit, Fuchsia, Blue);
    // The snapshot the transparent colour is picked from is the decoded
    // picture, so the click takes the colour JPEG made of the background.
    const QImage decoded = ImageOfBitmap(ReadImageFile(jpeg));
    // The picker's screen image is replaced by the decoded picture, so the test does not depend on
    // what the real screen shows.
    FProgram->Imports().SetScreenSnapshot([decoded] { return decoded; });
    FDialogs.Answers.push_back({{jpeg}, 1});
    OnImportDialog([](ImportSubIconDialog& dialog) {
        // Queued before the click opens the picker, so it runs inside the picker's own modal loop.
        // It then clicks the background at (2, 2).
        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<ScreenColourPicker*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            QTest::mouseMove(picker, {2, 2});
            QTest::mouseClick(picker, Qt::LeftButton, {}, {2, 2});
        });
        Click(dialog, "TransColourPickerSpeedButton");
        ChooseFormats(dialog, 32, 32, ccMonochrome, "48,48,32");
    });
    Trigger("NewIconFromImageItem");

    TSkinFile& icon = ActiveDocument();
    EXPECT_EQ(FormatKeys(icon), (std::set<std::string>{"32,32,1", "48,48,32"}));
    const TBitmap& mono = Format(icon, "32,32,1");
    EXPECT_EQ(mono.Pixel(1, 1).Reserved, 0) << "the background is keyed out";
    EXPECT_EQ(mono.Pixel(16, 16).Reserved, 255);
    // The keyed colour applies to every chosen format, including the 32-bit one.
    EXPECT_EQ(Format(icon, "48,48,32").Pixel(3, 40).Reserved, 0);
}

TEST_F(ImportWindowsTest, ACancelledImportClosesOnlyItsOwnNewIcon)
{
    Start();
    // The pair is the icon's side and bit depth, here one 16 x 16 format at 32 bits.
    test::WriteSolidIcon(FDir.File("kept.ico"), {{16, 32}});
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("kept.ico"), true));
    FDialogs.Answers.push_back({{WritePicture("a.png", pf32bit, Fuchsia, Blue)}, 1});
    OnImportDialog([](ImportSubIconDialog& dialog) { Click(dialog, "CancelButton"); });
    Trigger("NewIconFromImageItem");
    // Cancelling closes the icon the command created for the import, while the icon opened before
    // stays.
    ASSERT_EQ(FProgram->Manager().Count(), 1);
    EXPECT_EQ(ExtractFileName(FProgram->Manager().Name(0)), "kept.ico");
}

TEST_F(ImportWindowsTest, ClipboardCommandTakesAFileListThenAPathTextThenABitmap)
{
    Start();
    const std::string listed = WritePicture("listed.png", pf32bit, Fuchsia, Blue);
    TBitmap named(30, 20, pf24bit);
    ASSERT_TRUE(SaveBitmapToFile(named, FDir.File("named.bmp"), test::WriteOptions, false));
    QImage bitmap(12, 10, QImage::Format_ARGB32);
    bitmap.fill(Qt::green);

    QMenu* newMenu = FWindow->findChild<QMenu*>("NewMenu");
    QGuiApplication::clipboard()->clear();
    // The menu's aboutToShow refreshes the enabled state of the clipboard command. With an empty
    // clipboard it is disabled.
    emit newMenu->aboutToShow();
    EXPECT_FALSE(Action("NewIconFromClipboardItem")->isEnabled()) << "nothing to take";

    struct Case {
        const char* Name;
        bool List;
        bool Text;
        int Width;
    };
    // Each case puts a bitmap on the clipboard, and adds a file list and a path text only as the
    // case says. The width of the prepared sample shows which source won: 48 from the listed PNG,
    // 30 from the named BMP, 12 from the bitmap itself.
    for (const Case c : {Case{"file list first", true, true, 48}, Case{"then a path text", false, true, 30},
                         Case{"then a bitmap", false, false, 12}}) {
        auto* data = new QMimeData;
        if (c.List)
            data->setUrls({QUrl::fromLocalFile(QString::fromStdString(listed))});
        if (c.Text)
            data->setText(QString::fromStdString(FDir.File("named.bmp")));
        data->setImageData(bitmap);
        QGuiApplication::clipboard()->setMimeData(data);
        emit newMenu->aboutToShow();
        int width = 0;
        OnImportDialog([&width](ImportSubIconDialog& dialog) {
            width = dialog.Model().Sample().Prepared().Width();
            Click(dialog, "CancelButton");
        });
        Trigger("NewIconFromClipboardItem");
        EXPECT_EQ(width, c.Width) << c.Name;
    }
    // Unlike the file import, a cancelled clipboard import leaves its new icon open, so the three
    // cases leave three icons.
    EXPECT_EQ(FProgram->Manager().Count(), 3) << "a cancelled clipboard import keeps its new icon";
    QGuiApplication::clipboard()->clear();
}

TEST_F(ImportWindowsTest, PasteIntoAnOpenIconReplacesExistingFormatsInPlaceAndAddsNewOnes)
{
    Start();
    // The icon holds a 32 x 32 format at 32 bits and a 16 x 16 format at 8 bits, matching the keys
    // checked below.
    test::WriteSolidIcon(FDir.File("open.ico"), {{32, 32}, {16, 8}}, {10, 200, 10, 255});
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("open.ico"), true));
    DocumentWindow* window = FProgram->Documents().ActiveDocumentWindow();
    TSkinFile& icon = window->Skin();
    std::string replaced;
    // The section that holds 32,32,32 is noted before the paste. This lets the test check
    // afterwards that the paste rewrote that same section instead of adding a new one.
    for (const std::string& section : IconFormatSections(icon))
        if (icon.ReadString(section, "HashCode", {}) == "32,32,32")
            replaced = section;
    ASSERT_FALSE(replaced.empty());

    QImage pasted(8, 8, QImage::Format_ARGB32);
    pasted.fill(QColor(20, 40, 200));
    QGuiApplication::clipboard()->setImage(pasted);
    OnImportDialog([](ImportSubIconDialog& dialog) { ChooseFormats(dialog, 32, 32, ccWindowsXP, "24,24,8"); });
    QTest::mouseClick(window->findChild<QToolButton*>("PasteToolButton"), Qt::LeftButton);
    QGuiApplication::clipboard()->clear();

    // The existing 32-bit format is replaced, the 16-bit one is untouched, and 24,24,8 is added,
    // giving three keys.
    EXPECT_EQ(FormatKeys(icon), (std::set<std::string>{"32,32,32", "16,16,8", "24,24,8"}));
    EXPECT_EQ(icon.ReadString(replaced, "HashCode", {}), "32,32,32") << "the format keeps its section";
    EXPECT_EQ(Format(icon, "32,32,32").Pixel(5, 5), (TRGBQuad{200, 40, 20, 255}));
    EXPECT_EQ(window->Formats()->findChild<QListView*>("IconList")->model()->rowCount(), 3);

    // The program's own writes into the watched work folder are no outside
    // edit: once saved, the icon stays saved.
    Trigger("FileSaveItem");
    EXPECT_FALSE(icon.Modified());
    // The wait gives any file-change notice from the save time to arrive before the second check.
    QTest::qWait(400);
    EXPECT_FALSE(icon.Modified());
}

TEST_F(ImportWindowsTest, TheWindowsInsertAndToolsMenusRunTheImportCommandsAndPreferences)
{
    Start();
    test::WriteSolidIcon(FDir.File("menus.ico"), {{32, 32}}, {10, 200, 10, 255});
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("menus.ico"), true));
    DocumentWindow* window = FProgram->Documents().ActiveDocumentWindow();
    TSkinFile& icon = window->Skin();
    // Finds an action in the document window and expects it to exist and be enabled before it is
    // triggered.
    const auto item = [window](const char* name) {
        auto* action = window->findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        EXPECT_TRUE(action && action->isEnabled()) << name;
        return action;
    };

    OnImportDialog([](ImportSubIconDialog& dialog) { ChooseFormats(dialog, 16, 16, ccWindowsXP, {}); });
    item("BasedOnSelectedFormatMenuItem")->trigger();
    // The new 16 x 16 format is made from the selected 32 x 32 format, so it carries that icon's
    // solid green.
    EXPECT_EQ(Format(icon, "16,16,32").Pixel(3, 3), (TRGBQuad{10, 200, 10, 255})) << "made from the selected format";

    FDialogs.Answers.push_back({{WritePicture("inserted.png", pf32bit, Fuchsia, Blue)}, 1});
    OnImportDialog([](ImportSubIconDialog& dialog) { ChooseFormats(dialog, 20, 20, ccWindowsXP, {}); });
    item("BrowseForImageMenuItem")->trigger();
    EXPECT_EQ(FormatKeys(icon), (std::set<std::string>{"32,32,32", "16,16,32", "20,20,32"}));

    // Without a template picture the panel asks for one; the user cancels.
    window->CentralHost()->setCurrentWidget(window->Preview());
    // An empty path list answers the template file dialog as a cancel. Afterwards the queue is
    // empty, which shows the dialog was asked once.
    FDialogs.Answers.push_back({{}, 1});
    item("OpenTemplateImageMenuItem")->trigger();
    EXPECT_EQ(window->CentralHost()->currentWidget(), window->Template());
    EXPECT_TRUE(FDialogs.Answers.empty());

    QString opened;
    // Records the name of whatever modal window the command opens, then closes it so the trigger
    // returns.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            modal->close();
        }
    });
    item("PreferencesMenuItem")->trigger();
    EXPECT_EQ(opened, "PreferencesForm");
}

TEST_F(ImportWindowsTest, ARectangleCutFromATemplateBecomesAFormatOfTheChosenSize)
{
    Start();
    Trigger("NewIconItem");
    DocumentWindow* window = FProgram->Documents().ActiveDocumentWindow();
    TemplatePanel* panel = window->Template();
    // The blue rectangle spans x 5 to 24 and y 10 to 19, 20 x 10 pixels on a 60 x 40 picture.
    TBitmap picture(60, 40, pf24bit);
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 25; ++x)
            picture.SetPixel(x, y, Blue);
    ASSERT_TRUE(SaveBitmapToFile(picture, FDir.File("template.png"), test::WriteOptions, false));
    FDialogs.Answers.push_back({{FDir.File("template.png")}, 1});
    QTest::mouseClick(window->Formats()->findChild<QToolButton*>("AddIconToolButton"), Qt::LeftButton);
    ASSERT_TRUE(panel->IsImageLoaded()) << "Add opens a picture into the template panel";
    EXPECT_EQ(window->Skin().ReadString(TemplateImageSection, TemplateImageKey, {}), FDir.File("template.png"));

    auto* cut = panel->findChild<QToolButton*>("AddSelectedAreaToolButton");
    // Nothing can be cut before a selection is set.
    EXPECT_FALSE(cut->isEnabled());
    panel->EditX()->setValue(5);
    panel->EditY()->setValue(10);
    panel->EditWidth()->setValue(60);
    // From x = 5 on a 60-wide picture at most 55 pixels fit, so a width of 60 is clamped to 55.
    EXPECT_EQ(panel->EditWidth()->value(), 55) << "the selection stays on the picture";
    panel->EditWidth()->setValue(2);
    panel->EditHeight()->setValue(10);
    EXPECT_FALSE(cut->isEnabled()) << "2 pixels wide cannot be cut";
    panel->EditWidth()->setValue(20);
    ASSERT_TRUE(cut->isEnabled());

    // The 20 x 10 cut is made into a 40 x 20 format at 24 bits, so its key is "40,20,24".
    OnImportDialog([](ImportSubIconDialog& dialog) { ChooseFormats(dialog, 40, 20, ccTrueColour, {}); });
    QTest::mouseClick(cut, Qt::LeftButton);
    TSkinFile& icon = window->Skin();
    const TBitmap& made = Format(icon, "40,20,24");
    EXPECT_EQ(made.Width(), 40);
    EXPECT_EQ(made.Height(), 20);
    // The cut lies entirely on the blue rectangle, so both opposite corners of the scaled result
    // are blue.
    EXPECT_EQ(made.Pixel(0, 0), Blue) << "the cut holds only the square";
    EXPECT_EQ(made.Pixel(39, 19), Blue);
    EXPECT_EQ(FormatKeys(icon).count("40,20,24"), 1u);
}

TEST_F(ImportWindowsTest, IconWindowsKeepTheZoomPanelHiddenAndStopped)
{
    Start();
    Trigger("NewIconItem");
    DocumentWindow* window = FProgram->Documents().ActiveDocumentWindow();
    // A new icon's window keeps the zoom dock hidden and its zoom inactive.
    EXPECT_TRUE(window->ZoomDock()->isHidden());
    EXPECT_FALSE(window->Zoom()->Active());

    QWidget watched;
    watched.resize(120, 120);
    watched.setAutoFillBackground(true);
    QPalette colours = watched.palette();
    colours.setColor(QPalette::Window, QColor(10, 200, 30));
    watched.setPalette(colours);
    // A zoom panel over a stand-alone widget filled with one colour. Read at the widget's centre
    // (60, 60), the centre colour is that fill.
    ZoomPanel zoom(&watched);
    zoom.resize(80, 80);
    zoom.SetMagnification(2);
    zoom.RefreshAt({60, 60});
    EXPECT_EQ(zoom.CentreColour(), QColor(10, 200, 30));
}

TEST_F(ImportWindowsTest, ScreenPickerTakesTheColourOfALeftClickOnly)
{
    // The left half, x 0 to 24, is red and the right half is blue.
    QImage screen(50, 50, QImage::Format_RGB32);
    screen.fill(QColor(255, 0, 0));
    for (int y = 0; y < 50; ++y)
        for (int x = 25; x < 50; ++x)
            screen.setPixelColor(x, y, QColor(0, 0, 255));
    {
        ScreenColourPicker picker(screen);
        picker.show();
        QTest::mouseMove(&picker, {40, 10});
        // With the cursor at (40, 10), the magnifier's top left is at (50, 20), offset by 10 in
        // each direction.
        EXPECT_EQ(picker.MagnifierRect().topLeft(), QPoint(50, 20)) << "the magnifier follows the cursor";
        QTest::mouseClick(&picker, Qt::RightButton, {}, {40, 10});
        EXPECT_EQ(picker.result(), QDialog::Rejected) << "any other button gives no colour";
    }
    {
        ScreenColourPicker picker(screen);
        picker.show();
        QTest::keyClick(&picker, Qt::Key_Escape);
        EXPECT_EQ(picker.result(), QDialog::Rejected);
    }
    ScreenColourPicker picker(screen);
    picker.show();
    QTest::mouseMove(&picker, {40, 10});
    // The cursor was last moved to the blue half, but the click lands on red at (5, 5). The colour
    // taken is the one under the click.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.Colour(), QColor(255, 0, 0)) << "the colour under the click";
}

} // namespace
} // namespace gs
