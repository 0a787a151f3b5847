/*
 * Tests the icon navigator dialog with real widgets. The fixture first installs a themes folder
 * and records its path in the registry, then starts the program. WithModalNavigator queues steps
 * that run once the main window shows the navigator modally, and it sets FNavigatorShown so the
 * test can check afterwards that the navigator really appeared. The other cases build the dialog
 * directly with the scripted prompt and dialogs. ExpandAndWait waits for the tree to finish
 * filling a node on a worker, because children arrive after a "Populating..." placeholder.
 */
#include "gui/app/NavigatorDialog.h"

#include "EditorTestSupport.h"
#include "platform/LibZipArchiver.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>

namespace gs::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder (FDir), scripted prompt and dialogs, and registry values
// through the EditorTest base.
class NavigatorWindowTest : public EditorTest {
protected:
    // Installs the icon-theme product through the registry stand-in, with
    // one theme "Aqua" holding two icons and a library.
    void InstallIconThemes()
    {
        // The product folder sits inside the test folder, and its path is stored under the
        // registry value "Path".
        const fs::path product = FDir.Path() / "Glyphcrate";
        FRegistry.SetValue(RegistryRoot::LocalMachine, "Software\\Harrowgate\\Deskcraft\\Glyphcrate", "Path",
                           product.string());
        const fs::path aqua = product / "Themes" / "Aqua";
        fs::create_directories(aqua);
        // Only the theme "Aqua" gets package info; the edit test reads its Author line back as
        // "Ann".
        WriteFileBytes(aqua / "Aqua.gctheme", "[Package Info]\nAuthor=Ann\nComments=Blue\n");
        // All three files are copies of one real icon, so each of them can be read as an icon.
        for (const char* name : {"Aqua_Folder.ico", "Aqua.ico", "icons.icl"})
            fs::copy_file(TestDataPath("icons/png_colour_types.ico"), aqua / name);
    }
    fs::path Themes() const { return FDir.Path() / "Glyphcrate" / "Themes"; }
    // What a navigator shown outside the main window reaches: the scripted user.
    NavigatorServices Services()
    {
        // Only the prompt and file dialogs are set; every other service keeps its default value.
        NavigatorServices services;
        services.Prompt = &FPrompt;
        services.Dialogs = &FDialogs;
        return services;
    }

    // Runs `steps` on the navigator once the main window has shown it
    // modally; the navigator is closed afterwards if the steps left it open.
    void WithModalNavigator(std::function<void(NavigatorDialog&)> steps)
    {
        // The timer must be queued before the call that opens the navigator, because it fires
        // inside that modal event loop; if it fires with no modal navigator, the steps are skipped
        // and FNavigatorShown stays false.
        QTimer::singleShot(0, [this, steps = std::move(steps)] {
            auto* navigator = qobject_cast<NavigatorDialog*>(QApplication::activeModalWidget());
            FNavigatorShown = navigator != nullptr;
            if (navigator == nullptr)
                return;
            steps(*navigator);
            // Rejecting ends the modal loop so the triggering call returns, even when a failed
            // ASSERT left the steps early.
            if (navigator->isVisible())
                navigator->reject();
        });
    }

    // Returns the first direct child whose caption matches, or nullptr; it does not search deeper.
    static QTreeWidgetItem* ChildItem(QTreeWidgetItem* parent, const QString& caption)
    {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == caption)
                return parent->child(i);
        return nullptr;
    }
    static QStringList Captions(QTreeWidgetItem* parent)
    {
        QStringList captions;
        for (int i = 0; i < parent->childCount(); ++i)
            captions << parent->child(i)->text(0);
        return captions;
    }
    // Expands the item with the keyboard and waits until its node is filled.
    static bool ExpandAndWait(NavigatorDialog& navigator, QTreeWidgetItem* item)
    {
        // The item is made current first, so the Right key expands that item and not some other
        // one.
        navigator.TreeView()->setCurrentItem(item);
        QTest::keyClick(navigator.TreeView(), Qt::Key_Right);
        return QTest::qWaitFor([&navigator, item] {
            // Done only when no worker is filling, the node has children, and the first child is
            // no longer the placeholder; qWaitFor gives up after its default timeout.
            return !navigator.Tree().Populating() && item->childCount() > 0 &&
                   item->child(0)->text(0) != "Populating...";
        });
    }

    // Written by the queued steps and read after Trigger returns.
    bool FNavigatorShown = false;
};

