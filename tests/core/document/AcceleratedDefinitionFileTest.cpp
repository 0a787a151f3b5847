/*
 * Checks TSkinDefinition, a definition file whose sections are named "Class,Attribute" and whose
 * lookups follow Inherits= chains, together with the free functions SectionClass and
 * DefinitionImageKinds. Each test writes definition text through the shared base's Make,
 * optionally with a document type, and then queries it. The areas covered are section-name
 * normalisation, inherited values and loop handling, Type and Subtype words mapped to kinds,
 * choice lists, limits and defaults, display text for stored values, classes and groups,
 * per-attribute flags, and settings from [FileFormat] and related sections. Inherited values are
 * copied into the asking section in memory without marking it modified, and nothing is written
 * back to the source.
 */
#include "core/document/AcceleratedDefinitionFile.h"

#include "core/document/DefinitionTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace gs {
namespace {

using test::Dump;

// A named fixture only. File writing, preferences, Environment and Make come from the shared
// definition test base.
class SkinDefinitionTest : public test::DefinitionTestBase {};

// Returns a section's raw name=value lines, which shows which inherited lines a lookup copied in.
TStrings Lines(const TSkinDefinition& definition, const std::string& section)
{
    TStrings lines;
    definition.ReadSectionValues(section, lines);
    return lines;
}

// --- names ---------------------------------------------------------------------

TEST(SectionClassTest, NamesMapToTheirClass)
{
    struct Row {
        const char* Name;
        const char* Section;
        int Type;
        const char* Class;
    };
    // Traces: with type 15, only trailing digits go, so "Icon12" gives "Icon", "123" gives an
    // empty class, and "Owner::Button:3" gives "Owner::Button:". With the other types shown, the
    // scope before "::" and the ":" instance part are cut, so the same name gives "Button". Type 2
    // cuts at the last "@", and an "@" before a scope goes away with the scope.
    const Row rows[] = {
        {"trailing digits removed", "Icon12", 15, "Icon"},
        {"no digits", "Source", 15, "Source"},
        {"digits only", "123", 15, ""},
        {"digits inside stay", "Layer2Top", 15, "Layer2Top"},
        {"qualified names stay whole for icons", "Owner::Button:3", 15, "Owner::Button:"},
        {"scope and instance cut", "Owner::Button:3", 1, "Button"},
        {"instance cut without scope", "Frame:Top2", 1, "Frame"},
        {"cut before the last @", "Button@Left@2", 2, "Button@Left"},
        {"scope without instance", "Owner::Button7", 3, "Button"},
        {"@ before the scope is ignored", "a@b::Caption", 5, "Caption"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SectionClass(row.Section, row.Type), row.Class) << row.Name;
}

// Traces: "Icon3,Image" becomes "Icon,Image", and "root,Icon7" becomes "Root,Icon", with root
// capitalised and the digit after it dropped too. A name without a comma, such as "Icon3", comes
// back untouched.
TEST_F(SkinDefinitionTest, SectionNamesAreNormalisedToTheirClass)
{
    const auto definition = Make("[FileFormat]\n");
    EXPECT_EQ(definition->NormalizedSection("Icon3,Image"), "Icon,Image");
    EXPECT_EQ(definition->NormalizedSection("root,Icon7"), "Root,Icon");
    EXPECT_EQ(definition->NormalizedSection("Icon3,Image,Extra"), "Icon,Image,Extra");
    EXPECT_EQ(definition->NormalizedSection("Icon3"), "Icon3");
    EXPECT_EQ(definition->NormalizedSection("FileFormat"), "FileFormat");
}

// --- the inheriting lookup --------------------------------------------------------

TEST_F(SkinDefinitionTest, InheritedValueIsCopiedIntoTheAskingSection)
{
    // Icon,Image has Default itself but no Type; Type exists only in the base it inherits.
    const auto definition = Make("[Icon,Image]\nInherits=Base3,Image\nDefault=a.png\n"
                                 "[Base,Image]\nType=FILE\n");
    // "Icon3,Image" is read as Icon,Image, which answers Default directly.
    EXPECT_EQ(definition->ReadString("Icon3,Image", "Default", "?"), "a.png");
    // Type is missing in Icon,Image, so the lookup follows Inherits=Base3,Image, read as
    // Base,Image, and finds FILE there.
    EXPECT_EQ(definition->ReadString("Icon3,Image", "type", "?"), "FILE");
    // The found value is appended to the asking section after its own lines, under the key as the
    // caller spelled it ("type").
    EXPECT_EQ(Lines(*definition, "Icon,Image"), (TStrings{"Inherits=Base3,Image", "Default=a.png", "type=FILE"}));
    // The appended copy is a lookup cache and does not count as an edit.
    EXPECT_FALSE(definition->Modified());
    // The copy is found on the next lookup without asking the base again.
    definition->EraseSection("Base,Image");
    // The base is gone, yet "Icon0,Image" still finds Type through the cached copy, and the key is
    // matched regardless of case.
    EXPECT_EQ(definition->ReadString("Icon0,Image", "Type", "?"), "FILE");
}

// Every section along the chain A, B, C receives a copy of the found line, so a later lookup that
// starts at B also stops at once.
TEST_F(SkinDefinitionTest, EverySectionOfAChainGetsTheInheritedLine)
{
    const auto definition = Make("[A,x]\nInherits=B,x\n[B,x]\nInherits=C,x\n[C,x]\nType=INT\n");
    EXPECT_EQ(definition->ReadString("A,x", "Type", "?"), "INT");
    EXPECT_EQ(Lines(*definition, "A,x"), (TStrings{"Inherits=B,x", "Type=INT"}));
    EXPECT_EQ(Lines(*definition, "B,x"), (TStrings{"Inherits=C,x", "Type=INT"}));
}

TEST_F(SkinDefinitionTest, MissingKeysGiveTheDefaultAndAddNothing)
{
    // The [,x] section with an empty class exists but is never matched by an empty section name.
    const auto definition = Make("[A,x]\nInherits=B,x\n[B,x]\nType=INT\n[,x]\nType=STRING\n");
    // A key no section on the chain has gives the caller's fallback.
    EXPECT_EQ(definition->ReadString("A,x", "Default", "fallback"), "fallback");
    EXPECT_EQ(definition->ReadString("Missing,x", "Type", "fallback"), "fallback");
    EXPECT_EQ(definition->ReadString("", "Type", "fallback"), "fallback");
    EXPECT_EQ(definition->ReadString("A,x", "", "fallback"), "fallback");
    // None of the misses appended anything to A,x.
    EXPECT_EQ(Lines(*definition, "A,x"), (TStrings{"Inherits=B,x"}));
    EXPECT_FALSE(definition->KeyExists("A,x", "Default"));
    // KeyExists follows Inherits as well: A has no Type line of its own, yet B's counts.
    EXPECT_TRUE(definition->KeyExists("A,x", "Type"));
}

// Each text makes the chain return to a section already visited: directly, through a second
// section, further along the chain, or through a numbered name that reads as A again. The lookup
// stops and gives the default instead of recursing, and AttributeKind reports 0.
TEST_F(SkinDefinitionTest, ChainsThatComeBackEndTheLookup)
{
    struct Row {
        const char* Name;
        const char* Text;
    };
    const Row rows[] = {
        {"section inherits itself", "[A,x]\nInherits=A,x\n"},
        {"two sections inherit each other", "[A,x]\nInherits=B,x\n[B,x]\nInherits=A,x\n"},
        {"loop behind the first section", "[A,x]\nInherits=B,x\n[B,x]\nInherits=C,x\n[C,x]\nInherits=b7,X\n"},
        {"loop through a numbered name", "[A,x]\nInherits=A12,x\n"},
    };
    for (const Row& row : rows) {
        const auto definition = Make(row.Text);
        EXPECT_EQ(definition->ReadString("A,x", "Type", "none"), "none") << row.Name;
        EXPECT_EQ(definition->AttributeKind("A", "x"), 0) << row.Name;
    }
    // A value that exists beyond the start of a loop is still found.
    const auto definition = Make("[A,x]\nInherits=B,x\n[B,x]\nInherits=A,x\nType=BOOL\n");
    EXPECT_EQ(definition->ReadString("A,x", "Type", "none"), "BOOL");
}

// --- kinds ------------------------------------------------------------------------

TEST_F(SkinDefinitionTest, TypeKeywordsMapToKinds)
{
    struct Row {
        const char* Type;
        int Kind;
    };
    // Type words are matched regardless of case ("int", "Choice"). An unknown word, TEXT and an
    // empty Type all give 0. The section is asked for as "Icon4", which reads as the class Icon.
    const Row rows[] = {
        {"STRING", 1},    {"int", 2},      {"Choice", 3},     {"BOOL", 4},       {"FILE", 5},
        {"COLOR", 6},     {"COMBOCOLOR", 7}, {"SECTION", 8},  {"IGNORED", 11},   {"FREECHOICE", 15},
        {"RANGE", 18},    {"SET", 19},     {"SECTIONREF", 45}, {"ENUMERATOR", 47}, {"FONT", 80},
        {"RECTANGLE", 100}, {"GROUP", 127}, {"POINT", 198},   {"SIZE", 199},     {"PARENTREF", 232},
        {"Unknown", 0},   {"TEXT", 0},     {"", 0},
    };
    for (const Row& row : rows) {
        const auto definition = Make(std::string("[Icon,Value]\nType=") + row.Type + "\n");
        EXPECT_EQ(definition->AttributeKind("Icon4", "Value"), row.Kind) << row.Type;
    }
}

// An attribute named More, in any case and with surrounding spaces, is AttrKind::More even without
// any section.
TEST_F(SkinDefinitionTest, MoreAndMissingTypes)
{
    const auto definition = Make("[Icon,More]\nType=STRING\n[Icon,Plain]\nDefault=1\n");
    EXPECT_EQ(definition->AttributeKind("Icon", "More"), AttrKind::More);
    EXPECT_EQ(definition->AttributeKind("Nowhere", " more "), AttrKind::More);
    EXPECT_EQ(definition->AttributeSubKind("Nowhere", "MORE"), AttrKind::More);
    // A section with no Type line, like no section at all, gives Unknown.
    EXPECT_EQ(definition->AttributeKind("Icon", "Plain"), AttrKind::Unknown);
    EXPECT_EQ(definition->AttributeKind("Icon", "Absent"), AttrKind::Unknown);
}

// Subtype words refine the FILE, SECTION, IGNORED and ENUMERATOR kinds, an unlisted subtype keeps
// the base kind, and a Subtype on STRING changes nothing. For COLOR, a last letter of R, G or B in
// either case picks a per-channel kind. Any other ending gives 7, the same kind as COMBOCOLOR in
// the table above.
TEST_F(SkinDefinitionTest, SubtypesAndLastLettersRefineKinds)
{
    struct Row {
        const char* Attribute;
        const char* Lines;
        int SubKind;
    };
    const Row rows[] = {
        {"Image", "Type=FILE", 5},
        {"Image", "Type=FILE\nSubtype=animation", 130},
        {"Image", "Type=FILE\nSubtype=AVI", 201},
        {"Image", "Type=FILE\nSubtype=Sound", 17},
        {"Image", "Type=FILE\nSubtype=Command", 16},
        {"Image", "Type=FILE\nSubtype=Zip", 51},
        {"Image", "Type=FILE\nSubtype=Script", 46},
        {"Image", "Type=FILE\nSubtype=Font", 81},
        {"Image", "Type=FILE\nSubtype=Generic", 8},
        {"Image", "Type=FILE\nSubtype=Other", 5},
        {"TextColorR", "Type=COLOR", 12},
        {"TextColorg", "Type=COLOR", 13},
        {"TextColorB", "Type=COLOR", 14},
        {"TextColor", "Type=COLOR", 7},
        {"BackColour", "Type=COLOR", 7},
        {"Fill", "Type=COLOR", 7},
        {"Shadowr", "Type=COLOR", 12},
        {"FontColorb", "Type=COLOR", 14},
        {"Link", "Type=SECTION", 8},
        {"Link", "Type=SECTION\nSubtype=deprecated", 191},
        {"Old", "Type=IGNORED", 11},
        {"Old", "Type=IGNORED\nSubtype=MOVED", 114},
        {"Old", "Type=IGNORED\nSubtype=Deleted", 115},
        {"Ref", "Type=ENUMERATOR", 47},
        {"Ref", "Type=ENUMERATOR\nSubtype=Font", 70},
        {"Ref", "Type=ENUMERATOR\nSubtype=color", 71},
        {"Ref", "Type=ENUMERATOR\nSubtype=Layout", 72},
        {"Ref", "Type=ENUMERATOR\nSubtype=Button", 73},
        {"Ref", "Type=ENUMERATOR\nSubtype=Script", 74},
        {"Ref", "Type=ENUMERATOR\nSubtype=SmartButton", 75},
        {"Caption", "Type=STRING\nSubtype=Bitmap", 1},
    };
    for (const Row& row : rows) {
        const auto definition = Make(std::string("[Icon,") + row.Attribute + "]\n" + row.Lines + "\n");
        EXPECT_EQ(definition->AttributeSubKind("Icon1", row.Attribute), row.SubKind) << row.Attribute << " " << row.Lines;
    }
}

// --- choices, limits and defaults ---------------------------------------------------------

TEST_F(SkinDefinitionTest, ChoiceLists)
{
    // Each section exercises one branch of GetChoices: BOOL with and without names, CHOICE with a
    // gap, FREECHOICE with a shift, and counts that are too large or negative.
    const auto definition = Make("[A,Flag]\nType=BOOL\n"
                                 "[A,Named]\nType=BOOL\nValue0=Off\nValue1=On\n"
                                 "[A,Pick]\nType=CHOICE\nConstraints=3\nValue0=zero\nValue2=two\nShiftNumericValue=1\n"
                                 "[A,Free]\nType=FREECHOICE\nConstraints=2\nValue0=x\nValue1=y\nShiftNumericValue=5\n"
                                 "[A,Huge]\nType=CHOICE\nConstraints=2000000000\n"
                                 "[A,Negative]\nType=CHOICE\nConstraints=-4\n");
    TStrings choices;
    // A BOOL without Value lines lists "Disabled" and "Enabled". The return value is the
    // ShiftNumericValue, 0 when the key is absent.
    EXPECT_EQ(definition->GetChoices("A", "Flag", choices), 0);
    EXPECT_EQ(choices, (TStrings{"Disabled", "Enabled"}));
    definition->GetChoices("A", "Named", choices);
    EXPECT_EQ(choices, (TStrings{"Off", "On"}));
    // Three entries as Constraints says; the missing Value1 is filled with its own key name, and
    // the shift 1 comes back.
    EXPECT_EQ(definition->GetChoices("A", "Pick", choices), 1);
    EXPECT_EQ(choices, (TStrings{"zero", "Value1", "two"}));
    // FREECHOICE reports 0 here despite ShiftNumericValue=5.
    EXPECT_EQ(definition->GetChoices("A", "Free", choices), 0);
    EXPECT_EQ(choices, (TStrings{"x", "y"}));
    // A count no list could show is cut to a size a view can handle.
    definition->GetChoices("A", "Huge", choices);
    // Constraints of two thousand million is capped at 4096 entries.
    EXPECT_EQ(choices.size(), 4096u);
    definition->GetChoices("A", "Negative", choices);
    // A negative count gives an empty list.
    EXPECT_TRUE(choices.empty());
}

TEST_F(SkinDefinitionTest, IntegerLimits)
{
    // Constraints is "min,max" with spaces trimmed, and numbers may be written with "$" or "0x"
    // for hex.
    const auto definition = Make("[A,Plain]\nType=INT\n[A,Size]\nType=INT\nConstraints= 1 , 256 \n"
                                 "[A,Hex]\nType=INT\nConstraints=$10,0x20\n[A,Bad]\nType=INT\nConstraints=low,5\n"
                                 "[A,One]\nType=INT\nConstraints=7\n");
    // Without Constraints the range is -32766 to 32767.
    EXPECT_EQ(definition->IntMinimum("A", "Plain"), -32766);
    EXPECT_EQ(definition->IntMaximum("A", "Plain"), 32767);
    EXPECT_EQ(definition->IntMinimum("A", "Size"), 1);
    EXPECT_EQ(definition->IntMaximum("A", "Size"), 256);
    // Both hex forms are read: "$10" gives 16 and "0x20" gives 32.
    EXPECT_EQ(definition->IntMinimum("A", "Hex"), 16);
    EXPECT_EQ(definition->IntMaximum("A", "Hex"), 32);
    // Each bound is parsed only when asked. An unreadable minimum throws EConvertError, while the
    // maximum on the same line still reads 5.
    EXPECT_THROW(definition->IntMinimum("A", "Bad"), EConvertError);
    EXPECT_EQ(definition->IntMaximum("A", "Bad"), 5);
    EXPECT_EQ(definition->IntMinimum("A", "One"), 7);
    // A single value gives the minimum but no maximum.
    EXPECT_THROW(definition->IntMaximum("A", "One"), EConvertError);
}

TEST_F(SkinDefinitionTest, Defaults)
{
    const auto definition = Make("[A,Flag]\nType=BOOL\nDefault=Yes\n[A,Count]\nType=INT\nDefault=0x10\n"
                                 "[A,Pick]\nType=CHOICE\nDefault=5 px\nShiftNumericValue=2\n[A,Plain]\nType=CHOICE\n"
                                 "[A,Free]\nType=FREECHOICE\nConstraints=3\nRealValue0=left\nRealValue1=Right\n"
                                 "Default=RIGHT\n[A,Text]\nType=STRING\nDefault=abc\n");
    EXPECT_EQ(definition->GetDefault("A", "Text", "?"), "abc");
    EXPECT_EQ(definition->GetDefault("A", "Missing", "?"), "?");
    // A BOOL Default of "Yes" reads as 1.
    EXPECT_EQ(definition->GetDefaultInt("A", "Flag", 0), 1);
    // Default "0x10" is read as hex, giving 16.
    EXPECT_EQ(definition->GetDefaultInt("A", "Count", 0), 16);
    // A Default that is not a number gives the caller's fallback instead of throwing.
    EXPECT_EQ(definition->GetDefaultInt("A", "Text", 7), 7);
    // "5 px" reads as 5; subtracting ShiftNumericValue 2 gives index 3.
    EXPECT_EQ(definition->GetDefaultIndex("A", "Pick"), 3);
    // A CHOICE without Default gives index 0.
    EXPECT_EQ(definition->GetDefaultIndex("A", "Plain"), 0);
    // FREECHOICE matches Default "RIGHT" against RealValue entries regardless of case, giving
    // index 1.
    EXPECT_EQ(definition->GetDefaultIndex("A", "Free"), 1);
    // A STRING has no default index, so the answer is -1.
    EXPECT_EQ(definition->GetDefaultIndex("A", "Text"), -1);
    // "  ri " is trimmed and matches the start of "Right" regardless of case; "up" matches
    // nothing.
    EXPECT_EQ(definition->RealValueIndex("A", "Free", "  ri "), 1);
    EXPECT_EQ(definition->RealValueIndex("A", "Free", "up"), -1);
    EXPECT_EQ(definition->GetRealValue("A", "Free", 0), "left");
    // A missing real value stands for its own number.
    EXPECT_EQ(definition->GetRealValue("A", "Free", 2), "2");
    // The number that stands in for a missing real value is found back as that same index.
    EXPECT_EQ(definition->RealValueIndex("A", "Free", "2"), 2);
}

// --- display values -------------------------------------------------------------------

TEST_F(SkinDefinitionTest, DisplayValues)
{
    const auto definition = Make(
        "[Root,Font]\nEnumeratorName=Caption\n"
        "[A,Pick]\nType=CHOICE\nShiftNumericValue=1\nValue0=zero\nValue1=one\nValue2=two\nDefault=2\n"
        "[A,Flag]\nType=BOOL\nValue1=Shown\nDefault=1\n"
        "[A,Switch]\nType=BOOL\n"
        "[A,Free]\nType=FREECHOICE\nConstraints=2\nRealValue0=left\nValue0=Left edge\nRealValue1=right\nValue1=Right edge\n"
        "[A,Flags]\nType=SET\nConstraints=1\nRealValue0=bold\nValue0=Bold text\n"
        "[A,Ref]\nType=ENUMERATOR\nSubtype=Font\n"
        "[A,Text]\nType=STRING\n");
    // Root,Font names Caption as the key that labels each Font section. Font3 therefore shows "Big
    // letters", while Font4, which has no Caption, falls back to "Font #4".
    std::istringstream documentText("[Font3]\nCaption=Big letters\n[Font4]\nOther=x\n");
    const TAcceleratedIniFile document(documentText, true, true);
    struct Row {
        const char* Attribute;
        const char* Stored;
        bool WithDocument;
        const char* Shown;
    };
    // Pick: stored 3 minus shift 1 is index 2, "two". 9 - 1 = 8 lies past the list and shows
    // "Value8". Flag: "0" is Disabled, while "yes", empty and unreadable values all show Value1's
    // "Shown". Switch has no Default, so "maybe" shows Disabled.
    const Row rows[] = {
        {"Pick", "3", false, "two"},
        {"Pick", "1", false, "zero"},
        {"Pick", "9", false, "Value8"},
        {"Pick", "none", false, "one"}, // unreadable: the Default 2 minus the shift
        {"Flag", "0", false, "Disabled"},
        {"Flag", "yes", false, "Shown"},
        {"Flag", "", false, "Shown"},
        {"Flag", "maybe", false, "Shown"},
        {"Switch", "maybe", false, "Disabled"},
        {"Free", " RIGHT ", false, "Right edge"},
        {"Free", "l", false, "Left edge"},
        {"Free", " middle ", false, "middle"},
        {"Flags", "bold", false, "Bold text"},
        {"Ref", "3", true, "Big letters"},
        {"Ref", "4", true, "Font #4"},
        {"Ref", "3", false, "Font #3"},
        {"Text", " as is ", false, " as is "},
        {"Missing", "7", false, "7"},
    };
    // Free trims and matches " RIGHT " and the prefix "l"; " middle " matches nothing and shows
    // trimmed. A reference without a document shows "Font #3", and STRING and unknown attributes
    // return the stored text unchanged.
    for (const Row& row : rows) {
        EXPECT_EQ(definition->DisplayValue("A1", row.Attribute, row.Stored, row.WithDocument ? &document : nullptr),
                  row.Shown)
            << row.Attribute << " " << row.Stored;
    }
}

TEST_F(SkinDefinitionTest, DisplayValueWithDescriptiveNamesOff)
{
    const auto definition = Make("[A,Pick]\nType=CHOICE\nValue1=one\n[A,Flag]\nType=BOOL\n"
                                 "[A,Free]\nType=FREECHOICE\nConstraints=1\nRealValue0=left\nValue0=Left edge\n");
    // With descriptive names off, every call below returns the stored text exactly, spaces
    // included.
    FPreferences.DescriptiveNames = false;
    EXPECT_EQ(definition->DisplayValue("A", "Pick", "1", nullptr), "1");
    EXPECT_EQ(definition->DisplayValue("A", "Flag", "1", nullptr), "1");
    EXPECT_EQ(definition->DisplayValue("A", "Free", " left ", nullptr), " left ");
    // The caller may ask for the descriptive text anyway.
    EXPECT_EQ(definition->DisplayValue("A", "Pick", "1", nullptr, true), "one");
    EXPECT_EQ(definition->DisplayValue("A", "Free", " left ", nullptr, true), "Left edge");
    // The setting is read when asked, so changing it applies at once.
    FPreferences.DescriptiveNames = true;
    EXPECT_EQ(definition->DisplayValue("A", "Flag", "1", nullptr), "Enabled");
}

// --- classes, groups and attributes ------------------------------------------------------

const char* const ClassesText =
    "[FileFormat]\nRootSection=Main\n"
    "[Root,Main]\n"
    "[Root,Button]\nGroup0=Look\nGroup1=Place\nParent=Main\nEnumerated=1\nIconClosed=3\nAction0=Reset\nAction1=Copy\n"
    "[Root,Old]\nSubType=Deprecated\n"
    "[Root,Derived]\nInherits=Root,Button\n"
    "[Button,Look]\nType=GROUP\n"
    "[Button,Image]\nType=FILE\nInGroup=look\n"
    "[Button,Left]\nType=INT\nInGroup=Place\n"
    "[Button,Caption]\nType=STRING\n"
    "[Button,Hidden]\nType=IGNORED\n"
    "[Button,Stray]\nType=STRING\nInGroup=Nowhere\n"
    "[Button,Tint]\nType=COLOR\nInGroup=Caption\n"
    "[SpecialActions]\nResetName=Reset all\nResetCommand=reset\nResetIcon=4\n";

TEST_F(SkinDefinitionTest, Classes)
{
    const auto definition = Make(ClassesText);
    // Classes come from the Root sections in file order. Old is left out because of its Deprecated
    // subtype, and Derived is listed.
    EXPECT_EQ(definition->GetClasses(), (TStrings{"Main", "Button", "Derived"}));
    EXPECT_TRUE(definition->ClassExists("Button"));
    // "button12" counts as Button: trailing digits are dropped and case is ignored.
    EXPECT_TRUE(definition->ClassExists("button12"));
    // A deprecated class does not exist as far as lookups are concerned.
    EXPECT_FALSE(definition->ClassExists("Old"));
    EXPECT_FALSE(definition->ClassExists("Nothing"));
    EXPECT_TRUE(definition->IsEnumerated("Button2"));
    EXPECT_FALSE(definition->IsVirtual("Button2"));
    EXPECT_FALSE(definition->IsContainer("Button2"));
    EXPECT_TRUE(definition->IsReferable("Button2"));
    EXPECT_EQ(definition->IconClosed("Button"), 3);
    EXPECT_EQ(definition->IconOpened("Button"), 9);
    // A class takes what it does not say itself from the class it inherits.
    EXPECT_EQ(definition->IconClosed("Derived"), 3);
    TStrings actions;
    // Actions are read from the numbered Action keys in order.
    definition->GetActions("Button1", actions);
    EXPECT_EQ(actions, (TStrings{"Reset", "Copy"}));
    const auto reset = definition->SpecialAction("Reset");
    // Name, command and icon come from the Reset-prefixed keys of [SpecialActions].
    EXPECT_EQ(reset.Name, "Reset all");
    EXPECT_EQ(reset.Command, "reset");
    EXPECT_EQ(reset.Icon, 4);
    // An action without entries gets the name "Action" and icon -1.
    const auto copy = definition->SpecialAction("Copy");
    EXPECT_EQ(copy.Name, "Action");
    EXPECT_EQ(copy.Icon, -1);
}

TEST_F(SkinDefinitionTest, ParentClasses)
{
    const auto definition = Make(ClassesText);
    // Button's Parent=Main, and Main is its own parent.
    EXPECT_EQ(definition->ParentClass("Button3"), "Main");
    EXPECT_EQ(definition->ParentClass("Main"), "Main");
    // "Unsupported" has no Root section and maps to Main, while any other unknown class maps to
    // "Unsupported".
    EXPECT_EQ(definition->ParentClass("Unsupported"), "Main");
    EXPECT_EQ(definition->ParentClass("Strange"), "Unsupported");
}

TEST_F(SkinDefinitionTest, GroupsAndTheirAttributes)
{
    const auto definition = Make(ClassesText);
    // Group0 and Group1 are lowercased and follow an empty entry that stands for ungrouped
    // attributes. Main has no groups but still gets that entry.
    EXPECT_EQ(definition->GetGroups("Button"), (TStrings{"", "look", "place"}));
    EXPECT_EQ(definition->GetGroups("Main"), (TStrings{""}));
    TStrings attributes;
    definition->GetAttributes("Button7", attributes);
    // Every attribute section of the class is listed in file order, including the GROUP and the
    // IGNORED ones.
    EXPECT_EQ(attributes, (TStrings{"Look", "Image", "Left", "Caption", "Hidden", "Stray", "Tint"}));
    // The group name "LOOK" and InGroup=look match regardless of case.
    EXPECT_EQ(definition->GetGroupAttributes("Button7", "LOOK"), (TStrings{"Image"}));
    EXPECT_EQ(definition->GetGroupAttributes("Button7", "place"), (TStrings{"Left"}));
    // Ungrouped: InGroup names no attribute section (a group that is not
    // declared counts as none); the group itself and ignored ones are never listed.
    EXPECT_EQ(definition->GetGroupAttributes("Button7", ""), (TStrings{"Left", "Caption", "Stray"}));
    // InGroup names an attribute section, here the STRING Caption, so Tint is grouped under it.
    EXPECT_EQ(definition->GetGroupAttributes("Button", "caption"), (TStrings{"Tint"}));
    // Built once: the same list object answers again.
    EXPECT_EQ(&definition->GetGroupAttributes("Button1", "look"), &definition->GetGroupAttributes("button", "Look"));
}

// --- other attribute keys ------------------------------------------------------------------

TEST_F(SkinDefinitionTest, AttributeFlagsAndReferences)
{
    // Each attribute section sets a different mix of flag and reference keys, and the
    // [ImageLayoutDefTranslation] Default fills in for a missing ImageLayout.
    const auto definition = Make(
        "[ImageLayoutDefTranslation]\nDefault=4\n"
        "[A,Plain]\nType=STRING\n"
        "[A,Set]\nOptional=0\nHideInSimpleMode=Yes\nMisplaced= 0 \nAggregated=0\nInGroup=Look\nImageLayout=7\n"
        "[A,Copy]\nShadow=1\nInherits=B, Original\n"
        "[A,Moved]\nMisplaced=1\nShadowAt=C,Elsewhere\n"
        "[A,Sum]\nAggregator=1\nAggregates= Left , ,Top,\nAggregated=x\n"
        "[A,Bad]\nImageLayout=wide\n"
        "[B,Original]\nType=INT\n");
    // Optional is true when the key is absent.
    EXPECT_TRUE(definition->IsOptional("A", "Plain"));
    EXPECT_FALSE(definition->IsOptional("A", "Set"));
    EXPECT_TRUE(definition->IsHiddenInSimpleMode("A", "Set"));
    // Misplaced " 0 " is trimmed and reads as false.
    EXPECT_FALSE(definition->IsMisplaced("A", "Set"));
    EXPECT_FALSE(definition->IsAggregated("A", "Set"));
    // Sum's Aggregated=x reads as true.
    EXPECT_TRUE(definition->IsAggregated("A", "Sum"));
    EXPECT_EQ(definition->GetInGroup("A", "Set"), "Look");
    EXPECT_EQ(definition->GetImageLayout("A", "Set"), 7);
    // Without ImageLayout, the Default from [ImageLayoutDefTranslation] gives 4.
    EXPECT_EQ(definition->GetImageLayout("A", "Plain"), 4);
    // Without TranslationRequired, a word in ImageLayout is not translated and throws.
    EXPECT_THROW(definition->GetImageLayout("A", "Bad"), EConvertError);
    EXPECT_TRUE(definition->IsAggregator("A", "Sum"));
    TStrings aggregates;
    definition->GetAggregates("A", "Sum", aggregates);
    // Aggregates is split on commas, each part is trimmed, and empty parts are dropped.
    EXPECT_EQ(aggregates, (TStrings{"Left", "Top"}));

    std::string section = "A2";
    std::string attribute = "Copy";
    EXPECT_TRUE(definition->IsShadow(section, attribute));
    // ResolveShadow rewrites both by-reference strings from Inherits="B, Original": the ident is
    // trimmed and "A2" is read as A.
    EXPECT_TRUE(definition->ResolveShadow(section, attribute));
    EXPECT_EQ(section + "|" + attribute, "B|Original");
    // B|Original is not a shadow, so the second call returns false.
    EXPECT_FALSE(definition->ResolveShadow(section, attribute));
    section = "A";
    attribute = "Moved";
    // ResolveMisplaced follows ShadowAt to C|Elsewhere.
    EXPECT_TRUE(definition->ResolveMisplaced(section, attribute));
    EXPECT_EQ(section + "|" + attribute, "C|Elsewhere");
    section = "A";
    attribute = "Plain";
    EXPECT_FALSE(definition->ResolveMisplaced(section, attribute));
    // Without Misplaced, both strings keep their values.
    EXPECT_EQ(section + "|" + attribute, "A|Plain");
}

TEST_F(SkinDefinitionTest, TranslatedImageLayouts)
{
    // TranslationRequired=1 makes ImageLayout a name that is looked up in the translation section.
    const auto definition = Make("[ImageLayoutDefTranslation]\nTranslationRequired=1\nDefault=Tiled\nTiled=3\n"
                                 "[A,Known]\nImageLayout=Tiled\n[A,Unknown]\nImageLayout=Wavy\n[A,Plain]\n");
    EXPECT_TRUE(definition->TranslationRequired());
    // "Tiled" is looked up in the translation section and gives 3.
    EXPECT_EQ(definition->GetImageLayout("A", "Known"), 3);
    // A name with no translation gives 1.
    EXPECT_EQ(definition->GetImageLayout("A", "Unknown"), 1);
    // No ImageLayout uses Default=Tiled, which is itself translated to 3.
    EXPECT_EQ(definition->GetImageLayout("A", "Plain"), 3);
}

TEST_F(SkinDefinitionTest, DefaultImagesComeFromTheTemplateCache)
{
    auto environment = Environment();
    std::vector<std::string> asked;
    // Records each name asked for and supplies no bitmap, so the calls are visible.
    environment.TemplateImage = [&](const std::string& name) -> const TBitmap* {
        asked.push_back(name);
        return nullptr;
    };
    WriteFile("images.def", "[A,Picture]\nDefault=blank.png\n[A,None]\nType=FILE\n");
    const TSkinDefinition definition(IconDocumentType, "images.def", environment);
    // The null from the callback is passed through unchanged.
    EXPECT_EQ(definition.GetDefaultImage("A", "Picture"), nullptr);
    EXPECT_EQ(definition.GetDefaultImage("A", "None"), nullptr);
    // Only "blank.png" was asked for: an attribute without a Default never reaches the cache.
    EXPECT_EQ(asked, (TStrings{"blank.png"}));
}

// --- settings of the document type ---------------------------------------------------------

TEST_F(SkinDefinitionTest, TypeSettingsWithTheirDefaults)
{
    // With an empty [FileFormat], every setting below falls back to a fixed value or an empty one.
    const auto definition = Make("[FileFormat]\n");
    // The root section falls back to "TITLEBARSKIN".
    EXPECT_EQ(definition->RootSection(), "TITLEBARSKIN");
    EXPECT_EQ(definition->ButtonSection(), "");
    EXPECT_EQ(definition->BooleanText(true), "1");
    EXPECT_EQ(definition->BooleanText(false), "0");
    EXPECT_EQ(definition->SkinnedSoftware(), "???");
    EXPECT_EQ(definition->FormatName(), "");
    EXPECT_FALSE(definition->ConvertObsoleteCode());
    EXPECT_FALSE(definition->TranslationRequired());
    EXPECT_EQ(definition->SkinIncludeCount(), 0);
    // With no includes, asking for entry 0 gives an empty pair rather than throwing.
    EXPECT_EQ(definition->SkinInclude(0), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(definition->ImageSection(1).Section, "");
    EXPECT_EQ(definition->ImageSection(0).Section, "");
    // ImageSection answers even for numbers with no entry, including 0 and 61, with empty fields.
    EXPECT_EQ(definition->ImageSection(61).Ident, "");
    EXPECT_TRUE(definition->PhantomSections().empty());
    EXPECT_EQ(definition->InfoSection(TSkinDefinition::TInfoItem::Author), "");
    // Without FeaturesDefinition, an empty features file answers every lookup with its fallback.
    EXPECT_EQ(definition->GetFeaturesDefinition().ReadString("Any", "Key", "?"), "?");
}

TEST_F(SkinDefinitionTest, TypeSettingsReadFromTheFile)
{
    // The features file sits next to the definition, so it may be read.
    WriteFile("features.ini", "[Features]\nZoom=1\n");
    const auto definition = Make(
        "[FileFormat]\nRootSection=Window\nButtonSection=Btn\nBooleanTrue=yes\nBooleanFalse=no\n"
        "SkinnedSoftware=Painter\nFormatName=Panel\nConvertObsoleteCode=1\nNewButtonTemplatesFileName=b.ini\n"
        "SkinInclude0=Window,Extra\nSkinIncludeId0=Parts\nSkinInclude1=Window\n"
        "SkinAuthorSection=Info\nSkinAuthorAttribute=Author\nSkinBuildSection=Info\nSkinBuildAttribute=Build\n"
        "FeaturesDefinition=features.ini\n"
        "[ImageSections]\nSection1=Window\nIdent1=Back\nSection60=Btn\nIdent60=Face\n"
        "[PhantomSections]\nA=Ghost\nB=Shade=dark\n"
        "[Root,Part]\nIncludedFileId=parts\n[Root,Other]\n");
    EXPECT_EQ(definition->RootSection(), "Window");
    EXPECT_EQ(definition->ButtonSection(), "Btn");
    EXPECT_EQ(definition->NewButtonTemplatesFileName(), "b.ini");
    EXPECT_EQ(definition->BooleanText(true), "yes");
    EXPECT_EQ(definition->BooleanText(false), "no");
    EXPECT_EQ(definition->SkinnedSoftware(), "Painter");
    EXPECT_EQ(definition->FormatName(), "Panel");
    EXPECT_TRUE(definition->ConvertObsoleteCode());
    // SkinInclude0 and SkinInclude1 are present, so the count is 2.
    EXPECT_EQ(definition->SkinIncludeCount(), 2);
    EXPECT_EQ(definition->SkinInclude(0), std::make_pair(std::string("Window"), std::string("Extra")));
    // An include without an ident gets an empty second half.
    EXPECT_EQ(definition->SkinInclude(1), std::make_pair(std::string("Window"), std::string()));
    // Root,Part's IncludedFileId "parts" matches SkinIncludeId0 "Parts" regardless of case.
    // Include 1 has no id, so nothing matches it.
    EXPECT_TRUE(definition->IncludedFileMatches(0, "Part"));
    EXPECT_FALSE(definition->IncludedFileMatches(0, "Other"));
    EXPECT_FALSE(definition->IncludedFileMatches(1, "Other"));
    EXPECT_EQ(definition->InfoSection(TSkinDefinition::TInfoItem::Author), "Info");
    EXPECT_EQ(definition->InfoAttribute(TSkinDefinition::TInfoItem::Build), "Build");
    // Only the Author and Build items were set, so Name stays empty.
    EXPECT_EQ(definition->InfoSection(TSkinDefinition::TInfoItem::Name), "");
    EXPECT_EQ(definition->ImageSection(1).Section, "Window");
    EXPECT_EQ(definition->ImageSection(1).Ident, "Back");
    EXPECT_EQ(definition->ImageSection(60).Ident, "Face");
    // The values of [PhantomSections] are kept whole, including an "=" inside one.
    EXPECT_EQ(definition->PhantomSections(), (TStrings{"Ghost", "Shade=dark"}));
    EXPECT_TRUE(definition->IsPhantomSection("ghost"));
    // A whole value is matched regardless of case, so "Shade" is not "Shade=dark".
    EXPECT_FALSE(definition->IsPhantomSection("Shade"));
    EXPECT_EQ(definition->GetFeaturesDefinition().ReadString("Features", "Zoom", "?"), "1");
    // The features definition is loaded once; every call returns the same object.
    EXPECT_EQ(&definition->GetFeaturesDefinition(), &definition->GetFeaturesDefinition());
}

TEST_F(SkinDefinitionTest, FeaturesOutsideTheFolderAreNotRead)
{
    WriteFile("outside.ini", "[Features]\nZoom=1\n");
    WriteFile("defs/test.def", "[FileFormat]\nFeaturesDefinition=../outside.ini\n");
    auto environment = Environment();
    // The definitions folder becomes defs, so "../outside.ini" points outside it.
    environment.DefinitionsFolder = FDir.File("defs");
    const TSkinDefinition definition(IconDocumentType, "test.def", environment);
    // The path leaves the definitions folder, so the file is not read and the fallback is
    // returned.
    EXPECT_EQ(definition.GetFeaturesDefinition().ReadString("Features", "Zoom", "?"), "?");
}

TEST(DefinitionImageKindsTest, KindsPerDocumentType)
{
    struct Row {
        int Type;
        int Kinds;
    };
    // Each document type maps to a fixed bit set of image kinds. The values pin that table for the
    // listed types.
    const Row rows[] = {{1, 0x02}, {2, 0x22}, {4, 0x02}, {12, 0x6A}, {13, 0x4A}, {14, 0x02}, {15, 0x7A}};
    for (const Row& row : rows)
        EXPECT_EQ(DefinitionImageKinds(row.Type), row.Kinds) << row.Type;
}

TEST_F(SkinDefinitionTest, EnumeratorBaseNames)
{
    const auto icon = Make("[FileFormat]\n");
    // The default document type spells the words "Colour" and "Colours", while type 12 uses
    // "Color" and "Colors".
    EXPECT_EQ(icon->EnumeratorBaseName(AttrKind::EnumFont), "Font");
    EXPECT_EQ(icon->EnumeratorBaseName(AttrKind::EnumColour), "Colour");
    EXPECT_EQ(icon->EnumeratorBaseName(AttrKind::EnumSmartButton), "SmartButton");
    // The plain Enumerator kind has no base name.
    EXPECT_EQ(icon->EnumeratorBaseName(AttrKind::Enumerator), "");
    EXPECT_EQ(icon->ColourPluralName(), "Colours");
    const auto twelve = Make("[FileFormat]\n", 12);
    EXPECT_EQ(twelve->EnumeratorBaseName(AttrKind::EnumColour), "Color");
    EXPECT_EQ(twelve->ColourPluralName(), "Colors");
}

TEST_F(SkinDefinitionTest, ADefinitionIsNeverWrittenOverItsSource)
{
    const auto definition = Make("[A,x]\nType=INT\n");
    // WriteString changes only the copy in memory.
    definition->WriteString("A,x", "Type", "STRING");
    definition->UpdateFile();
    // UpdateFile leaves the source bytes exactly as written.
    EXPECT_EQ(test::ReadFileBytes(FDir.File("test.def")), "[A,x]\nType=INT\n");
}

TEST_F(SkinDefinitionTest, AMissingSourceIsAnError)
{
    // A missing file and an empty name both throw EDefinitionMissing from the constructor.
    EXPECT_THROW(TSkinDefinition(IconDocumentType, "absent.def", Environment()), EDefinitionMissing);
    EXPECT_THROW(TSkinDefinition(IconDocumentType, "", Environment()), EDefinitionMissing);
}

} // namespace
} // namespace gs
