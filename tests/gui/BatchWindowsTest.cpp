// The batch commands of the File menu driven through their windows: the
// folder selector, the import dialog, the progress window and the message.

#include "EditorTestSupport.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/operations/ZipRecolouring.h"
#include "gui/imaging/ColoringDialog.h"
#include "gui/imaging/ColoringForm.h"
#include "gui/imaging/ColoringSlider.h"
#include "gui/operations/ImageOverlayDialog.h"
#include "gui/operations/BatchCommands.h"
#include "gui/operations/BatchFoldersSelectorForm.h"
#include "gui/operations/BatchProgressDialog.h"
#include "gui/operations/ImportSubIconDialog.h"
#include "platform/LibZipArchiver.h"
#include "support/IconTestSupport.h"
#include "support/RecolourTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

namespace gs {
namespace {

using test::FormatsOf;
using test::TFormat;

namespace fs = std::filesystem;

// Runs `steps` on the modal window of type Window once it shows (polling,
// so that it may open after other windows); a window that never shows fails
// the test and the modal window in its place is closed, so nothing hangs.
template <class Window>
void WhenShown(std::function<void(Window&)> steps, int triesLeft = 500)
{
    // Each try waits 10 ms on the event loop, so 500 tries give the window about five seconds; a
    // new single shot is scheduled instead of blocking, so the timer also runs inside a modal
    // dialog's own event loop.
    QTimer::singleShot(10, [steps, triesLeft] {
        // A modal window of another type, such as a dialog opened earlier, just leads to another
        // try.
        if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            // Returning here schedules no further try, so the steps run once.
            steps(*window);
            return;
        }
        if (triesLeft > 0) {
            WhenShown<Window>(steps, triesLeft - 1);
            return;
        }
        ADD_FAILURE() << "the expected window did not show";
        if (QWidget* other = QApplication::activeModalWidget())
            other->close();
    });
}

// The combo edits are cleared and the paths typed by key clicks, as a user would enter them; Next
// has to be enabled by then, meaning both paths were accepted.
void ChooseFolders(TBatchFoldersSelectorForm& selector, const std::string& source, const std::string& target)
{
    selector.SourceCombo()->lineEdit()->clear();
    QTest::keyClicks(selector.SourceCombo()->lineEdit(), QString::fromStdString(source));
    selector.TargetCombo()->lineEdit()->clear();
    QTest::keyClicks(selector.TargetCombo()->lineEdit(), QString::fromStdString(target));
    ASSERT_TRUE(selector.NextButton()->isEnabled());
    QTest::mouseClick(selector.NextButton(), Qt::LeftButton);
}

std::vector<TFormat> Sorted(std::vector<TFormat> formats)
{
    // Ordered by width, then bits, so format lists from the dialog and from written icons compare
    // equal whatever their order.
    std::sort(formats.begin(), formats.end(), [](const TFormat& a, const TFormat& b) {
        return std::tie(a.Width, a.Bits) < std::tie(b.Width, b.Bits);
    });
    return formats;
}

// Reads the formats chosen in the import dialog as (width, bits) pairs, sorted like the formats
// read from the written icons.
std::vector<TFormat> FormatsOf(const TImportChoices& choices)
{
    std::vector<TFormat> formats;
    for (const TSubIconItem& item : choices.Formats)
        formats.push_back({item.Width(), item.Bits()});
    return Sorted(formats);
}

// The names of the files in a folder.
std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    // Lists only the folder's direct entries; the set ignores order.
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Moves the hue shift of the coloring dialog to 120 by keyboard and
// presses its OK.
void RecolourBy120(TColoringDialog& dialog)
{
    auto* shift = dialog.Form()->findChild<ColoringSlider*>("HueShiftTrackBar");
    ASSERT_NE(shift, nullptr);
    shift->setFocus();
    // Twelve PageUp presses take the slider from 0 to 120, one step of 10 each; the assertion
    // makes sure the dialog's settings equal the shared HueShift120 before OK.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(shift, Qt::Key_PageUp);
    ASSERT_EQ(dialog.Settings(), test::HueShift120());
    QTest::mouseClick(dialog.Form()->ApplyButton(), Qt::LeftButton);
}

// Fails the test and closes the modal window should one show before the
// guard goes.
class NoModalWindow {
public:
    NoModalWindow()
    {
        // The timer is a member, so polling stops when the guard goes out of scope; every 50 ms it
        // looks for any modal window.
        FTimer.setInterval(50);
        QObject::connect(&FTimer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "unexpected window: " << modal->windowTitle().toStdString();
                modal->close();
            }
        });
        FTimer.start();
    }

