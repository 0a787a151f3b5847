/*
 * Checks how the application identity builds its texts: the title with or without an edition, the
 * dotted version, the list of build flags, and the about line that joins them with the code-base
 * address. It also checks the process-wide current identity. SetCurrentApplicationIdentity
 * replaces it, and ResetCurrentApplicationIdentity restores one with no edition. The Software text
 * of PNG files follows whichever identity is current. Tests that replace the current identity
 * reset it before they end, so that later tests see the default.
 */
#include "core/app/ApplicationIdentity.h"

#include "core/imaging/PngUnit.h"

#include <gtest/gtest.h>

#include <string>

namespace gs {
namespace {

// Sets only the four version numbers; every build flag keeps its default-constructed value.
TVersionInfo Version(std::uint16_t major, std::uint16_t minor, std::uint16_t release, std::uint16_t build)
{
    TVersionInfo version;
    version.Major = major;
    version.Minor = minor;
    version.Release = release;
    version.Build = build;
    return version;
}

TEST(ApplicationIdentityTest, TitleCarriesTheEditionOnlyWhenOneIsNamed)
{
    EXPECT_EQ(ApplicationTitle(""), "Harrowgate Glyphsmith");
    EXPECT_EQ(ApplicationTitle("Studio"), "Harrowgate Glyphsmith - Studio Edition");
    EXPECT_EQ(ApplicationIdentity("Studio").Title(), "Harrowgate Glyphsmith - Studio Edition");
}

TEST(ApplicationIdentityTest, VersionTextJoinsTheFourNumbersInOrder)
{
    // 65535 is the largest std::uint16_t, so the build number must print as that value and not
    // wrap.
    EXPECT_EQ(VersionText(Version(2, 10, 0, 65535)), "2.10.0.65535");
}

TEST(ApplicationIdentityTest, BuildKindTextListsEverySetFlagInItsOrder)
{
    struct Case {
        const char* Name;
        TVersionInfo Flags;
        const char* Expected;
    };
    const auto flags = [](bool pre, bool debug, bool patched, bool privateBuild, bool special) {
        TVersionInfo version;
        version.PreRelease = pre;
        version.Debug = debug;
        version.Patched = patched;
        version.PrivateBuild = privateBuild;
        version.SpecialBuild = special;
        return version;
    };
    // Pre-release is written with no blank before it and every other set flag with one, so a list
    // without Pre-release starts with a blank, as in " Debug".
    const Case cases[] = {
        {"none", flags(false, false, false, false, false), ""},
        {"pre-release", flags(true, false, false, false, false), "Pre-release"},
        {"debug alone keeps its blank", flags(false, true, false, false, false), " Debug"},
        {"all", flags(true, true, true, true, true), "Pre-release Debug Patched Private Special"},
        {"patched and special", flags(false, false, true, false, true), " Patched Special"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildKindText(c.Flags), c.Expected) << c.Name;
}

TEST(ApplicationIdentityTest, AboutLineNamesTitleVersionAndCodeBase)
{
    const ApplicationIdentity identity("Studio", Version(1, 2, 3, 4));
    // The about line shows three numbers after "ver" and the fourth after "Build", not as part of
    // the dotted version.
    EXPECT_EQ(identity.AboutLine(), "Harrowgate Glyphsmith - Studio Edition ver 1.2.3, Build 4  - " +
                                        std::string(CodeBaseWebAddress));
}

TEST(ApplicationIdentityTest, CurrentIdentityCanBeReplacedAndReset)
{
    SetCurrentApplicationIdentity(ApplicationIdentity("Studio"));
    // rfind(prefix, 0) == 0 tests that the line starts with the prefix, so the check holds
    // whatever version the build carries.
    EXPECT_EQ(AboutLine().rfind("Harrowgate Glyphsmith - Studio Edition ver ", 0), 0u);
    ResetCurrentApplicationIdentity();
    // The restored default identity names no edition, so the title below loses its edition suffix.
    EXPECT_EQ(CurrentApplicationIdentity().EditionName(), "");
    EXPECT_EQ(AboutLine().rfind("Harrowgate Glyphsmith ver ", 0), 0u);
}

// The PNG files the running program writes name it, edition included.
TEST(ApplicationIdentityTest, ImageFilesNameTheRunningProgram)
{
    SetCurrentApplicationIdentity(ApplicationIdentity("Studio"));
    EXPECT_EQ(CurrentImageWriteOptions().Software, AboutLine());
    const std::string file = EncodePng(TBitmap(2, 2, pf24bit), CurrentImageWriteOptions().Software);
    // A PNG tEXt chunk carries its type, a keyword, a NUL separator and the text, so finding this
    // byte run shows the about line was stored as the Software text.
    const std::string chunk = "tEXtSoftware" + std::string(1, '\0') + AboutLine();
    EXPECT_NE(file.find(chunk), std::string::npos);
    ResetCurrentApplicationIdentity();
    // After the reset the options report the default identity's about line, so they follow the
    // current identity rather than keeping the earlier value.
    EXPECT_EQ(CurrentImageWriteOptions().Software, AboutLine());
}

} // namespace
} // namespace gs
