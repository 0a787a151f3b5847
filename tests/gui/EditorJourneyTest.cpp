// The editor's core journey with real widgets: open icons, look at their
// formats, delete, export and copy formats, save, work on several icons.

#include "EditorTestSupport.h"
#include "core/app/MainCommands.h"
#include "core/base/LocalStrings.h"
#include "core/icons/BitmapList.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/ImageFormatConversions.h"
#include "gui/app/DocumentTabs.h"
#include "gui/document/DocumentWindow.h"
#include "gui/icons/FormatListModel.h"
#include "gui/icons/FormatsPanel.h"

#include <QAccessible>
#include <QClipboard>
#include <QDropEvent>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include <filesystem>

namespace gs {
namespace {

namespace fs = std::filesystem;

// The captions the formats panel shows for an icon file: its formats in the
// document's order (deepest first, largest first within a depth).
std::vector<std::string> ExpectedCaptions(const std::string& icon)
{
    // Reads the file with the core bitmap list rather than through the editor, so the expected
    // captions come from a separate path; the panel's rows must match this order.
    const TBitmapList formats = TBitmapList::CreateFromFile(icon);
    std::vector<std::string> captions;
    for (std::size_t i = 0; i < formats.Count(); ++i) {
        const int bits = formats.BitCount(i);
        // Any bit count other than 1, 4, 8 or 24, such as 32, falls through to "Windows XP". A
        // 16-pixel 32-bit format therefore reads "16 x 16 - Windows XP".
        const char* depth = bits == 1   ? "Monochrome"
                            : bits == 4 ? "16 colors"
                            : bits == 8 ? "256 colors"
                            : bits == 24 ? "16,7M colors"
                                         : "Windows XP";
        captions.push_back(std::to_string(formats.Bitmaps(i)->Width()) + " x " +
                           std::to_string(formats.Bitmaps(i)->Height()) + " - " + depth);
    }
    return captions;
}

// Counts the formats as the file now stands on disk, to check whether a change reached it. A
// failed load marks the test failed, but a count is still returned.
std::size_t FormatCountOf(const std::string& icon)
{
    TMultiResIcon read;
    EXPECT_TRUE(read.LoadFromFile(icon));
    return read.Count();
}

class EditorJourneyTest : public test::EditorTest {
protected:
    // Null while no document window is active, so tests assert on it before following the pointer.
    DocumentWindow* Active() const { return FProgram->Documents().ActiveDocumentWindow(); }
    QListView* FormatList() const { return Active()->Formats()->List(); }

