/*
 * Drives `TSkinManager` through the fixture's fake windows, host and prompt, with real icon files
 * in a temporary folder. Opening converts a file into a work folder under "temp", lists the
 * document, creates and finishes its window, and records it among the opened skins on disk. Saving
 * writes the work folder back into the icon. Closing asks about unsaved or uncoloured changes,
 * removes the work folder and adds the file to the recent list. A work folder left behind after a
 * discard is offered for recovery on the next open, and the cases fix the order of window calls
 * and prompts along each path.
 */
#include "core/app/SkinManager.h"

#include "SkinManagerTestSupport.h"
#include "core/app/ApplicationIdentity.h"
#include "core/icons/BitmapList.h"
#include "support/RecolourTestSupport.h"
#include "core/app/IconFormatList.h"
#include "core/base/LocalStrings.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/IconDocument.h"
#include "core/icons/IconProcessingMultiResIcon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gs {
namespace {

namespace fs = std::filesystem;

// Loads the icon back from disk and counts its formats, to check what a save really wrote.
std::size_t FormatCount(const std::string& icon)
{
    TMultiResIcon read;
    EXPECT_TRUE(read.LoadFromFile(icon));
    return read.Count();
}

class SkinManagerTest : public test::SkinManagerTestBase {};

// Opening only to look must leave the document unmodified, active and numbered from 1. The work
// folder is named after the icon with an "app_" prefix, and the window is created and then
// finished. One `SkinOpened` message carries the source path.
TEST_F(SkinManagerTest, OpensAnIconIntoAWorkFolderWithoutMarkingItModified)
{
    const std::string icon = MakeIcon("app.ico");
    std::vector<std::string> sent;
    FManager->SetTextMessageSender([&sent](const std::string& text) { sent.push_back(text); });

    TSkinFile* document = FManager->Open(icon);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->DocumentType(), IconDocumentType);
    EXPECT_EQ(document->SourceFileName(), icon);
    EXPECT_FALSE(document->Modified()) << "only looking at an icon asks nothing on closing";
    EXPECT_EQ(FManager->Active(), document);
    EXPECT_EQ(FManager->ActiveName(), icon);
    EXPECT_EQ(FManager->Number(*document), 1);
    EXPECT_EQ(IconFormatSections(*document), (std::vector<std::string>{"Icon0", "Icon1", "Icon2"}));
    EXPECT_TRUE(document->FileName().starts_with(FDir.File("temp") + "/app_"));
    EXPECT_EQ(FWindows.Calls, (std::vector<std::string>{"create app.ico", "finish app.ico"}));
    EXPECT_EQ(OpenedSkinsOnDisk(), std::vector<std::string>{icon});
    EXPECT_EQ(sent, std::vector<std::string>{"<SkinOpened><" + icon + ">"});
    EXPECT_TRUE(FPrompt.Asked.empty());
}

