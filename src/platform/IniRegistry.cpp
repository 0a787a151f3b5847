/*
 * Maps registry reads and writes onto the sections and keys of an INI file held in memory, which
 * Save writes back. Each call builds its section name from the root's name and the key path with
 * its outer backslashes stripped. A value with an empty name is stored under the key "@".
 * KeyExists also counts a key whose sub-keys have sections.
 */
#include "platform/IniRegistry.h"

#include "core/base/TextCase.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>

namespace gs {

namespace {

const char* RootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::CurrentUser:
        return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    }
    // Reached only for a value outside the enumeration; the section name then starts with a
    // backslash.
    return "";
}

std::string ValueKey(const std::string& name) { return name.empty() ? std::string("@") : name; }

} // namespace

IniRegistry::IniRegistry(const std::string& fileName)
    : FFile(std::make_unique<TAcceleratedIniFile>(fileName, IniOptions::Settings))
{
}

IniRegistry::~IniRegistry() = default;

std::string IniRegistry::SectionName(RegistryRoot root, const std::string& key)
{
    // Outer backslashes are trimmed. CurrentUser with "\Software\X\" gives
    // "HKEY_CURRENT_USER\Software\X", while an empty key or one of only backslashes gives the bare
    // root name.
    const auto first = key.find_first_not_of('\\');
    const auto last = key.find_last_not_of('\\');
    std::string section = RootName(root);
    if (first != std::string::npos)
        section += "\\" + key.substr(first, last - first + 1);
    return section;
}

bool IniRegistry::KeyExists(RegistryRoot root, const std::string& key) const
{
    const std::string section = SectionName(root, key);
    if (FFile->SectionExists(section))
        return true;
    // A key without its own section still exists when some section lies below it. The trailing
    // backslash keeps "Soft" from matching "Software", and the comparison ignores ASCII case.
    const std::string prefix = AsciiLowerCase(section + "\\");
    TStrings sections;
    FFile->ReadSections(sections);
    return std::any_of(sections.begin(), sections.end(),
                       [&](const std::string& name) { return AsciiLowerCase(name).starts_with(prefix); });
}

std::optional<std::string> IniRegistry::ReadString(RegistryRoot root, const std::string& key,
                                                   const std::string& name) const
{
    // The file returns the default for a missing value, so this marker as default tells a missing
    // value apart from an empty one.
    const std::string marker(AbsenceMarker);
    std::string value = FFile->ReadString(SectionName(root, key), ValueKey(name), marker);
    if (value == marker)
        return std::nullopt;
    return value;
}

void IniRegistry::SetString(RegistryRoot root, const std::string& key, const std::string& name,
                            const std::string& value)
{
    FFile->WriteString(SectionName(root, key), ValueKey(name), value);
}

void IniRegistry::Save() { FFile->UpdateFile(); }

void IniRegistry::RecordProgramPath(const std::string& programPath)
{
    const char* key = "Software\\Harrowgate\\Deskcraft\\Tegument";
    // A missing value never equals the path, so the first run always writes and saves. Later runs
    // with the same path touch nothing.
    if (ReadString(RegistryRoot::CurrentUser, key, "Path") == programPath)
        return;
    SetString(RegistryRoot::CurrentUser, key, "Path", programPath);
    Save();
}

} // namespace gs
