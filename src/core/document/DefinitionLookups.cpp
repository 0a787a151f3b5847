// The questions documents and views ask a definition about classes,
// attributes and values. Each reads through the inheriting ReadString.
#include "core/document/AcceleratedDefinitionFile.h"

#include "core/base/FileServices.h"
#include "core/base/TextCase.h"
#include "core/ini/IniText.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace gs {

namespace {

// More choices than any list a view could show; guards against a
// Constraints count that would make a list of millions of entries.
constexpr int MaxChoices = 4096;

// Builds numbered key names such as "Group0" or "Value12". The number is a long long so that a
// shifted choice index from DisplayValue can be negative and still form a key, such as "Value-2".
std::string Numbered(std::string_view key, long long number) { return std::string(key) + std::to_string(number); }

// Case-insensitive prefix test. The size check comes first so the substr never runs past the text.
// An empty prefix matches any text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Case-insensitive suffix test, guarded by size like StartsWithNoCase, so "Color" ends with
// "color" but "or" does not end with "color".
bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && SameText(text.substr(text.size() - suffix.size()), suffix);
}

// The text before and after the first comma; without a comma, all of it and nothing.
std::pair<std::string, std::string> SplitAtComma(const std::string& text)
{
    // Only the first comma splits: "0,255" gives "0" and "255", "1,2,3" gives "1" and "2,3", and
    // "7" gives "7" and "".
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return {text, {}};
    return {text.substr(0, comma), text.substr(comma + 1)};
}

// A whole number (decimal, or hexadecimal after "$" or "0x"), blanks
// around it allowed; anything else throws EConvertError.
int WholeNumber(std::string_view text)
{
    // Blanks are trimmed before converting, so " $10 " and "16" read the same.
    const std::string_view trimmed = IniText::Trim(text);
    // The conversion gives its fallback only on failure, so two different
    // fallbacks tell a failure from a real 0 or 1.
    const int value = IniTextToInt(trimmed, 0);
    if (value != IniTextToInt(trimmed, 1))
        throw EConvertError("'" + std::string(trimmed) + "' is not a valid integer value");
    return value;
}

// Saturates a 64-bit result to the int range instead of wrapping. For example, a stored 2147483647
// minus a shift of -1 gives 2147483648, which returns INT_MAX.
int ClampToInt(long long value)
{
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The SubType value is trimmed and compared without case, so " deprecated " also marks a class as
// deprecated.
bool IsDeprecated(const std::string& subType) { return SameText(IniText::Trim(subType), "Deprecated"); }

// The two FileFormat key names for one information item: the key naming its section and the key
// naming its attribute.
struct TInfoKeys {
    const char* Section;
    const char* Attribute;
};

// InfoSection and InfoAttribute index this table by the value of TInfoItem, so its rows must stay
// in the order of that enumeration.
constexpr TInfoKeys InfoKeys[] = {
    {"SkinNameSection", "SkinNameAttribute"},       {"SkinAuthorSection", "SkinAuthorAttribute"},
    {"AuthorsURLSection", "AuthorsURLAttribute"},   {"AuthorEmailSection", "AuthorEmailAttribute"},
    {"SpecialNotesSection", "SpecialNotesAttribute"}, {"EditorNotesSection", "EditorNotesAttribute"},
    {"SkinBuildSection", "SkinBuildAttribute"},
};

} // namespace

// --- helpers ------------------------------------------------------------------

std::string TSkinDefinition::AttributeSection(const std::string& section, const std::string& attribute) const
{
    // Attribute definitions live in sections named "class,attribute", for example "Button,Width".
    // The name is not normalised here, so existence tests pass it through NormalizedSection first.
    return section + "," + attribute;
}

// A class is defined by the section "Root,<class>", so "Button" gives "Root,Button".
std::string TSkinDefinition::ClassSection(const std::string& section) const { return "Root," + section; }

bool TSkinDefinition::DescriptiveNames() const
{
    // Without preferences, values are shown by their descriptive names.
    return !FEnvironment.Preferences || FEnvironment.Preferences->DescriptiveNames;
}

int TSkinDefinition::ChoiceCount(const std::string& attributeSection) const
{
    // Constraints holds the number of listed choices. A negative count gives 0 and 100000 gives
    // MaxChoices, so choice loops stay bounded.
    return std::clamp(ReadInteger(attributeSection, "Constraints", 0), 0, MaxChoices);
}