// Both connections of a listed document point at the fixture host. Edits send messages only for
// the active document: erasing a section there sends `DeleteSection`, then `Reload`.
TEST_F(SkinManagerTest, OpenedDocumentsReportToTheListHostsAndOnlyTheActiveOneAnnouncesEdits)
{
    std::vector<std::string> sent;
    FManager->SetTextMessageSender([&sent](const std::string& text) { sent.push_back(text); });
    TSkinFile* first = FManager->Open(MakeIcon("a.ico"));
    TSkinFile* second = FManager->Open(MakeIcon("b.ico"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Connections().Listener, &FHost);
    EXPECT_EQ(first->Connections().Dialogs, &FHost);
    sent.clear();

    FManager->SetActive(second);
    first->EraseSection("Icon2");
    EXPECT_TRUE(sent.empty()) << "edits of a document in the background are not announced";
    second->EraseSection("Icon2");
    EXPECT_EQ(sent, (std::vector<std::string>{"<DeleteSection><Icon2>", "<Reload>"}));
}

// The same file reached through "sub/.." or through a symlink returns the open document and only
// brings its window to the front. App.ico differs by case, so it is another file with its own
// document, and a name in another case that matches no listed document finds nothing.
TEST_F(SkinManagerTest, TheSameFileTwiceIsOneDocumentButLetterCaseMakesAnotherFile)
{
    const std::string icon = MakeIcon("app.ico");
    const std::string other = MakeIcon("App.ico");
    fs::create_directories(FDir.File("sub"));
    TSkinFile* first = FManager->Open(icon);

    FWindows.Calls.clear();
    EXPECT_EQ(FManager->Open(FDir.File("sub/../app.ico")), first);
    EXPECT_EQ(FWindows.Calls, std::vector<std::string>{"front app.ico"});
    fs::create_symlink(icon, FDir.File("link.ico"));
    EXPECT_EQ(FManager->Open(FDir.File("link.ico")), first);

    TSkinFile* second = FManager->Open(other);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(FManager->Count(), 2);
    EXPECT_EQ(FManager->Find(other), second);
    EXPECT_EQ(FManager->Find(FDir.File("APP.ICO")), nullptr);
}

// Each untitled icon keeps its untitled name, gets a separate work folder and starts with the
// template's formats. Untitled names are recorded among the opened skins too.
TEST_F(SkinManagerTest, UntitledIconsStartFromTheTemplateEachInAFolderOfItsOwn)
{
    TSkinFile* first = FManager->Open("Undefined1.ico");
    TSkinFile* second = FManager->Open("Undefined2.ico");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->SourceFileName(), "Undefined1.ico");
    EXPECT_NE(ExtractFilePath(first->FileName()), ExtractFilePath(second->FileName()));
    EXPECT_FALSE(IconFormatSections(*first).empty());
    EXPECT_EQ(FManager->Number(*second), 2);
    EXPECT_EQ(OpenedSkinsOnDisk(), (std::vector<std::string>{"Undefined1.ico", "Undefined2.ico"}));
}

// A work folder that an earlier run left for the same icon, with one format
// fewer than the icon has.
class RecoveryTest : public SkinManagerTest {
protected:
    // Builds in the manager's temp folder the work folder an open would make, then erases Icon2
    // and writes it. The leftover then holds 2 formats against the icon's 3, which shows whether
    // an open reused it.
    std::string LeaveWorkFolder(const std::string& icon)
    {
        const std::string document = IconToDocument(icon, false, FDir.File("temp") + "/", test::WriteOptions);
        TSkinFile left(document, DetectDocumentMode);
        left.EraseSection("Icon2");
        left.UpdateFile();
        return document;
    }
};

