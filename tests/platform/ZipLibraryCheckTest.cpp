/*
 * Tests the startup check that the libzip loaded at run time is present, complete and new enough,
 * and the loader behind it. LoadZipLibrary opens a shared library by file name and reports a
 * state, a problem text and a table of function pointers. CheckZipLibrary turns that state into a
 * warning shown through a UserPrompt, and CheckZipLibraryVersion compares a version string with
 * the required one. RecordingPrompt stands in for the user, so each test compares the exact
 * warnings shown.
 */
#include "platform/ZipLibraryCheck.h"

#include "core/base/UserPrompt.h"
#include "platform/ZipLibrary.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace gs {
namespace {

// Records each message as caption, a bar, then text, so one string comparison checks both, and
// always answers Ok.
struct RecordingPrompt : UserPrompt {
    std::vector<std::string> Texts;
    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons, PromptIcon) override
    {
        Texts.push_back(caption + "|" + text);
        return PromptAnswer::Ok;
    }
};

// These are the warnings compared character for character, so any change to their wording must be
// made here too.
const char* const NotFound = "Caution!|Cannot find libzip.\nThe Dll must be in the application directory, the path,\n"
                             "the Windows directory or the Windows System directory.";
const char* const WrongVersion =
    "Caution!|libzip has the wrong version number.\nInsure that you have the correct dll's installed, "
    "and that \nan older dll is not in your path or Windows System directory.\n";

TEST(ZipLibraryCheck, AcceptsTheInstalledLibzip)
{
    RecordingPrompt prompt;
    // This passes only where the machine's libzip is usable, and then no warning is shown.
    EXPECT_TRUE(CheckZipLibrary(prompt));
    EXPECT_TRUE(prompt.Texts.empty());
}

TEST(ZipLibraryCheck, AppliesTheVersionRuleToTheRuntimeVersion)
{
    const std::string wrongVersion = WrongVersion;
    // Versions are compared part by part against the minimum 1.0.11. 1.1.0 passes because its
    // minor part 1 beats 0 before the release part is looked at, while 1.0.10 fails on 10 against
    // 11. A null version also fails.
    const struct {
        const char* Name;
        const char* Version;
        bool Accepted;
    } cases[] = {
        {"exactly required", "1.0.11", true},
        {"newer", "1.7.3", true},
        {"newer minor, lower release", "1.1.0", true},
        {"older release", "1.0.10", false},
        {"unknown", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RecordingPrompt prompt;
        EXPECT_EQ(CheckZipLibraryVersion(c.Version, prompt), c.Accepted);
        // An accepted version shows nothing, and a rejected one shows the wrong-version warning
        // exactly once.
        EXPECT_EQ(prompt.Texts, c.Accepted ? std::vector<std::string>{} : std::vector<std::string>{wrongVersion});
    }
}

TEST(ZipLibraryCheck, ALibraryThatCannotBeUsedIsMissingOrOfTheWrongVersion)
{
    using TState = TZipLibrary::TState;
    // Each state leads to one outcome: Loaded passes quietly, Missing gives the not-found warning,
    // and Incomplete is reported as a wrong version.
    const struct {
        const char* FileName;
        TState State;
        const char* Message; // nullptr: accepted quietly
    } cases[] = {
        {ZipLibraryFileName, TState::Loaded, nullptr},
        {"libglyphsmith-no-such-library.so.0", TState::Missing, NotFound},
        // A real library without libzip's functions, as an old libzip would lack some.
        {"libz.so.1", TState::Incomplete, WrongVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FileName);
        const TZipLibrary library = LoadZipLibrary(c.FileName);
        EXPECT_EQ(library.State, c.State);
        RecordingPrompt prompt;
        EXPECT_EQ(CheckZipLibrary(library, prompt), c.Message == nullptr);
        EXPECT_EQ(prompt.Texts, c.Message ? std::vector<std::string>{c.Message} : std::vector<std::string>{});
    }
}

TEST(ZipLibrary, FindsEveryFunctionOfTheInstalledLibzipAndNamesWhatIsMissing)
{
    const TZipLibrary library = LoadZipLibrary(ZipLibraryFileName);
    // The ASSERT stops the test here, so no function of an unusable library is read, and the
    // streamed Problem text says why.
    ASSERT_TRUE(library.Usable()) << library.Problem;
    EXPECT_TRUE(library.Problem.empty());
    const TZipFunctions& f = library.Functions;
    // One flag for each entry of the function table, in this order, so the index in a failure
    // message points to the entry.
    const bool found[] = {f.LibraryVersion != nullptr, f.Open != nullptr, f.Close != nullptr, f.Discard != nullptr,
                          f.StrError != nullptr, f.ErrorInitWithCode != nullptr, f.ErrorStrError != nullptr,
                          f.ErrorFini != nullptr, f.GetNumEntries != nullptr, f.StatInit != nullptr,
                          f.StatIndex != nullptr, f.FileGetExternalAttributes != nullptr, f.FOpenIndex != nullptr,
                          f.FRead != nullptr, f.FClose != nullptr, f.SourceFile != nullptr, f.SourceFree != nullptr,
                          f.FileAdd != nullptr};
    for (std::size_t i = 0; i < std::size(found); ++i)
        EXPECT_TRUE(found[i]) << "function " << i;
    // The library opened at run time is the one the header describes.
    EXPECT_EQ(std::string(f.LibraryVersion()), std::string(zip_libzip_version()));

    const TZipLibrary zlib = LoadZipLibrary("libz.so.1");
    // zlib loads but lacks libzip's functions; Problem names zip_open as missing.
    EXPECT_NE(zlib.Problem.find("zip_open"), std::string::npos) << zlib.Problem;
    EXPECT_EQ(zlib.Functions.Open, nullptr) << "nothing of an incomplete library may be called";
    // A library that cannot be opened at all also gives a problem text.
    EXPECT_FALSE(LoadZipLibrary("libglyphsmith-no-such-library.so.0").Problem.empty());
}

TEST(ZipLibrary, TheProcessOpensItsLibzipOnce)
{
    const TZipLibrary& first = SystemZipLibrary();
    // Both calls return the same object, so the process opens its library only once.
    EXPECT_EQ(&first, &SystemZipLibrary());
    EXPECT_TRUE(first.Usable()) << first.Problem;
}

} // namespace
} // namespace gs