    // The rows' captions as a screen reader reads them.
    std::vector<std::string> AccessibleRows() const
    {
        std::vector<std::string> rows;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(FormatList());
        // The check marks the test failed, and the early return keeps the loop from using a null
        // interface.
        EXPECT_NE(list, nullptr);
        if (list == nullptr)
            return rows;
        for (int i = 0; i < list->childCount(); ++i) {
            // Every row must show itself to a reader as a list item, not only carry text.
            EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem);
            rows.push_back(list->child(i)->text(QAccessible::Name).toStdString());
        }
        // A reader is told about changed rows only while accessibility is on;
        // the next question starts afresh, as a newly attached reader would.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(list));
        return rows;
    }
    int RowCount() const { return FormatList()->model()->rowCount(); }
    void OpenWithTheDialog(const std::vector<std::string>& files)
    {
        // Queues the answer (the files, filter index 1) before triggering, because the scripted
        // dialogs fail the test when a dialog opens with no answer waiting.
        FDialogs.Answers.push_back({files, 1});
        Trigger("FileOpenItem");
    }
};

TEST_F(EditorJourneyTest, ARealIconListsItsFormatsLosesOneAndSavesWithOneFewer)
{
    Start();
    // Works on a copy in the test's folder, so the delete and save below never touch the shared
    // test data.
    const std::string icon = CopyOf("icons/png_colour_types.ico", "colours.ico");
    const std::vector<std::string> captions = ExpectedCaptions(icon);
    // At least two formats are needed, because row 1 is deleted below.
    ASSERT_GE(captions.size(), 2u);

    OpenWithTheDialog({icon});
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(FDialogs.Requests.back().Filter, OpenDialogFilter());
    EXPECT_EQ(AccessibleRows(), captions);
    // OpenedSkins reads gsm.ini from disk, so this also checks that the opened list is written out
    // as soon as the icon opens.
    EXPECT_EQ(OpenedSkins(), std::vector<std::string>{icon});
    EXPECT_TRUE(Action("FileSaveItem")->isEnabled()) << "icons can always be saved";

    // Row 1 is selected and Delete is pressed on the list itself, so the keyboard path is tested.
    // The one Yes answers the confirmation, and TakeTexts returns the questions asked.
    FormatList()->setCurrentIndex(FormatList()->model()->index(1, 0));
    FPrompt.Answers = {PromptAnswer::Yes};
    QTest::keyClick(FormatList(), Qt::Key_Delete);
    EXPECT_EQ(FPrompt.TakeTexts(), std::vector<std::string>{"Are you sure you want to delete this icon format?"});
    // The expected rows are the captions without index 1; for example, [A, B, C] becomes [A, C].
    std::vector<std::string> remaining = captions;
    remaining.erase(remaining.begin() + 1);
    EXPECT_EQ(AccessibleRows(), remaining);

    Trigger("FileSaveItem");
    // The save clears the modified flag, which is why the close below asks nothing.
    EXPECT_FALSE(Active()->Skin().Modified());
    Trigger("FileCloseItem");
    EXPECT_TRUE(FPrompt.Asked.empty()) << "a saved icon closes without a question";
    EXPECT_EQ(FProgram->Manager().Count(), 0);
    EXPECT_TRUE(OpenedSkins().empty());
    // Closing the window puts the file on the recent list.
    EXPECT_EQ(RecentFiles(), std::vector<std::string>{icon});
    EXPECT_TRUE(fs::is_empty(FDir.File("temp"))) << "the work folder went with the window";

    // The recent item opens it again.
    ASSERT_TRUE(Action("Recent0")->isVisible());
    // The recent item reads "&0 " and the file name without folder or extension, here "colours"
    // from colours.ico.
    EXPECT_EQ(Action("Recent0")->text().toStdString(), "&0 colours");
    Trigger("Recent0");
    ASSERT_NE(Active(), nullptr);
    // Reopening from disk shows one row fewer, which proves the delete was saved to the file.
    EXPECT_EQ(AccessibleRows(), remaining);
}

TEST_F(EditorJourneyTest, ProgramIconsAreSavedUnderANewNameAndLibraryIconsInTheirLibrary)
{
    Start();
    // A library of three icons; the suffix ",2" after a file name opens the icon at that index.
    test::WriteSolidLibrary(FDir.File("tools.icl"), 3);
    const std::string program = CopyOf("icons/nsis-stub-amd64.exe", "stub.exe");
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("tools.icl,2"), true));
    ASSERT_TRUE(FProgram->Files().OpenFile(program + ",0", true));
    EXPECT_EQ(OpenedSkins(), (std::vector<std::string>{FDir.File("tools.icl,2"), program + ",0"}));

    const std::string saved = FDir.File("extracted");
    // Only one answer is queued, for the program's icon. The library save below must open no
    // dialog, which the count of 1 at the later check confirms.
    FDialogs.Answers.push_back({{saved}, 1});
    Trigger("FileSaveItem");
    ASSERT_EQ(FDialogs.Requests.size(), 1u);
    // The suggested name is the program's base name followed by the icon's name in the program in
    // parentheses.
    EXPECT_EQ(FDialogs.Requests[0].FileName, "stub (103).ico") << "the icon's name in the program";
    EXPECT_EQ(FDialogs.Requests[0].Folder, FDir.File("") );
    // The answer carries no extension; the editor adds ".ico", and the opened list and window
    // title move to the new file.
    EXPECT_TRUE(fs::exists(saved + ".ico"));
    EXPECT_FALSE(Active()->Skin().Modified());
    EXPECT_EQ(OpenedSkins(), (std::vector<std::string>{FDir.File("tools.icl,2"), saved + ".ico"}));
    EXPECT_EQ(Active()->windowTitle(), "extracted - (Icon)");

    // Icon 2 of the library is written back into the library, without a question.
    FProgram->Documents().BringToFront(*FProgram->Manager().Item(0));
    // Comparing write times shows that the library file itself was rewritten.
    const auto before = fs::last_write_time(FDir.File("tools.icl"));
    Trigger("FileSaveItem");
    EXPECT_EQ(FDialogs.Requests.size(), 1u);
    EXPECT_NE(fs::last_write_time(FDir.File("tools.icl")), before);
}

