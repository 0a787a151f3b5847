// Reads arbitrary bytes as a definition file (plug-in definitions come from
// installed packages), populates it and asks every lookup about every class
// and attribute: population and inheritance must end, and nothing may crash.
#include "core/document/AcceleratedDefinitionFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace gs;

// One folder for the whole run, removed when the process ends.
struct TFuzzFolder {
    std::filesystem::path Path;
    TFuzzFolder()
    {
        // mkdtemp replaces the trailing XXXXXX in the writable string with a unique name and
        // creates the folder; without it no input could be written, so the run aborts.
        std::string pattern = (std::filesystem::temp_directory_path() / "glyphsmith-defs-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Path = pattern;
    }
    // The error code keeps a failed removal at process exit from throwing out of the destructor.
    ~TFuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

// Every result is thrown away: only that each lookup returns without crashing or hanging matters.
void AskAbout(const TSkinDefinition& definition, const std::string& section, const std::string& attribute)
{
    TStrings list;
    definition.AttributeKind(section, attribute);
    definition.AttributeSubKind(section, attribute);
    definition.GetChoices(section, attribute, list);
    definition.GetDefaultInt(section, attribute, 0);
    definition.GetDefaultIndex(section, attribute);
    definition.DisplayValue(section, attribute, "1", &definition, true);
    definition.DisplayValue(section, attribute, " x ", nullptr, true);
    definition.GetAggregates(section, attribute, list);
    // Resolving rewrites its arguments in place, so copies keep the original section and attribute
    // intact.
    std::string resolvedSection = section;
    std::string resolvedAttribute = attribute;
    definition.ResolveShadow(resolvedSection, resolvedAttribute);
    definition.ResolveMisplaced(resolvedSection, resolvedAttribute);
    // Malformed numbers in these keys are reported as conversion errors.
    try {
        definition.IntMinimum(section, attribute);
        definition.IntMaximum(section, attribute);
    } catch (const EConvertError&) {
    }
    try {
        definition.GetImageLayout(section, attribute);
    } catch (const EConvertError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so one folder serves every input and goes away when the process ends.
    static TFuzzFolder folder;
    {
        std::ofstream out(folder.Path / "fuzz.def", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TDefinitionEnvironment environment;
    environment.DefinitionsFolder = folder.Path.string() + "/";
    environment.VersionText = "0.0.0.0";
    TSkinDefinition definition(IconDocumentType, "fuzz.def", environment);
    // Population runs once before any lookup, so every query below sees the fully read file.
    definition.EnsurePopulated();
    for (const std::string& className : definition.GetClasses()) {
        definition.GetGroups(className);
        for (const std::string& group : definition.GetGroups(className))
            definition.GetGroupAttributes(className, group);
        definition.ParentClass(className);
        TStrings list;
        definition.GetActions(className, list);
        definition.GetAttributes(className, list);
        for (const std::string& attribute : list)
            AskAbout(definition, className + "7", attribute);
    }
    return 0;
}
