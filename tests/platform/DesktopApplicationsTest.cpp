/*
 * Tests how desktop-entry Exec lines are parsed into argument lists and how installed application
 * entries are found across an ordered list of folders. It also tests launching an editor, either
 * by path or through the desktop's default program for a file type. The launch tests use a shell
 * script that writes its working folder and its arguments to a file, and Recorded polls for that
 * file. The assertions therefore see exactly what the started process received.
 */
#include "platform/DesktopApplications.h"

#include "core/app/ImageEditors.h"
#include "platform/EditorLauncher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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
    // Each row gives an Exec value and the expected arguments; nullopt means the line is rejected.
    // A file code such as %U or %f becomes the whole file as one argument, even with its blank.
    // Other codes vanish, "%%" becomes "%", and with no file code the file is appended.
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
    // Both "home" and "system" define paint.desktop; only the entry from the earlier folder, home,
    // may appear.
    entry("home", "paint.desktop", "Name=Home Paint\nExec=/home/u/paint %f\nMimeType=image/png;image/bmp;\n");
    entry("system", "paint.desktop", "Name=System Paint\nExec=/usr/bin/paint %f\n");
    entry("system", "draw.desktop", "Name=Draw\nExec=draw\nCategories=Graphics;RasterGraphics;\n");
    // NoDisplay=true, a Type other than Application, and a file without the .desktop ending must
    // all be left out of the result.
    entry("system", "hidden.desktop", "Name=Hidden\nExec=hidden\nNoDisplay=true\n");
    entry("system", "link.desktop", "Name=Link\nType=Link\n");
    test::WriteFileBytes(dir.File("system/notes.txt"), "not an entry");

    // The folder "none" does not exist and must simply be skipped.
    std::vector<TDesktopApplication> found = InstalledApplications({dir.File("home"), dir.File("system"), dir.File("none")});
    // Sorted by name so the checks do not depend on the order InstalledApplications returns.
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
    // An id that climbs out of the search folder is not found, even though that file exists.
    EXPECT_EQ(FindDesktopEntry("../system/paint.desktop", {dir.File("home")}), std::nullopt);
}

// Writes a script that records its working folder and its arguments, one
// per line.
void WriteRecordingScript(const std::string& script)
{
    // The script writes to a temporary file and renames it, so Recorded never sees half-written
    // output.
    test::WriteFileBytes(script, "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.tmp\"; mv \"$0.tmp\" \"$0.out\"\n");
    // Makes the script executable for its owner so the launcher can start it.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// What the recording script wrote, once it has run.
std::string Recorded(const std::string& script)
{
    // Polls up to 100 times at 50 ms, about five seconds; an empty string means the script never
    // finished, and the comparison then fails.
    for (int wait = 0; wait < 100; ++wait) {
        if (std::filesystem::exists(script + ".out"))
            return test::ReadFileBytes(script + ".out");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

TEST(EditorLauncherTest, StartsTheProgramInItsFolderWithTheFileAsItsOneArgument)
{
    test::TempDir dir;
    std::filesystem::create_directories(dir.File("editor"));
    const std::string script = dir.File("editor/record.sh");
    WriteRecordingScript(script);
    // The file name is full of shell metacharacters; the expected record shows it arrives as one
    // unchanged argument.
    const std::string file = dir.File("a file; rm -rf x $(echo y).png");
    test::WriteFileBytes(file, "picture");

    DesktopEditorLauncher launcher;
    EXPECT_TRUE(launcher.Launch(script, file).Started());
    // The first recorded line is the script's own folder, so the program was started there.
    EXPECT_EQ(Recorded(script), dir.File("editor") + "\n" + file + "\n");

    // Neither a missing path nor a folder can be started; the outcome still names the program that
    // was asked for.
    for (const std::string& notAProgram : {dir.File("editor/missing"), dir.File("editor")}) {
        const LaunchOutcome outcome = launcher.Launch(notAProgram, file);
        EXPECT_EQ(outcome.Result, LaunchOutcome::Kind::NotStarted) << notAProgram;
        EXPECT_EQ(outcome.Program, notAProgram);
    }
}

TEST(EditorLauncherTest, TheShellEntriesAskTheDesktopForTheTypesProgramFirst)
{
    test::TempDir dir;
    const std::string file = dir.File("Icon0.png");
    test::WriteFileBytes(file, "picture");
    DesktopEditorLauncher launcher;

    {
        // A type nothing opens is told as such, not handed to an opener that
        // would show nothing.
        test::FakeDefaultApplication none(dir, "");
        // Both shell verbs must give NoProgramForType when the type has no default entry.
        for (const std::string_view verb : {ShellEditVerb, ShellOpenVerb})
            EXPECT_EQ(launcher.Launch(std::string(verb), file).Result, LaunchOutcome::Kind::NoProgramForType) << verb;
    }

    // "Shell\Edit" starts the type's program from its desktop entry.
    std::filesystem::create_directories(dir.File("data/applications"));
    const std::string script = dir.File("paint.sh");
    WriteRecordingScript(script);
    test::WriteFileBytes(dir.File("data/applications/paint.desktop"),
                         "[Desktop Entry]\nType=Application\nName=Paint\nExec=" + script + " %f\n");
    // Points XDG_DATA_HOME at the test's data folder so that paint.desktop is found under
    // data/applications.
    test::ScopedVariable data("XDG_DATA_HOME", dir.File("data"));
    test::FakeDefaultApplication paint(dir, "paint.desktop");
    EXPECT_TRUE(launcher.Launch(std::string(ShellEditVerb), file).Started());
    // The working folder is again the program's folder, which here is the temporary folder itself.
    EXPECT_EQ(Recorded(script), dir.Path().string() + "\n" + file + "\n");
}

} // namespace
} // namespace gs