std::string TSkinDefinition::FileInDefinitionsFolder(const std::string& name) const
{
    // Only a plain relative name is accepted, so the result stays below the folder of the
    // definition's own file. An empty, absolute or rooted name gives an empty string.
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_path())
        return {};
    // Any ".." component, even in "a/../b", rejects the name. For example, "features.ini" joins to
    // the definition's folder, while "../x.ini" gives "".
    for (const auto& part : relative) {
        if (part == "..")
            return {};
    }
    return JoinPath(ExtractFilePath(FSourceFileName), name);
}

// --- classes ------------------------------------------------------------------

bool TSkinDefinition::ClassExists(const std::string& className) const
{
    // A class exists only when its "Root," section is present and its SubType is not Deprecated.
    const std::string section = NormalizedSection(ClassSection(className));
    return SectionExists(section) && !IsDeprecated(ReadString(section, "SubType", {}));
}

const TStrings& TSkinDefinition::GetClasses() const
{
    // The list is built on the first call and kept in FClasses. Later calls return that cached
    // list without reading the sections again.
    if (FClasses)
        return *FClasses;
    auto classes = std::make_unique<TStrings>();
    TStrings sections;
    ReadSections(sections);
    for (const std::string& section : sections) {
        // The prefix test ignores case, so "root,Button" is also a class section. Deprecated
        // classes are left out, as in ClassExists.
        if (!StartsWithNoCase(section, "Root,") || IsDeprecated(ReadString(section, "SubType", {})))
            continue;
        // Drops the five characters of "Root,", leaving the class name.
        std::string name = section.substr(5);
        // A merged cache may hold a section twice; the class is listed once.
        const bool listed = std::any_of(classes->begin(), classes->end(),
                                        [&](const std::string& known) { return SameText(known, name); });
        if (!listed)
            classes->push_back(std::move(name));
    }
    FClasses = std::move(classes);
    return *FClasses;
}

const TStrings& TSkinDefinition::GetGroups(const std::string& className) const
{
    const std::string name = SectionClass(className);
    // Groups are cached per class, keyed by the lower-case class name. try_emplace adds an empty
    // list on the first request, which is then filled once.
    const auto [entry, added] = FGroups.try_emplace(AsciiLowerCase(name));
    if (!added)
        return entry->second;
    TStrings& groups = entry->second;
    // The list always begins with an empty group name. GetGroupAttributes answers that name with
    // the attributes not placed in an existing group.
    groups.emplace_back();
    const std::string section = ClassSection(name);
    // Reads Group0, Group1 and so on until the first missing key, so a gap in the numbering ends
    // the list. Names are stored in lower case.
    for (int n = 0; KeyExists(section, Numbered("Group", n)); ++n)
        groups.push_back(AsciiLowerCase(ReadString(section, Numbered("Group", n), {})));
    return groups;
}

const TStrings& TSkinDefinition::GetGroupAttributes(const std::string& section, const std::string& group) const
{
    const std::string className = SectionClass(section);
    // The cache key joins the lower-case class and group with a newline, so "a"+"bc" and "ab"+"c"
    // stay separate entries.
    const auto [entry, added] = FGroupAttributes.try_emplace(AsciiLowerCase(className) + "\n" + AsciiLowerCase(group));
    if (!added)
        return entry->second;
    TStrings attributes;
    GetAttributes(className, attributes);
    for (std::string& attribute : attributes) {
        const int kind = AttributeKind(className, attribute);
        // Ignored attributes and the group attributes themselves are never listed in a group.
        if (kind == AttrKind::Ignored || kind == AttrKind::Group)
            continue;
        const std::string inGroup = GetInGroup(className, attribute);
        // For the empty group, an attribute is listed when its InGroup does not name an existing
        // attribute section of the class, including when InGroup is empty. Otherwise InGroup must
        // equal the group, ignoring case.
        const bool shown = group.empty() ? !SectionExists(NormalizedSection(AttributeSection(className, inGroup)))
                                         : SameText(inGroup, group);
        if (shown)
            entry->second.push_back(std::move(attribute));
    }
    return entry->second;
}

