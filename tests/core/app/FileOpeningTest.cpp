#include "core/app/FileOpening.h"

#include "SkinManagerTestSupport.h"
#include "core/base/LocalStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace gs {
namespace {

TEST(FileOpeningTest, TheNameDecidesWhereAFileGoes)
{
    struct {
        const char* Path;
        TFileToOpen Kind;
    } const rows[] = {
        {"/p/photo.PNG", TFileToOpen::Picture},   {"/p/photo.jpe", TFileToOpen::Picture},
        {"/p/photo.tga", TFileToOpen::Picture},   {"/p/photo.png,2", TFileToOpen::Document},
        {"/p/pack.zip", TFileToOpen::Archive},    {"/p/theme.GC", TFileToOpen::Archive},
        {"/p/tools.icl", TFileToOpen::Library},   {"/p/prog.EXE", TFileToOpen::Library},
        {"/p/tools.icl,3", TFileToOpen::Document}, {"/p/prog.dll,0", TFileToOpen::Document},
        {"/p/app.ico", TFileToOpen::Document},    {"Undefined4.ico", TFileToOpen::Document},
        {"/p/theme.gctheme", TFileToOpen::Document}, {"/p/pointer.CUR", TFileToOpen::Document},
        {"/p/busy.ani", TFileToOpen::Library},    {"/p/busy.ani,2", TFileToOpen::Document},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ClassifyFileToOpen(row.Path), row.Kind) << row.Path;
    EXPECT_EQ(UntitledIconName(3), "Undefined3.ico");
}

class FileOpenerTest : public test::SkinManagerTestBase {
protected:
    void SetUp() override
    {
        SkinManagerTestBase::SetUp();
        FOpener = std::make_unique<TFileOpener>(*FManager, FPrompt);
    }
    std::unique_ptr<TFileOpener> FOpener;
};

TEST_F(FileOpenerTest, LibraryIconsOpenAsDocumentsAndMissingFilesFailQuietly)
{
    test::WriteSolidLibrary(FDir.File("tools.icl"), 4);
    EXPECT_TRUE(FileToOpenExists(FDir.File("tools.icl,3")));
    EXPECT_FALSE(FileToOpenExists(FDir.File("other.icl,3")));

    EXPECT_TRUE(FOpener->OpenFile(FDir.File("tools.icl,3"), true));
    EXPECT_EQ(FManager->Name(0), FDir.File("tools.icl,3"));
    EXPECT_FALSE(FOpener->OpenFile(FDir.File("missing.ico"), true));
    EXPECT_TRUE(FPrompt.Asked.empty()) << "the caller reports a missing file";
    EXPECT_TRUE(FOpener->OpenUntitledIcon());
    EXPECT_EQ(FManager->Count(), 2);
}

TEST_F(FileOpenerTest, KindsWithoutTheirWindowYetAreToldByName)
{
    for (const char* name : {"photo.png", "pack.zip", "tools.icl"}) {
        test::WriteFileBytes(FDir.File(name), "x");
        EXPECT_FALSE(FOpener->OpenFile(FDir.File(name), true)) << name;
        ASSERT_EQ(FPrompt.Asked.size(), 1u);
        EXPECT_NE(FPrompt.Asked[0].Text.find(FDir.File(name)), std::string::npos) << FPrompt.Asked[0].Text;
        FPrompt.Asked.clear();
    }
    EXPECT_EQ(FManager->Count(), 0);
}

TEST_F(FileOpenerTest, StartUpOpensTheArgumentOrTheMostRecentFile)
{
    const std::string icon = MakeIcon("app.ico");
    const std::string missing = FDir.File("missing.ico");
    const std::string library = FDir.File("tools.icl");
    test::WriteSolidLibrary(library, 4);
    const std::string recentGone = LocalText(GeneralText::zqMainLoadRecentNotFound);
    struct {
        const char* Name;
        std::vector<std::string> Arguments;
        std::string Settings;
        int Opened;
        std::vector<std::string> Told;
    } const rows[] = {
        {"a file", {icon}, "", 1, {}},
        {"a quoted file after /hyperconvert", {"/HyperConvert", "\"" + icon + "\""}, "", 1, {}},
        {"a missing file", {missing}, "", 0, {missing + ":\nThere is no such file. Check its name and folder."}},
        {"an icon past the library's end", {library + ",4"}, "", 0,
         {library + ",4:\nThere is no icon 4 in it: its icons are numbered 0 to 3. Open it without \",4\" to see all "
                    "its icons."}},
        {"an icon of the library", {library + ",3"}, "", 1, {}},
        {"only /install", {"/install"}, "", 0, {}},
        {"nothing, recent loading off", {}, "[RecentlyUsed]\nFile0=" + icon + "\n", 0, {}},
        {"nothing, recent loading on", {}, "[GENERAL]\nLoadRecentlyEdited=1\n[RecentlyUsed]\nFile0=" + icon + "\n",
         1, {}},
        {"the recent file is gone", {"/uninstall"},
         "[GENERAL]\nLoadRecentlyEdited=1\n[RecentlyUsed]\nFile0=" + missing + "\n", 0, {recentGone}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        std::istringstream text(row.Settings);
        const TAcceleratedIniFile settings(text, false, false);
        OpenStartupDocuments(*FOpener, row.Arguments, settings, FPrompt);
        EXPECT_EQ(FManager->Count(), row.Opened);
        EXPECT_EQ(FPrompt.TakeTexts(), row.Told);
        FManager->CloseAll();
    }
}

TEST_F(FileOpenerTest, AStartFromATerminalLearnsWhyItsFileCannotBeOpened)
{
    const std::string icon = MakeIcon("app.ico");
    const std::string library = FDir.File("tools.icl");
    test::WriteSolidLibrary(library, 4);
    const std::string program = FDir.File("stub.exe");
    std::filesystem::copy_file(test::TestDataPath("icons/nsis-stub-x86.exe"), program);
    const std::string damaged = FDir.File("damaged.icl");
    test::WriteFileBytes(damaged, "MZ not a library");
    const std::string noSuchFile = ": There is no such file. Check its name and folder.";
    struct {
        const char* Name;
        std::vector<std::string> Arguments;
        std::string Line;
    } const rows[] = {
        {"no file", {}, ""},
        {"an icon", {icon}, ""},
        {"a missing icon", {FDir.File("gone.ico")}, FDir.File("gone.ico") + noSuchFile},
        {"a missing library's icon", {FDir.File("gone.icl,2")}, FDir.File("gone.icl,2") + noSuchFile},
        {"a missing file after /hyperconvert", {"/hyperconvert", "gone.ico"}, "gone.ico" + noSuchFile},
        {"an uninstalling start opens nothing", {FDir.File("gone.ico"), "/uninstall"}, ""},
        {"the library's last icon", {library + ",3"}, ""},
        {"past the library's end", {library + ",4"},
         library + ",4: There is no icon 4 in it: its icons are numbered 0 to 3. Open it without \",4\" to see all "
                   "its icons."},
        {"past a one-icon program's end", {program + ",2"},
         program + ",2: There is no icon 2 in it: its only icon is number 0. Open it without \",2\" to see all its "
                   "icons."},
        {"a number no file holds", {library + ",99999999999999999999999"},
         library + ",99999999999999999999999: There is no icon 99999999999999999999999 in it: its icons are numbered "
                   "0 to 3. Open it without \",99999999999999999999999\" to see all its icons."},
        // Opening tells what is wrong with a damaged file.
        {"a damaged library", {damaged + ",1"}, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(StartupFileProblem(row.Arguments), row.Line) << row.Name;
}

} // namespace
} // namespace gs