private:
    QTimer FTimer;
};

class BatchWindowsTest : public test::EditorTest {
protected:
    std::string Folder(const std::string& name) const
    {
        // The folder is created and returned with a trailing '/', so file names can be appended
        // directly.
        fs::create_directories(FDir.File(name));
        return FDir.File(name) + "/";
    }
    // A picture with a square in another colour, so that scaling has work to do.
    void WritePicture(const std::string& file, int size, TPixelFormat format, TRGBQuad colour)
    {
        TBitmap picture(size, size, format);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                picture.SetPixel(x, y, x > size / 4 && x < size / 2 && y > size / 4 ? colour : TRGBQuad{9, 9, 9, 255});
        ASSERT_TRUE(SaveBitmapToFile(picture, file, test::WriteOptions, false)) << file;
    }
    // The pixels of a picture file.
    static std::vector<TRGBQuad> PixelsOf(const std::string& file) { return test::PixelsOf(ReadImageFile(file)); }
    // A skin folder packed into an archive: two pictures of many hues, one in
    // a sub-folder, and a file that is not recoloured.
    std::string WriteSkinArchive(const std::string& name)
    {
        const std::string folder = Folder("skin-" + name);
        fs::create_directories(folder + "parts");
        // The button is saved 24-bit without alpha and the glow keeps 32 bits, so both kinds of
        // picture go through the recolouring.
        TBitmap opaque = test::RainbowPicture(12);
        opaque.SetPixelFormat(pf24bit);
        EXPECT_TRUE(SaveBitmapToFile(opaque, folder + "button.bmp", test::WriteOptions, false));
        EXPECT_TRUE(SaveBitmapToFile(test::RainbowPicture(8), folder + "parts/glow.png", test::WriteOptions, false));
        test::WriteFileBytes(folder + "skin.xml", "<skin/>");
        // Packed with the program's zip archiver, so these tests go through real archives, unlike
        // the core tests.
        LibZipArchiver zip(FPrompt);
        zip.ZipFiles(FDir.File(name), folder);
        return FDir.File(name);
    }
    // An empty string when nothing was asked, so comparisons fail instead of reading past an empty
    // list.
    std::string LastMessage() const { return FPrompt.Asked.empty() ? std::string() : FPrompt.Asked.back().Text; }
};

TEST_F(BatchWindowsTest, IconsAreCreatedFromEveryPictureWithTheFormatsChosenOnce)
{
    Start();
    const std::string source = Folder("pictures");
    const std::string target = FDir.File("icons");
    // Three pictures differing in size, bit depth and extension, plus a text file that must not
    // become an icon.
    WritePicture(source + "red.bmp", 40, pf24bit, {0, 0, 255, 255});
    WritePicture(source + "green.png", 64, pf32bit, {0, 255, 0, 128});
    WritePicture(source + "blue.tga", 24, pf24bit, {255, 0, 0, 255});
    test::WriteFileBytes(source + "readme.txt", "not a picture");

    std::vector<TFormat> chosen;
    std::string sampleSize;
    // The import dialog opens only after Next, so its WhenShown is scheduled from inside the
    // selector's steps.
    WhenShown<TBatchFoldersSelectorForm>([&](TBatchFoldersSelectorForm& selector) {
        EXPECT_EQ(selector.windowTitle(), "Specify the source and target folders for the batch operation");
        // "..." offers the folder browser, titled with the group's caption; a
        // chosen folder gets its trailing delimiter.
        FDialogs.Answers.push_back({{FDir.File("pictures")}, 1});
        QTest::mouseClick(selector.findChild<QPushButton*>("SourceBrowseButton"), Qt::LeftButton);
        ASSERT_EQ(FDialogs.Requests.size(), 1u);
        EXPECT_EQ(FDialogs.Requests[0].Caption, "Source folder");
        // The browsed folder comes back with the trailing '/' that Folder() also adds.
        EXPECT_EQ(selector.SourceCombo()->currentText().toStdString(), source);
        ChooseFolders(selector, source, target);
        WhenShown<ImportSubIconDialog>([&](ImportSubIconDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Import image");
            auto* transparent = dialog.findChild<QGroupBox*>("TransparentGroupBox");
            ASSERT_NE(transparent, nullptr);
            EXPECT_EQ(transparent->title(), "Transparent color");
            EXPECT_NE(transparent->findChild<QPushButton*>("TransColourPickerSpeedButton"), nullptr);
            // The first picture by name is the sample.
            sampleSize = std::to_string(dialog.Model().Sample().Prepared().Width());
            // The chosen formats are recorded to compare with each icon written.
            chosen = FormatsOf(dialog.Model().Choices());
            QTest::mouseClick(dialog.findChild<QAbstractButton*>("OKButton"), Qt::LeftButton);
        });
    });
    // Trigger runs the menu command by name; the queued WhenShown steps act on the modal windows
    // it opens.
    Trigger("BatchIconsCreateItem");

    EXPECT_EQ(LastMessage(), "3 icons created.");
    EXPECT_EQ(FPrompt.Asked.back().Caption, FApplication->Identity().Title());
    EXPECT_EQ(sampleSize, "24") << "blue.tga comes first";
    ASSERT_FALSE(chosen.empty());
    // readme.txt produced no icon; each icon keeps its picture's base name.
    EXPECT_EQ(FilesIn(target), (std::set<std::string>{"red.ico", "green.ico", "blue.ico"}));
    for (const char* name : {"red.ico", "green.ico", "blue.ico"})
        EXPECT_EQ(Sorted(FormatsOf(target + "/" + name)), chosen) << name;
    EXPECT_TRUE(fs::is_empty(FDir.File("temp"))) << "the work folders are gone";

    // The folders are remembered for the next batch.
    TBatchFoldersSelectorForm again(*FApplication, FDialogs);
    EXPECT_EQ(again.SourceCombo()->currentText().toStdString(), source);
    EXPECT_EQ(again.TargetCombo()->currentText().toStdString(), target + "/");
}

