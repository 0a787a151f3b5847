// The icon skin window driven through its widgets: the chosen background and
// overlay reach the icons as the core's skinning makes them, only checked
// entries change, and every control can be reached by keyboard and named.

#include "EditorTestSupport.h"
#include "core/icons/BitmapList.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/PngUnit.h"
#include "core/operations/ImageOverlayModel.h"
#include "gui/operations/ImageOverlayDialog.h"
#include "gui/toolkit/BitmapImages.h"
#include "support/IconTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSlider>
#include <QTest>

#include <memory>

namespace gs {
namespace {

using test::Filled;

std::vector<TBitmap> CopiesOf(const TBitmapList& list)
{
    std::vector<TBitmap> copies;
    for (std::size_t i = 0; i < list.Count(); ++i)
        copies.push_back(*list.Bitmaps(i));
    return copies;
}

class ImageOverlayDialogTest : public test::EditorTest {
protected:
    void SetUp() override
    {
        Start();
        namespace fs = std::filesystem;
        // The overlay and background pictures from the test data are copied into the app folder,
        // where the dialog looks for them through FFolders.
        fs::copy(test::DataPath("IconOverlays"), FDir.File("app/IconOverlays"), fs::copy_options::recursive);
        fs::copy(test::DataPath("IconBackgrounds"), FDir.File("app/IconBackgrounds"), fs::copy_options::recursive);
        FFolders = {FDir.File("app/Template/"), FDir.File("app/")};
        // Icons of the test files: an .ico and the icons of a program.
        FIcons.push_back(std::make_unique<TBitmapList>(
            TBitmapList::CreateFromFile(test::TestDataPath("icons/png_colour_types.ico").string())));
        FIcons.push_back(std::make_unique<TBitmapList>(
            TBitmapList::CreateFromFile(test::TestDataPath("icons/nsis-stub-x86.exe").string() + ",0")));
        FIcons.push_back(std::make_unique<TBitmapList>(
            TBitmapList::CreateFromFile(test::TestDataPath("icons/nsis-stub-amd64.exe").string() + ",0")));
        const char* names[] = {"png_colour_types.ico", "nsis-stub-x86.exe,0", "nsis-stub-amd64.exe,0"};
        for (std::size_t i = 0; i < FIcons.size(); ++i) {
            // An empty list stops the setup, since every test depends on all three icons.
            ASSERT_FALSE(FIcons[i]->Empty()) << names[i];
            // The entries point at the lists held in FIcons, which live for the whole test, and
            // each entry starts checked.
            FEntries.push_back({names[i], "", FIcons[i].get(), true});
        }
    }

