#pragma once

#include "core/app/ShellIntegration.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gs {

// Where the desktop registrations live and how they are refreshed.
struct XdgShellOptions {
    // Empty: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    std::filesystem::path DataHome;
    // Empty: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
    std::filesystem::path ConfigHome;
    // Runs update-mime-database on DataHome/mime after our MIME types changed,
    // when that program is installed; without it the types wait for the next run.
    bool RefreshMimeDatabase = true;
    // The program's icon theme folder (icons/hicolor of its data). Its
    // pictures of the program's icon are copied to DataHome/icons/hicolor
    // with the desktop entries, which name the icon "glyphsmith"; empty:
    // nothing is copied.
    std::filesystem::path IconThemeSource;
};

// File associations and the "Create Icon with Glyphsmith" action for desktops
// that follow the XDG specifications. Each association class becomes a desktop
// entry DataHome/applications/glyphsmith-<ext>.desktop; the default handler of
// the extension's MIME types is set in ConfigHome/mimeapps.list, whose other
// lines are kept as they are. A foreign default that we replace is remembered in
// ConfigHome/glyphsmith/previous-defaults.list and restored when the
// association is removed. File errors are written to the debug log and leave
// the registrations as they were; no method throws.
class XdgShellIntegration : public ShellIntegration {
public:
    explicit XdgShellIntegration(const std::filesystem::path& programPath,
                                 XdgShellOptions options = {});

    bool BelongsToProgram(const AssociationRow& row) const override;
    void Associate(const AssociationRow& row) override;
    void RemoveAssociation(const AssociationRow& row) override;
    void RegisterShellVerbs() override;
    void RemoveShellVerbs() override;

    // The MIME types of an associable extension, the main one first; empty for
    // an extension we do not know.
    static std::vector<std::string> MimeTypesOf(const std::string& extension);
    // "glyphsmith-ico.desktop": the desktop id of a row's association class.
    static std::string DesktopIdOf(const AssociationRow& row);
    // The Exec value that starts the program on one file: the path quoted as the
    // desktop entry format asks, then "%f", escaped as a key-file string.
    static std::string ExecValue(const std::filesystem::path& programPath);

    const std::filesystem::path& DataHome() const { return FDataHome; }
    const std::filesystem::path& ConfigHome() const { return FConfigHome; }
    std::filesystem::path MimeAppsListPath() const;
    std::filesystem::path PreviousDefaultsPath() const;
    std::filesystem::path DesktopEntryPath(const AssociationRow& row) const;
    std::filesystem::path ShellVerbEntryPath() const;
    std::filesystem::path MimePackagePath() const;
    // DataHome/icons/hicolor/<size>/apps/glyphsmith.png for a size folder such as "48x48".
    std::filesystem::path ProgramIconPath(const std::string& sizeFolder) const;

private:
    std::string DesktopEntryText(const std::string& name, const std::vector<std::string>& mimeTypes) const;
    void WriteDesktopEntry(const std::filesystem::path& path, const std::string& name,
                           const std::vector<std::string>& mimeTypes) const;
    void UpdateMimePackage() const;
    void InstallProgramIcon() const;
    void RestoreDefaults(const std::vector<std::string>& mimeTypes) const;

    std::filesystem::path FProgramPath;
    std::filesystem::path FDataHome;
    std::filesystem::path FConfigHome;
    bool FRefreshMimeDatabase = true;
    std::filesystem::path FIconThemeSource;
};

} // namespace gs
