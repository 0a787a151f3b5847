/*
 * Each test opens an icon of three formats (16, 20 and 48 pixels, half-transparent red), triggers
 * an export entry from the menu and answers the modal dialog from a zero-delay timer. The callback
 * types into the dialog's fields as a user would, checks when OK becomes enabled and accepts.
 * Afterwards the test compares the tree of written files, reads pictures back and inspects the
 * last prompt the export showed.
 */
#include "EditorTestSupport.h"

#include "core/imaging/ImageFormatConversions.h"
#include "gui/operations/IconSetExportDialog.h"
#include "support/IconTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

// File > Export > Icon theme sizes and Web icons, driven through the menu and
// the dialog's widgets.
namespace gs {
namespace {

namespace fs = std::filesystem;

class IconSetExportTest : public test::EditorTest {
protected:
    // Opens an icon of 16, 20 and 48 pixels.
    void OpenIcon()
    {
        Start();
        const std::string icon = FDir.File("sizes.ico");
        test::WriteSolidIcon(icon, {{16, 32}, {20, 32}, {48, 32}}, {0, 0, 255, 128});
        // The result of OpenFile is not checked here. The tests that follow rely on the opened
        // icon being the active document.
        FProgram->Files().OpenFile(icon, true);
    }

    // Triggers the menu entry and lets `fill` answer the dialog it shows.
    void RunDialog(const char* item, const std::function<void(IconSetExportDialog&)>& fill)
    {
        bool shown = false;
        // The zero-delay timer fires from the event loop the modal dialog runs, so `fill` sees the
        // dialog while Trigger is still inside it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<IconSetExportDialog*>(QApplication::activeModalWidget());
            // An ASSERT inside the lambda leaves only the lambda, so `shown` stays false and the
            // EXPECT_TRUE after Trigger reports it.
            ASSERT_NE(dialog, nullptr);
            shown = true;
            fill(*dialog);
        });
        Trigger(item);
        EXPECT_TRUE(shown) << item;
    }

