#pragma once

#include "core/base/Environment.h"

#include <array>
#include <string>
#include <string_view>

namespace gs {

class Registry;

// Positions of the well-known folders; other parts of the program index the
// table by them and list it in this order.
enum class Folder {
    TGM,       // the application folder
    LANGUAGE,  // texts and link lists of the current language
    TEMP,      // work folders of open documents
    VP,
    SDR,
    RS,
    GC,        // the icon-theme product's installation
    GCTHEMES,  // its themes
    KP,
    WIDGETS,
    HC,
    PLUGINS,
    SETTINGS,
    USF,
    UFF,
    WMP,
    TEMPLATES, // template images
    VS,
    GTK,
};

// The 19 well-known folders by key ("TGM", "LANGUAGE", "TEMP", ...). After
// start-up every non-empty path ends with a path delimiter.
class TFolderTable {
public:
    static constexpr int Count = 19;

    // The key of entry `index`; empty for an index outside the table.
    static std::string_view Key(int index);
    // The index of `key` (compared without regard to case), or -1.
    static int IndexOf(std::string_view key);

    // The path of entry `index`; empty for an index outside the table.
    const std::string& Path(int index) const;
    const std::string& Path(Folder folder) const { return Path(static_cast<int>(folder)); }
    // The path of the entry with that key; empty for an unknown key.
    const std::string& Path(std::string_view key) const;
    void SetPath(Folder folder, std::string path);

    // Gives every non-empty entry a trailing path delimiter.
    void AddTrailingDelimiters();
    void Clear();

private:
    std::array<std::string, Count> FPaths;
};

// The rules by which the entries are found. `applicationFolder` ends with a delimiter.

// TEMP: $TEMP, else $TMPDIR, else /tmp; always with its trailing delimiter.
std::string TemporaryFolder(const EnvironmentLookup& environment);
// LANGUAGE: application folder + language name + "/".
std::string LanguageFolder(const std::string& applicationFolder, const std::string& languageName);
// Entry 0 and the sub-folders of the application folder: WIDGETS, PLUGINS,
// SETTINGS, the defaults of USF and UFF, and TEMPLATES.
void SetApplicationFolders(TFolderTable& table, const std::string& applicationFolder);
// The default of [Paths] USFFolder and UFFFolder.
std::string DefaultUsfFolder(const std::string& applicationFolder);
std::string DefaultUffFolder(const std::string& applicationFolder);
// The entries found in the registry and the environment, in table order: VP,
// SDR, GC and GCTHEMES, RS, KP, HC, WMP and VS. A missing key or value leaves
// the entry empty or gives it the fallback of its rule.
void LookUpRegistryFolders(TFolderTable& table, const Registry& registry,
                           const std::string& applicationFolder, const EnvironmentLookup& environment);

} // namespace gs
