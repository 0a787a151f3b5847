// Completing a definition after its source was read: the include files, the
// plug-in definitions, and the attributes that classes take over from
// templates and interfaces.
#include "core/document/AcceleratedDefinitionFile.h"

#include "core/base/FileServices.h"
#include "core/base/TextCase.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace gs {

namespace {

std::string Numbered(std::string_view key, int number) { return std::string(key) + std::to_string(number); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

bool IsFile(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// The number a plug-in definition names in [PluginInfo] UisType to extend
// the definition of a document type; none for types without plug-ins.
std::optional<int> PluginNumber(int documentType)
{
    if (documentType == IconDocumentType)
        return 0;
    return std::nullopt;
}

} // namespace

void TSkinDefinition::EnsurePopulated()
{
    if (FPopulationState.load() == ReadFromCache)
        return;
    // A caller that comes while another thread populates waits here, so
    // nobody sees a half-populated definition.
    const std::lock_guard<std::mutex> lock(FPopulateLock);
    if (FPopulationState.load() != NotPopulated)
        return;
    FPopulationState.store(Populated);
    AppendIncludes();
    AppendPlugins();
    Populate();
    // Lists built before population would miss what it added.
    FClasses.reset();
    FGroups.clear();
    FGroupAttributes.clear();
}

void TSkinDefinition::AppendIncludes()
{
    const std::string absent(AbsenceMarker);
    for (int n = 0;; ++n) {
        const std::string name = OwnValue("FileFormat", Numbered("Include", n), absent);
        if (name == absent)
            return;
        const std::string path = FileInDefinitionsFolder(name);
        if (path.empty()) {
            if (!name.empty())
                DebugMessageImportant(this, "Include file outside the definitions folder ignored: " + name);
            continue;
        }
        if (!IsFile(path))
            continue;
        try {
            AppendFile(path, false);
        } catch (const Exception& error) {
            DebugMessageImportant(this, "Include file not read: " + std::string(error.what()));
        }
    }
}

void TSkinDefinition::AppendPlugins()
{
    const std::optional<int> number = PluginNumber(FDocumentType);
    if (!number || FEnvironment.PluginsFolder.empty())
        return;
    std::vector<std::string> files;
    FindFiles(IncludeTrailingPathDelimiter(FEnvironment.PluginsFolder), "*.def", files, true, true);
    for (const std::string& path : files) {
        try {
            const TAcceleratedIniFile plugin(path, IniOptions::Settings);
            if (plugin.ReadInteger("PluginInfo", "UisType", -1) == *number)
                AppendFile(path, false);
        } catch (const Exception& error) {
            DebugMessageImportant(this, "Plug-in definition not read: " + std::string(error.what()));
        }
    }
}

void TSkinDefinition::Populate()
{
    const bool templates = ReadBool("FileFormat", "ImplementTemplates", false);
    const bool interfaces = ReadBool("FileFormat", "ImplementInterfaces", false);
    if (!templates && !interfaces)
        return;
    DebugMessageImportant(this, "Populating interfaces");
    // Sections added below are not walked again by the step that adds them.
    TStrings snapshot;
    ReadSections(snapshot);
    if (templates)
        PopulateTemplates(snapshot);
    if (interfaces)
        PopulateInterfaces(snapshot);
    TStrings sections;
    ReadSections(sections);
    DebugMessageImportant(this, "Interfaces & Templates populated with result : " + std::to_string(sections.size()) +
                                    " sections");
    WriteInteger("FileFormat", "Populated", 1);
}

// A class takes over the groups of its templates and gets, for each
// attribute a template names, an attribute section inheriting from it.
void TSkinDefinition::PopulateTemplates(const TStrings& snapshot)
{
    const std::string absent(AbsenceMarker);
    // The values of key0, key1, ... of a section, up to the first that reads as stop.
    auto numberedValues = [&](const std::string& section, std::string_view key, const std::string& stop) {
        TStrings values;
        for (;;) {
            std::string value = OwnValue(section, Numbered(key, static_cast<int>(values.size())), stop);
            if (value == stop)
                return values;
            values.push_back(std::move(value));
        }
    };
    for (const std::string& classSection : snapshot) {
        if (!StartsWithNoCase(classSection, "root,"))
            continue;
        const std::string className = classSection.substr(5);
        // The groups the class lists: every consecutive key, even an empty one.
        TStrings groups = numberedValues(classSection, "Group", absent);
        int nextGroup = static_cast<int>(groups.size());
        for (int i = 0;; ++i) {
            const std::string templateSection = OwnValue(classSection, Numbered("Template", i), {});
            if (templateSection.empty())
                break;
            if (!SectionExists(templateSection))
                continue;
            // Read first: the template may be the class itself.
            const TStrings templateGroups = numberedValues(templateSection, "Group", {});
            for (const std::string& group : templateGroups) {
                const bool listed = std::any_of(groups.begin(), groups.end(),
                                                [&](const std::string& known) { return SameText(known, group); });
                if (listed)
                    continue;
                WriteString(classSection, Numbered("Group", nextGroup++), group);
                groups.push_back(group);
            }
            for (int n = 0;; ++n) {
                const std::string source = OwnValue(templateSection, Numbered("SourceAttribute", n), absent);
                if (source == absent)
                    break;
                std::string target = OwnValue(templateSection, Numbered("TargetAttribute", n), {});
                if (target.empty())
                    target = source;
                const std::string derived = className + "," + target;
                if (OwnValue(derived, "Inherits", absent) == absent)
                    WriteString(derived, "Inherits", source);
            }
            DebugMessage(this, className + " uses " + templateSection + " as a template.");
        }
    }
}

// A class that implements an interface I gets, for every attribute section
// "I,A", a section "<class>,<prefix>A" inheriting from it. An interface that
// still waits for interfaces of its own is taken in a later pass, so that
// its class has all its attributes by then. Each pass resolves at least one
// pending entry or ends the work, so population ends even when interfaces
// implement each other.
void TSkinDefinition::PopulateInterfaces(const TStrings& snapshot)
{
    struct TPending {
        std::string ClassSection;
        std::string ClassName;
        int Number;
        std::string Interface;
    };
    std::vector<TPending> pending;
    for (const std::string& classSection : snapshot) {
        if (!StartsWithNoCase(classSection, "root,"))
            continue;
        for (int k = 0;; ++k) {
            std::string interfaceName = OwnValue(classSection, Numbered("Implements", k), {});
            if (interfaceName.empty())
                break;
            pending.push_back({classSection, classSection.substr(5), k, std::move(interfaceName)});
        }
    }
    auto waiting = [&](const std::string& className) {
        return std::any_of(pending.begin(), pending.end(),
                           [&](const TPending& entry) { return SameText(entry.ClassName, className); });
    };
    for (bool progress = true; progress && !pending.empty();) {
        progress = false;
        for (auto entry = pending.begin(); entry != pending.end();) {
            if (waiting(entry->Interface)) {
                ++entry;
                continue;
            }
            const std::string prefix = OwnValue(entry->ClassSection, Numbered("ImplementationPrefix", entry->Number), {});
            const std::string interfacePrefix = entry->Interface + ",";
            TStrings sections;
            ReadSections(sections);
            for (const std::string& section : sections) {
                if (!StartsWithNoCase(section, interfacePrefix))
                    continue;
                const std::string attribute = section.substr(interfacePrefix.size());
                WriteString(entry->ClassName + "," + prefix + attribute, "Inherits", interfacePrefix + attribute);
            }
            DebugMessage(this, entry->ClassSection + " implements " + entry->Interface);
            DeleteKey(entry->ClassSection, Numbered("Implements", entry->Number));
            entry = pending.erase(entry);
            progress = true;
        }
    }
    for (const TPending& entry : pending)
        DebugMessageImportant(this, entry.ClassSection + " implements " + entry.Interface +
                                        ": not resolved, the interfaces implement each other");
}

} // namespace gs
