/*
 * Tests how a file name decides where the file opens, and how TFileOpener and OpenStartupDocuments
 * open files into the shared test base's skin manager. ClassifyFileToOpen goes by the extension,
 * in any case. A trailing ",n" index turns a library, program or picture name into a single
 * document. Kinds whose window does not exist yet are refused with a message naming the file,
 * while a missing file fails without a message.
 */
#include "core/app/FileOpening.h"

#include "SkinManagerTestSupport.h"
#include "core/base/LocalStrings.h"

#include <gtest/gtest.h>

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
    // The untitled name is built from the number given.
    EXPECT_EQ(UntitledIconName(3), "Undefined3.ico");
}

class FileOpenerTest : public test::SkinManagerTestBase {
protected:
    void SetUp() override
    {
        SkinManagerTestBase::SetUp();
        // Created after the base SetUp, so the manager and prompt it is given already exist.
        FOpener = std::make_unique<TFileOpener>(*FManager, FPrompt);
    }
    std::unique_ptr<TFileOpener> FOpener;
};

TEST_F(FileOpenerTest, LibraryIconsOpenAsDocumentsAndMissingFilesFailQuietly)
{
    test::WriteSolidLibrary(FDir.File("tools.icl"), 4);
    // The ",3" index is not part of the file name; only the library file on disk decides.
    EXPECT_TRUE(FileToOpenExists(FDir.File("tools.icl,3")));
    EXPECT_FALSE(FileToOpenExists(FDir.File("other.icl,3")));

    EXPECT_TRUE(FOpener->OpenFile(FDir.File("tools.icl,3"), true));
    // The opened document keeps the name with its index.
    EXPECT_EQ(FManager->Name(0), FDir.File("tools.icl,3"));
    EXPECT_FALSE(FOpener->OpenFile(FDir.File("missing.ico"), true));
    EXPECT_TRUE(FPrompt.Asked.empty()) << "the caller reports a missing file";
    EXPECT_TRUE(FOpener->OpenUntitledIcon());
    EXPECT_EQ(FManager->Count(), 2);
}

TEST_F(FileOpenerTest, KindsWithoutTheirWindowYetAreToldByName)
{
    // Each file exists, but its kind has no window, so opening fails. The prompt gets exactly one
    // message naming the file, and it is cleared before the next name.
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
    const std::string notFound = LocalText(GeneralText::zqMainLoadParamNotFound);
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
        {"a missing file", {missing}, "", 0, {notFound}},
        {"only /install", {"/install"}, "", 0, {}},
        {"nothing, recent loading off", {}, "[RecentlyUsed]\nFile0=" + icon + "\n", 0, {}},
        {"nothing, recent loading on", {}, "[GENERAL]\nLoadRecentlyEdited=1\n[RecentlyUsed]\nFile0=" + icon + "\n",
         1, {}},
        {"the recent file is gone", {"/uninstall"},
         "[GENERAL]\nLoadRecentlyEdited=1\n[RecentlyUsed]\nFile0=" + missing + "\n", 0, {recentGone}},
    };
    // Each row reads its settings text into an in-memory ini file, runs startup opening, and
    // closes everything afterwards so that the next row starts empty. A switch alone counts as no
    // file, so the recent file is tried, but only when LoadRecentlyEdited is on. A missing
    // argument and a missing recent file each give their own message.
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

} // namespace
} // namespace gs
