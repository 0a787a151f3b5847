/*
 * Builds the program's version record from the BuildInfo constants, turns it into the dotted
 * version text, the build-kind words and the title with its optional edition suffix, and keeps the
 * identity of the running program in one function-local static. Start-up replaces that identity
 * through SetCurrentApplicationIdentity; until then and after a reset it holds no edition and the
 * build's version.
 */
#include "core/app/ApplicationIdentity.h"

#include "BuildInfo.h"

#include <utility>

namespace gs {

namespace {

// A function-local static exists from its first use, so CurrentApplicationIdentity works even
// before start-up.
ApplicationIdentity& CurrentIdentity()
{
    static ApplicationIdentity identity;
    return identity;
}

} // namespace

TVersionInfo BuildVersionInfo()
{
    TVersionInfo version;
    version.Major = static_cast<std::uint16_t>(BuildInfo::VersionMajor);
    version.Minor = static_cast<std::uint16_t>(BuildInfo::VersionMinor);
    version.Release = static_cast<std::uint16_t>(BuildInfo::VersionRelease);
    version.Build = static_cast<std::uint16_t>(BuildInfo::VersionBuild);
    version.PreRelease = BuildInfo::PreRelease;
    version.Debug = BuildInfo::DebugBuild;
    version.Patched = BuildInfo::Patched;
    version.PrivateBuild = BuildInfo::PrivateBuild;
    version.SpecialBuild = BuildInfo::SpecialBuild;
    return version;
}

std::string VersionText(const TVersionInfo& version)
{
    return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Release) + "." + std::to_string(version.Build);
}

std::string BuildKindText(const TVersionInfo& version)
{
    std::string text;
    if (version.PreRelease)
        text += "Pre-release";
    if (version.Debug)
        text += " Debug";
    if (version.Patched)
        text += " Patched";
    if (version.PrivateBuild)
        text += " Private";
    if (version.SpecialBuild)
        text += " Special";
    return text;
}

// An edition name "Pro" gives the base title followed by " - Pro Edition"; an empty name leaves
// the base title alone.
std::string ApplicationTitle(const std::string& editionName)
{
    std::string title(BaseApplicationTitle);
    if (!editionName.empty())
        title += " - " + editionName + " Edition";
    return title;
}

ApplicationIdentity::ApplicationIdentity(std::string editionName, TVersionInfo version)
    : FEditionName(std::move(editionName)), FVersion(version)
{
}

// Unlike VersionText, which joins all four numbers with dots, version 2.1.0 build 37 appears here
// as "ver 2.1.0, Build 37".
std::string ApplicationIdentity::AboutLine() const
{
    return Title() + " ver " + std::to_string(FVersion.Major) + "." + std::to_string(FVersion.Minor) +
           "." + std::to_string(FVersion.Release) + ", Build " + std::to_string(FVersion.Build) +
           "  - " + std::string(CodeBaseWebAddress);
}

const ApplicationIdentity& CurrentApplicationIdentity() { return CurrentIdentity(); }

// Assignment replaces the static in place, so references already returned by
// CurrentApplicationIdentity see the new identity.
void SetCurrentApplicationIdentity(const ApplicationIdentity& identity) { CurrentIdentity() = identity; }

void ResetCurrentApplicationIdentity() { CurrentIdentity() = ApplicationIdentity(); }

} // namespace gs