TEST_F(BatchWindowsTest, NothingIsWrittenWithoutPicturesOrWhenTheDialogIsCancelled)
{
    Start();
    const std::string empty = Folder("empty");
    const std::string target = Folder("icons");
    // No picture: no dialog, and the message says 0.
    EXPECT_EQ(FProgram->Batches().CreateIconsFromImages(empty, target).Written, 0u);
    EXPECT_EQ(LastMessage(), "0 icons created.");

    const std::string pictures = Folder("pictures");
    WritePicture(pictures + "a.bmp", 32, pf24bit, {0, 0, 255, 255});
    bool shown = false;
    WhenShown<ImportSubIconDialog>([&](ImportSubIconDialog& dialog) {
        shown = true;
        // Rejecting the import dialog writes no icon and still leaves the temporary folder empty.
        dialog.reject();
    });
    EXPECT_EQ(FProgram->Batches().CreateIconsFromImages(pictures, target).Written, 0u);
    EXPECT_TRUE(shown);
    EXPECT_EQ(LastMessage(), "0 icons created.");
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_TRUE(fs::is_empty(FDir.File("temp")));

    // Cancel in the folder selector ends the command before anything else.
    const std::size_t messages = FPrompt.Asked.size();
    WhenShown<TBatchFoldersSelectorForm>([](TBatchFoldersSelectorForm& selector) {
        QTest::mouseClick(selector.findChild<QPushButton*>("OkButton"), Qt::LeftButton);
    });
    Trigger("BatchIconsCreateItem");
    EXPECT_EQ(FPrompt.Asked.size(), messages);
}

TEST_F(BatchWindowsTest, CancelStopsTheBatchWithCompleteIconsOnly)
{
    Start();
    const std::string source = Folder("pictures");
    const std::string target = Folder("icons");
    // 48 pictures of 256 pixels give the batch enough work for the cancel to land before the end.
    constexpr int Pictures = 48;
    for (int i = 0; i < Pictures; ++i)
        WritePicture(source + "p" + std::to_string(100 + i) + ".png", 256, pf32bit,
                     {static_cast<std::uint8_t>(i * 5), 80, 200, 255});

    std::vector<TFormat> chosen;
    WhenShown<ImportSubIconDialog>([&](ImportSubIconDialog& dialog) {
        chosen = FormatsOf(dialog.Model().Choices());
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("OKButton"), Qt::LeftButton);
    });
    // Cancel as soon as the first icon is reported, through the window's button.
    std::vector<QString> counts;
    // The watcher receives each progress dialog as it is made; the connection then runs on every
    // progress report.
    FProgram->Batches().SetProgressWatcher([&](BatchProgressDialog& progress) {
        QObject::connect(progress.Bar(), &QProgressBar::valueChanged, &progress, [&progress, &counts](int value) {
            // The count label is recorded at each report; the first must read "1 of 48".
            counts.push_back(progress.CountLabel()->text());
            // Clicks only while Cancel is enabled, so reports that still come after the cancel do
            // not click again.
            if (value >= 1 && progress.CancelButton()->isEnabled())
                QTest::mouseClick(progress.CancelButton(), Qt::LeftButton);
        });
    });
    const TBatchReport report = FProgram->Batches().CreateIconsFromImages(source, target);

    EXPECT_TRUE(report.Cancelled);
    // At least one icon written and not all of them, so the cancel fell in the middle of the
    // batch.
    EXPECT_GE(report.Written, 1u);
    EXPECT_LT(report.Written, static_cast<std::size_t>(Pictures));
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), QString("1 of %1").arg(Pictures));
    EXPECT_TRUE(LastMessage().starts_with(std::to_string(report.Written) + " icons created.\nThe batch was cancelled"))
        << LastMessage();
    // Only whole icons: as many as reported, each with every chosen format.
    const std::set<std::string> written = FilesIn(target);
    EXPECT_EQ(written.size(), report.Written);
    for (const std::string& name : written) {
        EXPECT_TRUE(name.ends_with(".ico")) << name;
        EXPECT_EQ(Sorted(FormatsOf(target + name)), chosen) << name;
    }
    EXPECT_TRUE(fs::is_empty(FDir.File("temp")));
}