TEST_F(EditorJourneyTest, TabsShowFromTwoDocumentsAndChooseTheWindow)
{
    Start();
    const std::string first = FDir.File("first.ico");
    const std::string second = FDir.File("second.ico");
    test::WriteSolidIcon(first, {{16, 32}});
    test::WriteSolidIcon(second, {{16, 32}});
    DocumentTabs* tabs = FProgram->Tabs();

    FProgram->Files().OpenFile(first, true);
    // One document shows no tabs; the bar appears with the second document.
    EXPECT_FALSE(tabs->isVisible());
    FProgram->Files().OpenFile(second, true);
    ASSERT_TRUE(tabs->isVisible());
    QTabBar* bar = tabs->Bar();
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(0), "first - (Icon)");
    // The document opened last is the current tab.
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(bar->tabToolTip(1).toStdString(), "Name: second\nFormat: Icon\nFile: " + second);

    bar->setCurrentIndex(0);
    // Lets the tab change reach the MDI area before the checks.
    QApplication::processEvents();
    EXPECT_EQ(FWindow->MdiArea()->activeSubWindow(), FProgram->Documents().WindowOf(*FProgram->Manager().Item(0)));
    EXPECT_EQ(FProgram->Manager().ActiveName(), first);

    // Closing the first document leaves one, so the bar hides again and "second" becomes active.
    Trigger("FileCloseItem");
    EXPECT_FALSE(tabs->isVisible());
    EXPECT_EQ(FProgram->Manager().ActiveName(), second);
}

TEST_F(EditorJourneyTest, ClosingAModifiedIconAsksAndCloseAllStopsWhereTheUserCancels)
{
    Start();
    std::vector<std::string> icons;
    for (const char* name : {"a.ico", "b.ico", "c.ico"}) {
        icons.push_back(FDir.File(name));
        // Two formats each, so deleting one leaves a valid icon that is marked modified.
        test::WriteSolidIcon(icons.back(), {{16, 32}, {32, 32}});
        FProgram->Files().OpenFile(icons.back(), true);
    }
    // Formats of a and b are deleted.
    for (int index : {0, 1}) {
        TSkinFile& document = *FProgram->Manager().Item(index);
        // DeleteSelected works on the front window, so each document is brought forward first.
        // After the loop, a and b are modified, c is untouched and b is active.
        FProgram->Documents().BringToFront(document);
        FPrompt.Answers = {PromptAnswer::Yes};
        ASSERT_TRUE(FProgram->Documents().WindowOf(document)->Formats()->DeleteSelected());
    }
    // Drops the delete confirmations, so only the close questions are checked below.
    FPrompt.Asked.clear();

    // "Close" on b: Cancel keeps it open.
    FPrompt.Answers = {PromptAnswer::Cancel};
    // Close acts on the active document, b, the last one brought to the front.
    Trigger("FileCloseItem");
    EXPECT_EQ(FPrompt.TakeTexts(), std::vector<std::string>{"Save Changes to b first?"});
    EXPECT_EQ(FProgram->Manager().Count(), 3);

    // "Close all": a is closed without saving, b is kept by Cancel, so c stays too.
    QMenu* menu = FProgram->Tabs()->PopupMenu();
    QAction* closeAll = menu->findChild<QAction*>("TabsCloseAllItem");
    // The signal is emitted by hand so the menu updates its items' enabled states as it would
    // before showing.
    emit menu->aboutToShow();
    EXPECT_TRUE(menu->findChild<QAction*>("TabsSaveAllItem")->isEnabled());
    // The answers are used in order: No closes a unsaved, and Cancel on b stops the run, so c is
    // never asked about and stays open.
    FPrompt.Answers = {PromptAnswer::No, PromptAnswer::Cancel};
    closeAll->trigger();
    EXPECT_EQ(FPrompt.TakeTexts(),
              (std::vector<std::string>{"Save Changes to a first?", "Save Changes to b first?"}));
    EXPECT_EQ(OpenedSkins(), (std::vector<std::string>{icons[1], icons[2]}));
    EXPECT_EQ(RecentFiles(), std::vector<std::string>{icons[0]});
    // a still has both of its formats on disk, because its delete was never saved.
    EXPECT_EQ(FormatCountOf(icons[0]), 2u) << "No leaves the file as it was";

    // The main window does not close while b refuses.
    FPrompt.Answers = {PromptAnswer::Cancel};
    // The main window refuses to close while a document's question is cancelled.
    EXPECT_FALSE(FWindow->close());
    EXPECT_TRUE(FWindow->isVisible());
    // Yes saves b. c is unmodified and needs no answer, and the recent list lists files newest
    // first: c, b, a.
    FPrompt.Answers = {PromptAnswer::Yes};
    EXPECT_TRUE(FWindow->close());
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{icons[2], icons[1], icons[0]}));
    EXPECT_TRUE(OpenedSkins().empty());
}

