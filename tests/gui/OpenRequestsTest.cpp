// Opening with real widgets: files named on the command line or by another
// program's text command. Each ends in a document window or in a message
// that names the file.

#include "EditorTestSupport.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/IconFormatList.h"
#include "core/app/TextCommands.h"
#include "core/document/AcceleratedSkinFile.h"
#include "gui/shell/MainWindowTextCommands.h"

#include <filesystem>

namespace gs {
namespace {

class OpenRequestsTest : public test::EditorTest {
protected:
    // Starts with this version as the last one run, so that finishing the
    // start-up opens the documents and shows no first-start window.
    MainWindow& StartWith(const std::vector<std::string>& arguments)
    {
        Start("LastBuild=" + VersionText(BuildVersionInfo()) + "\n", arguments);
        FWindow->FinishStartup();
        return *FWindow;
    }
    std::size_t OpenedFormatCount() const
    {
        return IconFormatSections(*FWindow->Manager().Item(0)).size();
    }
};

TEST_F(OpenRequestsTest, TheCommandLineOpensAProgramsIconByItsNumber)
{
    const std::string program = CopyOf("icons/nsis-stub-amd64.exe", "stub.exe");
    StartWith({program + ",0"});
    EXPECT_TRUE(FPrompt.Asked.empty()) << FPrompt.Asked[0].Text;
    ASSERT_EQ(FWindow->Manager().Count(), 1);
    EXPECT_EQ(FWindow->Manager().Name(0), program + ",0");
    EXPECT_EQ(OpenedFormatCount(), 1u);
    EXPECT_NE(FWindow->ActiveDocumentWindow(), nullptr);
}

TEST_F(OpenRequestsTest, AMissingFileOnTheCommandLineIsToldByName)
{
    const std::string missing = FDir.File("missing.ico");
    StartWith({missing});
    EXPECT_EQ(FWindow->Manager().Count(), 0);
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
        const int before = FWindow->Manager().Count();
        EXPECT_EQ(FWindow->TextCommands().Dispatcher().Receive("<OpenSkin>" + row.Name, 0),
                  static_cast<int>(TTextCommand::OpenSkin));
        EXPECT_EQ(FWindow->Manager().Count(), before + (row.Opens ? 1 : 0));
        if (row.Opens) {
            EXPECT_EQ(FWindow->Manager().ActiveName(), row.Name);
        }
        EXPECT_EQ(FPrompt.TakeTexts(), row.Told.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{row.Told});
    }
}

} // namespace
} // namespace gs