    std::unique_ptr<TImageOverlayDialog> OpenDialog()
    {
        // The dialog is given the fixture's entries, folders and dialog service, so its Browse
        // requests are answered from FDialogs.Answers.
        auto dialog = std::make_unique<TImageOverlayDialog>(FWindow, FEntries, FFolders,
                                                            TImageOverlayServices{FApplication.get(), &FDialogs});
        dialog->show();
        // The dialog is made the active window so that the key clicks of the tests reach it.
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    std::string WritePicture(const std::string& name, const TBitmap& picture)
    {
        // The picture is written as PNG in the test folder. The path returned is the answer that a
        // Browse request is given.
        test::WriteFileBytes(FDir.File(name), EncodePng(picture, test::WriteOptions.Software));
        return FDir.File(name);
    }

    template <typename Control>
    Control* Find(QWidget& dialog, const char* name)
    {
        auto* control = dialog.findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    TSkinImageFolders FFolders;
    std::vector<std::unique_ptr<TBitmapList>> FIcons;
    TCheckedBitmapLists FEntries;
};

TEST_F(ImageOverlayDialogTest, ChosenLayersLandWhereSkinIconPutsThemOnCheckedEntriesOnly)
{
    // A wide background placed at the bottom and a small overlay in the
    // centre: both positions differ from stretching, so a wrong placement
    // shows in the pixels.
    const TBitmap backgroundPicture = Filled(64, 32, TRGBQuad{0, 0, 220, 255});
    const TBitmap overlayPicture = Filled(6, 6, TRGBQuad{230, 20, 10, 255});
    // The answers are used in order: the first by the background's Browse (Button1), the second by
    // the overlay's.
    FDialogs.Answers.push_back({{WritePicture("plate.png", backgroundPicture)}, 1});
    FDialogs.Answers.push_back({{WritePicture("badge.png", overlayPicture)}, 1});
    const std::vector<std::vector<TBitmap>> originals{CopiesOf(*FIcons[0]), CopiesOf(*FIcons[1]),
                                                      CopiesOf(*FIcons[2])};

    {
        auto dialog = OpenDialog();
        EXPECT_EQ(dialog->windowTitle(), "Icon skin settings");
        QTest::mouseClick(Find<QAbstractButton>(*dialog, "Button1"), Qt::LeftButton);
        QTest::mouseClick(Find<QAbstractButton>(*dialog, "OverlayBrowseButton"), Qt::LeftButton);
        auto* background = Find<QComboBox>(*dialog, "BackgroundComboBox");
        auto* overlay = Find<QComboBox>(*dialog, "OverlayComboBox");
        EXPECT_EQ(background->currentText(), "plate.png") << "a browsed image is added and chosen";
        ASSERT_EQ(FDialogs.Requests.size(), 2u);
        // The second Browse starts in the folder of the first chosen picture, written with a
        // trailing slash.
        EXPECT_EQ(FDialogs.Requests[1].Folder, FDir.Path().string() + "/")
            << "the second Browse starts where the first picture was chosen";
        EXPECT_EQ(overlay->currentText(), "badge.png");
        Find<QComboBox>(*dialog, "BackgroundTypeComboBox")->setCurrentText("Bottom");
        Find<QComboBox>(*dialog, "OverlayTypeComboBox")->setCurrentText("Central");
        // The background offers 5 placements and the overlay 6.
        EXPECT_EQ(Find<QComboBox>(*dialog, "BackgroundTypeComboBox")->count(), 5);
        EXPECT_EQ(Find<QComboBox>(*dialog, "OverlayTypeComboBox")->count(), 6);

        // The background's transparency by keyboard; the preview follows
        // once the timer has seen the slider rest.
        auto* alpha = Find<QSlider>(*dialog, "BackgroundAplhaTrackBar");
        alpha->setFocus();
        QTest::keyClick(alpha, Qt::Key_PageUp);
        QTest::keyClick(alpha, Qt::Key_Right);
        EXPECT_EQ(alpha->value(), 17);
        // Right after the key clicks the repaint is only pending. QTRY_VERIFY polls until the
        // dialog's timer has run.
        EXPECT_TRUE(dialog->RepaintPending());
        const QImage before = dialog->BigPicture();
        QTRY_VERIFY(!dialog->RepaintPending());
        EXPECT_NE(dialog->BigPicture(), before) << "the big picture shows the new transparency";

        // The second entry is unchecked from the keyboard.
        auto* list = Find<QListWidget>(*dialog, "ListBox");
        list->setFocus();
        list->setCurrentRow(1);
        // Space on the current row toggles its check box, and the change shows in FEntries itself,
        // not in a copy.
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_FALSE(FEntries[1].Checked);
        EXPECT_TRUE(FEntries[0].Checked);

        const TSkinLayer chosenBackground = dialog->Background();
        const TSkinLayer chosenOverlay = dialog->Overlay();
        ASSERT_NE(chosenBackground.Image, nullptr);
        ASSERT_NE(chosenOverlay.Image, nullptr);
        EXPECT_EQ(chosenBackground.Placement, plBottom);
        EXPECT_EQ(chosenBackground.Transparency, 17);
        EXPECT_EQ(chosenOverlay.Placement, plCentral);
        EXPECT_EQ(chosenOverlay.Transparency, 0);

        // The big picture is the current (unchecked) entry's largest format,
        // skinned, on a square of the button colour.
        TBitmap expected;
        const TSkinLayer backgroundLayer{&backgroundPicture, plBottom, 17};
        const TSkinLayer overlayLayer{&overlayPicture, plCentral, 0};
        // BigPictureBitmap(1) is the largest format of entry 1, the current row, even though that
        // entry is now unchecked.
        const TBitmap* largest = dialog->Model().BigPictureBitmap(1);
        ASSERT_NE(largest, nullptr);
        ASSERT_TRUE(SkinIcon(*largest, expected, backgroundLayer, overlayLayer));
        QImage square(expected.Width(), expected.Width(), QImage::Format_ARGB32);
        square.fill(dialog->palette().color(QPalette::Button));
        // The skinned picture is drawn on a square as wide as it is, moved down by half the
        // difference, so a 64 x 32 picture would start at y = 16.
        QPainter(&square).drawImage(QPoint(0, (expected.Width() - expected.Height()) / 2), ImageOfBitmap(expected));
        EXPECT_EQ(dialog->BigPicture(), square);

        QTest::mouseClick(Find<QAbstractButton>(*dialog, "SaveButton"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(SkinCheckedLists(FEntries, dialog->Background(), dialog->Overlay()).empty());

        // Checked entries: every format as SkinIcon makes it from the
        // pictures on disk; the unchecked entry keeps its pixels.
        for (std::size_t entry = 0; entry < FIcons.size(); ++entry)
            for (std::size_t format = 0; format < FIcons[entry]->Count(); ++format) {
                const TBitmap& now = *FIcons[entry]->Bitmaps(format);
                const TBitmap& original = originals[entry][format];
                if (entry == 1) {
                    EXPECT_EQ(now, original) << "unchecked entry, format " << format;
                    continue;
                }
                TBitmap skinned;
                ASSERT_TRUE(SkinIcon(original, skinned, backgroundLayer, overlayLayer));
                EXPECT_EQ(now, skinned) << FEntries[entry].Name << " format " << format;
                EXPECT_NE(now, original) << FEntries[entry].Name << " format " << format;
            }
    }

    // The browsed files are kept in the settings for the next time.
    TCustomIniFile& settings = FApplication->Settings();
    const std::string lastBackground =
        settings.ReadString(BackgroundFilesSection, std::to_string(MakeBackgroundList(FFolders).Count()), {});
    EXPECT_EQ(lastBackground, FDir.File("plate.png"));
    // The window's width is stored when the dialog closes, at least 720.
    EXPECT_GE(settings.ReadInteger("Windows", "TImageOverlayFormWidth", 0), 720) << "the window keeps its place";
    auto again = OpenDialog();
    // The overlay box holds one entry more than MakeOverlayList counts for the folders.
    EXPECT_EQ(Find<QComboBox>(*again, "OverlayComboBox")->count(), MakeOverlayList(FFolders).Count() + 1);
    EXPECT_EQ(Find<QComboBox>(*again, "OverlayComboBox")->currentIndex(), 1) << "the dialog starts on overlay 1";
    EXPECT_EQ(Find<QComboBox>(*again, "BackgroundComboBox")->currentIndex(), 0);
}

TEST_F(ImageOverlayDialogTest, EveryControlIsNamedAndReachableByKeyboard)
{
    auto dialog = OpenDialog();
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        // Controls without focus, hidden ones, windows without a parent and Qt's own "qt_"
        // children are left out of the check.
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisible() || control->parentWidget() == nullptr ||
            control->objectName().startsWith("qt_"))
            continue;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className() << " "
                                                          << control->objectName().toStdString();
        // The TabFocus bit must be set, so every remaining control can be reached with Tab.
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->objectName().toStdString();
    }
    // Combo boxes, sliders and the list are reached through their labels' keys.
    for (const char* name : {"BackgroundComboBox", "BackgroundTypeComboBox", "BackgroundAplhaTrackBar",
                             "OverlayComboBox", "OverlayTypeComboBox", "OverlayAplhaTrackBar", "ListBox"}) {
        bool labelled = false;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labelled = labelled || (label->buddy() != nullptr && label->buddy()->objectName() == name &&
                                    label->text().contains('&'));
        EXPECT_TRUE(labelled) << name;
    }
    // The list's rows read out the entries' names.
    auto* list = Find<QListWidget>(*dialog, "ListBox");
    // The list's accessible children are its rows, and each row's Name is read out.
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(rows, nullptr);
    QStringList spoken;
    for (int i = 0; i < rows->childCount(); ++i)
        spoken << rows->child(i)->text(QAccessible::Name);
    for (const TCheckedBitmapList& entry : FEntries)
        EXPECT_TRUE(spoken.contains(QString::fromStdString(entry.Name))) << entry.Name;

    // Reset by keyboard brings back the starting choices; Escape cancels
    // and leaves the entries as they were.
    Find<QComboBox>(*dialog, "OverlayTypeComboBox")->setCurrentIndex(plRight);
    Find<QSlider>(*dialog, "OverlayAplhaTrackBar")->setValue(90);
    auto* reset = Find<QAbstractButton>(*dialog, "ButtonReset");
    reset->setFocus();
    QTest::keyClick(reset, Qt::Key_Space);
    // After Reset, the model's settings equal InitialSkinSettings for the model's own overlays.
    EXPECT_EQ(dialog->Model().Settings(), InitialSkinSettings(dialog->Model().Overlays()));
    EXPECT_EQ(Find<QSlider>(*dialog, "OverlayAplhaTrackBar")->value(), 0);
    const std::vector<TBitmap> before = CopiesOf(*FIcons[0]);
    // Escape rejects the dialog, and the first icon keeps the pixels it had before.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(CopiesOf(*FIcons[0]), before);
}

} // namespace
} // namespace gs
