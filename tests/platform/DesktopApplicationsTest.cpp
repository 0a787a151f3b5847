#include "platform/DesktopApplications.h"

#include "platform/EditorLauncher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gs {
namespace {

using Arguments = std::optional<std::vector<std::string>>;

TEST(DesktopApplicationsTest, ExecArgumentsUndoQuotingAndPlaceTheFile)
{
    struct Row {
        const char* Name;
        const char* Exec;
        Arguments Expected;
    };
    const std::string file = "/tmp/a b/Icon0.png";
    const Row rows[] = {
        {"file code", "gimp-2.10 %U", std::vector<std::string>{"gimp-2.10", file}},
        {"no file code appends the file", "/usr/bin/paint", std::vector<std::string>{"/usr/bin/paint", file}},
        {"other codes dropped", "krita %i %c %k -- %f", std::vector<std::string>{"krita", "--", file}},
        {"quoted program with blank", "\"/opt/My Paint/paint\" --new %f",
         std::vector<std::string>{"/opt/My Paint/paint", "--new", file}},
        {"escaped quote inside quotes", "\"/opt/q\\\\\"x/p\" %f", std::vector<std::string>{"/opt/q\"x/p", file}},
        {"code inside a word and percent", "paint --file=%f 100%%",
         std::vector<std::string>{"paint", "--file=" + file, "100%"}},
        {"key-file blank escape", "paint\\s%f", std::vector<std::string>{"paint", file}},
        {"unterminated quote", "\"/opt/paint %f", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ExecArguments(row.Exec, file), row.Expected) << row.Name;
}

TEST(DesktopApplicationsTest, InstalledApplicationsTakeTheFirstFolderOfAnIdAndSkipHiddenOnes)
{
    test::TempDir dir;
    const auto entry = [&dir](const std::string& folder, const std::string& id, const std::string& body) {
        std::filesystem::create_directories(dir.File(folder));
        test::WriteFileBytes(dir.File(folder + "/" + id), "[Desktop Entry]\nType=Application\n" + body);
    };
    entry("home", "paint.desktop", "Name=Home Paint\nExec=/home/u/paint %f\nMimeType=image/png;image/bmp;\n");
    entry("system", "paint.desktop", "Name=System Paint\nExec=/usr/bin/paint %f\n");
    entry("system", "draw.desktop", "Name=Draw\nExec=draw\nCategories=Graphics;RasterGraphics;\n");
    entry("system", "hidden.desktop", "Name=Hidden\nExec=hidden\nNoDisplay=true\n");
    entry("system", "link.desktop", "Name=Link\nType=Link\n");
    test::WriteFileBytes(dir.File("system/notes.txt"), "not an entry");

    std::vector<TDesktopApplication> found = InstalledApplications({dir.File("home"), dir.File("system"), dir.File("none")});
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Name, "Draw");
    EXPECT_EQ(found[0].Program, "draw");
    EXPECT_EQ(found[0].Categories, (std::vector<std::string>{"Graphics", "RasterGraphics"}));
    EXPECT_EQ(found[1].Name, "Home Paint");
    EXPECT_EQ(found[1].Program, "/home/u/paint");
    EXPECT_EQ(found[1].MimeTypes, (std::vector<std::string>{"image/png", "image/bmp"}));

    EXPECT_EQ(FindDesktopEntry("paint.desktop", {dir.File("home"), dir.File("system")}),
              std::filesystem::path(dir.File("home/paint.desktop")));
    EXPECT_EQ(FindDesktopEntry("../system/paint.desktop", {dir.File("home")}), std::nullopt);
}

TEST(EditorLauncherTest, StartsTheProgramInItsFolderWithTheFileAsItsOneArgument)
{
    test::TempDir dir;
    std::filesystem::create_directories(dir.File("editor"));
    const std::string script = dir.File("editor/record.sh");
    // The script records its working folder and its arguments, one per line.
    test::WriteFileBytes(script, "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.tmp\"; mv \"$0.tmp\" \"$0.out\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string file = dir.File("a file; rm -rf x $(echo y).png");
    test::WriteFileBytes(file, "picture");

    DesktopEditorLauncher launcher;
    EXPECT_EQ(launcher.Launch(script, file), "");
    std::string recorded;
    for (int wait = 0; wait < 100 && recorded.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (std::filesystem::exists(script + ".out"))
            recorded = test::ReadFileBytes(script + ".out");
    }
    EXPECT_EQ(recorded, dir.File("editor") + "\n" + file + "\n");

    EXPECT_EQ(launcher.Launch(dir.File("editor/missing"), file), dir.File("editor/missing"));
    EXPECT_EQ(launcher.Launch(dir.File("editor"), file), dir.File("editor")) << "a folder is no program";
}

} // namespace
} // namespace gs
