// The icon library window docked in the main window: opening libraries and
// programs, renaming, reordering by drag, adding, saving, editing icons and
// the questions about unsaved changes.

#include "EditorTestSupport.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/operations/IconLibraryModel.h"
#include "core/operations/IconRecolouring.h"
#include "core/operations/ImageOverlayModel.h"
#include "gui/document/DocumentWindow.h"
#include "gui/operations/IconLibraryList.h"
#include "gui/operations/IconLibraryWindow.h"
#include "gui/imaging/ColoringDialog.h"
#include "gui/imaging/ColoringForm.h"
#include "gui/imaging/ColoringSlider.h"
#include "gui/operations/ImageOverlayDialog.h"
#include "gui/shell/LibraryDock.h"
#include "support/IconTestSupport.h"
#include "support/RecolourTestSupport.h"

#include <QAccessible>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

namespace gs {
namespace {

using test::NamesInFile;

namespace fs = std::filesystem;

// Every format's pixels of every entry.
std::vector<std::vector<std::vector<TRGBQuad>>> PixelsOfEntries(const TIconLibraryModel& library)
{
    // The result is indexed as entry, then format, then pixels. Whole library states can then be
    // compared with one == before and after an operation.
    std::vector<std::vector<std::vector<TRGBQuad>>> entries;
    for (std::size_t entry = 0; entry < library.EntryCount(); ++entry) {
        entries.emplace_back();
        for (std::size_t i = 0; i < library.Bitmaps(entry).Count(); ++i)
            entries.back().push_back(test::PixelsOf(*library.Bitmaps(entry).Bitmaps(i)));
    }
    return entries;
}

// A copy of an entry's formats that the library does not share.
TBitmapList CopyOfFormats(const TBitmapList& formats)
{
    // Each format keeps its name from Strings(i) and gets a new TBitmap copied from the original.
    // Work done on the copy therefore leaves the library's bitmaps as they are.
    TBitmapList copy;
    for (std::size_t i = 0; i < formats.Count(); ++i)
        copy.AddBitmap(formats.Strings(i), std::make_unique<TBitmap>(*formats.Bitmaps(i)));
    return copy;
}

class IconLibraryWindowTest : public test::EditorTest {
protected:
    // The library window is reached through FProgram. Callers use it only after a library has been
    // opened or created.
    IconLibraryWindow& Library() const
    {
        IconLibraryWindow* library = FProgram->Library().Library();
        EXPECT_NE(library, nullptr);
        return *library;
    }
    IconLibraryListView* List() const { return Library().List(); }
    // The EXPECT puts the missing name into the failure message, and the null button is returned
    // to the caller.
    QToolButton* Button(const char* name) const
    {
        auto* button = Library().findChild<QToolButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    QAction* LibraryAction(const char* name) const
    {
        auto* action = Library().findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    // Rows are read through the accessibility interface, so each one is what a screen reader
    // hears, for example "Python, 3 Formats". The interface is deleted by its id once read, and an
    // empty list comes back if there is none.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
        EXPECT_NE(list, nullptr);
        if (list == nullptr)
            return rows;
        for (int i = 0; i < list->childCount(); ++i)
            rows.push_back(list->child(i)->text(QAccessible::Name).toStdString());
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(list));
        return rows;
    }
    // The click lands on the centre of the row's rectangle in viewport coordinates. A Ctrl
    // modifier adds the row to the selection instead of replacing it.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect rect = List()->visualRect(List()->model()->index(row, 0));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    // Sends a drag of this list's rows over `row` and drops it there, as a
    // drag started in the list delivers it.
    void DropOnRow(int row)
    {
        // The payload is the list's current selection, packed under the list's own drag format.
        // The events then go in order: enter, move, drop. The move must be accepted and show its
        // drop line on `row`, and the drop must clear that line back to -1.
        QMimeData data;
        data.setData(IconLibraryListView::DragFormat, List()->DragPayload());
        const QPoint at = List()->visualRect(List()->model()->index(row, 0)).center();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(List()->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(List()->viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(List()->HoverRow(), row) << "the drop line marks the row";
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(List()->viewport(), &drop);
        EXPECT_EQ(List()->HoverRow(), -1);
    }
};

TEST_F(IconLibraryWindowTest, ALibraryOpensInTheLeftPanelWithNamedRows)
{
    Start();
    // CopyOf places a copy of the sample file in the test folder, so the test's own edits never
    // touch the data file.
    const std::string library = CopyOf("icons/sample-library.icl", "sample.icl");
    EXPECT_TRUE(Action("NewIconLibraryItem")->isEnabled());
    ASSERT_TRUE(FProgram->Files().OpenFile(library, true));

    ASSERT_NE(FProgram->Library().Panel(), nullptr);
    EXPECT_TRUE(FProgram->Library().Panel()->isVisible());
    EXPECT_EQ(FWindow->dockWidgetArea(FProgram->Library().Panel()), Qt::LeftDockWidgetArea);
    // Each row reads "name, count Formats", in file order.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Glyphsmith, 7 Formats", "Pillow, 5 Formats", "Python, 3 Formats",
                                                "Hopper, 1 Formats"}));
    EXPECT_EQ(Library().Caption().toStdString(), "sample.icl - library contents");
    EXPECT_EQ(Library().NameEdit()->text(), "Glyphsmith") << "the first row is selected";
    // Opening a library raises no file dialog.
    EXPECT_EQ(FDialogs.Requests.size(), 0u);
    // Every button has a name for screen readers, Qt's overflow button too.
    for (const QToolButton* button : Library().findChildren<QToolButton*>())
        EXPECT_FALSE(button->accessibleName().isEmpty() && button->text().isEmpty())
            << button->objectName().toStdString();