// Each row uses its own icon, named from the first letter of the row name (recoverY, recoverN,
// recoverC), so one row's document does not answer for the next. Yes reuses the leftover folder
// with its 2 formats. No rebuilds from the icon with 3 and deletes the leftover. Cancel opens
// nothing and keeps the leftover.
TEST_F(RecoveryTest, AskedWhenAnEarlierRunLeftAWorkFolder)
{
    struct {
        const char* Name;
        PromptAnswer Answer;
        bool Opened;
        std::size_t Formats;
        bool LeftoverKept;
    } const rows[] = {
        {"Yes reuses the leftover", PromptAnswer::Yes, true, 2, true},
        {"No starts from the saved file", PromptAnswer::No, true, 3, false},
        {"Cancel opens nothing", PromptAnswer::Cancel, false, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string icon = MakeIcon(std::string("recover") + row.Name[0] + ".ico");
        const std::string leftover = LeaveWorkFolder(icon);
        FPrompt.Answers = {row.Answer};

        TSkinFile* document = FManager->Open(icon);
        ASSERT_EQ(FPrompt.Asked.size(), 1u);
        // The question is the localized recovery text, asked once with Yes, No and Cancel.
        EXPECT_EQ(FPrompt.Asked[0].Text, LocalText(GeneralText::zqTegumentRecoveryText));
        EXPECT_EQ(FPrompt.Asked[0].Caption, "Skin curently edited or available for recovery!");
        EXPECT_EQ(FPrompt.Asked[0].Buttons, PromptButtons::YesNoCancel);
        FPrompt.Asked.clear();
        EXPECT_EQ(document != nullptr, row.Opened);
        if (document != nullptr) {
            EXPECT_EQ(IconFormatSections(*document).size(), row.Formats);
            // Only Yes keeps the leftover's path as the work file.
            EXPECT_EQ(document->FileName() == leftover, row.Answer == PromptAnswer::Yes);
            EXPECT_FALSE(document->Modified());
        }
        EXPECT_EQ(fs::exists(leftover), row.LeftoverKept);
    }
    // Yes and No each opened one document; Cancel added none.
    EXPECT_EQ(FManager->Count(), 2);
}

// A folder belonging to an open document is not a leftover, and untitled icons never look for one,
// so no prompt at all.
TEST_F(RecoveryTest, NeverOfferedForAFolderOfAnOpenDocumentOrForUntitledIcons)
{
    const std::string icon = MakeIcon("app.ico");
    FManager->Open(icon);
    FManager->Open("Undefined1.ico");
    FManager->Open("Undefined1.ico");
    EXPECT_TRUE(FPrompt.Asked.empty());
}

// When finishing the window fails after the document joined the list, the window is discarded and
// the document leaves the list again. Its fresh work folder is deleted and nothing stays active;
// the earlier document stays listed. One "Fatal Error" message names the failure.
TEST_F(SkinManagerTest, AFailureAfterJoiningTheListTakesTheDocumentOutAgain)
{
    const std::string kept = MakeIcon("kept.ico");
    FManager->Open(kept);
    const std::set<std::string> folders = WorkFolders();
    const std::string icon = MakeIcon("broken.ico");
    FWindows.FailFinish = true;
    FWindows.Calls.clear();

    EXPECT_EQ(FManager->Open(icon), nullptr);
    EXPECT_EQ(FWindows.Calls,
              (std::vector<std::string>{"create broken.ico", "finish broken.ico", "discard broken.ico"}));
    EXPECT_EQ(FManager->Count(), 1);
    EXPECT_EQ(FManager->Active(), nullptr);
    EXPECT_EQ(WorkFolders(), folders) << "the fresh work folder is gone";
    EXPECT_EQ(OpenedSkinsOnDisk(), std::vector<std::string>{kept});
    ASSERT_EQ(FPrompt.Asked.size(), 1u);
    EXPECT_EQ(FPrompt.Asked[0].Caption, "Fatal Error");
    EXPECT_NE(FPrompt.Asked[0].Text.find("The panels could not be made"), std::string::npos);
}

TEST_F(SkinManagerTest, FilesThatCannotBeOpenedAreToldAndLeaveNothing)
{
    // 40 bytes of 0x01 that do not form an icon header.
    test::WriteFileBytes(FDir.File("damaged.ico"), std::string(40, '\x01'));
    // One format whose picture lies two gigabytes into a file of 22 bytes.
    test::WriteFileBytes(FDir.File("far.ico"), std::string("\0\0\1\0\1\0\x20\x20\0\0\1\0\x20\0\x10\0\0\0\xff\xff\xff\x7f", 22));
    // A library holding two icons, so index 7 names an icon that is not there.
    test::WriteSolidLibrary(FDir.File("tools.icl"), 2);
    // A file that cannot be read is no fatal error: the caption is the
    // program's, and the text says in plain words what is wrong.
    struct {
        // The text the message must start with; "" accepts any text.
        std::string Name;
        std::string Told;
    } const rows[] = {
        {FDir.File("damaged.ico"), ""},
        {FDir.File("far.ico"), "'" + FDir.File("far.ico") + "' cannot be opened: the file is damaged or is not an icon"},
        {FDir.File("tools.icl,7"), FDir.File("tools.icl,7") + ":\n"},
        {FDir.File("missing.ico"), FDir.File("missing.ico") + ":\ncannot open"},
        {FDir.File("theme.gctheme"), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(FManager->Open(row.Name), nullptr);
        ASSERT_EQ(FPrompt.Asked.size(), 1u);
        EXPECT_EQ(FPrompt.Asked[0].Caption, "Harrowgate Glyphsmith");
        EXPECT_EQ(FPrompt.Asked[0].Icon, PromptIcon::Error);
        // `rfind` from position 0 checks that `Told` is a prefix of the text.
        EXPECT_EQ(FPrompt.Asked[0].Text.rfind(row.Told, 0), 0u) << FPrompt.Asked[0].Text;
        // The raw picture offset must not reach the user's text.
        EXPECT_EQ(FPrompt.Asked[0].Text.find("2147483647"), std::string::npos) << "offsets go to the debug log";
        FPrompt.Asked.clear();
    }
    // Each failure happens before any work folder or window exists, so nothing needs undoing.
    EXPECT_EQ(FManager->Count(), 0);
    EXPECT_TRUE(WorkFolders().empty());
    EXPECT_TRUE(FWindows.Calls.empty());
}

// Removing a document deletes its work folder but leaves the icon's bytes as they were. The
// document drops out of the opened skins with their order kept, and a `SkinClosed` message is
// sent. Indexes shift down (c moves to 1), and an index out of range gives null or "".
TEST_F(SkinManagerTest, RemovingDeletesTheWorkFolderAndKeepsOpenedSkinsInOrder)
{
    const std::string a = MakeIcon("a.ico");
    const std::string b = MakeIcon("b.ico");
    const std::string c = MakeIcon("c.ico");
    const std::string bytes = test::ReadFileBytes(b);
    std::vector<std::string> sent;
    FManager->SetTextMessageSender([&sent](const std::string& text) { sent.push_back(text); });
    FManager->Open(a);
    TSkinFile* middle = FManager->Open(b);
    FManager->Open(c);
    EXPECT_EQ(OpenedSkinsOnDisk(), (std::vector<std::string>{a, b, c}));
    const std::string folder = ExtractFilePath(middle->FileName());

    FManager->Remove(*middle);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(test::ReadFileBytes(b), bytes) << "the icon itself is untouched";
    EXPECT_EQ(OpenedSkinsOnDisk(), (std::vector<std::string>{a, c}));
    EXPECT_EQ(sent.back(), "<SkinClosed><" + b + ">");
    EXPECT_EQ(FManager->Name(1), c);
    EXPECT_EQ(FManager->Item(2), nullptr);
    EXPECT_EQ(FManager->Name(-1), "");

    // A document that was never opened through the manager, used to test refusals.
    TSkinFile stray(FDir.File("stray.ici"), IconDocumentMode);
    try {
        FManager->Remove(stray);
        ADD_FAILURE() << "a document that is not listed cannot be removed";
    } catch (const Exception& error) {
        // Removing an unlisted document throws with this exact text.
        EXPECT_EQ(std::string(error.what()), "Skin " + FDir.File("stray.ici") + " not found in Manager. Cannot Switch");
    }
    EXPECT_THROW(FManager->Rename(stray, "x.ico"), Exception);
}

// Renaming changes only the source name, in the document, the list, the work folder's record and
// the opened skins. The work file path stays the same, and the old name no longer finds the
// document.
TEST_F(SkinManagerTest, RenamingKeepsTheWorkFolderAndChangesOnlyNames)
{
    const std::string icon = MakeIcon("app.ico");
    TSkinFile* document = FManager->Open(icon);
    const std::string path = document->FileName();
    const std::string renamed = FDir.File("renamed.ico");

    FManager->Rename(*document, renamed);
    EXPECT_EQ(document->FileName(), path);
    EXPECT_EQ(document->SourceFileName(), renamed);
    EXPECT_EQ(FManager->Name(0), renamed);
    EXPECT_EQ(FManager->Find(renamed), document);
    EXPECT_EQ(FManager->Find(icon), nullptr);
    EXPECT_EQ(WorkFolderSource(ExtractFilePath(path)), renamed);
    EXPECT_EQ(OpenedSkinsOnDisk(), std::vector<std::string>{renamed});
}

// `SaveAll` skips unmodified documents, which the unchanged timestamp of b shows. After a format
// is deleted from a, only a is rewritten (3 formats down to 2) and nothing is left modified.
TEST_F(SkinManagerTest, SavingWritesTheIconAndSaveAllOnlyTheModifiedOnes)
{
    const std::string a = MakeIcon("a.ico");
    const std::string b = MakeIcon("b.ico");
    TSkinFile* first = FManager->Open(a);
    FManager->Open(b);
    const auto stampOfB = fs::last_write_time(b);

    EXPECT_FALSE(FManager->AnyModified());
    EXPECT_TRUE(FManager->SaveAll());
    EXPECT_EQ(fs::last_write_time(b), stampOfB);

    ASSERT_TRUE(DeleteIconFormat(*first, "Icon1"));
    EXPECT_TRUE(FManager->AnyModified());
    EXPECT_TRUE(FManager->SaveAll());
    EXPECT_FALSE(FManager->AnyModified());
    EXPECT_EQ(FormatCount(a), 2u);
    EXPECT_EQ(FormatCount(b), 3u);
    EXPECT_EQ(fs::last_write_time(b), stampOfB);
}

// Byte 2 of the header is the resource type, so setting it to `CursorResourceType` makes the same
// pictures a cursor. The saved file must keep that type and lose the deleted format.
TEST_F(SkinManagerTest, ACursorOpensAsAnIconDocumentAndStaysACursor)
{
    const std::string cursor = FDir.File("pointer.cur");
    test::WriteSolidIcon(cursor, {{16, 8}, {16, 32}, {32, 32}});
    std::string bytes = test::ReadFileBytes(cursor);
    bytes[2] = CursorResourceType;
    test::WriteFileBytes(cursor, bytes);

    TSkinFile* document = FManager->Open(cursor);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(FPrompt.Asked.empty());
    EXPECT_EQ(IconFormatSections(*document).size(), 3u);
    ASSERT_TRUE(DeleteIconFormat(*document, "Icon1"));
    ASSERT_TRUE(FManager->Save(*document));

    const std::string saved = test::ReadFileBytes(cursor);
    ASSERT_GE(saved.size(), 6u);
    EXPECT_EQ(saved[2], CursorResourceType) << "saved as a cursor";
    EXPECT_EQ(FormatCount(cursor), 2u);
}

TEST_F(SkinManagerTest, AFormatWhosePictureCannotBeReadStopsTheSave)
{
    const std::string icon = MakeIcon("app.ico");
    const std::string bytes = test::ReadFileBytes(icon);
    TSkinFile* document = FManager->Open(icon);
    // Replaces Icon1's picture in the work folder with a truncated PNG, so its format cannot be
    // read when the icon is built.
    test::WriteFileBytes(ExtractFilePath(document->FileName()) + "Icon1.png", "\x89PNG half written");
    document->SetModified();

    // The save is refused as a whole and leaves the document modified, the icon unchanged and one
    // message. The message names the format by its stored Name and by its picture file.
    EXPECT_FALSE(FManager->Save(*document));
    EXPECT_EQ(UnreadableFormats(*document), std::vector<std::string>{"Icon1"});
    EXPECT_TRUE(document->Modified());
    EXPECT_EQ(test::ReadFileBytes(icon), bytes);
    ASSERT_EQ(FPrompt.Asked.size(), 1u);
    const std::string& text = FPrompt.Asked[0].Text;
    EXPECT_NE(text.find(document->ReadString("Icon1", "Name", "")), std::string::npos) << text;
    EXPECT_NE(text.find("Icon1.png"), std::string::npos) << text;
    // `SaveAs` hits the same unreadable format; it refuses, keeps the old source name and creates
    // no file.
    EXPECT_FALSE(FManager->SaveAs(*document, FDir.File("copy.ico")));
    EXPECT_EQ(document->SourceFileName(), icon) << "a refused Save As keeps the name";
    EXPECT_FALSE(fs::exists(FDir.File("copy.ico")));
}

// With every format section erased, `Save` and `SaveAs` both refuse and write nothing. The message
// names the icon by its file name.
TEST_F(SkinManagerTest, AnIconWithoutFormatsIsNotSavedAndStaysModified)
{
    const std::string icon = MakeIcon("app.ico");
    const std::string bytes = test::ReadFileBytes(icon);
    TSkinFile* document = FManager->Open(icon);
    for (const std::string& section : IconFormatSections(*document))
        document->EraseSection(section);

    EXPECT_FALSE(FManager->Save(*document));
    EXPECT_TRUE(document->Modified());
    EXPECT_EQ(test::ReadFileBytes(icon), bytes);
    EXPECT_EQ(FPrompt.TakeTexts(),
              std::vector<std::string>{"'app.ico' has no formats, so it was not saved. Add a format, then save again."});
    EXPECT_FALSE(FManager->SaveAs(*document, FDir.File("copy.ico")));
    EXPECT_FALSE(fs::exists(FDir.File("copy.ico")));
}

// A chosen name without an extension gets ".ico". Saving clears Modified, keeps the work folder
// and records the new name among the opened skins.
TEST_F(SkinManagerTest, SaveAsWritesAnIconUnderTheChosenName)
{
    TSkinFile* document = FManager->Open("Undefined1.ico");
    const std::string folder = ExtractFilePath(document->FileName());
    document->SetModified();

    ASSERT_TRUE(FManager->SaveAs(*document, FDir.File("named")));
    EXPECT_EQ(document->SourceFileName(), FDir.File("named.ico"));
    EXPECT_FALSE(document->Modified());
    EXPECT_EQ(ExtractFilePath(document->FileName()), folder);
    EXPECT_GT(FormatCount(FDir.File("named.ico")), 0u);
    EXPECT_EQ(OpenedSkinsOnDisk(), std::vector<std::string>{FDir.File("named.ico")});
}

// Saving an untitled icon goes through the host's `SaveDocumentAs`; returning false stands for a
// cancelled dialog, and the document stays modified.
TEST_F(SkinManagerTest, SavingAnUntitledIconGoesThroughSaveAs)
{
    TSkinFile* document = FManager->Open("Undefined1.ico");
    document->SetModified();
    FHost.SaveAsResult = false;
    EXPECT_FALSE(FManager->Save(*document));
    EXPECT_TRUE(document->Modified()) << "a cancelled Save As keeps the changes to ask about";
    EXPECT_EQ(FHost.Calls, std::vector<std::string>{"SaveDocumentAs"});
}

// `IconSaveName` keeps names ending in .ico or .cur in any case, and keeps a library name with an
// index after .icl. Every other name gets ".ico" appended: .png, an .icl with no index, .cur with
// an index, .exe with an index and .ani. A dot in a folder name is not an extension.
TEST(IconSaveNameTest, NamesThatCannotBeWrittenGetIco)
{
    struct {
        const char* Chosen;
        const char* Written;
    } const rows[] = {
        {"/d/a.ico", "/d/a.ico"},        {"/d/a.ICO", "/d/a.ICO"},   {"/d/a", "/d/a.ico"},
        {"/d/a.png", "/d/a.png.ico"},    {"/d/lib.icl,3", "/d/lib.icl,3"},
        {"/d/lib.icl", "/d/lib.icl.ico"}, {"/d/a.b/c", "/d/a.b/c.ico"},
        {"/d/p.Cur", "/d/p.Cur"},         {"/d/p.cur,1", "/d/p.cur,1.ico"},
        {"/d/prog.exe,1", "/d/prog.exe,1.ico"}, {"/d/busy.ani", "/d/busy.ani.ico"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IconSaveName(row.Chosen), row.Written) << row.Chosen;
}

// Windows close in opening order, and the first refusal stops `CloseAll`: a is closed, while b and
// c stay listed. `ClosingAll` is false again afterwards. Once nothing refuses, every document and
// work folder is gone.
TEST_F(SkinManagerTest, CloseAllStopsAtTheFirstWindowThatRefuses)
{
    const std::string a = MakeIcon("a.ico");
    const std::string b = MakeIcon("b.ico");
    const std::string c = MakeIcon("c.ico");
    FManager->Open(a);
    FWindows.Refusing.insert(FManager->Open(b));
    FManager->Open(c);
    FWindows.Calls.clear();

    EXPECT_FALSE(FManager->CloseAll());
    EXPECT_EQ(FWindows.Calls, (std::vector<std::string>{"close a.ico", "close b.ico"}));
    EXPECT_EQ(OpenedSkinsOnDisk(), (std::vector<std::string>{b, c}));
    EXPECT_FALSE(FManager->ClosingAll());

    FWindows.Refusing.clear();
    EXPECT_TRUE(FManager->CloseAll());
    EXPECT_EQ(FManager->Count(), 0);
    EXPECT_TRUE(OpenedSkinsOnDisk().empty());
    EXPECT_TRUE(WorkFolders().empty());
}

// An unmodified document closes without a question. Once a format is deleted, each row asks again,
// since Cancel and No leave it modified. Cancel blocks the close, No allows it without saving (3
// formats on disk), and Yes saves first (2).
TEST_F(SkinManagerTest, TheCloseQuestionOnlyForModifiedDocuments)
{
    const std::string icon = MakeIcon("app.ico");
    TSkinFile* document = FManager->Open(icon);
    EXPECT_TRUE(FManager->QueryClose(*document));
    EXPECT_TRUE(FPrompt.Asked.empty());

    ASSERT_TRUE(DeleteIconFormat(*document, "Icon0"));
    struct {
        PromptAnswer Answer;
        bool MayClose;
        std::size_t FormatsOnDisk;
    } const rows[] = {
        {PromptAnswer::Cancel, false, 3},
        {PromptAnswer::No, true, 3},
        {PromptAnswer::Yes, true, 2},
    };
    for (const auto& row : rows) {
        FPrompt.Answers = {row.Answer};
        EXPECT_EQ(FManager->QueryClose(*document), row.MayClose);
        ASSERT_EQ(FPrompt.Asked.size(), 1u);
        // The question uses the icon's name without folder or extension.
        EXPECT_EQ(FPrompt.Asked[0].Text, "Save Changes to app first?");
        EXPECT_EQ(FPrompt.Asked[0].Caption, "Confirm");
        FPrompt.Asked.clear();
        EXPECT_EQ(FormatCount(icon), row.FormatsOnDisk);
    }
}

TEST_F(SkinManagerTest, WaitingColouringIsOfferedOnClosingAndYesWritesItBeforeSaving)
{
    const std::string icon = MakeIcon("app.ico");
    TSkinFile* document = FManager->Open(icon);
    ASSERT_NE(document, nullptr);
    const TRGBQuad original{40, 80, 160, 255};
    TBitmap expected = test::SolidPicture(1, original);
    // Recolours a one-pixel picture with the same settings to get the colour the applied colouring
    // should produce.
    RecolourBitmap(expected, expected, test::HueShift120());
    // The colour of every 32-bit format on disk, or nothing when they differ.
    const auto diskColour = [&icon]() -> std::optional<TRGBQuad> {
        // Checks the 32-bit formats at pixel (3, 3); a mismatch between formats gives
        // `std::nullopt`, which no row expects.
        TBitmapList saved = TBitmapList::CreateFromFile(icon);
        std::optional<TRGBQuad> colour;
        for (std::size_t i = 0; i < saved.Count(); ++i)
            if (saved.BitCount(i) == 32) {
                const TRGBQuad pixel = saved.Bitmaps(i)->Pixel(3, 3);
                if (colour && *colour != pixel)
                    return std::nullopt;
                colour = pixel;
            }
        return colour;
    };

    struct {
        PromptAnswer Answer;
        bool MayClose;
        TRGBQuad OnDisk;
        bool StillWaiting;
    } const rows[] = {
        {PromptAnswer::Cancel, false, original, true},
        {PromptAnswer::No, true, original, true},
        {PromptAnswer::Yes, true, expected.Pixel(0, 0), false},
    };
    // Colouring set but not applied yet, so `QueryClose` asks about it even though the document is
    // unmodified. Cancel and No keep it waiting, so later rows are asked too.
    document->Colorization().SetSettings(test::HueShift120());
    for (const auto& row : rows) {
        FPrompt.Answers = {row.Answer};
        EXPECT_EQ(FManager->QueryClose(*document), row.MayClose);
        ASSERT_EQ(FPrompt.Asked.size(), 1u);
        EXPECT_EQ(FPrompt.Asked[0].Text, "Do you want to apply the coloring changes now?");
        EXPECT_EQ(FPrompt.Asked[0].Caption, CurrentApplicationIdentity().Title());
        EXPECT_EQ(FPrompt.Asked[0].Buttons, PromptButtons::YesNoCancel);
        FPrompt.Asked.clear();
        EXPECT_EQ(diskColour(), row.OnDisk);
        EXPECT_EQ(document->Colorization().Active(), row.StillWaiting);
    }
    // Yes applied the colouring and saved it, so nothing is modified and the next `QueryClose`
    // asks nothing.
    EXPECT_FALSE(document->Modified()) << "Yes saved what it applied";
    EXPECT_TRUE(FManager->QueryClose(*document)) << "nothing waits any more";
    EXPECT_TRUE(FPrompt.Asked.empty());
}

TEST_F(SkinManagerTest, ClosedDocumentsEnterTheRecentList)
{
    const std::string a = MakeIcon("a.ico");
    test::WriteSolidLibrary(FDir.File("tools.icl"), 3);
    FManager->Open(a);
    TSkinFile* libraryIcon = FManager->Open(FDir.File("tools.icl,2"));
    ASSERT_NE(libraryIcon, nullptr);
    FManager->Open("Undefined1.ico");

    // Documents close in opening order, and each one enters the recent list first. The library
    // icon, closed after a, ends up as entry 0 with a as entry 1; the untitled icon has no file,
    // so there is no third entry.
    EXPECT_TRUE(FManager->CloseAll());
    EXPECT_EQ(FSettingsFile->ReadString("RecentlyUsed", "File0", ""), FDir.File("tools.icl,2"));
    // A library icon's recent name is the library name followed by the icon index in brackets.
    EXPECT_EQ(FSettingsFile->ReadString("RecentlyUsed", "Name0", ""), "tools (icon2)");
    EXPECT_EQ(FSettingsFile->ReadInteger("RecentlyUsed", "Type0", 0), 255);
    EXPECT_EQ(FSettingsFile->ReadString("RecentlyUsed", "File1", ""), a);
    EXPECT_FALSE(FSettingsFile->ValueExists("RecentlyUsed", "File2")) << "untitled icons have no file";
}

// The last document opened becomes active. `SetActive` ignores a document that is not listed, and
// removing the active document leaves none active. `SetActive(nullptr)` is accepted, and the fake
// windows count the changes.
TEST_F(SkinManagerTest, TheActiveDocumentFollowsTheWindowsAndLeavesWithItsDocument)
{
    TSkinFile* first = FManager->Open(MakeIcon("a.ico"));
    TSkinFile* second = FManager->Open(MakeIcon("b.ico"));
    EXPECT_EQ(FManager->Active(), second);
    FManager->SetActive(first);
    EXPECT_EQ(FManager->ActiveName(), FDir.File("a.ico"));
    TSkinFile stray(FDir.File("stray.ici"), IconDocumentMode);
    FManager->SetActive(&stray);
    EXPECT_EQ(FManager->Active(), first) << "only listed documents become active";
    FManager->Remove(*first);
    EXPECT_EQ(FManager->Active(), nullptr);
    EXPECT_EQ(FManager->ActiveName(), "");
    FManager->SetActive(nullptr);
    EXPECT_GT(FWindows.Changes, 0);
}

// `DiscardAll` discards windows from the last opened to the first. It deletes the work folder of
// the unmodified document but keeps the modified one's. Reopening that icon offers recovery, and
// Yes brings back the deleted format.
TEST_F(SkinManagerTest, DiscardingAtTheEndKeepsOnlyTheChangesToRecover)
{
    const std::string changed = MakeIcon("changed.ico");
    TSkinFile* edited = FManager->Open(changed);
    TSkinFile* looked = FManager->Open(MakeIcon("looked.ico"));
    const std::string editedFolder = ExtractFilePath(edited->FileName());
    const std::string lookedFolder = ExtractFilePath(looked->FileName());
    ASSERT_TRUE(DeleteIconFormat(*edited, "Icon2"));
    FWindows.Calls.clear();

    FManager->DiscardAll();
    EXPECT_EQ(FWindows.Calls, (std::vector<std::string>{"discard looked.ico", "discard changed.ico"}));
    EXPECT_EQ(FManager->Count(), 0);
    EXPECT_TRUE(OpenedSkinsOnDisk().empty());
    EXPECT_FALSE(fs::exists(lookedFolder));
    EXPECT_TRUE(fs::exists(editedFolder));

    FPrompt.Answers = {PromptAnswer::Yes};
    TSkinFile* recovered = FManager->Open(changed);
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(IconFormatSections(*recovered).size(), 2u) << "the deletion comes back";
}

} // namespace
} // namespace gs
