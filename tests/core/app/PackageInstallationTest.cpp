/*
 * Tests that installing a package archive picks the destination folder from the document found
 * inside it, copies every file flat beside that document, and reports failures through the prompt
 * without leaving files behind. A fake archiver writes a scripted map of entries into the unpack
 * folder and applies the zip layer's own name check, so entries that escape the folder are
 * refused. The fixture points six folder-table entries at subfolders of a temporary directory.
 * Each install builds a new installer over the shared settings, folders, archiver, replacer and
 * prompt, and records any address the installer would open.
 */
#include "core/app/PackageInstallation.h"

#include "core/app/AppSettings.h"
#include "core/app/FolderTable.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/ini/AcceleratedIniFile.h"
#include "core/operations/ZipArchiver.h"
#include "support/AppTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gs {
namespace {

namespace fs = std::filesystem;

// An archive as a list of entries: unpacking writes them with the zip
// layer's rules for names, as the real archiver does.
struct FakeZip : ZipArchiver {
    // Entry name to file contents. A std::map visits entries in name order, not in the order
    // written, so "a.gctheme" is unpacked before "z.uis".
    std::map<std::string, std::string> Entries;

    // The archive path is ignored: the unpacked contents come only from Entries, and the report
    // lists refused names and counts written files.
    TUnzipReport UnZipFiles(const fs::path& targetFolder, const fs::path&) override
    {
        TUnzipReport report;
        for (const auto& [name, contents] : Entries) {
            // ZipEntryTarget gives no path for a name that would land outside targetFolder, such
            // as "../x". That entry is reported as refused and skipped, and the rest are still
            // written.
            const auto target = ZipEntryTarget(targetFolder, name);
            if (!target) {
                report.Refused.push_back(name + " leaves the folder");
                continue;
            }
            // Nested entries such as "x/y/b.bmp" need their folders made before the file is
            // written.
            fs::create_directories(target->parent_path());
            test::WriteFileBytes(*target, contents);
            ++report.FilesWritten;
        }
        return report;
    }
    // None of these tests packs an archive, so packing writes nothing and reports zero files.
    std::size_t ZipFiles(const fs::path&, const fs::path&) override { return 0; }
};

// Answers every replace question with Yes, so an existing file is always replaced.
struct AnswerYes : ReplacePrompt {
    PromptAnswer AskReplace(const ReplaceQuestion&) override { return PromptAnswer::Yes; }
};

class PackageInstallationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each folder becomes FDir/<key>/, for example TEMP/ and USF/. The trailing slash matters
        // because tests append relative names straight onto PathOf results.
        for (Folder folder : {Folder::TEMP, Folder::GCTHEMES, Folder::USF, Folder::UFF, Folder::VP, Folder::KP}) {
            const std::string path = FDir.File(std::string(TFolderTable::Key(static_cast<int>(folder)))) + "/";
            fs::create_directories(path);
            FFolders.SetPath(folder, path);
        }
    }

    std::string PathOf(gs::Folder folder) const { return FFolders.Path(folder); }

    // Returns the installed document's full path, or an empty string when nothing was installed.
    // The archive file only holds placeholder bytes, since the fake archiver never reads it.
    std::string Install(const std::string& archiveName)
    {
        const std::string archive = FDir.File("downloads/" + archiveName);
        fs::create_directories(FDir.File("downloads"));
        test::WriteFileBytes(archive, "zip");
        TPackageInstaller installer(FSettings, FFolders, FZip, FReplacer, FPrompt);
        // Addresses are recorded rather than opened, so a test can count how many times the
        // download page would have been opened.
        installer.SetAddressOpener([this](const std::string& address) { FOpened.push_back(address); });
        return installer.InstallArchive(archive);
    }

    // Every file under the test's folder but the archives, relative to it.
    std::set<std::string> FilesBelow(const std::string& folder) const
    {
        std::set<std::string> files;
        // Every regular file is listed, archives included, for example "downloads/fonts.zip".
        // Paths are made relative and use forward slashes so they compare equal on every platform.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.insert(fs::relative(entry.path(), folder).generic_string());
        return files;
    }

    test::TempDir FDir;
    TFolderTable FFolders;
    // Both the installer and the checks on RecentZipFolder use this settings file.
    TAcceleratedIniFile FSettings{FDir.File("gsm.ini"), IniOptions::Settings};
    FakeZip FZip;
    test::ScriptedPrompt FPrompt;
    AnswerYes FReplaceAnswers;
    // The replacer gets the always-Yes answers and the scripted prompt.
    TFileReplacer FReplacer{FReplaceAnswers, FPrompt};
    std::vector<std::string> FOpened;
};

