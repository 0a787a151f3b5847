// Formats edited in an outside editor and the Preferences window, with real
// widgets: the editor is a small script, the watch and the poster are the
// program's own, and the File Types page works on a temporary XDG home.

#include "EditorTestSupport.h"
#include "core/app/ImageEditors.h"
#include "core/app/ShellAssociations.h"
#include "core/base/LocalStrings.h"
#include "core/icons/BitmapList.h"
#include "core/imaging/ImageFormatConversions.h"
#include "gui/app/PreferencesDialog.h"
#include "gui/document/DocumentWindow.h"
#include "gui/document/ImageTabPage.h"
#include "gui/document/TemplatePanel.h"
#include "gui/icons/FormatListModel.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "gui/icons/ScalableImageGrid.h"
#include "gui/shell/PreferencesRunner.h"
#include "gui/toolkit/FittedPicture.h"
#include "platform/XdgShellIntegration.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace gs {
namespace {

namespace fs = std::filesystem;
using test::WaitFor;

// Runs `inspect` on the modal window once it is open, then closes it.
void WhenModal(std::function<void(QWidget*)> inspect)
{
    // Must be called before the call that opens the modal window; the zero-delay timer fires
    // inside that window's event loop, where activeModalWidget finds it.
    QTimer::singleShot(0, [inspect = std::move(inspect)] {
        QWidget* modal = QApplication::activeModalWidget();
        EXPECT_NE(modal, nullptr) << "no modal window";
        if (modal == nullptr)
            return;
        inspect(modal);
        // Closing a window the inspection left open lets the blocked call return.
        if (modal->isVisible())
            modal->close();
    });
}

// An opaque pixel near the corner: the panels may draw half-transparent
// pixels over a background.
QRgb Corner(const QImage& image) { return image.width() < 2 ? 0 : image.pixel(1, 0); }

// Each test writes its files into FDir and reads what the user was told from FPrompt.
class OutsideEditorsTest : public test::EditorTest {
protected:
    // An "editor": a script that writes `picture` beside the file it is given
    // and renames it over the file, as many editors save.
    std::string EditorScript(const std::string& picture)
    {
        const std::string script = FDir.File("editor.sh");
        // The editor writes "$1.new" and then moves it over the file, so the watched file is
        // replaced by a rename rather than rewritten in place.
        test::WriteFileBytes(script, "#!/bin/sh\ncp '" + picture + "' \"$1.new\" && mv \"$1.new\" \"$1\"\n");
        // owner_all gives the script its execute bit so it can be started.
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    DocumentWindow* Active() const { return FProgram->Documents().ActiveDocumentWindow(); }
    QImage RowPicture() const
    {
        QListView* list = Active()->Formats()->List();
        // Reads the picture of the first row of the formats list, through the model's picture
        // role.
        return list->model()->index(0, 0).data(FormatListModel::PictureRole).value<QImage>();
    }
};

TEST_F(OutsideEditorsTest, AnEditorsSaveReachesThePanelsMarksTheIconModifiedAndIsSaved)
{
    TBitmap edited(32, 32, pf32bit);
    // Pixel (x, y) gets x*8, y*8, 200 and, as alpha, 128 on the diagonal and 255 elsewhere; x*8 is
    // at most 248, so it fits in a byte. Pixel (0, 0) is half transparent, which is why Corner
    // reads (1, 0).
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            edited.SetPixel(x, y, {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 200,
                                   static_cast<std::uint8_t>(x == y ? 128 : 255)});
    const std::string picture = FDir.File("edited.png");
    ASSERT_TRUE(SaveBitmapToFile(edited, picture, test::WriteOptions, false));
    Start("[ImageEditors]\nEditorName0=Test editor\nEditorFile0=" + EditorScript(picture) + "\n");
    const std::string icon = FDir.File("blue.ico");
    test::WriteSolidIcon(icon, {{32, 32}});
    ASSERT_TRUE(FProgram->Files().OpenFile(icon, true));
    ASSERT_NE(Active(), nullptr);
    ASSERT_NE(Active()->Watch(), nullptr);
    EXPECT_FALSE(Active()->Skin().Modified());
    const QRgb before = Corner(RowPicture());

    QToolButton* edit = Active()->ImagePage()->EditButton();
    ASSERT_TRUE(edit->isEnabled());
    // The button also carries a drop-down menu; the click lands 8 pixels from its left edge, at
    // mid height.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(8, edit->height() / 2));

    // Pixel (1, 0) was set with the values 8, 0, 200, 255 and is expected back as red 200, green
    // 0, blue 8, so the first value SetPixel takes is blue.
    const QRgb expected = qRgba(200, 0, 8, 255);
    ASSERT_TRUE(WaitFor([&] { return Corner(RowPicture()) != before; })) << "the formats panel kept the old picture";
    EXPECT_EQ(Corner(RowPicture()), expected);
    EXPECT_EQ(Corner(Active()->Preview()->Grid()->Image()), expected) << "the preview shows the new picture";
    EXPECT_EQ(Corner(Active()->ImagePage()->Picture()->Image()), expected);
    EXPECT_TRUE(Active()->Skin().Modified()) << "closing must ask before the change is deleted";
    EXPECT_TRUE(FPrompt.Asked.empty());

    Trigger("FileSaveItem");
    // What the save itself writes into the work folder is no outside change.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    WaitFor([&] { return std::chrono::steady_clock::now() > settled; });
    EXPECT_FALSE(Active()->Skin().Modified());
    const TBitmapList saved = TBitmapList::CreateFromFile(icon);
    ASSERT_EQ(saved.Count(), 1u);
    const TBitmap& written = *saved.Bitmaps(0);
    ASSERT_EQ(written.Width(), 32);
    ASSERT_EQ(written.Height(), 32);
    // Every pixel must match exactly, including the half-transparent diagonal, so nothing was lost
    // between the editor's picture and the saved icon.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(written.Pixel(x, y), edited.Pixel(x, y)) << x << "," << y;
}

TEST_F(OutsideEditorsTest, WhereTheFolderCannotBeWatchedTheUserIsToldOnceAndChangesStillArrive)
{
    // Forces the polling watch, which is the case in which the program warns that the folder
    // cannot be watched.
    FWatchMethod = FolderWatch::Method::Poll;
    Start();
    const std::string icon = FDir.File("blue.ico");
    test::WriteSolidIcon(icon, {{32, 32}});
    ASSERT_TRUE(FProgram->Files().OpenFile(icon, true));
    ASSERT_NE(Active()->Watch(), nullptr);
    const std::vector<std::string> told = FPrompt.TakeTexts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told.front().find("'blue.ico'"), std::string::npos) << told.front();
    // The warning names the icon's file and says that changes are checked every second.
    EXPECT_NE(told.front().find("every second"), std::string::npos) << told.front();

