#pragma once

#include "core/base/Exceptions.h"
#include "core/document/DocumentPreferences.h"
#include "core/document/DocumentTypes.h"
#include "core/ini/AcceleratedIniFile.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gs {

class TBitmap;
class UserPrompt;

// Attribute kinds: the numbers a definition's `Type` (and, for the sub-kinds,
// `Subtype` or the attribute's last letter) map to. Some sub-kinds share a
// number with an unrelated kind (GenericFile and Section are both 8).
namespace AttrKind {
inline constexpr int Unknown = 0;
inline constexpr int String = 1;
inline constexpr int Int = 2;
inline constexpr int Choice = 3;
inline constexpr int Bool = 4;
inline constexpr int File = 5;
inline constexpr int Color = 6;
inline constexpr int ComboColor = 7;
inline constexpr int Section = 8;
inline constexpr int Ignored = 11;
inline constexpr int FreeChoice = 15;
inline constexpr int Range = 18;
inline constexpr int Set = 19;
inline constexpr int SectionRef = 45;
inline constexpr int Enumerator = 47;
inline constexpr int More = 56;
inline constexpr int Font = 80;
inline constexpr int Rectangle = 100;
inline constexpr int Group = 127;
inline constexpr int Point = 198;
inline constexpr int Size = 199;
inline constexpr int ParentRef = 232;
// Sub-kinds of File.
inline constexpr int Bitmap = 5;
inline constexpr int Animation = 130;
inline constexpr int Avi = 201;
inline constexpr int Sound = 17;
inline constexpr int Command = 16;
inline constexpr int Zip = 51;
inline constexpr int Script = 46;
inline constexpr int FontFile = 81;
inline constexpr int GenericFile = 8;
// Sub-kinds of Color: one part of a colour, or the whole colour.
inline constexpr int ColorRed = 12;
inline constexpr int ColorGreen = 13;
inline constexpr int ColorBlue = 14;
inline constexpr int WholeColor = 7;
// Sub-kinds of Section and Ignored.
inline constexpr int DeprecatedSection = 191;
inline constexpr int Moved = 114;
inline constexpr int Deleted = 115;
// Sub-kinds of Enumerator: references to numbered sections of the document.
inline constexpr int EnumFont = 70;
inline constexpr int EnumColour = 71;
inline constexpr int EnumLayout = 72;
inline constexpr int EnumButton = 73;
inline constexpr int EnumScript = 74;
inline constexpr int EnumSmartButton = 75;
} // namespace AttrKind

// The kind of a `Type` keyword (compared without regard to case); 0 for an
// unknown one.
int KindOfType(std::string_view type);

// The class of a document section name: for document types 1, 2, 3, 5, 7, 8
// and 11 a name holding ":" or "@" is first cut to its class part; then
// trailing decimal digits are removed ("Icon12" -> "Icon").
std::string SectionClass(std::string_view section, int documentType);

// A definition's file name for a document type: "ici.def" for the icon
// document; empty for a type without a definition.
std::string DefinitionFileName(int documentType);
// The set of image-file kinds a document of the type collects (bits over
// the image kind numbers); 0x7A for the icon document.
std::uint8_t DefinitionImageKinds(int documentType);

// The definition file of a document type could not be found.
class EDefinitionMissing : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EDefinitionMissing"; }
};

// Where definitions come from and what they ask of the rest of the program.
// Set once at start-up (SetDefinitionEnvironment); each definition keeps the
// copy that was current when it was created.
struct TDefinitionEnvironment {
    // The definitions folder of the current language (the folder table's
    // LANGUAGE entry), with a trailing delimiter.
    std::string DefinitionsFolder;
    // Searched with its sub-folders for plug-in definitions; empty: none.
    std::string PluginsFolder;
    // The four-part program version in the name of the cache file.
    std::string VersionText;
    // Caption of the message about a missing definition file.
    std::string ApplicationTitle;
    // CacheDefinitions and DescriptiveNames (and for documents
    // ShowShadowAttrs and SectionBehaviour), read when they are needed so
    // that a changed preference applies at once; null means the defaults.
    // Not owned; must outlive the definitions.
    const TDocumentPreferences* Preferences = nullptr;
    // Told about a missing definition file; null: the debug log only. Not owned.
    UserPrompt* Prompt = nullptr;
    // The bitmap of a file of the template folder, from its image cache, or
    // null; unset: GetDefaultImage gives none.
    std::function<const TBitmap*(const std::string& fileName)> TemplateImage;
};

