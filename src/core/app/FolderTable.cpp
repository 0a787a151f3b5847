/*
 * Fills and serves a table of 19 well-known folder paths, found by position or by a key compared
 * without regard to case. The Keys array lists its keys in the same order as the Folder
 * enumerators, so Key, IndexOf and both Path overloads share one numbering. At start-up the free
 * rule functions fill the table from the application folder, environment variables and registry
 * values. AddTrailingDelimiters then gives the entries their final form. Lookups with an index
 * outside the table or an unknown key return one shared static empty string, so callers always get
 * a reference they can keep.
 */
#include "core/app/FolderTable.h"

#include "core/app/Registry.h"
#include "core/base/FileServices.h"
#include "core/base/TextCase.h"

#include <utility>

namespace gs {

namespace {

// Entry i is the key of Folder enumerator i: IndexOf("gc") gives 6, the position of Folder::GC.
// More than Count initialisers would not compile.
constexpr std::array<std::string_view, TFolderTable::Count> Keys = {
    "TGM", "LANGUAGE", "TEMP", "VP",  "SDR", "RS",       "GC", "GCTHEMES", "KP", "WIDGETS",
    "HC",  "PLUGINS",  "SETTINGS", "USF", "UFF", "WMP", "TEMPLATES", "VS", "GTK",
};

constexpr const char* ShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// A function-local static, so Path can return a reference to it that outlives the call.
const std::string& EmptyPath()
{
    static const std::string empty;
    return empty;
}

// Turns a missing value into "", so every rule below tests emptiness instead of an optional.
std::string ValueOrEmpty(const Registry& registry, RegistryRoot root, const std::string& key,
                         const std::string& name)
{
    return registry.ReadString(root, key, name).value_or(std::string());
}

// The user's documents folder + `subFolder` when the shell-folders key exists
// under `root` and names one; otherwise the application folder + `subFolder`.
// An empty documents folder would put the skins at the root of the disk.
std::string DocumentsSubFolder(const Registry& registry, RegistryRoot root,
                               const std::string& applicationFolder, const std::string& subFolder)
{
    if (registry.KeyExists(root, ShellFoldersKey)) {
        const std::string personal = ValueOrEmpty(registry, root, ShellFoldersKey, "Personal");
        if (!personal.empty())
            return JoinPath(personal, subFolder);
    }
    return JoinPath(applicationFolder, subFolder);
}

} // namespace

std::string_view TFolderTable::Key(int index)
{
    // Both -1 (what IndexOf gives for an unknown key) and 19 give an empty view.
    return index >= 0 && index < Count ? Keys[static_cast<std::size_t>(index)] : std::string_view();
}

int TFolderTable::IndexOf(std::string_view key)
{
    // A linear scan that returns the first match. SameText lets "tgm" find index 0.
    for (int index = 0; index < Count; ++index)
        if (SameText(Keys[static_cast<std::size_t>(index)], key))
            return index;
    return -1;
}

const std::string& TFolderTable::Path(int index) const
{
    // Path(key) with an unknown key arrives here with -1 and gets the shared empty string.
    return index >= 0 && index < Count ? FPaths[static_cast<std::size_t>(index)] : EmptyPath();
}

const std::string& TFolderTable::Path(std::string_view key) const { return Path(IndexOf(key)); }

void TFolderTable::SetPath(Folder folder, std::string path)
{
    // The Folder enumerators run from 0 to 18, the same positions as FPaths.
    FPaths[static_cast<std::size_t>(folder)] = std::move(path);
}

void TFolderTable::AddTrailingDelimiters()
{
    // Called after the rules have filled the table, so a registry value stored without a closing
    // delimiter still ends with one.
    for (auto& path : FPaths)
        path = IncludeTrailingPathDelimiter(path);
}

void TFolderTable::Clear()
{
    // Empties the strings but keeps all 19 slots.
    for (auto& path : FPaths)
        path.clear();
}

std::string TemporaryFolder(const EnvironmentLookup& environment)
{
    // A TEMP that is set but empty falls through to TMPDIR. For example, TEMP unset and
    // TMPDIR=/var/tmp give "/var/tmp/".
    if (auto temp = NonEmptyVariable(environment, "TEMP"))
        return IncludeTrailingPathDelimiter(*temp);
    if (auto tmpdir = NonEmptyVariable(environment, "TMPDIR"))
        return IncludeTrailingPathDelimiter(*tmpdir);
    return "/tmp/";
}

std::string LanguageFolder(const std::string& applicationFolder, const std::string& languageName)
{
    return IncludeTrailingPathDelimiter(JoinPath(applicationFolder, languageName));
}

std::string DefaultUsfFolder(const std::string& applicationFolder)
{
    return JoinPath(applicationFolder, "Universal Skins/");
}

std::string DefaultUffFolder(const std::string& applicationFolder)
{
    return JoinPath(applicationFolder, "Universal FreeForm Skins/");
}

void SetApplicationFolders(TFolderTable& table, const std::string& applicationFolder)
{
    // TGM is the application folder itself. The sub-folder names below carry their own trailing
    // "/".
    table.SetPath(Folder::TGM, applicationFolder);
    table.SetPath(Folder::WIDGETS, JoinPath(applicationFolder, "Widgets/"));
    table.SetPath(Folder::PLUGINS, JoinPath(applicationFolder, "Plugins/"));
    table.SetPath(Folder::SETTINGS, JoinPath(applicationFolder, "Settings/"));
    table.SetPath(Folder::USF, DefaultUsfFolder(applicationFolder));
    table.SetPath(Folder::UFF, DefaultUffFolder(applicationFolder));
    table.SetPath(Folder::TEMPLATES, JoinPath(applicationFolder, "Template/"));
}

void LookUpRegistryFolders(TFolderTable& table, const Registry& registry,
                           const std::string& applicationFolder, const EnvironmentLookup& environment)
{
    using enum RegistryRoot;

    const std::string veilpaneKey = "Software\\Harrowgate\\Veilpane\\VP5.ini\\Installed";
    // If the key exists under the current user, its Path value is used, even an empty one. Only a
    // missing key falls back to the documents folder named under the local machine.
    table.SetPath(Folder::VP, registry.KeyExists(CurrentUser, veilpaneKey)
                                  ? ValueOrEmpty(registry, CurrentUser, veilpaneKey, "Path")
                                  : DocumentsSubFolder(registry, LocalMachine, applicationFolder,
                                                       "My Veilpane Skins/"));

    // Empty when the key or value is missing; there is no fallback.
    table.SetPath(Folder::SDR,
                  ValueOrEmpty(registry, CurrentUser, "Software\\Harrowgate\\Sitedrape", "SitedrapeDir"));

    const std::string glyphcrate =
        ValueOrEmpty(registry, LocalMachine, "Software\\Harrowgate\\Deskcraft\\Glyphcrate", "Path");
    table.SetPath(Folder::GC, glyphcrate);
    // Left empty when GC is empty, instead of becoming a bare "Themes/" relative path.
    table.SetPath(Folder::GCTHEMES,
                  glyphcrate.empty() ? std::string() : JoinPath(glyphcrate, "Themes/"));

    table.SetPath(Folder::RS,
                  ValueOrEmpty(registry, LocalMachine, "\\Software\\Harrowgate\\Deskcraft\\Railstrip", "Path"));
    table.SetPath(Folder::KP, ValueOrEmpty(registry, CurrentUser, "Software\\Koala\\Player", "SkinsPath"));
    table.SetPath(Folder::HC,
                  DocumentsSubFolder(registry, CurrentUser, applicationFolder, "My Handcloak Skins/"));

    const std::string mediaPlayerKey = "Software\\Microsoft\\MediaPlayer";
    // Without the key the entry shares the default UFF folder.
    table.SetPath(Folder::WMP, registry.KeyExists(LocalMachine, mediaPlayerKey)
                                   ? ValueOrEmpty(registry, LocalMachine, mediaPlayerKey, "SkinsDir")
                                   : DefaultUffFolder(applicationFolder));

    // Only a Windows installation seen through a compatibility layer sets windir.
    const auto windowsFolder = NonEmptyVariable(environment, "windir");
    // Stays empty when windir is unset or empty.
    table.SetPath(Folder::VS, windowsFolder ? JoinPath(*windowsFolder, "resources/themes") : std::string());
}

} // namespace gs