TEST_F(NavigatorWindowTest, FillsFromTheThemeFolderAndOpensTheChosenIcon)
{
    InstallIconThemes();
    Start();
    ASSERT_TRUE(Action("NavigatorToolButton")->isEnabled());
    QStringList themes, icons;
    bool themeStayedOpen = false;
    WithModalNavigator([&](NavigatorDialog& navigator) {
        EXPECT_EQ(navigator.windowTitle(), "Icon Navigator");
        QTreeWidget* tree = navigator.TreeView();
        QTreeWidgetItem* root = tree->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->text(0), "Glyphcrate Themes");
        EXPECT_TRUE(root->isSelected()) << "the root is selected when the window shows";
        // Before it is expanded, the root holds only the placeholder child.
        EXPECT_EQ(Captions(root), QStringList{"Populating..."});
        ASSERT_TRUE(ExpandAndWait(navigator, root));
        themes = Captions(root);

        // A double click on a theme expands it and leaves the window open.
        QTreeWidgetItem* aqua = ChildItem(root, "Aqua");
        ASSERT_NE(aqua, nullptr);
        const QRect rect = tree->visualItemRect(aqua);
        // The events of a real double click: a click, then a second press
        // that comes as a double click, then its release.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, rect.center());
        // Aqua holds three entries to fill: the two icons and the library.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator.Tree().Populating() && Captions(aqua).size() == 3; }));
        themeStayedOpen = navigator.isVisible() && aqua->isExpanded();
        icons = Captions(aqua);
        // Each node tells screen readers its caption.
        EXPECT_EQ(aqua->child(0)->data(0, Qt::AccessibleTextRole).toString(), aqua->child(0)->text(0));

        // Enter on an icon closes the window with OK.
        QTreeWidgetItem* folder = ChildItem(aqua, "Folder");
        ASSERT_NE(folder, nullptr);
        tree->clearSelection();
        tree->setCurrentItem(folder);
        // The result path follows the current item before any key is pressed.
        EXPECT_EQ(navigator.ResultPath(), (Themes() / "Aqua" / "Aqua_Folder.ico").string());
        // Return accepts the dialog, and the main window then opens that path as a document.
        QTest::keyClick(tree, Qt::Key_Return);
    });
    Trigger("FileOpenItem");
    ASSERT_TRUE(FNavigatorShown) << "File > Open shows the navigator when themes are installed";
    EXPECT_EQ(themes, QStringList{"Aqua"});
    EXPECT_EQ(icons, (QStringList{"Aqua", "Folder", "Icon library"}));
    EXPECT_TRUE(themeStayedOpen);
    // No classic file dialog was asked for along the way.
    EXPECT_TRUE(FDialogs.Requests.empty());
    // The main window opened the chosen icon as a document.
    ASSERT_EQ(FWindow->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(FProgram->Manager().Count(), 1);
}

