// Reading a definition file, the names of its sections and the inheriting
// lookup every other question to a definition goes through.
#include "core/document/AcceleratedDefinitionFile.h"

#include "core/base/FileReading.h"
#include "core/base/FileServices.h"
#include "core/base/SafeSave.h"
#include "core/base/TextCase.h"
#include "core/ini/IniText.h"

#include <filesystem>

namespace gs {

namespace {

// A section written as "Root,<name>" is normalized only on the part after this prefix, which is
// matched without regard to case.
constexpr std::string_view RootPrefix = "Root,";

struct TKindName {
    std::string_view Name;
    int Kind;
};

// The definition's type names with their attribute kinds, searched in order by KindOfType.
constexpr TKindName KindTable[] = {
    {"STRING", AttrKind::String},         {"INT", AttrKind::Int},
    {"CHOICE", AttrKind::Choice},         {"BOOL", AttrKind::Bool},
    {"FILE", AttrKind::File},             {"COLOR", AttrKind::Color},
    {"COMBOCOLOR", AttrKind::ComboColor}, {"SECTION", AttrKind::Section},
    {"IGNORED", AttrKind::Ignored},       {"FREECHOICE", AttrKind::FreeChoice},
    {"RANGE", AttrKind::Range},           {"SET", AttrKind::Set},
    {"SECTIONREF", AttrKind::SectionRef}, {"ENUMERATOR", AttrKind::Enumerator},
    {"FONT", AttrKind::Font},             {"RECTANGLE", AttrKind::Rectangle},
    {"GROUP", AttrKind::Group},           {"POINT", AttrKind::Point},
    {"SIZE", AttrKind::Size},             {"PARENTREF", AttrKind::ParentRef},
};

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The desktop-skin formats whose section names may carry a qualified form
// such as "Owner::Class:Instance" or "Class@Place".
bool CutsQualifiedNames(int documentType)
{
    // Types not listed here keep the whole section name, apart from its trailing digits.
    switch (documentType) {
    case 1: case 2: case 3: case 5: case 7: case 8: case 11:
        return true;
    default:
        return false;
    }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// A complete cache holds a non-zero FileFormat Populated. Only that one key
// is wanted, so the file is scanned rather than parsed into sections; the
// first occurrence counts, as the profile functions read it.
bool CacheIsComplete(const std::string& cachePath)
{
    // A missing cache counts as incomplete. A read error is logged and counts as incomplete too,
    // so the source file is read instead.
    std::optional<std::string> bytes;
    try {
        bytes = ReadFileIfExists(cachePath);
        if (!bytes)
            return false;
    } catch (const Exception& error) {
        DebugMessage("Definition cache not readable: " + std::string(error.what()));
        return false;
    }
    const IniText::TDecoded decoded = IniText::Decode(std::move(*bytes));
    bool inFileFormat = false;
    bool found = false;
    int populated = 0;
    IniText::ForEachLine(decoded.Text(), [&](std::string_view rawLine, std::string_view) {
        const std::string_view line = IniText::Trim(rawLine);
        // Blank lines and ';' comments are skipped, and so is every line once Populated has been
        // found.
        if (found || line.empty() || line[0] == ';')
            return;
        std::string_view name;
        // Each section header decides whether the keys after it belong to FileFormat.
        if (IniText::ParseSectionHeader(line, name)) {
            inFileFormat = SameText(name, "FileFormat");
            return;
        }
        std::string_view key;
        std::string_view value;
        if (inFileFormat && IniText::ParseKeyLine(line, key, value) && SameText(key, "Populated")) {
            found = true;
            // A value that is not a number reads as 0, which leaves the cache incomplete.
            populated = IniTextToInt(value, 0);
        }
    });
    return populated != 0;
}

} // namespace

int KindOfType(std::string_view type)
{
    // Names are compared without regard to ASCII case, and a name not in the table gives
    // AttrKind::Unknown.
    for (const TKindName& entry : KindTable) {
        if (SameText(type, entry.Name))
            return entry.Kind;
    }
    return AttrKind::Unknown;
}

std::string SectionClass(std::string_view section, int documentType)
{
    std::string_view name = section;
    // Example: "Owner::Class:Instance" starts after "::" and ends at the next ':', giving "Class".
    // "Class@Place" has no ':', so it ends at the last '@'.
    if (CutsQualifiedNames(documentType) && name.find_first_of(":@") != std::string_view::npos) {
        const std::size_t scope = name.find("::");
        const std::size_t start = scope == std::string_view::npos ? 0 : scope + 2;
        std::size_t end = name.find(':', start);
        if (end == std::string_view::npos) {
            const std::size_t at = name.rfind('@');
            // An '@' before the start is ignored, so "A@B::C" runs to its end and gives "C".
            end = at != std::string_view::npos && at >= start ? at : name.size();
        }
        name = name.substr(start, end - start);
    }
    // Trailing digits are cut for every document type: "Button12" becomes "Button", and a name
    // made only of digits becomes empty.
    while (!name.empty() && IsDecimalDigit(name.back()))
        name.remove_suffix(1);
    return std::string(name);
}

std::string DefinitionFileName(int documentType)
{
    // Every other type gets an empty name, which TSource refuses with EDefinitionMissing.
    return documentType == IconDocumentType ? "ici.def" : std::string();
}

std::uint8_t DefinitionImageKinds(int documentType)
{
    // The bits are ORed per type: type 15 gets 0x02 | 0x20 | 0x48 | 0x10 = 0x7A, type 13 gets
    // 0x4A, and an unlisted type gets only 0x02.
    std::uint8_t kinds = 0x02;
    switch (documentType) {
    case 2: case 3: case 5: case 6: case 7: case 8: case 12: case 15:
        kinds |= 0x20;
        break;
    default:
        break;
    }
    if (documentType == 12 || documentType == 13 || documentType == 15)
        kinds |= 0x48;
    if (documentType == 15)
        kinds |= 0x10;
    return kinds;
}

// --- construction -------------------------------------------------------------

// Which file a definition is read from, and how.
struct TSkinDefinition::TSource {
    std::string SourcePath;
    std::string CachePath;
    bool FromCache = false;

