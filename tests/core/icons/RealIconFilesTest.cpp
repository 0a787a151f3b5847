// Icons of real programs: two small installer stubs kept as fixtures, and
// the programs and DLLs of Debian packages compared with icoutils' wrestool
// when both are installed (set GLYPHSMITH_FULL_ICON_SWEEP=1 to compare every
// file of those packages rather than a handful).

#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/icons/PeVersionInfo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gs {
namespace {

namespace fs = std::filesystem;

struct TFixture {
    // Path under the test data directory.
    const char* File;
    bool Is64Bit;
    // Where the stub's one icon image lies in the file: its RVA (0x45618,
    // 0x44618) less the RVA of the resource section plus the section's file
    // offset, as objdump lists them.
    std::size_t IconOffset;
};

// Each stub is read twice: through TPeResources for its bitness and through TIconLibrary for its
// single group, named "103", holding one 32x32, 4-bit image.
TEST(RealIconFiles, InstallerStubsGiveTheirGroupIconByteForByte)
{
    for (const TFixture& fixture : {TFixture{"icons/nsis-stub-x86.exe", false, 0x15E18},
                                    TFixture{"icons/nsis-stub-amd64.exe", true, 0x16418}}) {
        SCOPED_TRACE(fixture.File);
        const std::string bytes = test::ReadFileBytes(test::TestDataPath(fixture.File));
        TPeResources resources;
        ASSERT_NO_THROW(resources.Parse(AsBytes(bytes)));
        EXPECT_EQ(resources.Is64Bit(), fixture.Is64Bit);

        TIconLibrary library;
        ASSERT_NO_THROW(library.LoadFromFile(test::TestDataPath(fixture.File)));
        EXPECT_EQ(library.Kind(), TIconContainerKind::Pe);
        ASSERT_EQ(library.Icons().Count(), 1u);
        EXPECT_EQ(library.Icons().Names(0), "103");
        const TMultiResIcon* icon = library.Icons().Icons(0);
        ASSERT_EQ(icon->Count(), 1);
        const TIconImage* image = icon->Images()[0];
        EXPECT_EQ(image->PixelWidth(), 32);
        EXPECT_EQ(image->PixelHeight(), 32);
        EXPECT_EQ(image->BitCount(), 4);
        // The image's bytes must equal the 744 file bytes at IconOffset, so the reader copies the
        // data without changing it.
        EXPECT_EQ(std::string(image->Data().begin(), image->Data().end()), bytes.substr(fixture.IconOffset, 744));
        EXPECT_FALSE(ReadVersionString(test::TestDataPath(fixture.File), 0)) << "the stubs carry no version";
    }
}

// Saves the loaded library as .icl in a temporary folder and loads it back; the group's name and
// image bytes must be unchanged.
TEST(RealIconFiles, InstallerStubsSurviveAnIclRoundTrip)
{
    TIconLibrary library;
    ASSERT_NO_THROW(library.LoadFromFile(test::TestDataPath("icons/nsis-stub-x86.exe")));
    test::TempDir dir;
    library.SaveToFile(dir.File("stub.icl"));
    TIconLibrary read;
    ASSERT_NO_THROW(read.LoadFromFile(dir.File("stub.icl")));
    ASSERT_EQ(read.Icons().Count(), 1u);
    EXPECT_EQ(read.Icons().Names(0), "103");
    EXPECT_EQ(read.Icons().Icons(0)->Images()[0]->Data(), library.Icons().Icons(0)->Images()[0]->Data());
}

// Running icoutils -------------------------------------------------------------------

std::string Quote(const std::string& text)
{
    // Wraps the text in single quotes for the shell; each embedded quote closes the quoting, adds
    // an escaped quote and reopens, so it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Discards stderr and reads all of stdout in 4096-byte chunks. The exit status is ignored; nullopt
// comes back only when popen itself fails.
std::optional<std::string> RunCommand(const std::string& command)
{
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    ::pclose(pipe);
    return output;
}

// `command -v` exits with 0 only when the shell finds the program.
bool HaveWrestool()
{
    return std::system("command -v wrestool >/dev/null 2>&1") == 0;
}

struct TListedGroup {
    std::string Name;
    std::string Language;
};

// Group icons as `wrestool -l` lists them, first language of each name only.
std::vector<TListedGroup> ListGroupIcons(const fs::path& file)
{
    std::vector<TListedGroup> groups;
    // A failed run gives empty output and therefore no groups.
    const std::string output = RunCommand("wrestool -l --type=14 " + Quote(file.string())).value_or("");
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        const std::size_t name = line.find("--name=");
        const std::size_t language = line.find(" --language=");
        if (name == std::string::npos || language == std::string::npos)
            continue;
        // 7 is the length of "--name=" and 12 the length of " --language=". A line holding
        // "--name='APP' --language=1033 ..." yields name APP and language 1033.
        std::string text = line.substr(name + 7, language - name - 7);
        if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
            text = text.substr(1, text.size() - 2);
        // With no space after the language, npos makes substr run to the end of the line.
        const std::size_t languageEnd = line.find(' ', language + 12);
        TListedGroup group{text, line.substr(language + 12, languageEnd - language - 12)};
        // Only the first line seen for each name is kept, in listing order.
        bool known = false;
        for (const TListedGroup& other : groups)
            known = known || other.Name == group.Name;
        if (!known)
            groups.push_back(group);
    }
    return groups;
}

// The two fixtures always come first. Files listed here may not exist; the caller skips those.
std::vector<fs::path> ProgramsToCompare()
{
    std::vector<fs::path> files{test::TestDataPath("icons/nsis-stub-x86.exe"),
                                test::TestDataPath("icons/nsis-stub-amd64.exe")};
    const fs::path wine = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
    const fs::path nsis = "/usr/share/nsis";
    if (std::getenv("GLYPHSMITH_FULL_ICON_SWEEP") != nullptr) {
        for (const fs::path& folder : {wine, nsis}) {
            std::error_code error;
            // The error_code overload ends the walk of a missing or unreadable folder instead of
            // throwing.
            for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
                if (it->is_regular_file())
                    files.push_back(it->path());
        }
        return files;
    }
    for (const char* name : {"notepad.exe", "winemine.exe", "shell32.dll", "msiexec.exe", "hh.exe", "kernel32.dll"})
        files.push_back(wine / name);
    files.push_back(nsis / "Stubs/lzma-x86-ansi");
    return files;
}

TEST(RealIconFiles, GroupIconsMatchWhatIcoutilsExtracts)
{
    if (!HaveWrestool())
        GTEST_SKIP() << "icoutils (wrestool) is not installed";
    std::size_t compared = 0;
    for (const fs::path& file : ProgramsToCompare()) {
        if (!fs::exists(file))
            continue;
        SCOPED_TRACE(file.string());
        const std::vector<TListedGroup> listed = ListGroupIcons(file);
        TIconLibrary library;
        // With no group listed, loading may throw EIconError or succeed, but it must not yield any
        // icon.
        if (listed.empty()) {
            try {
                library.LoadFromFile(file);
            } catch (const EIconError&) {
            }
            EXPECT_EQ(library.Icons().Count(), 0u);
            continue;
        }
        ASSERT_NO_THROW(library.LoadFromFile(file));
        ASSERT_EQ(library.Icons().Count(), listed.size());

        test::TempDir dir;
        // The output is ignored; a failed extraction shows up when its .ico fails to load below.
        RunCommand("wrestool -x --type=14 -o " + Quote(dir.Path().string()) + " " + Quote(file.string()));
        for (std::size_t i = 0; i < listed.size(); ++i) {
            // Names must match in listing order, not just as a set.
            EXPECT_EQ(library.Icons().Names(i), listed[i].Name);
            // The language is part of the name only for some resources.
            const std::string stem = file.filename().string() + "_14_" + listed[i].Name;
            fs::path extracted = dir.Path() / (stem + "_" + listed[i].Language + ".ico");
            if (!fs::exists(extracted))
                extracted = dir.Path() / (stem + ".ico");
            TMultiResIcon theirs;
            ASSERT_TRUE(theirs.LoadFromFile(extracted)) << extracted;
            const TMultiResIcon* ours = library.Icons().Icons(i);
            ASSERT_EQ(ours->Count(), theirs.Count()) << listed[i].Name;
            for (std::size_t k = 0; k < theirs.Count(); ++k) {
                // Both the image bytes and the directory entry of each image must match.
                EXPECT_EQ(ours->Images()[k]->Data(), theirs.Images()[k]->Data())
                    << listed[i].Name << " image " << k;
                EXPECT_EQ(ours->Images()[k]->Entry(), theirs.Images()[k]->Entry())
                    << listed[i].Name << " image " << k;
            }
            ++compared;
        }
    }
    // Reached when no file listed above exists, so the test is skipped rather than passed.
    if (compared == 0)
        GTEST_SKIP() << "no program with group icons found to compare";
    std::printf("compared %zu group icons with wrestool\n", compared);
}

// The printable UTF-16 text of a raw resource, each run of other characters
// (terminators, padding, binary fields) turned into one line break.
std::string Utf16Text(const std::string& raw)
{
    std::string text;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        // Builds each 16-bit unit from two bytes, low byte first; an odd trailing byte is ignored.
        const auto unit = static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8);
        if (unit >= 0x20 && unit < 0x7F)
            text += static_cast<char>(unit);
        else if (text.empty() || text.back() != '\n')
            text += '\n';
    }
    return text;
}

TEST(RealIconFiles, VersionStringsAreThoseOfTheVersionResource)
{
    const fs::path shell = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/shell32.dll";
    if (!HaveWrestool() || !fs::exists(shell))
        GTEST_SKIP() << "needs icoutils and the PE DLLs of wine";
    // The raw version resource (type 16) becomes lines of text: the terminator and padding after
    // each key collapse into one line break before its value.
    const std::string raw = Utf16Text(RunCommand("wrestool -x --raw --type=16 " + Quote(shell.string())).value_or(""));
    int found = 0;
    for (int index = 0; index < static_cast<int>(VersionStringNames.size()); ++index) {
        const auto value = ReadVersionString(shell, index);
        if (!value || value->empty())
            continue;
        // A value counts as found only when its exact name, a line break and the value appear in
        // that text.
        EXPECT_NE(raw.find(std::string(VersionStringNames[static_cast<std::size_t>(index)]) + "\n" + *value),
                  std::string::npos)
            << VersionStringNames[static_cast<std::size_t>(index)] << " = " << *value;
        ++found;
    }
    EXPECT_GE(found, 4);
}

} // namespace
} // namespace gs