void TSkinDefinition::GetAttributes(const std::string& section, TStrings& attributes) const
{
    // The output is cleared first and rebuilt on every call from the current sections. An empty
    // class gives an empty list.
    attributes.clear();
    const std::string className = SectionClass(section);
    if (className.empty())
        return;
    // The comma is part of the prefix, so "Buttons,Width" is not an attribute of "Button", and
    // "Button,Width" yields "Width".
    const std::string prefix = className + ",";
    TStrings sections;
    ReadSections(sections);
    for (const std::string& name : sections) {
        if (StartsWithNoCase(name, prefix))
            attributes.push_back(name.substr(prefix.size()));
    }
}

std::string TSkinDefinition::ParentClass(const std::string& section) const
{
    const std::string classSection = NormalizedSection(ClassSection(SectionClass(section)));
    // A defined class takes its Parent key, with FRootSection when the key is missing.
    if (SectionExists(classSection))
        return ReadString(classSection, "Parent", FRootSection);
    // A section with no class definition belongs to "Unsupported". "Unsupported" itself, when
    // undefined, belongs to the root section.
    return SameText(IniText::Trim(section), "Unsupported") ? FRootSection : std::string("Unsupported");
}

bool TSkinDefinition::IsEnumerated(const std::string& section) const
{
    return ReadBool(ClassSection(section), "Enumerated", false);
}

bool TSkinDefinition::IsVirtual(const std::string& section) const
{
    return ReadBool(ClassSection(section), "Virtual", false);
}

bool TSkinDefinition::IsContainer(const std::string& section) const
{
    return ReadBool(ClassSection(section), "IsContainer", false);
}

bool TSkinDefinition::IsReferable(const std::string& section) const
{
    // Unlike the other class flags, a class is referable unless it says otherwise.
    return ReadBool(ClassSection(section), "IsReferable", true);
}

int TSkinDefinition::IconClosed(const std::string& section) const
{
    // Icon numbers default to 8 closed and 9 opened.
    return ReadInteger(ClassSection(section), "IconClosed", 8);
}

int TSkinDefinition::IconOpened(const std::string& section) const
{
    return ReadInteger(ClassSection(section), "IconOpened", 9);
}

void TSkinDefinition::GetActions(const std::string& section, TStrings& actions) const
{
    actions.clear();
    const std::string classSection = ClassSection(section);
    // Reads Action0, Action1 and so on. The first missing or empty value ends the list.
    for (int n = 0;; ++n) {
        std::string action = ReadString(classSection, Numbered("Action", n), {});
        if (action.empty())
            return;
        actions.push_back(std::move(action));
    }
}

TSkinDefinition::TSpecialAction TSkinDefinition::SpecialAction(const std::string& action) const
{
    // The three keys of an action in SpecialActions share its name as prefix: for "Preview" they
    // are PreviewName (default "Action"), PreviewCommand (default empty) and PreviewIcon (default
    // -1).
    return {ReadString("SpecialActions", action + "Name", "Action"), ReadString("SpecialActions", action + "Command", {}),
            ReadInteger("SpecialActions", action + "Icon", -1)};
}

// --- attribute kinds ------------------------------------------------------------

int TSkinDefinition::AttributeKind(const std::string& section, const std::string& attribute) const
{
    // An attribute named More is of kind More whatever its section says. Any other attribute takes
    // its Type key, and a missing Type is looked up as "Unknown".
    if (SameText(IniText::Trim(attribute), "More"))
        return AttrKind::More;
    return KindOfType(ReadString(AttributeSection(section, attribute), "Type", "Unknown"));
}

