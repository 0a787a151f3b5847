// The Qt sides of the core's seams: the replace confirmation and the clipboard.

#include "gui/app/ReplaceDialog.h"
#include "gui/toolkit/QtClipboard.h"

#include "support/AppTestSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace gs {
namespace {

// With the fourth question field false, both to-all buttons stay hidden; with it true,
// DialogReplacePrompt maps a click on YesToAllButton to PromptAnswer::YesToAll.
TEST(ReplaceFileDialogTest, ButtonsFollowTheOfferToAll)
{
    test::TempDir folder;
    test::WriteFileBytes(folder.File("target.png"), "1234");
    const ReplaceQuestion single{ReplaceQuestion::Form::Replace, folder.File("target.png"), folder.File("target.png"),
                                 false, true};
    ReplaceFileDialog dialog(single);
    EXPECT_EQ(dialog.windowTitle(), "Confirm File Replace");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("YesToAllButton")->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.findChild<QPushButton*>("NoToAllButton")->isVisibleTo(&dialog));
    // The size label shows the existing file's byte count, so the four bytes written above read "4
    // bytes".
    EXPECT_EQ(dialog.findChild<QLabel*>("ExistingFileSizeLabel")->text(), "4 bytes");
    EXPECT_EQ(dialog.findChild<QLabel*>("LabelGeneralFileNameInfo")->text().toStdString(),
              "Folder '" + folder.Path().filename().string() + "' already contains a file named 'target.png'.");
    // The Replace form has no WithThisOneLabel child at all, not merely a hidden one.
    EXPECT_EQ(dialog.findChild<QLabel*>("WithThisOneLabel"), nullptr);

    const ReplaceQuestion many{ReplaceQuestion::Form::Replace, folder.File("target.png"), folder.File("target.png"),
                               true, false};
    // AskReplace shows the dialog modally and blocks, so the click is queued on a zero-delay timer
    // that fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        shown->findChild<QPushButton*>("YesToAllButton")->click();
    });
    DialogReplacePrompt prompt(nullptr);
    EXPECT_EQ(prompt.AskReplace(many), PromptAnswer::YesToAll);
}

TEST(ReplaceFileDialogTest, TheDeleteFormNamesTheFileAndItsFolder)
{
    test::TempDir folder;
    test::WriteFileBytes(folder.File("old.png"), "12");
    ReplaceFileDialog dialog({ReplaceQuestion::Form::Delete, folder.File("old.png"), folder.File("old.png"), true, true});
    EXPECT_EQ(dialog.findChild<QLabel*>("LabelGeneralFileNameInfo")->text().toStdString(),
              "File 'old.png' in folder '" + folder.Path().filename().string() + "' is about to be deleted.");
    EXPECT_EQ(dialog.findChild<QLabel*>("WouldYouLikeLabel")->text(), "Would you like to delete the 'old.png' file?");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("NoToAllButton")->isVisibleTo(&dialog));
}

TEST(QtClipboardTest, APictureWithItsFileComesBackFromTheClipboard)
{
    // The picture goes on the clipboard with its file path as text, yet FileList stays empty: the
    // path is offered only as text.
    PutPictureOnClipboard(test::SolidPicture(5, {10, 20, 30, 255}), "/icons/Icon0.png");
    const QtClipboardSource clipboard;
    EXPECT_EQ(clipboard.Text(), "/icons/Icon0.png");
    EXPECT_TRUE(clipboard.FileList().empty());
    TBitmap picture;
    ASSERT_TRUE(clipboard.GetBitmap(picture));
    EXPECT_EQ(picture.Width(), 5);
    // The 5x5 picture comes back with the exact colour and alpha given to SolidPicture, checked
    // here at its centre pixel.
    EXPECT_EQ(picture.Pixel(2, 2), (TRGBQuad{10, 20, 30, 255}));
}

} // namespace
} // namespace gs