    const QRgb before = Corner(RowPicture());
    TBitmap edited(32, 32, pf32bit);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            edited.SetPixel(x, y, {10, 20, 30, 255});
    // The picture's path is the work folder joined with the "Image" value of the selected format's
    // section; writing there plays the part of an outside editor.
    const std::string picture = Active()->Skin().ImageFolder() + Active()->Skin().ReadString(
                                                                       Active()->Formats()->SelectedSection(), "Image", {});
    ASSERT_TRUE(SaveBitmapToFile(edited, picture, test::WriteOptions, false));
    // Polling has to notice the write; the icon being marked modified is the sign that it did.
    ASSERT_TRUE(WaitFor([&] { return Active()->Skin().Modified(); })) << "the outside change never arrived";
    EXPECT_NE(Corner(RowPicture()), before);

    const std::string second = FDir.File("red.ico");
    test::WriteSolidIcon(second, {{16, 32}});
    ASSERT_TRUE(FProgram->Files().OpenFile(second, true));
    // Opening a second icon while the same watch method is in use brings no second warning.
    EXPECT_TRUE(FPrompt.TakeTexts().empty()) << "the user is told once";
}

TEST_F(OutsideEditorsTest, TheTemplatesEditStartsTheDefaultEditorOnTheTemplatePicture)
{
    // This "editor" only leaves a copy of what it was given.
    const std::string script = FDir.File("copier.sh");
    // The script copies its argument to given.png; identical bytes prove the editor was given the
    // template picture itself.
    test::WriteFileBytes(script, "#!/bin/sh\ncp \"$1\" '" + FDir.File("given.png") + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    Start("[ImageEditors]\nEditorName0=Copier\nEditorFile0=" + script + "\n");
    const std::string icon = FDir.File("blue.ico");
    test::WriteSolidIcon(icon, {{16, 32}});
    ASSERT_TRUE(FProgram->Files().OpenFile(icon, true));
    const std::string picture = FDir.File("template.png");
    ASSERT_TRUE(SaveBitmapToFile(TBitmap(40, 30, pf32bit), picture, test::WriteOptions, false));

    TemplatePanel* panel = Active()->Template();
    QToolButton* edit = panel->findChild<QToolButton*>("EditImageToolButton");
    ASSERT_NE(edit, nullptr);
    // The edit button is disabled until the template panel has a picture open.
    EXPECT_FALSE(edit->isEnabled()) << "nothing to edit yet";
    ASSERT_TRUE(panel->OpenImage(picture));
    ASSERT_TRUE(edit->isEnabled());
    edit->click();
    ASSERT_TRUE(WaitFor([&] { return fs::exists(FDir.File("given.png")); })) << "the editor was not started";
    EXPECT_EQ(test::ReadFileBytes(FDir.File("given.png")), test::ReadFileBytes(picture));
}

TEST_F(OutsideEditorsTest, AnEditorThatCannotBeStartedIsToldWithItsPath)
{
    // The path names no file, so starting the editor fails, and the message quotes the path.
    Start("[ImageEditors]\nEditorName0=Gone\nEditorFile0=" + FDir.File("no-such-editor") + "\n");
    const std::string icon = FDir.File("blue.ico");
    test::WriteSolidIcon(icon, {{16, 32}});
    ASSERT_TRUE(FProgram->Files().OpenFile(icon, true));
    QTest::mouseClick(Active()->ImagePage()->EditButton(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(FPrompt.TakeTexts(),
              std::vector<std::string>{"The image editor \"" + FDir.File("no-such-editor") + "\" could not be started."});
}

TEST_F(OutsideEditorsTest, APictureTypeWithoutAProgramOnTheDesktopLeadsToTheImageEditorsPage)
{
    // The editor is a shell entry, and the desktop reports no default program for the picture
    // type.
    Start("[ImageEditors]\nEditorName0=Shell Edit\nEditorFile0=Shell\\Edit\n");
    // An empty default application, kept for the rest of the test.
    test::FakeDefaultApplication none(FDir, "");
    const std::string icon = FDir.File("blue.ico");
    test::WriteSolidIcon(icon, {{16, 32}});
    ASSERT_TRUE(FProgram->Files().OpenFile(icon, true));

    bool seen = false;
    WhenModal([&seen](QWidget* modal) {
        auto* preferences = qobject_cast<PreferencesDialog*>(modal);
        ASSERT_NE(preferences, nullptr);
        EXPECT_EQ(preferences->ActivePage(), TPreferencesPage::ImageEditors);
        seen = true;
    });
    // The Preferences window opens, on its image editors page, during this click; the message
    // about the picture type is checked after the click.
    QTest::mouseClick(Active()->ImagePage()->EditButton(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(seen);
    EXPECT_EQ(FPrompt.TakeTexts(), std::vector<std::string>{LocalText(GeneralText::zqImageFormatNotAssociatedText)});
}

TEST_F(OutsideEditorsTest, TheEditWithMenuListsTheEditorsAndCustomizeOpensTheirPage)
{
    // /bin/true and /bin/false are only listed here and never started.
    Start("[ImageEditors]\nEditorName0=First\nEditorFile0=/bin/true\nEditorName1=Second\nEditorFile1=/bin/false\n");
    const std::string icon = FDir.File("blue.ico");
    test::WriteSolidIcon(icon, {{16, 32}});
    ASSERT_TRUE(FProgram->Files().OpenFile(icon, true));
    QMenu* menu = Active()->ImagePage()->EditButton()->menu();
    ASSERT_NE(menu, nullptr);
    // Emitting the signal fills the menu without showing it.
    emit menu->aboutToShow();
    QStringList captions;
    for (QAction* item : menu->actions())
        captions << (item->isSeparator() ? "-" : item->text());
    // A separator is recorded as "-"; Customize comes after the editors.
    EXPECT_EQ(captions, (QStringList{"First", "Second", "-", "Customize"}));
    EXPECT_TRUE(menu->actions().front()->font().bold()) << "the default editor";

    bool seen = false;
    WhenModal([&seen](QWidget* modal) {
        auto* preferences = qobject_cast<PreferencesDialog*>(modal);
        ASSERT_NE(preferences, nullptr);
        EXPECT_EQ(preferences->ActivePage(), TPreferencesPage::ImageEditors);
        auto* pages = preferences->findChild<QStackedWidget*>("PageControl");
        EXPECT_EQ(pages->currentWidget()->accessibleName(), "Image editors");
        auto* tree = preferences->findChild<QTreeWidget*>("TreeView");
        EXPECT_EQ(tree->currentItem()->text(0), "Image editors");
        EXPECT_FALSE(preferences->findChild<QComboBox*>("LanguagesComboBox")->isEnabled())
            << "the language cannot change while an icon is open";
        seen = true;
    });
    menu->findChild<QAction*>("CustomizeEditorsItem")->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(OutsideEditorsTest, PreferencesWriteTheEditorsInListOrder)
{
    Start();
    const std::string program = FDir.File("fancy-paint");
    // Queued for the Add button's file dialog: the chosen program's path.
    FDialogs.Answers.push_back({{program}, 1});
    WhenModal([&](QWidget* modal) {
        auto* list = modal->findChild<QTreeWidget*>("EditorListView");
        // With no editors stored in the settings, the list starts with the two shell entries.
        ASSERT_EQ(list->topLevelItemCount(), 2) << "the two shell entries without a stored list";
        QTest::mouseClick(modal->findChild<QPushButton*>("AddButton"), Qt::LeftButton);
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->currentItem()->text(0), "fancy-paint");
        EXPECT_EQ(list->currentItem()->text(1), "fancy-paint");
        EXPECT_TRUE(modal->findChild<QPushButton*>("btnApply")->isEnabled());
        // Moving the new editor to the top makes it the default editor.
        QTest::mouseClick(modal->findChild<QPushButton*>("MoveUpButton"), Qt::LeftButton);
        QTest::mouseClick(modal->findChild<QPushButton*>("MoveUpButton"), Qt::LeftButton);
        EXPECT_FALSE(modal->findChild<QPushButton*>("MoveUpButton")->isEnabled());
        auto* name = modal->findChild<QLineEdit*>("EditCustomEditorName");
        ASSERT_TRUE(name->isEnabled());
        // Selecting all first makes the typed text replace the name.
        name->selectAll();
        QTest::keyClicks(name, "Fancy");
        // A shell entry cannot be renamed.
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_FALSE(name->isEnabled());
        EXPECT_FALSE(modal->findChild<QPushButton*>("RemoveButton")->isEnabled());
        QTest::mouseClick(modal->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    Trigger("PreferencesItem");
    // The Add dialog started in /usr/bin.
    EXPECT_EQ(FDialogs.Requests.back().Folder, "/usr/bin");
    const std::vector<TImageEditor> expected = {
        {"Fancy", program}, {"Shell Edit", "Shell\\Edit"}, {"Shell Open", "Shell\\Open"}};
    // The settings keep the list order, with the renamed editor first.
    EXPECT_EQ(ReadImageEditors(FApplication->Settings()), expected);
}

TEST_F(OutsideEditorsTest, TheFirstStartAfterAnUpdateShowsTwoPagesWithoutCancel)
{
    Start();
    bool seen = false;
    WhenModal([&seen](QWidget* modal) {
        auto* tree = modal->findChild<QTreeWidget*>("TreeView");
        QStringList pages;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            pages << tree->topLevelItem(i)->text(0);
        EXPECT_EQ(pages, (QStringList{"File Types", "Image editors"}));
        // Cancel is disabled, and the Escape check below shows that the window cannot be dismissed
        // that way either.
        EXPECT_FALSE(modal->findChild<QPushButton*>("btnCancel")->isEnabled());
        QTest::keyClick(modal, Qt::Key_Escape);
        EXPECT_TRUE(modal->isVisible()) << "Escape does not cancel either";
        QTest::mouseClick(modal->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        seen = true;
    });
    FProgram->Preferences().ShowAfterUpdate();
    EXPECT_TRUE(seen);
    seen = false;
    // Called again within the same version, it shows nothing.
    FProgram->Preferences().ShowAfterUpdate();
    EXPECT_FALSE(seen) << "once per version";
}

// The File Types page on the real XDG registrations in a temporary home.
TEST(PreferencesFileTypesTest, TicksAndUnticksRealAssociations)
{
    // Runs without the EditorTest fixture: the application is built by hand over a temporary
    // folder holding the English data files and a settings file.
    test::TempDir dir;
    fs::create_directories(dir.File("app"));
    fs::copy(test::DataPath("English"), dir.File("app/English"), fs::copy_options::recursive);
    test::WriteFileBytes(dir.File("gsm.ini"), "[GENERAL]\nCacheDefinitions=0\n");
    // The desktop-file and MIME configuration go to the temporary folders, and the MIME database
    // is not refreshed.
    XdgShellIntegration shell(dir.File("bin/glyphsmith"),
                              {dir.File("data"), dir.File("config"), /*RefreshMimeDatabase=*/false, {}});
    // Another program is the default for icons before.
    fs::create_directories(dir.File("config"));
    // Before the test, another desktop file is the default for .ico, so the test can check that it
    // comes back.
    test::WriteFileBytes(dir.File("config/mimeapps.list"), "[Default Applications]\nimage/vnd.microsoft.icon=other.desktop\n");
    test::FakeRegistry registry;
    NoInstanceChannel instances;
    Application application(dir.File("app"), dir.File("gsm.ini"), registry, shell, instances,
                            [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    application.Startup({});
    test::ScriptedDialogs dialogs;
    int applied = 0;
    {
        PreferencesDialog dialog(application, dialogs, {}, [&applied] { ++applied; });
        dialog.show();
        auto* list = dialog.findChild<QTreeWidget*>("AssocListView");
        // Four associable types are listed, with .ico first and unticked, because another program
        // is its default.
        ASSERT_EQ(list->topLevelItemCount(), 4);
        QTreeWidgetItem* ico = list->topLevelItem(0);
        EXPECT_EQ(ico->text(0), ".ico");
        EXPECT_EQ(ico->checkState(0), Qt::Unchecked);
        ico->setCheckState(0, Qt::Checked);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
        // Apply runs the callback once and writes the association right away.
        EXPECT_EQ(applied, 1);
        EXPECT_TRUE(shell.BelongsToProgram(AssociableRows()[0]));
        EXPECT_NE(test::ReadFileBytes(dir.File("config/mimeapps.list")).find("glyphsmith-ico.desktop"), std::string::npos);

        ico->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        EXPECT_FALSE(shell.BelongsToProgram(AssociableRows()[0]));
        // Unticking and pressing OK removes the program's association, and the earlier default is
        // written back into mimeapps.list.
        EXPECT_NE(test::ReadFileBytes(dir.File("config/mimeapps.list")).find("other.desktop"), std::string::npos)
            << "the earlier default comes back";
    }
    application.Shutdown();
}

} // namespace
} // namespace gs