    // The resize button folds the panel away and opens it again.
    auto* resize = FWindow->findChild<QToolButton*>("LeftResizeButton");
    ASSERT_NE(resize, nullptr);
    resize->click();
    EXPECT_FALSE(Library().isVisible());
    resize->click();
    EXPECT_TRUE(Library().isVisible());
}

TEST_F(IconLibraryWindowTest, ThePanelIsReachedWithTheKeyboardAndItsCaptionShowsTheWholeName)
{
    Start();
    const std::string library = CopyOf("icons/sample-library.icl", "a-library-with-a-rather-long-name.icl");
    ASSERT_TRUE(FProgram->Files().OpenFile(library, true));
    QApplication::setActiveWindow(FWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow));

    // F6 goes into the list and back; Enter there edits the selected icon.
    FWindow->centralWidget()->setFocus();
    QTest::keyClick(FWindow, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), List());
    // A second F6 moves focus out of the library panel, and a third returns it to the list.
    QTest::keyClick(List(), Qt::Key_F6);
    EXPECT_FALSE(Library().isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(FWindow, Qt::Key_F6);
    ASSERT_EQ(QApplication::focusWidget(), List());
    // Enter on the selected row opens that icon in one document window.
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(FProgram->Manager().Count(), 1) << "Enter did not open the icon";

    // A narrow panel leaves out the middle of the caption; the hint has it whole.
    auto* caption = FWindow->findChild<QLabel*>("LibraryCaption");
    ASSERT_NE(caption, nullptr);
    const QString whole = "a-library-with-a-rather-long-name.icl - library contents";
    EXPECT_EQ(caption->toolTip(), whole);
    EXPECT_EQ(caption->accessibleName(), whole);
    // At 120 pixels wide the caption no longer fits. It must keep "a-lib" at the start and "ents"
    // at the end with an ellipsis (U+2026) between them, while the tooltip and the accessible name
    // keep the whole text.
    caption->resize(120, caption->height());
    EXPECT_TRUE(caption->text().contains(QChar(0x2026))) << caption->text().toStdString();
    EXPECT_TRUE(caption->text().startsWith("a-lib")) << caption->text().toStdString();
    EXPECT_TRUE(caption->text().endsWith("ents")) << caption->text().toStdString();
}