// Each row gives the archive name, its entries, the base folder and the expected document path
// under that base. How the subfolder is named depends on the document: an icon theme uses the
// document's name (Ocean.gctheme goes to Ocean/), .usf and .uff files use the archive's name
// (fonts.zip goes to fonts/), and skins use the folder part of an image value
// (HorzFrame=Skins\Blue\frame.bmp goes to Skins/Blue/).
TEST_F(PackageInstallationTest, TheDocumentFoundChoosesTheFolderAndFilesLandFlat)
{
    struct Row {
        const char* Name;
        const char* Archive;
        std::map<std::string, std::string> Entries;
        gs::Folder Base;
        const char* Installed; // relative to the base folder
    };
    const Row rows[] = {
        {"icon theme: the document's name", "pack.gc",
         {{"Themes/Ocean.gctheme", "[Theme]\n"}, {"Themes/img/a.png", "a"}}, Folder::GCTHEMES, "Ocean/Ocean.gctheme"},
        {"usf: the archive's name", "fonts.zip", {{"x/set.usf", "[A]\n"}, {"x/y/b.bmp", "b"}}, Folder::USF,
         "fonts/set.usf"},
        {"uff: the archive's name", "faces.usz", {{"face.uff", "[A]\n"}}, Folder::UFF, "faces/face.uff"},
        {"skin with borders: the frame's folder", "blue.vpa",
         {{"blue.uis", "[BORDERS]\nHorzFrame=Skins\\Blue\\frame.bmp\n"}, {"gfx/frame.bmp", "f"}}, Folder::VP,
         "Skins/Blue/blue.uis"},
        {"skin with personality: the top's folder", "red.zip",
         {{"red.uis", "[PERSONALITY]\nTop=Red/top.bmp\n"}}, Folder::VP, "Red/red.uis"},
        {"player skin: the button image's folder", "kp.zip",
         {{"k.kps", "[PlayerControl]\nButtonImage=Kp/One/b.bmp\n"}}, Folder::KP, "Kp/One/k.kps"},
        // The first mask that matches wins, whatever the order in the archive.
        {"uis before gctheme", "both.zip",
         {{"a.gctheme", "[T]\n"}, {"z.uis", "[PERSONALITY]\nTop=Both/t.bmp\n"}}, Folder::VP, "Both/z.uis"},
    };
    // The rows share one fixture, so each row must leave TEMP empty and the prompt unused for the
    // next row's checks to hold.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        FZip.Entries = row.Entries;
        const std::string installed = Install(row.Archive);
        EXPECT_EQ(installed, PathOf(row.Base) + row.Installed);
        // Every entry must appear in the document's folder under its bare file name, for example
        // "Themes/img/a.png" ends up as Ocean/a.png.
        const std::string target = ExtractFilePath(installed);
        std::set<std::string> expected;
        for (const auto& [name, contents] : row.Entries) {
            expected.insert(ExtractFileName(name));
            EXPECT_EQ(test::ReadFileBytes(target + ExtractFileName(name)), contents) << name;
        }
        // An exact set, so any extra file or leftover subfolder in the target fails the row.
        EXPECT_EQ(FilesBelow(target), expected);
        EXPECT_TRUE(fs::is_empty(PathOf(Folder::TEMP))) << "the unpacked folder is deleted";
        // The installer remembers the archive's folder, with a trailing slash, under
        // RecentZipFolder.
        EXPECT_EQ(FSettings.ReadString(GeneralSection, "RecentZipFolder", {}), FDir.File("downloads") + "/");
        EXPECT_TRUE(FPrompt.Asked.empty());
        FPrompt.Asked.clear();
    }
}

// Every failing row must return an empty path, show exactly one message and leave TEMP, VP and KP
// empty.
TEST_F(PackageInstallationTest, PackagesThatCannotBeInstalledAreToldAndLeaveNothing)
{
    struct Row {
        const char* Name;
        std::map<std::string, std::string> Entries;
        const char* Told;
    };
    // A folder whose name ends in ".uis" is not taken as a document. Values that climb out with
    // "..", or that are absolute, are refused even though a document was found.
    const Row rows[] = {
        {"no document", {{"readme.txt", "r"}}, "This package does not contain a personality file or is corrupted"},
        {"a folder named like a document", {{"dir.uis/inner.txt", "r"}},
         "This package does not contain a personality file or is corrupted"},
        {"value climbing out of the skin folder", {{"a.uis", "[BORDERS]\nHorzFrame=..\\..\\evil\\f.bmp\n"}},
         "The package cannot be installed"},
        {"absolute value", {{"a.kps", "[PlayerControl]\nButtonImage=/etc/x/b.bmp\n"}},
         "The package cannot be installed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        FZip.Entries = row.Entries;
        EXPECT_EQ(Install("bad.zip"), "");
        const std::vector<std::string> told = FPrompt.TakeTexts();
        ASSERT_EQ(told.size(), 1u);
        // The message is compared by its start only, because text may follow the fixed part.
        EXPECT_TRUE(told[0].starts_with(row.Told)) << told[0];
        for (gs::Folder folder : {Folder::TEMP, Folder::VP, Folder::KP})
            EXPECT_TRUE(fs::is_empty(PathOf(folder)));
    }
    // A product that is not installed has no folder to receive its skins.
    FFolders.SetPath(Folder::VP, "");
    FZip.Entries = {{"a.uis", "[PERSONALITY]\nTop=Red/top.bmp\n"}};
    EXPECT_EQ(Install("red.zip"), "");
    EXPECT_EQ(FPrompt.TakeTexts().size(), 1u);
    // Checks relative to the working directory, so an empty base path does not lead to installing
    // into the current folder.
    EXPECT_FALSE(fs::exists("Red"));
}

TEST_F(PackageInstallationTest, RefusedEntriesAreToldAndTheRestIsInstalled)
{
    // "../x" escapes the unpack folder and is refused by the fake archiver, while "set.usf" is
    // installed.
    FZip.Entries = {{"../x", "evil"}, {"set.usf", "[A]\n"}};
    // A folder of the archive's name under TEMP belongs to someone else.
    fs::create_directories(PathOf(Folder::TEMP) + "fonts");
    test::WriteFileBytes(PathOf(Folder::TEMP) + "fonts/keep.txt", "keep");

    EXPECT_EQ(Install("fonts.zip"), PathOf(Folder::USF) + "fonts/set.usf");
    const std::vector<std::string> told = FPrompt.TakeTexts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("../x"), std::string::npos) << told[0];
    // The whole tree shows that the refused entry wrote nothing anywhere and that only the
    // document was installed.
    EXPECT_EQ(FilesBelow(FDir.File("")), (std::set<std::string>{"downloads/fonts.zip", "TEMP/fonts/keep.txt",
                                                                 "USF/fonts/set.usf"}));
}