int TSkinDefinition::AttributeSubKind(const std::string& section, const std::string& attribute) const
{
    const int kind = AttributeKind(section, attribute);
    const std::string attributeSection = AttributeSection(section, attribute);
    // Each kind reads Subtype with its own fallback, and pick compares it without case. A value
    // outside the table gives the kind's general sub-kind.
    auto subtype = [&](const char* fallback) { return ReadString(attributeSection, "Subtype", fallback); };
    auto pick = [](const std::string& value, std::initializer_list<std::pair<std::string_view, int>> table,
                   int otherwise) {
        for (const auto& [name, number] : table) {
            if (SameText(value, name))
                return number;
        }
        return otherwise;
    };
    switch (kind) {
    case AttrKind::File:
        // A missing subtype reads as "Bitmap", so a plain file attribute is a bitmap, as is any
        // unknown subtype.
        return pick(subtype("Bitmap"),
                    {{"BITMAP", AttrKind::Bitmap}, {"ANIMATION", AttrKind::Animation}, {"AVI", AttrKind::Avi},
                     {"SOUND", AttrKind::Sound}, {"COMMAND", AttrKind::Command}, {"ZIP", AttrKind::Zip},
                     {"SCRIPT", AttrKind::Script}, {"FONT", AttrKind::FontFile},
                     {"GENERIC", AttrKind::GenericFile}},
                    AttrKind::Bitmap);
    case AttrKind::Color: {
        // A last letter R, G or B (any case) names one part of a colour
        // ("TextColorR"); a name ending in the colour word itself
        // ("TextColor") ends in "r" by spelling only and is the whole colour.
        const std::string_view name = IniText::Trim(attribute);
        if (EndsWithNoCase(name, "color") || EndsWithNoCase(name, "colour"))
            return AttrKind::WholeColor;
        // An empty attribute name has no last letter and is a whole colour. For example, "BorderB"
        // gives ColorBlue and "BorderX" gives WholeColor.
        const char last = name.empty() ? '\0' : name.back();
        switch (last) {
        case 'R': case 'r': return AttrKind::ColorRed;
        case 'G': case 'g': return AttrKind::ColorGreen;
        case 'B': case 'b': return AttrKind::ColorBlue;
        default: return AttrKind::WholeColor;
        }
    }
    case AttrKind::Section:
        return pick(subtype(""), {{"DEPRECATED", AttrKind::DeprecatedSection}}, AttrKind::Section);
    case AttrKind::Ignored:
        // The fallback "HIDE" is not in the table, so only Moved and Deleted refine an ignored
        // attribute.
        return pick(subtype("HIDE"), {{"MOVED", AttrKind::Moved}, {"DELETED", AttrKind::Deleted}}, AttrKind::Ignored);
    case AttrKind::Enumerator:
        // The fallback "Bitmap" matches no entry, so an enumerator without a known subtype stays
        // Enumerator.
        return pick(subtype("Bitmap"),
                    {{"FONT", AttrKind::EnumFont}, {"COLOR", AttrKind::EnumColour}, {"LAYOUT", AttrKind::EnumLayout},
                     {"BUTTON", AttrKind::EnumButton}, {"SCRIPT", AttrKind::EnumScript},
                     {"SMARTBUTTON", AttrKind::EnumSmartButton}},
                    AttrKind::Enumerator);
    default:
        return kind;
    }
}

// --- choices, limits and defaults ---------------------------------------------------

int TSkinDefinition::GetChoices(const std::string& section, const std::string& attribute, TStrings& choices) const
{
    choices.clear();
    const std::string attributeSection = AttributeSection(section, attribute);
    const int kind = AttributeKind(section, attribute);
    // A boolean always offers exactly two choices, for false and true, and has no shift.
    if (kind == AttrKind::Bool) {
        choices.push_back(ReadString(attributeSection, "Value0", "Disabled"));
        choices.push_back(ReadString(attributeSection, "Value1", "Enabled"));
        return 0;
    }
    const int count = ChoiceCount(attributeSection);
    // Each choice defaults to its own key name, so a missing Value3 is shown as "Value3".
    for (int n = 0; n < count; ++n)
        choices.push_back(ReadString(attributeSection, Numbered("Value", n), Numbered("Value", n)));
    // Only Choice attributes report ShiftNumericValue: the stored number minus this shift is the
    // index in the list, as GetDefaultIndex computes.
    return kind == AttrKind::Choice ? ReadInteger(attributeSection, "ShiftNumericValue", 0) : 0;
}

int TSkinDefinition::IntMinimum(const std::string& section, const std::string& attribute) const
{
    // Constraints of a number attribute is "minimum,maximum". For example, "0,$FF" gives 0 here
    // and 255 as the maximum. A part that is not a whole number throws EConvertError through
    // WholeNumber.
    return WholeNumber(SplitAtComma(ReadString(AttributeSection(section, attribute), "Constraints", "-32766,32767")).first);
}

int TSkinDefinition::IntMaximum(const std::string& section, const std::string& attribute) const
{
    return WholeNumber(SplitAtComma(ReadString(AttributeSection(section, attribute), "Constraints", "-32766,32767")).second);
}

