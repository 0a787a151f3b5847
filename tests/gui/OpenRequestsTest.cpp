// Opening with real widgets: files named on the command line or by another
// program's text command, and icons damaged in part. Each ends in a document
// window, in a message that names the file, or in both.

#include "EditorTestSupport.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/IconFormatList.h"
#include "core/app/TextCommands.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "gui/document/DocumentWindow.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/shell/TextCommandHost.h"
#include "support/ProgramRun.h"

#include <QListView>

#include <filesystem>

namespace gs {
namespace {

class OpenRequestsTest : public test::EditorTest {
protected:
    // Starts with this version as the last one run, so that finishing the
    // start-up opens the documents and shows no first-start window.
    ProgramAssembly& StartWith(const std::vector<std::string>& arguments)
    {
        Start("LastBuild=" + VersionText(BuildVersionInfo()) + "\n", arguments);
        FProgram->FinishStartup();
        return *FProgram;
    }
    std::size_t OpenedFormatCount() const
    {
        return IconFormatSections(*FProgram->Manager().Item(0)).size();
    }
};

TEST_F(OpenRequestsTest, TheCommandLineOpensAProgramsIconByItsNumber)
{
    const std::string program = CopyOf("icons/nsis-stub-amd64.exe", "stub.exe");
    StartWith({program + ",0"});
    EXPECT_TRUE(FPrompt.Asked.empty()) << FPrompt.Asked[0].Text;
    ASSERT_EQ(FProgram->Manager().Count(), 1);
    EXPECT_EQ(FProgram->Manager().Name(0), program + ",0");
    EXPECT_EQ(OpenedFormatCount(), 1u);
    EXPECT_NE(FProgram->Documents().ActiveDocumentWindow(), nullptr);
}

TEST_F(OpenRequestsTest, AMissingFileOnTheCommandLineIsToldByName)
{
    const std::string missing = FDir.File("missing.ico");
    StartWith({missing});
    EXPECT_EQ(FProgram->Manager().Count(), 0);
    ASSERT_EQ(FPrompt.Asked.size(), 1u);
    EXPECT_EQ(FPrompt.Asked[0].Text, missing + ":\nThere is no such file. Check its name and folder.");
    EXPECT_EQ(FPrompt.Asked[0].Icon, PromptIcon::Error);
}

// Another program's "OpenSkin" goes the same way as a start: what opens,
// opens; what cannot is told with the file's name.
TEST_F(OpenRequestsTest, OpenSkinOpensLibraryIconsAndTellsWhatItCannotOpen)
{
    StartWith({});
    const std::string program = CopyOf("icons/nsis-stub-x86.exe", "stub.exe");
    const std::string library = CopyOf("icons/sample-library.icl", "sample.icl");
    struct {
        std::string Name;
        bool Opens;
        std::string Told;
    } const rows[] = {
        {program + ",0", true, ""},
        {library + ",3", true, ""},
        {FDir.File("gone.ico"), false, FDir.File("gone.ico") + ":\nThere is no such file. Check its name and folder."},
        {FDir.File("gone.exe,1"), false,
         FDir.File("gone.exe,1") + ":\nThere is no such file. Check its name and folder."},
        {library + ",99", false,
         library + ",99:\nThere is no icon 99 in it: its icons are numbered 0 to 3. Open it without \",99\" to see "
                   "all its icons."},
        {program + ",1", false,
         program + ",1:\nThere is no icon 1 in it: its only icon is number 0. Open it without \",1\" to see all its "
                   "icons."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const int before = FProgram->Manager().Count();
        EXPECT_EQ(FProgram->TextCommands().Dispatcher().Receive("<OpenSkin>" + row.Name, 0),
                  static_cast<int>(TTextCommand::OpenSkin));
        EXPECT_EQ(FProgram->Manager().Count(), before + (row.Opens ? 1 : 0));
        if (row.Opens) {
            EXPECT_EQ(FProgram->Manager().ActiveName(), row.Name);
        }
        EXPECT_EQ(FPrompt.TakeTexts(), row.Told.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{row.Told});
    }
}

// A file cut short, or with a picture that does not decode, opens with the
// formats that can be read; one message names the file and the formats left
// out, in the sentences glyphsmith-cli warns with but without the reasons,
// and says that saving will not bring them back. A file with nothing
// readable opens nothing.
TEST_F(OpenRequestsTest, ADamagedIconOpensWhatCanBeReadAndSaysWhatWasLeftOut)
{
    Start();
    // Five PNG pictures of 4x2 pixels.
    const std::string whole = test::ReadFileBytes(test::TestDataPath("icons/png_colour_types.ico"));
    std::string garbled = whole;
    garbled.replace(garbled.find("IDAT") + 6, 6, "broken");
    struct {
        const char* Name;
        std::string Bytes;
        int FormatsOpened;
        // How the left-out format is named; only what reading finds is also
        // warned of by glyphsmith-cli info, which decodes no pictures.
        std::string LeftOut;
        bool CliWarns;
    } const rows[] = {
        {"cut.ico", whole.substr(0, whole.size() - 10), 4, "image 5 of 5 left out", true},
        {"garbled.ico", garbled, 4, "the 4x2 32-bit image left out", false},
        {"nothing.ico", whole.substr(0, 6 + 5 * 16), 0, "", false},
    };
    const std::string headline = "Some formats of this icon cannot be read and were left out:\n";
    const std::string closing = "\n\nSaving will not bring them back. Keep a copy of the file if you need them.";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string file = FDir.File(row.Name);
        test::WriteFileBytes(file, row.Bytes);
        EXPECT_EQ(FProgram->Files().OpenFile(file, true), row.FormatsOpened > 0);
        ASSERT_EQ(FPrompt.Asked.size(), 1u);
        const std::string told = FPrompt.TakeTexts()[0];
        if (row.FormatsOpened == 0) {
            EXPECT_EQ(FProgram->Manager().Count(), 0);
            EXPECT_EQ(told.rfind("'" + file + "' cannot be opened: the file is damaged", 0), 0u) << told;
            continue;
        }
        DocumentWindow* window = FProgram->Documents().ActiveDocumentWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Formats()->List()->model()->rowCount(), row.FormatsOpened);

        ASSERT_EQ(told.rfind(headline, 0), 0u) << told;
        ASSERT_TRUE(told.ends_with(closing)) << told;
        const std::string line = told.substr(headline.size(), told.size() - headline.size() - closing.size());
        // Why it was left out (offsets, sizes) goes to the debug log only.
        EXPECT_EQ(line, file + ": " + row.LeftOut);
        if (row.CliWarns) {
            const test::TRun cli = test::RunProgram("glyphsmith-cli", {"info", QString::fromStdString(file)}, FDir);
            EXPECT_EQ(cli.Err.rfind("glyphsmith-cli info: warning: " + line + ": ", 0), 0u) << cli.Err;
        }

        // Saving writes what the window shows.
        Trigger("FileSaveItem");
        TMultiResIcon saved;
        ASSERT_TRUE(saved.LoadFromFile(file));
        EXPECT_EQ(saved.Count(), row.FormatsOpened);
        EXPECT_TRUE(saved.Problems().empty());
        Trigger("FileCloseItem");
    }
}

} // namespace
} // namespace gs