// Replaces the environment used for definitions created from now on.
void SetDefinitionEnvironment(TDefinitionEnvironment environment);
TDefinitionEnvironment CurrentDefinitionEnvironment();

class TSkinDefinition;

// The shared definition of a document type, populated; none for a type
// without a definition file, or when the file is missing (the user is told
// through the environment's prompt and the debug log). Created on the first
// request and kept until ClearDefinitions; safe to call from any thread.
TSkinDefinition* GetDefinition(int documentType);
// Frees every definition of the registry; only when no document uses one
// any more (shutdown, uninstall, tests).
void ClearDefinitions();

// The definition of one document type: an INI file describing which
// sections and keys (attributes) a document of that type has. Its sections:
// "FileFormat" (settings of the type), "Root,<class>" (a class of document
// sections), "<class>,<attribute>" (an attribute), and the lists
// "ImageSections", "PhantomSections", "ImageLayoutDefTranslation" and
// "SpecialActions".
//
// Every lookup takes a document section name (or a class name) and an
// attribute name and goes through ReadString, which maps section names to
// classes and follows `Inherits`. Lookups take no lock and change the key
// lists (inherited values are copied in), so one thread at a time uses a
// definition once it is populated.
class TSkinDefinition : public TAcceleratedIniFile {
public:
    // Population states.
    static constexpr int NotPopulated = 0;
    static constexpr int Populated = 1; // populated, or being populated
    static constexpr int ReadFromCache = 2;

    // Reads definitionsFolder + fileName, or its cache file when that is
    // complete and caching is on. Throws EDefinitionMissing when the source
    // file does not exist. The definition still has to be populated
    // (EnsurePopulated) unless it came from the cache.
    TSkinDefinition(int documentType, const std::string& fileName, TDefinitionEnvironment environment);
    ~TSkinDefinition() override;

    int DocumentType() const { return FDocumentType; }
    int PopulationState() const { return FPopulationState.load(); }
    const std::string& SourceFileName() const { return FSourceFileName; }
    // Source file name + "." + version + ".cache".
    const std::string& CacheFileName() const { return FCacheFileName; }
    const TDefinitionEnvironment& Environment() const { return FEnvironment; }

    // Appends the include files and the plug-in definitions and runs
    // Populate, once; a caller on another thread waits until it is done.
    // Nothing for a definition read from a complete cache.
    void EnsurePopulated();
    // Writes the content, marked complete, to the cache file. Throws
    // EFileError naming the file when it cannot be written. Nothing calls it
    // on its own.
    void SaveCacheFile();
    // A definition is never written back over its source file.
    void UpdateFile() override;

    // --- sections and classes ---------------------------------------------

    // The class of a section name under this document type's rules.
    std::string SectionClass(std::string_view section) const;
    // The name under which a section is looked up: "Root,Icon3" -> "Root,Icon",
    // "Icon3,Image" -> "Icon,Image"; a name without comma unchanged.
    std::string NormalizedSection(std::string_view section) const;
    // The key from the normalised section, else from the sections its
    // `Inherits` chain names (a found value is then copied into every section
    // of the chain that lacked it); Default when none has it, when the
    // section is empty, or when the chain comes back to a section already
    // visited.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;

    // The "Root," section of the class exists and its SubType is not "Deprecated".
    bool ClassExists(const std::string& className) const;
    // Every class that is not deprecated, in file order; built once.
    const TStrings& GetClasses() const;
    // An empty first entry, then the class's Group0, Group1, ... lower-cased; built once per class.
    const TStrings& GetGroups(const std::string& className) const;
    // The attributes of the section's class shown in a group: kind neither
    // Ignored nor Group, `InGroup` equal to group (any case); for an empty
    // group those whose `InGroup` names no attribute section of the class.
    // Built once per (class, group).
    const TStrings& GetGroupAttributes(const std::string& section, const std::string& group) const;
    // Every attribute of the section's class, in file order.
    void GetAttributes(const std::string& section, TStrings& attributes) const;
    // The class under which the section is shown: its `Parent` (default the
    // root section) when the class exists; the root section for
    // "Unsupported", else "Unsupported".
    std::string ParentClass(const std::string& section) const;