TEST_F(NavigatorWindowTest, AThemePackageChosenWithBrowseIsInstalledSelectedAndTheWindowCloses)
{
    InstallIconThemes();
    // A package holding the theme "Dusk".
    const fs::path packed = FDir.Path() / "packed";
    fs::create_directories(packed / "Dusk");
    WriteFileBytes(packed / "Dusk" / "Dusk.gctheme", "[Package Info]\nAuthor=Dan\n");
    fs::copy_file(TestDataPath("icons/png_colour_types.ico"), packed / "Dusk" / "Dusk.ico");
    const fs::path archive = FDir.Path() / "downloads" / "Dusk.zip";
    fs::create_directories(archive.parent_path());
    // Zips the folder holding "Dusk" into a downloads folder outside the themes folder, so only an
    // install can put it there.
    LibZipArchiver(FPrompt).ZipFiles(archive, packed);
    Start();

    QStringList filledBefore, rebuilt;
    QString selected;
    bool closed = false;
    WithModalNavigator([&](NavigatorDialog& navigator) {
        QTreeWidgetItem* root = navigator.TreeView()->topLevelItem(0);
        ASSERT_TRUE(ExpandAndWait(navigator, root));
        filledBefore = Captions(root);
        // Browse starts in the folder of the one node selected.
        QTreeWidgetItem* aqua = ChildItem(root, "Aqua");
        ASSERT_NE(aqua, nullptr);
        // Clearing the selection first leaves exactly one selected node, which is the case in
        // which Browse starts in that node's folder.
        navigator.TreeView()->clearSelection();
        navigator.TreeView()->setCurrentItem(aqua);
        aqua->setSelected(true);
        // Queues the answer the scripted file dialog gives to its next request: the archive's
        // path.
        FDialogs.Answers.push_back({{archive.string()}, 1});
        QTest::mouseClick(navigator.findChild<QPushButton*>("BrowseButton"), Qt::LeftButton);
        // Read right after the click, because installing, rebuilding and closing all happen inside
        // the click's handling.
        closed = !navigator.isVisible() && navigator.result() == QDialog::Rejected;
        // The tree was built again: the themes wait to be filled, and the
        // installed theme's folder is found as the node that shows it.
        QTreeWidgetItem* current = navigator.TreeView()->currentItem();
        rebuilt = Captions(navigator.TreeView()->topLevelItem(0));
        selected = current != nullptr && current->isSelected() ? current->text(0) : QString();
        // After the rebuild the theme folders are not filled yet, so looking up the new theme's
        // folder gives the root node.
        EXPECT_EQ(navigator.Tree().FindFolder((Themes() / "Dusk").string()), navigator.Tree().Root());
    });
    Trigger("FileOpenItem");
    ASSERT_TRUE(FNavigatorShown);
    ASSERT_EQ(FDialogs.Requests.size(), 1u);
    // The folder given to the dialog ends with a separator.
    EXPECT_EQ(FDialogs.Requests[0].Folder, (Themes() / "Aqua").string() + "/");
    EXPECT_EQ(filledBefore, QStringList{"Aqua"});
    EXPECT_TRUE(fs::exists(Themes() / "Dusk" / "Dusk.gctheme")) << "the package is installed into the theme folder";
    EXPECT_TRUE(fs::exists(Themes() / "Dusk" / "Dusk.ico"));
    EXPECT_TRUE(closed) << "the navigator closes with Cancel, so that nothing more is opened";
    EXPECT_EQ(rebuilt, QStringList{"Populating..."});
    EXPECT_EQ(selected, "Glyphcrate Themes");
}

TEST_F(NavigatorWindowTest, ClosingWhileAThemeIsFillingStopsTheWorkers)
{
    InstallIconThemes();
    // A theme large enough that closing the window finds its worker busy.
    const fs::path big = Themes() / "Big";
    fs::create_directories(big);
    WriteFileBytes(big / "Big.gctheme", "");
    // 40 folders of 100 empty files each, 4000 in all, so that filling "Big" takes long enough to
    // still be running when the dialog closes.
    for (int i = 0; i < 40; ++i) {
        fs::create_directories(big / std::to_string(i));
        for (int j = 0; j < 100; ++j)
            WriteFileBytes(big / std::to_string(i) / ("Big_" + std::to_string(j) + ".ico"), "");
    }
    Start();

    // Created on the heap with the main window as parent, so the test can delete it at a moment it
    // chooses.
    auto* navigator = new NavigatorDialog(*FApplication, Services(),
                                          FWindow);
    navigator->show();
    QTreeWidgetItem* root = navigator->TreeView()->topLevelItem(0);
    ASSERT_TRUE(ExpandAndWait(*navigator, root));
    QTreeWidgetItem* bigItem = ChildItem(root, "Big");
    ASSERT_NE(bigItem, nullptr);
    navigator->TreeView()->setCurrentItem(bigItem);
    QTest::keyClick(navigator->TreeView(), Qt::Key_Right);
    // The fill has to be running at the moment of the close, otherwise the test would not cover
    // stopping a worker.
    ASSERT_TRUE(navigator->Tree().Populating());

    QElapsedTimer closing;
    closing.start();
    // reject is synchronous; every check after it describes the state right at the close.
    navigator->reject();
    const qint64 closeMs = closing.elapsed();
    EXPECT_EQ(navigator->Tree().WorkerCount(), 0u);
    EXPECT_FALSE(navigator->Tree().Populating());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is reset";
    const int shown = bigItem->childCount();
    // Handles events for 100 ms, so that any results a worker had queued would arrive now.
    QTest::qWait(100);
    EXPECT_EQ(bigItem->childCount(), shown) << "no node is added after the close";
    std::cout << "closing during a fill of 4000 icons took " << closeMs << " ms\n";

    // Gone with work perhaps still queued for it: nothing may call into it.
    delete navigator;
    // Events handled after the delete would reach a destroyed dialog if any queued work still
    // pointed at it.
    QTest::qWait(50);
}