std::string TSkinDefinition::GetDefault(const std::string& section, const std::string& attribute,
                                        const std::string& fallback) const
{
    return ReadString(AttributeSection(section, attribute), "Default", fallback);
}

int TSkinDefinition::GetDefaultInt(const std::string& section, const std::string& attribute, int fallback) const
{
    const std::string attributeSection = AttributeSection(section, attribute);
    // A boolean default is read as a bool and given as 0 or 1. Any nonzero fallback counts as
    // true.
    if (AttributeKind(section, attribute) == AttrKind::Bool)
        return ReadBool(attributeSection, "Default", fallback != 0) ? 1 : 0;
    return ReadInteger(attributeSection, "Default", fallback);
}

int TSkinDefinition::GetDefaultIndex(const std::string& section, const std::string& attribute) const
{
    const std::string attributeSection = AttributeSection(section, attribute);
    switch (AttributeKind(section, attribute)) {
    case AttrKind::Choice: {
        // The stored default is read leniently with 0 as fallback and then shifted back to an
        // index. For example, Default 5 with shift 3 gives index 2.
        const long long stored = IniLenientInteger(ReadString(attributeSection, "Default", "0"), 0);
        return ClampToInt(stored - ReadInteger(attributeSection, "ShiftNumericValue", 0));
    }
    case AttrKind::FreeChoice:
        // A free choice's default is located among the real values. Other kinds have no index and
        // give -1.
        return RealValueIndex(section, attribute, ReadString(attributeSection, "Default", {}));
    default:
        return -1;
    }
}

int TSkinDefinition::RealValueIndex(const std::string& section, const std::string& attribute,
                                    const std::string& value) const
{
    // The first real value that begins with the trimmed value, ignoring case, wins. So "Left"
    // finds "LeftAligned", and an empty value finds index 0 whenever there is a choice.
    const std::string_view wanted = IniText::Trim(value);
    const int count = ChoiceCount(AttributeSection(section, attribute));
    for (int n = 0; n < count; ++n) {
        const std::string realValue = GetRealValue(section, attribute, n);
        if (StartsWithNoCase(IniText::Trim(realValue), wanted))
            return n;
    }
    return -1;
}

std::string TSkinDefinition::GetRealValue(const std::string& section, const std::string& attribute, int index) const
{
    // A real value without a key is its index as text, so index 2 compares as "2".
    return ReadString(AttributeSection(section, attribute), Numbered("RealValue", index), std::to_string(index));
}

std::string TSkinDefinition::DisplayValue(const std::string& section, const std::string& attribute,
                                          const std::string& stored, const TCustomIniFile* document,
                                          bool force) const
{
    // With descriptive names off, the stored text is shown as is unless force is set.
    if (!force && !DescriptiveNames())
        return stored;
    const std::string attributeSection = AttributeSection(section, attribute);
    const int kind = AttributeSubKind(section, attribute);
    switch (kind) {
    case AttrKind::Choice: {
        // With shift 1, a stored "4" reads Value3. When Value3 is missing, the key name itself is
        // shown.
        const long long shift = ReadInteger(attributeSection, "ShiftNumericValue", 0);
        const int fallback = ReadInteger(attributeSection, "Default", ClampToInt(-shift));
        const long long index = IniLenientInteger(stored, fallback) - shift;
        return ReadString(attributeSection, Numbered("Value", index), Numbered("Value", index));
    }
    case AttrKind::Bool: {
        // A stored text that is not a boolean falls back to Default, and to false without one.
        const bool fallback = ReadBool(attributeSection, "Default", false);
        return IniTextToBool(stored, fallback) ? ReadString(attributeSection, "Value1", "Enabled")
                                               : ReadString(attributeSection, "Value0", "Disabled");
    }
    case AttrKind::FreeChoice:
    case AttrKind::Set: {
        const int index = RealValueIndex(section, attribute, stored);
        // A value matching no real value is shown trimmed, as typed.
        if (index < 0)
            return std::string(IniText::Trim(stored));
        return ReadString(attributeSection, Numbered("Value", index), Numbered("Value", index));
    }
    case AttrKind::EnumFont:
    case AttrKind::EnumColour:
    case AttrKind::EnumLayout:
    case AttrKind::EnumButton:
    case AttrKind::EnumScript:
    case AttrKind::EnumSmartButton: {
        // Without a document the value is shown as "<base> #<value>".
        const std::string& base = EnumeratorBaseName(kind);
        const std::string unnamed = base + " #" + stored;
        if (!document)
            return unnamed;
        // With a document, the name is read from the document section "<base><value>", under the
        // key named by EnumeratorName in the base's class section. For example, base "X" and value
        // "3" read section "X3".
        return document->ReadString(base + stored, ReadString(ClassSection(base), "EnumeratorName", {}), unnamed);
    }
    default:
        return stored;
    }
}

