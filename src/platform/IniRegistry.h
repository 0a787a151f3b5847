#pragma once

#include "core/app/Registry.h"

#include <memory>
#include <string>

namespace gs {

class TAcceleratedIniFile;

// The registry stand-in: an INI file whose sections are key paths with their
// root ("[HKEY_CURRENT_USER\Software\Harrowgate\Sitedrape]") and whose keys
// are the value names ("SitedrapeDir=/opt/sitedrape"); "@" names a key's
// default value. Key paths and value names are compared without regard to
// case; a key exists when it has a section or a sub-key has one.
class IniRegistry : public Registry {
public:
    // Reads the file when it exists; a missing file is an empty registry.
    explicit IniRegistry(const std::string& fileName);
    ~IniRegistry() override;

    bool KeyExists(RegistryRoot root, const std::string& key) const override;
    std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                          const std::string& name) const override;

    // Sets a value in memory; Save writes it to the file.
    void SetString(RegistryRoot root, const std::string& key, const std::string& name,
                   const std::string& value);
    // Writes the file when a value was set; throws EFileError when it cannot be written.
    void Save();

    // Records the program's file as Path of the current user's key
    // Software\Harrowgate\Deskcraft\Tegument, where the suite's other
    // programs look for it, and saves the file when the value changed.
    void RecordProgramPath(const std::string& programPath);

    // "HKEY_LOCAL_MACHINE\Software\Microsoft\MediaPlayer" for a root and a key path.
    static std::string SectionName(RegistryRoot root, const std::string& key);

private:
    std::unique_ptr<TAcceleratedIniFile> FFile;
};

} // namespace gs