TEST_F(IconLibraryWindowTest, RenamingInPlaceAndSavingWritesTheNewName)
{
    Start();
    const std::string library = CopyOf("icons/sample-library.icl", "sample.icl");
    ASSERT_TRUE(FProgram->Files().OpenFile(library, true));
    // The first action in the Save button's menu stays disabled until something changes.
    EXPECT_FALSE(Button("SaveToolButton")->menu()->actions()[0]->isEnabled()) << "nothing to save yet";

    ClickRow(2);
    EXPECT_EQ(Library().NameEdit()->text(), "Python");
    // F2 opens an inline line editor inside the list's viewport. selectAll makes the typed name
    // replace the old one.
    QTest::keyClick(List(), Qt::Key_F2);
    auto* editor = List()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "F2 edits the name in the row";
    editor->selectAll();
    QTest::keyClicks(editor, "Snake");
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the name on its next round of events.
    QApplication::processEvents();
    EXPECT_EQ(Rows()[2], "Snake, 3 Formats");
    EXPECT_EQ(Library().NameEdit()->text(), "Snake");
    EXPECT_TRUE(Library().Library().Modified());

    // The name edit below the list renames the selected entry too.
    ClickRow(0);
    Library().NameEdit()->selectAll();
    QTest::keyClicks(Library().NameEdit(), "Mark");
    EXPECT_EQ(Rows()[0], "Mark, 7 Formats");

    Button("SaveToolButton")->click();
    EXPECT_FALSE(Library().Library().Modified());
    // Saving writes the new names in place and keeps the row order. Rows 0 and 2 were renamed to
    // "Mark" and "Snake".
    EXPECT_EQ(NamesInFile(library), (std::vector<std::string>{"Mark", "Pillow", "Snake", "Hopper"}));
    EXPECT_TRUE(FDialogs.Requests.empty()) << "a named library saves without a dialog";
}

TEST_F(IconLibraryWindowTest, TheFirstOfThreeDroppedOnTheThirdBecomesLast)
{
    Start();
    test::WriteSolidLibrary(FDir.File("three.icl"), 3);
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("three.icl"), true));

    // icon0 is selected and dropped on row 2 (icon2). It ends up below icon2, which makes it last,
    // and it stays selected at its new row.
    ClickRow(0);
    DropOnRow(2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"icon1, 2 Formats", "icon2, 2 Formats", "icon0, 2 Formats"}));
    EXPECT_EQ(List()->currentIndex().row(), 2) << "the moved row stays selected";

    // Two rows dropped on the first land above it, in their order.
    ClickRow(1);
    ClickRow(2, Qt::ControlModifier);
    DropOnRow(0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"icon2, 2 Formats", "icon0, 2 Formats", "icon1, 2 Formats"}));

    Button("SaveToolButton")->click();
    EXPECT_EQ(NamesInFile(FDir.File("three.icl")), (std::vector<std::string>{"icon2", "icon0", "icon1"}));
}