    static void Type(QWidget* field, const QString& text)
    {
        field->setFocus();
        // Ctrl+A selects the whole text and Delete clears it, so the typed text replaces the
        // field's old value.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    template <typename Control>
    static Control* Child(QWidget& dialog, const char* name)
    {
        auto* control = dialog.findChild<Control*>(name);
        // EXPECT rather than ASSERT lets Child be used inside expressions. A missing control is
        // reported by name and comes back as null.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
};

std::set<std::string> Tree(const fs::path& folder)
{
    std::set<std::string> files;
    // Paths are kept relative to `folder` and in a set, so the comparison ignores the order of the
    // directory walk. A folder that does not exist makes the iterator throw.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

TEST_F(IconSetExportTest, TheExportMenuHoldsTheImageAndBothSets)
{
    OpenIcon();
    auto* menu = FWindow->findChild<QMenu*>("ExportMenu");
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (QAction* action : menu->actions())
        names << action->objectName();
    // The menu holds exactly these three entries, in this order, and every one is enabled once an
    // icon is open.
    EXPECT_EQ(names, (QStringList{"ExportImageItem", "ExportIconThemeItem", "ExportWebIconsItem"}));
    for (QAction* action : menu->actions())
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(IconSetExportTest, IconThemeSizesWriteTheTreeUnderTheChosenFolder)
{
    OpenIcon();
    const fs::path folder = FDir.Path() / "icons";
    // This answer is queued for the folder request that the Browse button makes.
    FDialogs.Answers.push_back({{folder.string()}, 1});
    RunDialog("ExportIconThemeItem", [&](IconSetExportDialog& dialog) {
        for (const char* name : {"FolderEdit", "BrowseButton", "NameEdit", "ContextComboBox"})
            EXPECT_FALSE(Child<QWidget>(dialog, name)->accessibleName().isEmpty()) << name;
        QPushButton* ok = Child<QPushButton>(dialog, "OKButton");
        EXPECT_FALSE(ok->isEnabled()) << "no folder yet";
        QTest::mouseClick(Child<QPushButton>(dialog, "BrowseButton"), Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(dialog, "FolderEdit")->text().toStdString(), folder.string());
        // The name starts as the icon file's name without its extension.
        EXPECT_EQ(Child<QLineEdit>(dialog, "NameEdit")->text(), "sizes") << "the icon's name at first";
        Type(Child<QLineEdit>(dialog, "NameEdit"), "bad/name");
        EXPECT_FALSE(ok->isEnabled()) << "a name with a slash";
        Type(Child<QLineEdit>(dialog, "NameEdit"), "org.example.Sizes");
        Child<QComboBox>(dialog, "ContextComboBox")->setCurrentText("mimetypes");
        ASSERT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // Each of the three formats is written as hicolor/<size>x<size>/<context>/<name>.png.
    EXPECT_EQ(Tree(folder), (std::set<std::string>{"hicolor/16x16/mimetypes/org.example.Sizes.png",
                                                   "hicolor/20x20/mimetypes/org.example.Sizes.png",
                                                   "hicolor/48x48/mimetypes/org.example.Sizes.png"}));
    EXPECT_EQ(ReadImageFile((folder / "hicolor/48x48/mimetypes/org.example.Sizes.png").string()).Width(), 48);
    ASSERT_FALSE(FPrompt.Asked.empty());
    // The export still raises a prompt whose text names the 20-pixel size.
    EXPECT_NE(FPrompt.Asked.back().Text.find("no folder for 20 pixels"), std::string::npos)
        << FPrompt.Asked.back().Text;
}

TEST_F(IconSetExportTest, WebIconsWriteTheSetOnTheChosenBackgroundAndShowTheLinks)
{
    OpenIcon();
    const fs::path folder = FDir.Path() / "site";
    RunDialog("ExportWebIconsItem", [&](IconSetExportDialog& dialog) {
        Type(Child<QLineEdit>(dialog, "FolderEdit"), QString::fromStdString(folder.string()));
        QPushButton* ok = Child<QPushButton>(dialog, "OKButton");
        Type(Child<QLineEdit>(dialog, "BackgroundEdit"), "green");
        // A colour name is refused: only #RRGGBB enables OK.
        EXPECT_FALSE(ok->isEnabled()) << "not #RRGGBB";
        Type(Child<QLineEdit>(dialog, "BackgroundEdit"), "#00FF00");
        ASSERT_TRUE(ok->isEnabled());
        // Return accepts the dialog as a click on OK would.
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_EQ(Tree(folder), (std::set<std::string>{"favicon.ico", "apple-touch-icon.png", "icon-192.png", "icon-512.png",
                                                   "site.webmanifest"}));
    // favicon.ico holds 16, 32 and 48 pixels at 32 bits, a set that is not the same as the icon's
    // own 16, 20 and 48.
    EXPECT_EQ(test::FormatsOf(folder / "favicon.ico"), (std::vector<test::TFormat>{{16, 32}, {32, 32}, {48, 32}}));
    // Half-transparent red on green.
    const TBitmap touch = ReadImageFile((folder / "apple-touch-icon.png").string());
    EXPECT_EQ(touch.Width(), 180);
    // The icon's red 255 at alpha 128 gives red 128, and green 255 shows through by 255 - 128 =
    // 127, so the opaque pixel is blue 0, green 127, red 128.
    EXPECT_EQ(touch.Pixel(5, 5), (TRGBQuad{0, 127, 128, 255}));
    ASSERT_FALSE(FPrompt.Asked.empty());
    // The final prompt shows the HTML link to the manifest at the site root.
    EXPECT_NE(FPrompt.Asked.back().Text.find("<link rel=\"manifest\" href=\"/site.webmanifest\">"),
              std::string::npos);
}

} // namespace
} // namespace gs
