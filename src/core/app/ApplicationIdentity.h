#pragma once

#include "core/imaging/ImageWriteOptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace gs {

// Used in message texts, as the prefix of shell association classes and as
// the name of the shell verb.
inline constexpr std::string_view ProductName = "Glyphsmith";
// What this edition's documents are called in menus and the shell verb.
inline constexpr std::string_view DocumentKindWord = "Icon";
// The main window's caption before the edition suffix; a running instance is
// recognised by it.
inline constexpr std::string_view BaseApplicationTitle = "Harrowgate Glyphsmith";
inline constexpr std::string_view ProductWebAddress = "https://glyphsmith.example.org";
inline constexpr std::string_view ForumAddress = "news://news.glyphsmith.example.org/glyphsmith";
// The code base the editor is built on, named in the "Software" text of PNG files.
inline constexpr std::string_view CodeBaseWebAddress = "https://tegument.example.org";
// Where the icon-theme product can be downloaded when it is not installed.
inline constexpr std::string_view IconThemeProductWebAddress = "https://glyphcrate.example.org";

// The version numbers and flags of the program, as a version resource holds them.
struct TVersionInfo {
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Release = 0;
    std::uint16_t Build = 0;
    bool PreRelease = false;
    bool Debug = false;
    bool Patched = false;
    bool PrivateBuild = false;
    bool SpecialBuild = false;
};

// The version of this build, set by CMake.
TVersionInfo BuildVersionInfo();
// "major.minor.release.build".
std::string VersionText(const TVersionInfo& version);
// "Pre-release", " Debug", " Patched", " Private", " Special" for each flag set, in that order.
std::string BuildKindText(const TVersionInfo& version);
// "Harrowgate Glyphsmith", plus " - <edition> Edition" when an edition name is given.
std::string ApplicationTitle(const std::string& editionName);

// Who the program is: title, edition and version. Set once at start-up.
class ApplicationIdentity {
public:
    explicit ApplicationIdentity(std::string editionName = {},
                                 TVersionInfo version = BuildVersionInfo());

    const std::string& EditionName() const { return FEditionName; }
    const TVersionInfo& Version() const { return FVersion; }
    std::string Title() const { return ApplicationTitle(FEditionName); }
    std::string VersionText() const { return gs::VersionText(FVersion); }
    std::string BuildKindText() const { return gs::BuildKindText(FVersion); }
    // "<title> ver <major>.<minor>.<release>, Build <build>  - <code base address>".
    std::string AboutLine() const;

private:
    std::string FEditionName;
    TVersionInfo FVersion;
};

// The identity of the running program: the build's, without edition, until
// start-up replaces it.
const ApplicationIdentity& CurrentApplicationIdentity();
void SetCurrentApplicationIdentity(const ApplicationIdentity& identity);
void ResetCurrentApplicationIdentity();
// The running program's about line, written as the "Software" text of PNG files.
inline std::string AboutLine() { return CurrentApplicationIdentity().AboutLine(); }
// The options the running program writes image files with: its about line
// as the PNG "Software" text.
inline TImageWriteOptions CurrentImageWriteOptions() { return {AboutLine()}; }

} // namespace gs
