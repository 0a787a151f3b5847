// The coloring panel docked in a document window, the close question about
// colouring left waiting, and the "Coloring" dialog over a library's icons.

#include "EditorTestSupport.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/icons/BitmapList.h"
#include "core/operations/IconRecolouring.h"
#include "gui/document/DocumentWindow.h"
#include "gui/document/ImageTabPage.h"
#include "gui/icons/FormatListModel.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/imaging/ColoringDialog.h"
#include "gui/imaging/ColoringForm.h"
#include "gui/imaging/ColoringSlider.h"
#include "support/RecolourTestSupport.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace gs {
namespace {

class ColoringWindowsTest : public test::EditorTest {
protected:
    DocumentWindow* OpenRainbow(const char* name)
    {
        // The rainbow icon has three formats, 48, 32 and 16; the opened window must become the
        // active document window.
        test::WriteRainbowIcon(FDir.File(name), {48, 32, 16});
        EXPECT_TRUE(FProgram->Files().OpenFile(FDir.File(name), true));
        DocumentWindow* window = FProgram->Documents().ActiveDocumentWindow();
        EXPECT_NE(window, nullptr);
        return window;
    }
    static ColoringSlider* Slider(QWidget* form, const char* name)
    {
        // Looked up by object name; an absent slider records a failure and nullptr is returned.
        auto* slider = form->findChild<ColoringSlider*>(name);
        EXPECT_NE(slider, nullptr) << name;
        return slider;
    }
    // Moves the hue shift slider by keyboard from 0 to 120 (hue slider at 0).
    static void ShiftHueBy120(TColoringForm* form)
    {
        ColoringSlider* shift = Slider(form, "HueShiftTrackBar");
        shift->setFocus();
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(shift, Qt::Key_PageUp);
        ASSERT_EQ(shift->value(), 120);
        // The settled settings reach the views when the timer fires.
        QTRY_VERIFY_WITH_TIMEOUT(!form->RepaintTimer()->isActive(), 2000);
    }
    // The formats panel's picture of the 16-pixel format.
    static QImage SmallThumbnail(DocumentWindow* window)
    {
        // Rows are searched by picture width, since their order is not assumed.
        QAbstractItemModel* model = window->Formats()->List()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QImage picture = model->index(row, 0).data(FormatListModel::PictureRole).value<QImage>();
            if (picture.width() == 16)
                return picture;
        }
        ADD_FAILURE() << "no 16-pixel row";
        return {};
    }
    // The pixels of the file's formats, widest first.
    static std::vector<std::vector<TRGBQuad>> SavedFormats(const std::string& file)
    {
        // Read again from disk, so the result shows what was saved and not what is held in memory.
        TBitmapList saved = TBitmapList::CreateFromFile(file);
        std::vector<std::vector<TRGBQuad>> formats;
        for (std::size_t i = 0; i < saved.Count(); ++i)
            formats.push_back(test::PixelsOf(*saved.Bitmaps(i)));
        return formats;
    }
    static std::vector<std::vector<TRGBQuad>> Expected(const RecolourSettings& settings)
    {
        std::vector<std::vector<TRGBQuad>> formats;
        // Same 48, 32, 16 order as the file, so it compares directly with SavedFormats and with
        // the document's images.
        for (int size : {48, 32, 16})
            formats.push_back(test::PixelsOf(test::Recoloured(test::RainbowPicture(size), settings)));
        return formats;
    }
};

TEST_F(ColoringWindowsTest, DockedHueShiftRecoloursLiveAndApplyThenSaveWritesIt)
{
    // Settings that put the panel on the right: icon windows have no right host.
    Start("[Explorer]\nColoringFormTabSet=Right\n");
    DocumentWindow* window = OpenRainbow("a.ico");
    TSkinFile& document = window->Skin();
    TColoringForm* form = window->Coloring();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(window->CentralHost()->indexOf(form) >= 0, true) << "icon windows dock it in the central host";
    EXPECT_FALSE(document.Colorization().Active());

    // Recolor on the Image page brings the panel forward.
    auto* recolor = window->ImagePage()->findChild<QToolButton*>("ColorizeToolButton");
    ASSERT_TRUE(recolor->isEnabled());
    QTest::mouseClick(recolor, Qt::LeftButton);
    EXPECT_EQ(window->CentralHost()->currentWidget(), form);

    ShiftHueBy120(form);
    // The settings reach the document's colorization at once and make it active, before any Apply.
    EXPECT_EQ(document.Colorization().Settings(), test::HueShift120());
    EXPECT_TRUE(document.Colorization().Active());
    EXPECT_EQ(form->findChild<QLabel*>("HueShiftLabel")->text(), "Hue shift +120 °");

    // Live: the thumbnails show the colouring, the pictures on disk do not have it yet.
    const std::vector<std::vector<TRGBQuad>> expected = Expected(test::HueShift120());
    const QImage row = SmallThumbnail(window);
    ASSERT_FALSE(row.isNull());
    const TBitmap recolouredSmall = test::Recoloured(test::RainbowPicture(16), test::HueShift120());
    const TRGBQuad expectedPixel = recolouredSmall.Pixel(8, 8);
    // The thumbnail's middle pixel equals the core recolouring of the 16-pixel rainbow while
    // Modified stays false: the colouring is shown, not yet written.
    EXPECT_EQ(QColor(row.pixel(8, 8)), QColor(expectedPixel.Red, expectedPixel.Green, expectedPixel.Blue));
    EXPECT_FALSE(document.Modified());

    // Apply writes the recoloured pixels into the document, marks it modified and ends the live
    // colouring.
    QTest::mouseClick(form->ApplyButton(), Qt::LeftButton);
    EXPECT_TRUE(document.Modified());
    EXPECT_FALSE(document.Colorization().Active()) << "applied colouring is not shown a second time";
    EXPECT_EQ(Slider(form, "HueShiftTrackBar")->value(), 0) << "the panel starts afresh";
    int format = 0;
    // Icon0 to Icon2 hold the 48, 32 and 16 pixel formats in turn, matching the order of expected.
    for (const char* section : {"Icon0", "Icon1", "Icon2"}) {
        const TBitmap* picture = document.GetImage(section, "Image");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(test::PixelsOf(*picture), expected[format++]) << section;
    }
    const QImage applied = SmallThumbnail(window);
    // The same pixel as before Apply: the thumbnail now shows the written picture, with no
    // colouring laid over it again.
    EXPECT_EQ(applied.pixel(8, 8), row.pixel(8, 8)) << "the thumbnail shows the written picture once";

    Trigger("FileSaveItem");
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(SavedFormats(FDir.File("a.ico")), expected);
}