TEST_F(EditorJourneyTest, DroppedFilesOpenEachInTurn)
{
    Start();
    const std::string first = FDir.File("one.ico");
    const std::string second = FDir.File("two.ico");
    test::WriteSolidIcon(first, {{16, 32}});
    test::WriteSolidIcon(second, {{32, 8}});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)),
                  QUrl::fromLocalFile(QString::fromStdString(second))});
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is only acted on after the enter event is accepted, so enter is sent first.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FWindow, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QApplication::sendEvent(FWindow, &drop);
    // The files open in the order of the dropped URLs.
    EXPECT_EQ(OpenedSkins(), (std::vector<std::string>{first, second}));
    EXPECT_EQ(FWindow->MdiArea()->subWindowList().size(), 2);
}

TEST_F(EditorJourneyTest, ExportWritesTheSelectedFormatAndAsksBeforeReplacing)
{
    Start();
    const std::string icon = FDir.File("sizes.ico");
    // Rows run largest first within a depth (48, 32, 16), so row 1 is the 32 x 32 format.
    test::WriteSolidIcon(icon, {{16, 32}, {48, 32}, {32, 32}});
    FProgram->Files().OpenFile(icon, true);
    FormatList()->setCurrentIndex(FormatList()->model()->index(1, 0));

    // Filter index 2 picks PNG; the answer has no extension and ".png" is added to it.
    FDialogs.Answers.push_back({{FDir.File("picture")}, 2});
    Trigger("ExportImageItem");
    // The suggested name is the icon's file name without its extension.
    EXPECT_EQ(FDialogs.Requests.back().FileName, "sizes");
    EXPECT_EQ(FDialogs.Requests.back().FilterIndex, 2) << "PNG first";
    const TBitmap written = ReadImageFile(FDir.File("picture.png"));
    EXPECT_EQ(written.Width(), 32) << "the second row: 32 x 32 after 48 x 48";
    // picture.png did not exist yet, so no replace question was asked.
    EXPECT_TRUE(FReplace.Asked.empty());

    // The bytes are kept so the test can show later that a No answer leaves the file unchanged.
    const std::string bytes = test::ReadFileBytes(FDir.File("picture.png"));
    FormatList()->setCurrentIndex(FormatList()->model()->index(0, 0));
    FDialogs.Answers.push_back({{FDir.File("picture.png")}, 2});
    FReplace.Answers = {PromptAnswer::No};
    Trigger("ExportImageItem");
    ASSERT_EQ(FReplace.Asked.size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(FDir.File("picture.png")), bytes) << "No keeps the file";
}

TEST_F(EditorJourneyTest, CopyPutsThePictureAndItsFileOnTheClipboard)
{
    Start();
    const std::string icon = FDir.File("copy.ico");
    // The fill {10, 20, 30, 0} has alpha 0, so every pixel of the 24-pixel format is transparent.
    test::WriteSolidIcon(icon, {{24, 32}}, {10, 20, 30, 0});
    FProgram->Files().OpenFile(icon, true);
    FormatList()->setFocus();
    QTest::keyClick(FormatList(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const std::string folder = ExtractFilePath(Active()->Skin().FileName());
    // The clipboard text is the path of the format's picture in the document's work folder.
    EXPECT_EQ(data->text().toStdString(), folder + "Icon0.png");
    const QImage image = qvariant_cast<QImage>(data->imageData());
    ASSERT_EQ(image.width(), 24);
    // The transparent fill is expected to come out as white in the image put on the clipboard.
    EXPECT_EQ(QColor(image.pixel(3, 3)), QColor(Qt::white)) << "transparent pixels become white";
}

} // namespace
} // namespace gs