TEST_F(BatchWindowsTest, AZipArchiveIsRecolouredIntoTheArchiveChosenAfterTheDialog)
{
    Start();
    // The original bytes are kept to prove the source archive is left untouched.
    const std::string archive = WriteSkinArchive("skin.zip");
    const std::string original = test::ReadFileBytes(archive);
    const std::string target = Folder("out") + "green.zip";
    // The first answer goes to the open dialog for the source archive, the second to the save
    // dialog, which is asked after the colouring dialog.
    FDialogs.Answers.push_back({{archive}, 1});
    FDialogs.Answers.push_back({{target}, 1});
    WhenShown<TColoringDialog>([](TColoringDialog& dialog) {
        EXPECT_EQ(dialog.List()->count(), 2) << "the pictures, not the other file";
        RecolourBy120(dialog);
    });
    Trigger("RecolorFilesInZipItem");

    ASSERT_EQ(FDialogs.Requests.size(), 2u);
    EXPECT_EQ(FDialogs.Requests[0].Filter, "All Files (*.*)|*.*");
    const FileDialogRequest& save = FDialogs.Requests[1];
    // The save dialog proposes the source archive's own path, split into folder and file name.
    EXPECT_EQ(save.Folder + save.FileName, archive) << "the archive's own path is proposed";
    EXPECT_EQ(save.Filter, ".zip Files (*.zip)|*.zip|All Files (*.*)|*.*");
    EXPECT_EQ(LastMessage(), "2 files recolored into " + target + ".");
    EXPECT_EQ(test::ReadFileBytes(archive), original);

    // Every picture of the new archive is what the core's recolouring makes
    // of the original; the other file comes along unchanged.
    LibZipArchiver zip(FPrompt);
    const std::string before = Folder("before");
    const std::string after = Folder("after");
    // Both archives are unpacked with the real archiver so their pictures can be compared.
    zip.UnZipFiles(before, archive);
    zip.UnZipFiles(after, target);
    for (const char* name : {"button.bmp", "parts/glow.png"})
        EXPECT_EQ(PixelsOf(after + name),
                  test::PixelsOf(test::Recoloured(ReadImageFile(before + name), test::HueShift120())))
            << name;
    EXPECT_EQ(test::ReadFileBytes(after + "skin.xml"), "<skin/>");
    EXPECT_TRUE(fs::is_empty(FDir.File("temp"))) << "the work folder is gone";
}

TEST_F(BatchWindowsTest, ArchivesThatCannotBeRecolouredStopWithAMessageAndStayAsTheyWere)
{
    Start();
    const std::string folder = Folder("texts");
    test::WriteFileBytes(folder + "readme.txt", "nothing to recolour");
    LibZipArchiver zip(FPrompt);
    zip.ZipFiles(FDir.File("texts.zip"), folder);
    // The bytes are not a valid archive, so unpacking fails.
    test::WriteFileBytes(FDir.File("broken.zip"), "PK but not an archive");
    // A valid skin archive whose name carries the cursor theme marker, so it is refused by its
    // name.
    const std::string theme = WriteSkinArchive("arrows.hgcursors.zip");
    const struct {
        const char* Name;
        std::string Archive;
        std::string Message;
    } cases[] = {
        {"cursor theme", theme, CursorThemeRefusal(theme)},
        {"not an archive", FDir.File("broken.zip"), "The archive " + FDir.File("broken.zip") + " cannot be unpacked"},
        {"nothing to recolour", FDir.File("texts.zip"),
         "The archive " + FDir.File("texts.zip") + " holds no icons or images to recolor."},
    };
    for (const auto& row : cases) {
        const std::string bytes = test::ReadFileBytes(row.Archive);
        {
            // The guard covers only the call, so a colouring dialog or save question for a refused
            // archive fails the row; messages go to FPrompt, not to windows.
            const NoModalWindow guard;
            EXPECT_EQ(FProgram->Batches().RecolourArchive(row.Archive).Written, 0u) << row.Name;
        }
        // starts_with, because the message may carry more text after the part checked.
        EXPECT_TRUE(LastMessage().starts_with(row.Message)) << row.Name << ": " << LastMessage();
        EXPECT_EQ(test::ReadFileBytes(row.Archive), bytes) << row.Name;
        // Requests is never cleared between rows, so it stays empty only if no row asked for a
        // file.
        EXPECT_TRUE(FDialogs.Requests.empty()) << row.Name << ": no question where to save";
        EXPECT_TRUE(fs::is_empty(FDir.File("temp"))) << row.Name;
    }
}