    bool IsEnumerated(const std::string& section) const;
    bool IsVirtual(const std::string& section) const;
    bool IsContainer(const std::string& section) const;
    bool IsReferable(const std::string& section) const;
    int IconClosed(const std::string& section) const;
    int IconOpened(const std::string& section) const;
    // The class's Action0, Action1, ... names.
    void GetActions(const std::string& section, TStrings& actions) const;

    struct TSpecialAction {
        std::string Name;
        std::string Command;
        int Icon = -1;
    };
    // The "SpecialActions" entries of an action name.
    TSpecialAction SpecialAction(const std::string& action) const;

    // --- attributes --------------------------------------------------------

    // Kind number from `Type` (0 when missing); 56 for "More" without any lookup.
    int AttributeKind(const std::string& section, const std::string& attribute) const;
    // The kind refined by `Subtype`, or for colours by the name's last
    // letter: R, G or B (any case) a part of the colour, unless the name
    // ends in "Color" or "Colour" ("TextColorR" red part, "TextColor" whole).
    int AttributeSubKind(const std::string& section, const std::string& attribute) const;
    // Fills choices with the display names of the choices (Bool: Value0 and
    // Value1, default "Disabled", "Enabled"; others: Value0 .. Value(n-1),
    // n = Constraints). Returns ShiftNumericValue for a Choice, else 0.
    int GetChoices(const std::string& section, const std::string& attribute, TStrings& choices) const;
    // The numbers before and after the comma of an Int's Constraints
    // (default "-32766,32767"). Throw EConvertError when not whole numbers.
    int IntMinimum(const std::string& section, const std::string& attribute) const;
    int IntMaximum(const std::string& section, const std::string& attribute) const;
    std::string GetDefault(const std::string& section, const std::string& attribute,
                           const std::string& fallback) const;
    // Bool: the Default by the Boolean rules (0 or 1); others: Default as an integer.
    int GetDefaultInt(const std::string& section, const std::string& attribute, int fallback) const;
    // Choice: the Default's number minus the shift; FreeChoice: the index of
    // the RealValue the Default begins; otherwise -1.
    int GetDefaultIndex(const std::string& section, const std::string& attribute) const;
    // Index of the first RealValue that, trimmed, begins with the trimmed
    // value (any case), or -1.
    int RealValueIndex(const std::string& section, const std::string& attribute, const std::string& value) const;
    // RealValue<index>, default the index as text.
    std::string GetRealValue(const std::string& section, const std::string& attribute, int index) const;
    // The text shown for a stored value: the display name of a Choice, Bool,
    // FreeChoice or Set value, or the name of the document section an
    // enumerator refers to (read from document when given). Only when the
    // DescriptiveNames setting is on or force is set; otherwise, and for any
    // other kind, the stored text.
    std::string DisplayValue(const std::string& section, const std::string& attribute, const std::string& stored,
                             const TCustomIniFile* document, bool force = false) const;

    std::string GetInGroup(const std::string& section, const std::string& attribute) const;
    bool IsOptional(const std::string& section, const std::string& attribute) const;
    bool IsHiddenInSimpleMode(const std::string& section, const std::string& attribute) const;
    bool IsShadow(const std::string& section, const std::string& attribute) const;
    bool IsAggregator(const std::string& section, const std::string& attribute) const;
    // The comma-separated `Aggregates`, trimmed, empty entries left out.
    void GetAggregates(const std::string& section, const std::string& attribute, TStrings& aggregates) const;
    bool IsMisplaced(const std::string& section, const std::string& attribute) const;
    bool IsAggregated(const std::string& section, const std::string& attribute) const;
    // The layout number of a multi-image attribute. Throws EConvertError
    // when an untranslated layout is not a whole number.
    int GetImageLayout(const std::string& section, const std::string& attribute) const;
    // For a shadow attribute: section and attribute become the two parts of
    // its `Inherits` (split at the first comma). Returns true when replaced.
    bool ResolveShadow(std::string& section, std::string& attribute) const;
    // For a misplaced attribute: the same with `ShadowAt`.
    bool ResolveMisplaced(std::string& section, std::string& attribute) const;
    // The bitmap of the template file named by the attribute's Default, or
    // none. It belongs to the template image cache.
    const TBitmap* GetDefaultImage(const std::string& section, const std::string& attribute) const;