TEST_F(ColoringWindowsTest, TheCloseQuestionAboutWaitingColouring)
{
    Start();
    std::vector<std::vector<TRGBQuad>> original;
    for (int size : {48, 32, 16})
        original.push_back(test::PixelsOf(test::RainbowPicture(size)));
    // Each row gives the answer to the close question, whether the window closes, and whether the
    // file on disk ends up recoloured.
    struct {
        const char* Name;
        PromptAnswer Answer;
        bool Closed;
        bool Recoloured;
    } const rows[] = {
        {"cancel.ico", PromptAnswer::Cancel, false, false},
        {"no.ico", PromptAnswer::No, true, false},
        {"yes.ico", PromptAnswer::Yes, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        DocumentWindow* window = OpenRainbow(row.Name);
        ShiftHueBy120(window->Coloring());
        FPrompt.Answers = {row.Answer};
        // Exactly one question is asked: Yes applies and saves, No closes without the colouring,
        // Cancel keeps the window open.
        Trigger("FileCloseItem");
        ASSERT_EQ(FPrompt.Asked.size(), 1u);
        EXPECT_EQ(FPrompt.Asked[0].Text, "Do you want to apply the coloring changes now?");
        FPrompt.Asked.clear();
        EXPECT_EQ(FProgram->Manager().Find(FDir.File(row.Name)) == nullptr, row.Closed);
        EXPECT_EQ(SavedFormats(FDir.File(row.Name)), row.Recoloured ? Expected(test::HueShift120()) : original);
        // The cancelled row's window is closed with No, so the next row starts with only its own
        // window.
        if (!row.Closed) {
            FPrompt.Answers = {PromptAnswer::No};
            Trigger("FileCloseItem");
            FPrompt.Asked.clear();
        }
    }
}

TEST_F(ColoringWindowsTest, PickedColoursMoveTheSlidersAndTheGrayscaleBoxSwitchesTheControls)
{
    TColoringForm form(nullptr);
    form.show();
    std::vector<bool> asked;
    std::deque<std::optional<TColor>> answers;
    // The chooser records whether a screen pick was asked and answers from the queue in order;
    // nullopt plays a cancelled pick.
    form.SetColourChooser([&](TColor, bool screen) {
        asked.push_back(screen);
        const std::optional<TColor> answer = answers.front();
        answers.pop_front();
        return answer;
    });
    const auto click = [&form](const char* name) {
        auto* button = form.findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // Red sits in the low byte: 0x0000FF is red and 0x00FF00 is green.
    constexpr TColor red = 0x0000FF;
    constexpr TColor green = 0x00FF00;

    // The source glyph gets red from the colour dialog and the target pick gets green from the
    // screen: hue 0 to 120 gives a shift of 120, centred on hue 0.
    answers = {red, green};
    click("SourceColorButton");
    click("TargetPickButton");
    EXPECT_EQ(asked, (std::vector<bool>{false, true})) << "glyph: colour dialog; pick: the screen";
    EXPECT_EQ(form.Settings().HueShift, 120) << "red to green";
    EXPECT_EQ(form.Settings().CentreHue, 0) << "the window centres on the source's hue";
    EXPECT_EQ(form.Settings().Brightness, 0);
    EXPECT_EQ(form.Settings().Saturation, 0);

    // The first answer cancels the target's colour dialog; the second picks red for the target,
    // equal to the source, so the shift goes back to 0.
    answers = {std::nullopt, red};
    click("TargetColorButton");
    EXPECT_EQ(form.Settings().HueShift, 120) << "a cancelled pick changes nothing";
    click("TargetPickButton");
    EXPECT_EQ(form.Settings().HueShift, 0) << "the target equal to the source means no change";
    EXPECT_EQ(form.Settings().Brightness, 0);
    EXPECT_EQ(form.Settings().Saturation, 0);

    // The three-state box by keyboard: grayed (mode 2), checked (1), unchecked (0).
    QCheckBox* greys = form.GrayscalesBox();
    EXPECT_EQ(greys->checkState(), Qt::PartiallyChecked);
    const auto shown = [&form](const char* name) { return !form.findChild<QWidget*>(name)->isHidden(); };
    EXPECT_FALSE(shown("ToleranceTrackBar"));
    struct {
        Qt::CheckState State;
        int Mode;
        bool Fuzziness, Tolerance, HueShift, Source;
    } const rows[] = {
        {Qt::Checked, rmGreysOnly, false, true, false, false},
        {Qt::Unchecked, rmColouredOnly, true, true, true, true},
    };
    greys->setFocus();
    for (const auto& row : rows) {
        // Each Space moves the box one state on from grayed; every state sets the mode, which
        // sliders show, and whether the source button works.
        QTest::keyClick(greys, Qt::Key_Space);
        ASSERT_EQ(greys->checkState(), row.State);
        EXPECT_EQ(form.Settings().Mode, row.Mode);
        EXPECT_EQ(shown("FuzzinessTrackBar"), row.Fuzziness) << row.Mode;
        EXPECT_EQ(shown("ToleranceTrackBar"), row.Tolerance) << row.Mode;
        EXPECT_EQ(shown("HueShiftTrackBar"), row.HueShift) << row.Mode;
        EXPECT_EQ(form.findChild<QWidget*>("SourceColorButton")->isEnabled(), row.Source) << row.Mode;
    }

    // Every control can be named by a screen reader.
    for (QWidget* control : form.findChildren<QWidget*>()) {
        // Only controls that take focus and are not hidden must carry an accessible name.
        if (control->focusPolicy() != Qt::NoFocus && !control->isHidden()) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        }
    }
}

TEST_F(ColoringWindowsTest, TheDialogRecoloursOnlyTheCheckedIconsOfALibrary)
{
    test::WriteSolidLibrary(FDir.File("tools.icl"), 3);
    std::vector<TBitmapList> lists;
    TCheckedBitmapLists items;
    for (int i = 0; i < 3; ++i)
        lists.push_back(TBitmapList::CreateFromFile(FDir.File("tools.icl," + std::to_string(i))));
    for (int i = 0; i < 3; ++i)
        items.push_back({"tools.icl," + std::to_string(i), {}, &lists[static_cast<std::size_t>(i)], true});
    const auto pixels = [&lists](std::size_t entry) {
        std::vector<std::vector<TRGBQuad>> formats;
        for (std::size_t i = 0; i < lists[entry].Count(); ++i)
            formats.push_back(test::PixelsOf(*lists[entry].Bitmaps(i)));
        return formats;
    };
    std::vector<std::vector<std::vector<TRGBQuad>>> before;
    for (std::size_t i = 0; i < 3; ++i)
        before.push_back(pixels(i));

    TColoringDialog dialog(nullptr, items);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Coloring");
    QListWidget* list = dialog.List();
    ASSERT_EQ(list->count(), 3);
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(rows, nullptr);
    // Each row's accessible text is the entry's name.
    EXPECT_EQ(list->item(1)->data(Qt::AccessibleTextRole).toString(), "tools.icl,1");

    // Space on the current row unchecks it.
    list->setFocus();
    list->setCurrentRow(1);
    // Space on the viewport toggles the current row, and the unchecked state is written back to
    // items[1].Checked.
    QTest::keyClick(list->viewport(), Qt::Key_Space);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(items[1].Checked);

    ShiftHueBy120(dialog.Form());
    QTest::mouseClick(dialog.Form()->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Settings(), test::HueShift120());
    // The dialog only returns the settings; it leaves the pictures alone.
    EXPECT_EQ(before[1], pixels(1)) << "the dialog itself changes nothing";

    // Returns 2, the count of checked lists recoloured; the expected pictures come from fresh
    // reads of the file, so the lists in memory change while the file stays as it was.
    EXPECT_EQ(RecolourCheckedLists(items, dialog.Settings()), 2);
    for (std::size_t entry = 0; entry < 3; ++entry) {
        std::vector<std::vector<TRGBQuad>> expected;
        TBitmapList fresh = TBitmapList::CreateFromFile(FDir.File("tools.icl," + std::to_string(entry)));
        for (std::size_t i = 0; i < fresh.Count(); ++i)
            expected.push_back(test::PixelsOf(entry == 1 ? *fresh.Bitmaps(i)
                                                         : test::Recoloured(*fresh.Bitmaps(i), test::HueShift120())));
        EXPECT_EQ(pixels(entry), expected) << entry;
    }
}

} // namespace
} // namespace gs