    // The source file must exist even when a cache is read, because both the cache path and the
    // name used in messages are built from it. The cache path is the source path followed by ".",
    // the version text and ".cache".
    TSource(const std::string& fileName, const TDefinitionEnvironment& environment)
        : SourcePath(IncludeTrailingPathDelimiter(environment.DefinitionsFolder) + fileName),
          CachePath(SourcePath + "." + environment.VersionText + ".cache")
    {
        std::error_code ignored;
        if (fileName.empty() || !std::filesystem::is_regular_file(SourcePath, ignored))
            throw EDefinitionMissing("The definition file \"" + SourcePath + "\" is missing.");
        // Caching is on when there are no preferences. The cache is used only when it is a regular
        // file that CacheIsComplete accepts.
        const bool caching = !environment.Preferences || environment.Preferences->CacheDefinitions;
        FromCache = caching && std::filesystem::is_regular_file(CachePath, ignored) && CacheIsComplete(CachePath);
    }
    const std::string& Path() const { return FromCache ? CachePath : SourcePath; }
    TIniOptions Options() const { return FromCache ? IniOptions::DefinitionCache : IniOptions::DefinitionSource; }
};

// Delegates so that one TSource, built before the base class, gives the base its path and options
// and gives the members their file names.
TSkinDefinition::TSkinDefinition(int documentType, const std::string& fileName, TDefinitionEnvironment environment)
    : TSkinDefinition(documentType, environment, TSource(fileName, environment))
{
}

TSkinDefinition::TSkinDefinition(int documentType, TDefinitionEnvironment environment, TSource source)
    : TAcceleratedIniFile(source.Path(), source.Options()),
      FDocumentType(documentType),
      FEnvironment(std::move(environment)),
      FSourceFileName(source.SourcePath),
      FCacheFileName(source.CachePath),
      FPopulationState(source.FromCache ? ReadFromCache : NotPopulated)
{
    // Messages name the definition by its source even when the cache was read.
    FFileName = FSourceFileName;
    // Runs after the base has loaded the file, and its lookups go through this class's inheriting
    // ReadString.
    ReadTypeSettings();
}

TSkinDefinition::~TSkinDefinition() = default;

void TSkinDefinition::ReadTypeSettings()
{
    // Keys Section1 and Ident1 up to the count fill the pairs at index n - 1, and a missing key
    // leaves an empty string.
    for (int n = 1; n <= ImageSectionCount; ++n) {
        TImageSection& pair = FImageSections[static_cast<std::size_t>(n - 1)];
        pair.Section = ReadString("ImageSections", "Section" + std::to_string(n), {});
        pair.Ident = ReadString("ImageSections", "Ident" + std::to_string(n), {});
    }
    FBooleanTrue = ReadString("FileFormat", "BooleanTrue", "1");
    FBooleanFalse = ReadString("FileFormat", "BooleanFalse", "0");
    TStrings lines;
    ReadSectionValues("PhantomSections", lines);
    // Each line is "key=value" and only the text after the first '=' is kept; a line without '='
    // adds nothing.
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            FPhantomSections.push_back(line.substr(equals + 1));
    }
    FTranslationRequired = ReadBool("ImageLayoutDefTranslation", "TranslationRequired", false);
    FImageLayoutDefault = ReadString("ImageLayoutDefTranslation", "Default", "2");
    FRootSection = ReadString("FileFormat", "RootSection", "TITLEBARSKIN");
    FButtonSection = ReadString("FileFormat", "ButtonSection", {});
    FNewButtonTemplatesFileName = ReadString("FileFormat", "NewButtonTemplatesFileName", {});
    FImageKinds = DefinitionImageKinds(FDocumentType);
    // Type 12 spells the colour base name "Color" and every other type "Colour"; the plural below
    // relies on that name staying at index 1.
    FEnumeratorBaseNames = {"Font", FDocumentType == 12 ? "Color" : "Colour", "Layout", "Button", "Script",
                            "SmartButton"};
    FColourPluralName = FEnumeratorBaseNames[1] + "s";
}

void TSkinDefinition::UpdateFile() {}

void TSkinDefinition::SaveCacheFile()
{
    // Populated is set before the text is taken, so CacheIsComplete accepts the written cache, and
    // the atomic save means no reader finds it half-written.
    WriteInteger("FileFormat", "Populated", 1);
    SaveFileAtomically(FCacheFileName, GetText({}));
}

// --- names and the inheriting lookup ------------------------------------------

std::string TSkinDefinition::SectionClass(std::string_view section) const
{
    return gs::SectionClass(section, FDocumentType);
}

std::string TSkinDefinition::NormalizedSection(std::string_view section) const
{
    // Example: "Root,Button3" becomes "Root,Button" and "Font2,Extra" becomes "Font,Extra"; only
    // the part before the first comma is reduced.
    if (StartsWithNoCase(section, RootPrefix))
        return std::string(RootPrefix) + SectionClass(section.substr(RootPrefix.size()));
    const std::size_t comma = section.find(',');
    if (comma != std::string_view::npos)
        return SectionClass(section.substr(0, comma)) + std::string(section.substr(comma));
    return std::string(section);
}

std::string TSkinDefinition::OwnValue(const std::string& section, const std::string& key,
                                      const std::string& fallback) const
{
    // Looks in this one section only, without following Inherits.
    return TAcceleratedIniFile::ReadString(section, key, fallback);
}

std::string TSkinDefinition::ReadString(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) const
{
    // An empty section or key returns the default without any lookup.
    if (section.empty() || key.empty())
        return defaultValue;
    // Using the marker as the fallback tells a missing key apart from a key with an empty value.
    const std::string absent(AbsenceMarker);
    // The sections passed through without the key, in order; meeting one of
    // them again means the chain loops, and the lookup ends there.
    std::vector<std::string> chain;
    std::string current = NormalizedSection(section);
    while (!current.empty()) {
        std::string value = OwnValue(current, key, absent);
        if (value != absent) {
            // Copied in so that the next lookup finds it at once; a copy is
            // no change of the file, so Modified stays as it is.
            if (key != AbsenceMarker) {
                for (const std::string& passed : chain) {
                    // Only sections that FindSection finds get the copy; any other passed section
                    // is left alone.
                    if (TStringList* lines = FindSection(passed))
                        lines->Add(key + "=" + value);
                }
            }
            return value;
        }
        // Example: A inherits B and B inherits A, and neither has the key. The chain then holds A
        // and B, A comes round again, and the default is returned.
        for (const std::string& passed : chain) {
            if (SameText(passed, current))
                return defaultValue;
        }
        chain.push_back(current);
        // An empty or missing Inherits normalizes to an empty name, which ends the loop with the
        // default.
        current = NormalizedSection(OwnValue(current, "Inherits", {}));
    }
    return defaultValue;
}

} // namespace gs