    // --- the document type ---------------------------------------------------

    const std::string& RootSection() const { return FRootSection; }
    const std::string& ButtonSection() const { return FButtonSection; }
    const std::string& NewButtonTemplatesFileName() const { return FNewButtonTemplatesFileName; }
    const std::string& BooleanText(bool value) const { return value ? FBooleanTrue : FBooleanFalse; }
    std::uint8_t ImageKinds() const { return FImageKinds; }
    bool TranslationRequired() const { return FTranslationRequired; }
    const TStrings& PhantomSections() const { return FPhantomSections; }
    bool IsPhantomSection(std::string_view section) const;

    static constexpr int ImageSectionCount = 60;
    struct TImageSection {
        std::string Section;
        std::string Ident;
    };
    // Pair number 1 to 60 ("Section<n>", "Ident<n>"); an empty pair outside that range.
    const TImageSection& ImageSection(int number) const;

    // The base name of the sections an enumerator kind (70 to 75) refers
    // to; empty for any other kind.
    const std::string& EnumeratorBaseName(int kind) const;
    // The colour base name followed by "s".
    const std::string& ColourPluralName() const { return FColourPluralName; }

    std::string SkinnedSoftware() const;
    std::string FormatName() const;
    bool ConvertObsoleteCode() const;
    // The number of SkinInclude pairs: SkinInclude0, 1, ... while present.
    int SkinIncludeCount() const;
    // SkinInclude<number> split at its first comma (default ",").
    std::pair<std::string, std::string> SkinInclude(int number) const;
    // The class's IncludedFileId equals SkinIncludeId<number> (any case, not empty).
    bool IncludedFileMatches(int number, const std::string& className) const;

    // The document sections and keys holding a document's name and the like.
    enum class TInfoItem { Name, Author, AuthorsUrl, AuthorEmail, SpecialNotes, EditorNotes, Build };
    std::string InfoSection(TInfoItem item) const;
    std::string InfoAttribute(TInfoItem item) const;

    // The FeaturesDefinition file of the definitions folder, opened on the
    // first request (empty when the key is missing) and kept.
    TAcceleratedIniFile& GetFeaturesDefinition() const;

private:
    struct TSource;
    TSkinDefinition(int documentType, TDefinitionEnvironment environment, TSource source);
    void ReadTypeSettings();
    bool DescriptiveNames() const;
    std::string AttributeSection(const std::string& section, const std::string& attribute) const;
    std::string ClassSection(const std::string& section) const;
    // The key from the section itself, without normalising or inheritance.
    std::string OwnValue(const std::string& section, const std::string& key, const std::string& fallback) const;
    int ChoiceCount(const std::string& attributeSection) const;
    // Folder of the definition + name; empty for an empty name, an absolute
    // one or one that climbs out with "..", so that a definition (perhaps a
    // plug-in's) cannot make the program read files elsewhere.
    std::string FileInDefinitionsFolder(const std::string& name) const;

    void AppendIncludes();
    void AppendPlugins();
    void Populate();
    void PopulateTemplates(const TStrings& snapshot);
    void PopulateInterfaces(const TStrings& snapshot);

    int FDocumentType;
    TDefinitionEnvironment FEnvironment;
    std::string FSourceFileName;
    std::string FCacheFileName;

    std::string FRootSection;
    std::string FButtonSection;
    std::string FNewButtonTemplatesFileName;
    std::string FBooleanTrue;
    std::string FBooleanFalse;
    bool FTranslationRequired = false;
    std::string FImageLayoutDefault;
    TStrings FPhantomSections;
    std::array<TImageSection, ImageSectionCount> FImageSections;
    std::uint8_t FImageKinds = 0;
    std::array<std::string, 6> FEnumeratorBaseNames;
    std::string FColourPluralName;

    // Built on first use; keyed by lower-cased class (and group).
    mutable std::unique_ptr<TStrings> FClasses;
    mutable std::unordered_map<std::string, TStrings> FGroups;
    mutable std::unordered_map<std::string, TStrings> FGroupAttributes;
    mutable std::unique_ptr<TAcceleratedIniFile> FFeaturesDefinition;

    std::atomic<int> FPopulationState{NotPopulated};
    std::mutex FPopulateLock;
};

} // namespace gs