// --- other attribute keys -------------------------------------------------------------

std::string TSkinDefinition::GetInGroup(const std::string& section, const std::string& attribute) const
{
    return ReadString(AttributeSection(section, attribute), "InGroup", {});
}

bool TSkinDefinition::IsOptional(const std::string& section, const std::string& attribute) const
{
    // Attributes are optional unless their definition says otherwise.
    return ReadBool(AttributeSection(section, attribute), "Optional", true);
}

bool TSkinDefinition::IsHiddenInSimpleMode(const std::string& section, const std::string& attribute) const
{
    return ReadBool(AttributeSection(section, attribute), "HideInSimpleMode", false);
}

bool TSkinDefinition::IsShadow(const std::string& section, const std::string& attribute) const
{
    return ReadBool(AttributeSection(section, attribute), "Shadow", false);
}

bool TSkinDefinition::IsAggregator(const std::string& section, const std::string& attribute) const
{
    return ReadBool(AttributeSection(section, attribute), "Aggregator", false);
}

void TSkinDefinition::GetAggregates(const std::string& section, const std::string& attribute,
                                    TStrings& aggregates) const
{
    aggregates.clear();
    const std::string list = ReadString(AttributeSection(section, attribute), "Aggregates", {});
    std::string_view rest = list;
    // The list is split at every comma, parts are trimmed and empty parts dropped, so "A, ,B,"
    // gives A and B.
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = IniText::Trim(rest.substr(0, comma));
        if (!part.empty())
            aggregates.emplace_back(part);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
}

bool TSkinDefinition::IsMisplaced(const std::string& section, const std::string& attribute) const
{
    // Unlike the ReadBool keys, any trimmed value other than "0" marks the attribute. A missing
    // key reads as "0".
    return IniText::Trim(ReadString(AttributeSection(section, attribute), "Misplaced", "0")) != "0";
}

bool TSkinDefinition::IsAggregated(const std::string& section, const std::string& attribute) const
{
    return IniText::Trim(ReadString(AttributeSection(section, attribute), "Aggregated", "0")) != "0";
}

int TSkinDefinition::GetImageLayout(const std::string& section, const std::string& attribute) const
{
    const std::string layout = ReadString(AttributeSection(section, attribute), "ImageLayout", FImageLayoutDefault);
    // With translation on, the layout text is a key of ImageLayoutDefTranslation whose integer is
    // the layout, 1 when missing. Otherwise the text itself must be a whole number, or
    // EConvertError is thrown.
    if (FTranslationRequired)
        return ReadInteger("ImageLayoutDefTranslation", layout, 1);
    return WholeNumber(layout);
}

namespace {

// Replaces section and attribute by the two parts of a "section,attribute" reference.
bool TakeReference(const std::string& reference, std::string& section, std::string& attribute)
{
    // Without a comma the outputs are left untouched and false is returned. Everything after the
    // first comma is the attribute.
    const std::size_t comma = reference.find(',');
    if (comma == std::string::npos)
        return false;
    // Both parts are trimmed, so "Button, Width" gives "Button" and "Width".
    section = std::string(IniText::Trim(std::string_view(reference).substr(0, comma)));
    attribute = std::string(IniText::Trim(std::string_view(reference).substr(comma + 1)));
    return true;
}

} // namespace

bool TSkinDefinition::ResolveShadow(std::string& section, std::string& attribute) const
{
    // Only a shadow attribute is redirected, and only one step, through its Inherits reference. On
    // success section and attribute name the target.
    if (!IsShadow(section, attribute))
        return false;
    return TakeReference(ReadString(AttributeSection(section, attribute), "Inherits", {}), section, attribute);
}