TEST_F(NavigatorWindowTest, EditOnAThemeHandsBackTheThemeFile)
{
    InstallIconThemes();
    Start();
    NavigatorDialog navigator(*FApplication, Services(), FWindow);
    navigator.show();
    QTreeWidgetItem* root = navigator.TreeView()->topLevelItem(0);
    ASSERT_TRUE(ExpandAndWait(navigator, root));
    QTreeWidgetItem* aqua = ChildItem(root, "Aqua");
    ASSERT_NE(aqua, nullptr);
    navigator.TreeView()->clearSelection();
    navigator.TreeView()->setCurrentItem(aqua);
    auto* author = navigator.findChild<QLabel*>("EditSkinAuthor");
    ASSERT_NE(author, nullptr);
    EXPECT_EQ(author->text(), "Ann");
    // The label stays disabled because the theme file has no e-mail line.
    EXPECT_FALSE(navigator.findChild<QLabel*>("EditAuthorsEmail")->isEnabled()) << "no e-mail in the theme";
    auto* edit = navigator.findChild<QPushButton*>("ButtonOpen");
    ASSERT_TRUE(edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(navigator.result(), QDialog::Accepted);
    EXPECT_EQ(navigator.ResultPath(), (Themes() / "Aqua" / "Aqua.gctheme").string());
    // A single selection hands back one file name, the same as ResultPath.
    EXPECT_EQ(navigator.SelectedFileNames(), std::vector<std::string>{navigator.ResultPath()});
}

TEST_F(NavigatorWindowTest, ApplyStartsTheProductsProgramOnTheTheme)
{
    InstallIconThemes();
    // The product's program: a script that writes down its arguments.
    const fs::path product = FDir.Path() / "Glyphcrate";
    const fs::path written = FDir.Path() / "arguments.txt";
    // The script writes each argument followed by "|" into arguments.txt, so the expected text is
    // "/a|", then the theme file, then "|".
    WriteFileBytes(product / "glyphcrate.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + written.string() + "'\n");
    // Without execute permission the program could not be started.
    fs::permissions(product / "glyphcrate.sh", fs::perms::owner_all);
    FRegistry.SetValue(RegistryRoot::LocalMachine, "Software\\Harrowgate\\Deskcraft\\Glyphcrate", "Exe",
                       "glyphcrate.sh");
    Start();
    bool applyEnabled = false;
    WithModalNavigator([&](NavigatorDialog& navigator) {
        QTreeWidgetItem* root = navigator.TreeView()->topLevelItem(0);
        EXPECT_FALSE(navigator.findChild<QPushButton*>("ButtonSetAsActive")->isEnabled()) << "not for the root";
        ASSERT_TRUE(ExpandAndWait(navigator, root));
        navigator.TreeView()->clearSelection();
        navigator.TreeView()->setCurrentItem(ChildItem(root, "Aqua"));
        auto* apply = navigator.findChild<QPushButton*>("ButtonSetAsActive");
        applyEnabled = apply->isEnabled();
        QTest::mouseClick(apply, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                std::error_code error;
                // The error_code overload reports a file that does not exist yet instead of
                // throwing; the wait is up to 10000 ms, because the program runs as a separate
                // process.
                return fs::file_size(written, error) > 0 && !error;
            },
            10000));
    });
    // The toolbar button also opens the navigator modally, so the queued steps run there.
    Trigger("NavigatorToolButton");
    ASSERT_TRUE(FNavigatorShown);
    EXPECT_TRUE(applyEnabled);
    EXPECT_EQ(ReadFileBytes(written), "/a|" + (Themes() / "Aqua" / "Aqua.gctheme").string() + "|");
}