TEST_F(BatchWindowsTest, OnlyTheCheckedFilesOfAFolderAreRecolouredIntoTheTarget)
{
    Start();
    const std::string source = Folder("pictures");
    const std::string target = FDir.File("recoloured");
    for (const char* name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(SaveBitmapToFile(test::RainbowPicture(8), source + name, test::WriteOptions, false));
    // The icon has two formats, checked below to survive the recolouring.
    test::WriteRainbowIcon(source + "d.ico", {16, 32});
    WhenShown<TBatchFoldersSelectorForm>([&](TBatchFoldersSelectorForm& selector) {
        ChooseFolders(selector, source, target);
        WhenShown<TColoringDialog>([](TColoringDialog& dialog) {
            ASSERT_EQ(dialog.List()->count(), 4);
            // The rows follow the order a, b, c, d; unchecking the second leaves b.png out of the
            // target.
            dialog.List()->item(1)->setCheckState(Qt::Unchecked);
            RecolourBy120(dialog);
        });
    });
    Trigger("RecolorFilesInFolderItem");

    EXPECT_EQ(LastMessage(), "3 files written.");
    EXPECT_EQ(FilesIn(target), (std::set<std::string>{"a.png", "c.png", "d.ico"}));
    EXPECT_EQ(PixelsOf(target + "/a.png"),
              test::PixelsOf(test::Recoloured(test::RainbowPicture(8), test::HueShift120())));
    // The recoloured icon keeps both of its formats.
    EXPECT_EQ(Sorted(FormatsOf(target + "/d.ico")), (std::vector<TFormat>{{16, 32}, {32, 32}}));
}

TEST_F(BatchWindowsTest, CheckedIconsOfAFolderAreSkinnedIntoTheTarget)
{
    Start();
    // The backgrounds are copied from the test data so the dialog's background combo has more than
    // one entry, as asserted below.
    fs::copy(test::DataPath("IconBackgrounds"), FDir.File("app/IconBackgrounds"), fs::copy_options::recursive);
    const std::string source = Folder("icons");
    const std::string target = FDir.File("skinned");
    test::WriteRainbowIcon(source + "a.ico", {16, 32});
    test::WriteRainbowIcon(source + "b.ico", {16});
    // Not a real picture; only the two icons are listed in the dialog.
    test::WriteFileBytes(source + "note.png", "pictures are not skinned");
    WhenShown<TBatchFoldersSelectorForm>([&](TBatchFoldersSelectorForm& selector) {
        ChooseFolders(selector, source, target);
        WhenShown<TImageOverlayDialog>([](TImageOverlayDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>();
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), 2);
            list->item(1)->setCheckState(Qt::Unchecked);
            auto* background = dialog.findChild<QComboBox*>("BackgroundComboBox");
            ASSERT_GT(background->count(), 1);
            // A background other than the first is chosen, so the skinned icon's bytes differ from
            // the source.
            background->setCurrentIndex(1);
            QTest::mouseClick(dialog.findChild<QPushButton*>("SaveButton"), Qt::LeftButton);
        });
    });
    Trigger("SkinIconsInFolderItem");

    EXPECT_EQ(LastMessage(), "1 file written.");
    EXPECT_EQ(FilesIn(target), (std::set<std::string>{"a.ico"}));
    EXPECT_EQ(Sorted(FormatsOf(target + "/a.ico")), (std::vector<TFormat>{{16, 32}, {32, 32}}));
    // Different bytes with the same formats show the icon was skinned, not just copied.
    EXPECT_NE(test::ReadFileBytes(target + "/a.ico"), test::ReadFileBytes(source + "a.ico")) << "skinned";
}

} // namespace
} // namespace gs