bool TSkinDefinition::ResolveMisplaced(std::string& section, std::string& attribute) const
{
    // A misplaced attribute is redirected one step through its ShadowAt reference, replacing
    // section and attribute on success.
    if (!IsMisplaced(section, attribute))
        return false;
    return TakeReference(ReadString(AttributeSection(section, attribute), "ShadowAt", {}), section, attribute);
}

const TBitmap* TSkinDefinition::GetDefaultImage(const std::string& section, const std::string& attribute) const
{
    const std::string fileName = GetDefault(section, attribute, {});
    // The Default key names the image file, which the environment's TemplateImage callback loads.
    // There is no image without a default or without that callback.
    if (fileName.empty() || !FEnvironment.TemplateImage)
        return nullptr;
    return FEnvironment.TemplateImage(fileName);
}

// --- the document type ------------------------------------------------------------

bool TSkinDefinition::IsPhantomSection(std::string_view section) const
{
    // Phantom sections are matched without case.
    return std::any_of(FPhantomSections.begin(), FPhantomSections.end(),
                       [&](const std::string& name) { return SameText(name, section); });
}

const TSkinDefinition::TImageSection& TSkinDefinition::ImageSection(int number) const
{
    static const TImageSection none;
    // Image sections are numbered from 1 to ImageSectionCount, so number 1 is FImageSections[0].
    // Any other number gives a shared empty entry instead of failing.
    if (number < 1 || number > ImageSectionCount)
        return none;
    return FImageSections[static_cast<std::size_t>(number - 1)];
}

const std::string& TSkinDefinition::EnumeratorBaseName(int kind) const
{
    static const std::string none;
    // The six enumerator kinds from EnumFont to EnumSmartButton index FEnumeratorBaseNames in
    // order, which relies on their values being consecutive. Other kinds get an empty name.
    if (kind < AttrKind::EnumFont || kind > AttrKind::EnumSmartButton)
        return none;
    return FEnumeratorBaseNames[static_cast<std::size_t>(kind - AttrKind::EnumFont)];
}

std::string TSkinDefinition::SkinnedSoftware() const { return ReadString("FileFormat", "SkinnedSoftware", "???"); }

std::string TSkinDefinition::FormatName() const { return ReadString("FileFormat", "FormatName", {}); }

bool TSkinDefinition::ConvertObsoleteCode() const { return ReadBool("FileFormat", "ConvertObsoleteCode", false); }

int TSkinDefinition::SkinIncludeCount() const
{
    int count = 0;
    // Counts SkinInclude0, SkinInclude1 and so on up to the first missing key.
    while (KeyExists("FileFormat", Numbered("SkinInclude", count)))
        ++count;
    return count;
}

std::pair<std::string, std::string> TSkinDefinition::SkinInclude(int number) const
{
    // A missing entry reads as ",", giving two empty parts.
    return SplitAtComma(ReadString("FileFormat", Numbered("SkinInclude", number), ","));
}

bool TSkinDefinition::IncludedFileMatches(int number, const std::string& className) const
{
    const std::string id(IniText::Trim(ReadString("FileFormat", Numbered("SkinIncludeId", number), {})));
    const std::string classId(IniText::Trim(ReadString(ClassSection(className), "IncludedFileId", {})));
    // Both ids are trimmed and compared without case. An empty include id never matches, even for
    // a class without an id.
    return !id.empty() && SameText(id, classId);
}

std::string TSkinDefinition::InfoSection(TInfoItem item) const
{
    // The item must be one of the table's seven rows, since the index is not checked.
    return ReadString("FileFormat", InfoKeys[static_cast<std::size_t>(item)].Section, {});
}

std::string TSkinDefinition::InfoAttribute(TInfoItem item) const
{
    return ReadString("FileFormat", InfoKeys[static_cast<std::size_t>(item)].Attribute, {});
}

TAcceleratedIniFile& TSkinDefinition::GetFeaturesDefinition() const
{
    // The features definition is opened once, on first use, from the FeaturesDefinition name
    // resolved through FileInDefinitionsFolder, and kept for later calls.
    if (!FFeaturesDefinition) {
        const std::string path = FileInDefinitionsFolder(ReadString("FileFormat", "FeaturesDefinition", {}));
        FFeaturesDefinition = std::make_unique<TAcceleratedIniFile>(path, IniOptions::Settings);
    }
    return *FFeaturesDefinition;
}

} // namespace gs