// A file that cannot be copied (a folder of its name is in the way) is told
// by name; the others are installed and the document is still returned.
TEST_F(PackageInstallationTest, FilesThatCannotBeCopiedAreToldAndTheRestIsInstalled)
{
    FZip.Entries = {{"set.usf", "[A]\n"}, {"a.bmp", "a"}, {"b.bmp", "b"}};
    const std::string target = PathOf(Folder::USF) + "fonts/";
    // A folder named a.bmp in the target blocks the copy of that one file.
    fs::create_directories(target + "a.bmp/inside");

    EXPECT_EQ(Install("fonts.zip"), target + "set.usf");
    const std::vector<std::string> told = FPrompt.TakeTexts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("a.bmp"), std::string::npos) << told[0];
    // Only the file that failed is named in the message, and b.bmp is still copied.
    EXPECT_EQ(told[0].find("b.bmp"), std::string::npos) << told[0];
    EXPECT_EQ(test::ReadFileBytes(target + "b.bmp"), "b");
    // The blocking folder and its contents are left as they were.
    EXPECT_TRUE(fs::is_directory(target + "a.bmp/inside"));
    EXPECT_TRUE(fs::is_empty(PathOf(Folder::TEMP)));
}

TEST_F(PackageInstallationTest, IconThemeArchivesNeedTheProduct)
{
    // With no icon-theme folder, the install stops and asks a question instead of installing.
    FFolders.SetPath(Folder::GCTHEMES, "");
    FZip.Entries = {{"Ocean.gctheme", "[T]\n"}};
    // No and then Yes are each queued for one install. Either way the install returns empty after
    // exactly one Yes/No question with the caption "Caution".
    for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        FPrompt.Answers.push_back(answer);
        EXPECT_EQ(Install("ocean.gc"), "");
        ASSERT_EQ(FPrompt.Asked.size(), 1u);
        EXPECT_EQ(FPrompt.Asked[0].Caption, "Caution");
        EXPECT_EQ(FPrompt.Asked[0].Buttons, PromptButtons::YesNo);
        FPrompt.Asked.clear();
    }
    // Across both installs exactly one address is opened, which was the Yes answer.
    EXPECT_EQ(FOpened.size(), 1u) << "only Yes opens the download page";
    EXPECT_TRUE(fs::is_empty(PathOf(Folder::TEMP)));
}

// RelativeFolderOfValue returns whether a value stays inside its base folder, and on success gives
// the value's folder part with forward slashes and a trailing slash. A bare name or an empty value
// gives "". "..b" is an ordinary name, while a ".." part with either slash, a leading slash or a
// drive letter is refused.
TEST(PackageValueTest, FolderPartsOfValues)
{
    struct {
        const char* Value;
        bool Accepted;
        const char* Folder;
    } const rows[] = {
        {"Skins\\Blue\\frame.bmp", true, "Skins/Blue/"},
        {"frame.bmp", true, ""},
        {"", true, ""},
        {"a/..b/c.bmp", true, "a/..b/"},
        {"../c.bmp", false, ""},
        {"a/../../c.bmp", false, ""},
        {"a\\..\\c.bmp", false, ""},
        {"/etc/c.bmp", false, ""},
        {"C:\\c.bmp", false, ""},
    };
    for (const auto& row : rows) {
        std::string folder;
        // The folder is only checked for accepted values, because no result is defined for refused
        // ones.
        EXPECT_EQ(RelativeFolderOfValue(row.Value, folder), row.Accepted) << row.Value;
        if (row.Accepted) {
            EXPECT_EQ(folder, row.Folder) << row.Value;
        }
    }
}

} // namespace
} // namespace gs