TEST_F(NavigatorWindowTest, DeleteAsksForTheThemesFolderAndRebuildsTheTree)
{
    InstallIconThemes();
    fs::create_directories(Themes() / "Bronze");
    WriteFileBytes(Themes() / "Bronze" / "Bronze.gctheme", "");
    Start();
    NavigatorDialog navigator(*FApplication, Services(), FWindow);
    navigator.show();
    QTreeWidget* tree = navigator.TreeView();
    ASSERT_TRUE(ExpandAndWait(navigator, tree->topLevelItem(0)));
    // The root itself cannot be deleted.
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_FALSE(navigator.findChild<QAction*>("ToolButtonDeleteSkin")->isEnabled());

    tree->clearSelection();
    tree->setCurrentItem(ChildItem(tree->topLevelItem(0), "Aqua"));
    // The Yes answer is queued before the key press, because the prompt is asked during the Delete
    // handling.
    FPrompt.Answers.push_back(PromptAnswer::Yes);
    QTest::keyClick(tree, Qt::Key_Delete);
    ASSERT_EQ(FPrompt.Asked.size(), 1u);
    EXPECT_EQ(FPrompt.Asked[0].Caption, "Delete the contents of this directory?");
    // The prompt text is the theme's folder, ending with a separator.
    EXPECT_EQ(FPrompt.Asked[0].Text, (Themes() / "Aqua").string() + "/");
    EXPECT_FALSE(fs::exists(Themes() / "Aqua"));
    EXPECT_TRUE(fs::exists(Themes() / "Bronze"));
    // With the selected theme gone, the name label falls back to "UNDEFINED".
    EXPECT_EQ(navigator.findChild<QLabel*>("EditSkinName")->text(), "UNDEFINED");

    // The tree was rebuilt: filled again, it lists what is left.
    ASSERT_EQ(Captions(tree->topLevelItem(0)), QStringList{"Populating..."});
    ASSERT_TRUE(ExpandAndWait(navigator, tree->topLevelItem(0)));
    EXPECT_EQ(Captions(tree->topLevelItem(0)), QStringList{"Bronze"});
}

TEST_F(NavigatorWindowTest, WithoutIconThemesOpenUsesTheDialogAndTheButtonOffersTheProduct)
{
    Start();
    // An empty answer for the open dialog, so nothing is opened.
    FDialogs.Answers.push_back({});
    Trigger("FileOpenItem");
    EXPECT_EQ(FDialogs.Requests.size(), 1u) << "the classic open dialog";

    // No declines the download, so the only effect is the prompt itself.
    FPrompt.Answers.push_back(PromptAnswer::No);
    Trigger("NavigatorToolButton");
    ASSERT_EQ(FPrompt.Asked.size(), 1u);
    EXPECT_EQ(FPrompt.Asked[0].Caption, "Caution");
    EXPECT_EQ(FPrompt.Asked[0].Text,
              "Glyphsmith cannot perform the requested operation because Glyphcrate is not installed on your "
              "computer.\nTo download Glyphcrate please visit its website at: https://glyphcrate.example.org "
              "\n\nDo you want to download Glyphcrate now?");
}

TEST_F(NavigatorWindowTest, TheClassicChoiceKeepsTheOpenDialog)
{
    InstallIconThemes();
    // Starts with this setting in the settings text, which turns the navigator off even though
    // themes are installed.
    Start("ClassicOpenSkin=1\n");
    FDialogs.Answers.push_back({});
    Trigger("FileOpenItem");
    EXPECT_EQ(FDialogs.Requests.size(), 1u);
}

} // namespace
} // namespace gs::test