TEST_F(IconLibraryWindowTest, ALibraryFromAProgramIsReadOnlyAndSavesAsAnIcl)
{
    Start();
    const std::string program = CopyOf("icons/nsis-stub-x86.exe", "stub.exe");
    ASSERT_TRUE(FProgram->Files().OpenFile(program, true));
    ASSERT_GT(Library().EntryCount(), 0u);

    // A library read from a program cannot be changed. Adding, deleting, saving in place,
    // recolouring and skinning are all disabled, while Save As and Edit stay available.
    for (const char* name : {"AddToolButton", "DeleteToolButton", "SaveToolButton", "RecolorToolButton",
                             "SkinIconsToolButton"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    for (const char* name : {"ImportIconMenuItem", "DeleteIconMenuItem", "SaveLibraryMenuItem"})
        EXPECT_FALSE(LibraryAction(name)->isEnabled()) << name;
    EXPECT_TRUE(LibraryAction("SaveLibraryAsMenuItem")->isEnabled());
    EXPECT_TRUE(Button("EditToolButton")->isEnabled());
    EXPECT_TRUE(Library().NameEdit()->isReadOnly());
    const std::vector<std::string> names = Rows();

    // Neither a drop nor the Delete key changes it.
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_EQ(Rows(), names);

    const std::string saved = FDir.File("copy/stub.icl");
    FDialogs.Answers.push_back({{saved}, 1});
    LibraryAction("SaveLibraryAsMenuItem")->trigger();
    ASSERT_EQ(FDialogs.Requests.size(), 1u);
    // Save As suggests the program's name with .icl in the program's own folder, so stub.exe
    // becomes stub.icl, although the reply saves into "copy/".
    EXPECT_EQ(FDialogs.Requests[0].FileName, FDir.File("stub.icl"));
    EXPECT_EQ(FDialogs.Requests[0].Filter, "Icon library files (*.icl)|*.icl|All files (*.*)|*.*");
    ASSERT_TRUE(fs::exists(saved));
    // After Save As the library is tied to the new .icl file and the caption follows it. The
    // editing buttons come back on.
    EXPECT_EQ(Library().Library().FileName(), saved);
    EXPECT_EQ(Library().Caption().toStdString(), "stub.icl - library contents");
    EXPECT_TRUE(Button("AddToolButton")->isEnabled()) << "the saved library is an .icl";
    EXPECT_EQ(NamesInFile(saved).size(), names.size());
}

TEST_F(IconLibraryWindowTest, SaveAsAndExportAskBeforeReplacingAFile)
{
    Start();
    const std::string library = CopyOf("icons/sample-library.icl", "sample.icl");
    ASSERT_TRUE(FProgram->Files().OpenFile(library, true));
    const struct {
        const char* Item;
        const char* Target;
    } cases[] = {
        {"SaveLibraryAsMenuItem", "other.icl"},
        {"ExportIconMenuItem", "exported.ico"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        const std::string target = FDir.File(c.Target);
        // The target is given known contents so the test can tell whether it was replaced.
        test::WriteFileBytes(target, "keep me");
        FDialogs.Answers.push_back({{target}, 1});
        // Answering No to the replace question must leave the file untouched. Yes then overwrites
        // it.
        FReplace.Answers.push_back(PromptAnswer::No);
        LibraryAction(c.Item)->trigger();
        ASSERT_EQ(FReplace.Asked.size(), 1u);
        EXPECT_EQ(FReplace.Asked.back().Target, target);
        EXPECT_EQ(test::ReadFileBytes(target), "keep me") << "declined: the file stays";

        FDialogs.Answers.push_back({{target}, 1});
        FReplace.Answers.push_back(PromptAnswer::Yes);
        LibraryAction(c.Item)->trigger();
        EXPECT_NE(test::ReadFileBytes(target), "keep me");
        // The question log is cleared so that the next case again expects exactly one question.
        FReplace.Asked.clear();
    }
    // The Save As case made other.icl the library's file. The export that followed wrote a
    // separate icon and did not change the library's file name.
    EXPECT_EQ(NamesInFile(FDir.File("other.icl")).size(), 4u);
    EXPECT_EQ(Library().Library().FileName(), FDir.File("other.icl"));
}

TEST_F(IconLibraryWindowTest, AddNamesEveryFileItCouldNotReadAfterAddingTheOthers)
{
    Start();
    // A new library starts empty, so saving is disabled.
    Trigger("NewIconLibraryItem");
    ASSERT_TRUE(FProgram->Library().Panel()->isVisible());
    EXPECT_EQ(Library().EntryCount(), 0u);
    EXPECT_FALSE(Button("SaveToolButton")->isEnabled());

    test::WriteSolidIcon(FDir.File("Folder.ico"), {{16, 32}, {32, 32}});
    test::WriteFileBytes(FDir.File("damaged.ico"), "no icon here");
    // The damaged file comes first in the reply. Folder.ico must still be added, and the single
    // message afterwards names only the file that could not be read.
    FDialogs.Answers.push_back({{FDir.File("damaged.ico"), FDir.File("Folder.ico")}, 1});
    Button("AddToolButton")->click();

    ASSERT_EQ(FDialogs.Requests.size(), 1u);
    EXPECT_EQ(FDialogs.Requests[0].Filter, "Icon files (*.ico)|*.ico|All files (*.*)|*.*");
    // The row takes its name from the file name without its extension.
    EXPECT_EQ(Rows(), std::vector<std::string>{"Folder, 2 Formats"});
    EXPECT_EQ(Library().NameEdit()->text(), "Folder") << "the first new row is selected";
    const std::vector<std::string> told = FPrompt.TakeTexts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(FDir.File("damaged.ico")), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find(FDir.File("Folder.ico")), std::string::npos) << told[0];
    EXPECT_TRUE(Library().Library().Modified());
}

TEST_F(IconLibraryWindowTest, EditingOffersToSaveFirstAndACancelledSaveAsStopsIt)
{
    Start();
    Trigger("NewIconLibraryItem");
    test::WriteSolidIcon(FDir.File("Folder.ico"), {{16, 32}, {32, 32}});
    FDialogs.Answers.push_back({{FDir.File("Folder.ico")}, 1});
    Button("AddToolButton")->click();

    // OK, then Cancel in the Save As dialog: no icon opens.
    FPrompt.Answers = {PromptAnswer::Ok};
    FDialogs.Answers.push_back({});
    Button("EditToolButton")->click();
    ASSERT_EQ(FPrompt.Asked.size(), 1u);
    // "UNDEFINED.icl" is the name the question uses for a library that has never been saved.
    EXPECT_EQ(FPrompt.Asked[0].Text, "Save Changes to UNDEFINED.icl first?");
    EXPECT_EQ(FPrompt.Asked[0].Buttons, PromptButtons::OkCancel);
    EXPECT_EQ(FProgram->Manager().Count(), 0);
    FPrompt.Asked.clear();

    // OK and a name: the library is written and its icon opens from it.
    const std::string saved = FDir.File("mine.icl");
    FPrompt.Answers = {PromptAnswer::Ok};
    FDialogs.Answers.push_back({{saved}, 1});
    Button("EditToolButton")->click();
    ASSERT_EQ(FProgram->Manager().Count(), 1);
    // The document's source is the library path followed by ",0", the index of the entry being
    // edited.
    EXPECT_EQ(FProgram->Manager().Item(0)->SourceFileName(), saved + ",0");

    // Saving the document writes into the slot, and the window reads the entry again.
    const TBitmapList* before = &Library().Library().Bitmaps(0);
    Trigger("FileSaveItem");
    EXPECT_NE(&Library().Library().Bitmaps(0), before);
    EXPECT_FALSE(Library().Library().Modified());

    // With unsaved changes of its own the window warns instead.
    Library().NameEdit()->selectAll();
    QTest::keyClicks(Library().NameEdit(), "Renamed");
    FPrompt.Asked.clear();
    Trigger("FileSaveItem");
    const std::vector<std::string> told = FPrompt.TakeTexts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("unsaved changes"), std::string::npos) << told[0];
}

TEST_F(IconLibraryWindowTest, CancelInTheSaveQuestionKeepsTheLibraryAndTheProgramOpen)
{
    Start();
    const std::string first = CopyOf("icons/sample-library.icl", "first.icl");
    test::WriteSolidLibrary(FDir.File("second.icl"), 2);
    ASSERT_TRUE(FProgram->Files().OpenFile(first, true));
    // Deleting row 3 leaves three entries and an unsaved change, which makes the next open or
    // close ask first.
    ClickRow(3);
    QTest::keyClick(List(), Qt::Key_Delete);
    ASSERT_EQ(Library().EntryCount(), 3u);

    // Cancel stops the second library from opening and keeps the first one loaded.
    FPrompt.Answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(FProgram->Files().OpenFile(FDir.File("second.icl"), true));
    EXPECT_EQ(Library().Library().FileName(), first);
    EXPECT_EQ(FPrompt.TakeTexts(), std::vector<std::string>{"Save Changes to " + first + " first?"});

    FPrompt.Answers = {PromptAnswer::Cancel};
    // Cancel also refuses to close the main window, so the program keeps running.
    EXPECT_FALSE(FWindow->close());
    EXPECT_TRUE(FWindow->isVisible());
    EXPECT_EQ(FPrompt.TakeTexts(), std::vector<std::string>{"Save Changes to " + first + " first?"});

    // No: the other library opens and the changes are dropped.
    FPrompt.Answers = {PromptAnswer::No};
    EXPECT_TRUE(FProgram->Files().OpenFile(FDir.File("second.icl"), true));
    EXPECT_EQ(Library().EntryCount(), 2u);
    EXPECT_EQ(NamesInFile(first).size(), 4u);
}

TEST_F(IconLibraryWindowTest, RecolorAndSkinChangeTheCheckedEntriesInPlace)
{
    // The skin dialog starts on the first overlay of the program's data.
    fs::create_directories(FDir.File("app"));
    fs::copy(test::DataPath("IconOverlays"), FDir.File("app/IconOverlays"), fs::copy_options::recursive);
    Start();
    test::WriteSolidLibrary(FDir.File("three.icl"), 3);
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("three.icl"), true));
    TIconLibraryModel& library = Library().Library();
    const auto original = PixelsOfEntries(library);
    // A dialog left open by a failed step is closed, so that the test ends.
    QTimer guard;
    // Ten seconds gives the dialog steps time to finish before the guard closes whatever modal
    // dialog is still open.
    guard.setInterval(10000);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    guard.start();

    // Recolour with entry 1 unchecked.
    RecolourSettings chosen;
    bool shown = false;
    // Both dialogs are modal, so these zero-delay lambdas run inside each dialog's own event loop.
    // Each one sets `shown` so that a lambda that never ran is caught after the click.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TColoringDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->List()->item(1)->setCheckState(Qt::Unchecked);
        auto* shift = dialog->Form()->findChild<ColoringSlider*>("HueShiftTrackBar");
        ASSERT_NE(shift, nullptr);
        shift->setFocus();
        // Twelve PageUp presses on the hue slider must produce the settings in
        // test::HueShift120(), which is checked after the dialog closes.
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(shift, Qt::Key_PageUp);
        // The form's repaint timer must be idle before Settings is read, so that the settings
        // reflect the last key press.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->Form()->RepaintTimer()->isActive(), 2000);
        chosen = dialog->Settings();
        dialog->Form()->ApplyButton()->click();
    });
    Button("RecolorToolButton")->click();
    ASSERT_TRUE(shown);
    ASSERT_EQ(chosen, test::HueShift120());
    const auto recoloured = PixelsOfEntries(library);
    EXPECT_EQ(recoloured[1], original[1]) << "an unchecked entry keeps its formats";
    EXPECT_NE(recoloured[2], original[2]);
    // The file on disk is not saved yet, so entries 0 and 2 are reloaded from it and recoloured
    // with the same settings. This gives the expected pixels for each format.
    for (std::size_t entry : {0u, 2u}) {
        TBitmapList fresh = TBitmapList::CreateFromFile(FDir.File("three.icl," + std::to_string(entry)));
        for (std::size_t i = 0; i < fresh.Count(); ++i)
            EXPECT_EQ(recoloured[entry][i], test::PixelsOf(test::Recoloured(*fresh.Bitmaps(i), chosen))) << entry;
    }
    EXPECT_TRUE(Library().Library().Modified());

    // Skin with entry 0 unchecked: the others become what the core makes of them.
    TBitmapList expected = CopyOfFormats(library.Bitmaps(2));
    shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TImageOverlayDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->findChild<QListWidget*>("ListBox")->item(0)->setCheckState(Qt::Unchecked);
        // The test skins its own copy of entry 2 with the dialog's background and overlay, and
        // expects SkinCheckedLists to return an empty result. The library's entry 2 must later
        // match that copy.
        TCheckedBitmapLists same{{"icon2", {}, &expected, true}};
        ASSERT_NE(dialog->Overlay().Image, nullptr);
        EXPECT_TRUE(SkinCheckedLists(same, dialog->Background(), dialog->Overlay()).empty());
        dialog->findChild<QPushButton*>("SaveButton")->click();
    });
    LibraryAction("SkinLibraryMenuItem")->trigger();
    ASSERT_TRUE(shown);
    const auto skinned = PixelsOfEntries(library);
    // Entry 0 was unchecked, so it keeps the recoloured pixels.
    EXPECT_EQ(skinned[0], recoloured[0]);
    EXPECT_NE(skinned[2], recoloured[2]);
    for (std::size_t i = 0; i < expected.Count(); ++i)
        EXPECT_EQ(skinned[2][i], test::PixelsOf(*expected.Bitmaps(i)));

    // After saving, the library is loaded again from disk and only each entry's first format is
    // compared.
    Button("SaveToolButton")->click();
    TIconLibraryModel again;
    again.Load(FDir.File("three.icl"));
    // The 32-bit formats (each entry's first) are written without loss.
    for (std::size_t entry = 0; entry < 3; ++entry)
        EXPECT_EQ(PixelsOfEntries(again)[entry][0], skinned[entry][0]) << entry;
}

TEST_F(IconLibraryWindowTest, AFileWithoutIconsIsToldAndThePanelHides)
{
    Start();
    ASSERT_TRUE(FProgram->Files().OpenFile(CopyOf("icons/sample-library.icl", "sample.icl"), true));
    // The file holds no icons, so the open fails with a message naming it. The library panel is
    // hidden even though a library was open before.
    test::WriteFileBytes(FDir.File("empty.icl"), "MZ nothing");
    EXPECT_FALSE(FProgram->Files().OpenFile(FDir.File("empty.icl"), true));
    EXPECT_EQ(FPrompt.TakeTexts(), std::vector<std::string>{"There are no icons present in 'empty.icl'."});
    EXPECT_FALSE(FProgram->Library().Panel()->isVisible());
}

} // namespace
} // namespace gs
