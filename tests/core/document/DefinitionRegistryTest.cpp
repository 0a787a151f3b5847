/*
 * Checks the registry that hands out one shared definition per document type, and the icon
 * document's definition as installed beside the test program. GetDefinition reads its file through
 * the environment last given to SetDefinitionEnvironment, populates it, and returns that same
 * object to every later or concurrent caller. A missing file is reported through the prompt and
 * the debug log and gives null. IconDefinitionTest points the environment at the installed English
 * folder to check what the real ici.def declares.
 */
#include "core/document/AcceleratedDefinitionFile.h"

#include "core/document/DefinitionTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace gs {
namespace {

// The base fixture's SetUp and TearDown clear the registry and its environment, so every test
// starts with no shared definition.
class DefinitionRegistryTest : public test::DefinitionTestBase {};

TEST_F(DefinitionRegistryTest, OnlyTheIconDocumentHasADefinition)
{
    SetDefinitionEnvironment(Environment());
    WriteFile("ici.def", "[FileFormat]\n");
    // Each of these types, negative and large values included, gets null even though ici.def is
    // present.
    for (const int type : {0, 1, 12, 14, 16, 18, -1, 255})
        EXPECT_EQ(GetDefinition(type), nullptr) << type;
    EXPECT_EQ(DefinitionFileName(IconDocumentType), "ici.def");
    // A type without a definition gets an empty file name.
    EXPECT_EQ(DefinitionFileName(3), "");
    EXPECT_NE(GetDefinition(IconDocumentType), nullptr);
}

TEST_F(DefinitionRegistryTest, OneSharedPopulatedDefinitionPerType)
{
    WriteFile("extra.def", "[Extra,x]\nType=INT\n");
    WriteFile("ici.def", "[FileFormat]\nInclude0=extra.def\n");
    SetDefinitionEnvironment(Environment());
    TSkinDefinition* first = GetDefinition(IconDocumentType);
    ASSERT_NE(first, nullptr);
    // The registry populates before returning, so the included section is already there.
    EXPECT_EQ(first->PopulationState(), TSkinDefinition::Populated);
    EXPECT_TRUE(first->SectionExists("Extra,x"));
    EXPECT_EQ(first->DocumentType(), IconDocumentType);
    EXPECT_EQ(first->ImageKinds(), 0x7A);
    EXPECT_EQ(GetDefinition(IconDocumentType), first);
    // A changed environment applies to definitions created later only.
    SetDefinitionEnvironment({});
    // The existing definition is still returned after the environment is emptied.
    EXPECT_EQ(GetDefinition(IconDocumentType), first);
}

// Six threads asking at once must all receive the same non-null pointer; the mutex guards only the
// result list.
TEST_F(DefinitionRegistryTest, ThreadsAskingAtOnceShareOneDefinition)
{
    WriteFile("ici.def", "[FileFormat]\n[Icon,Image]\nType=FILE\n");
    SetDefinitionEnvironment(Environment());
    std::mutex results;
    std::vector<TSkinDefinition*> found;
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i) {
        threads.emplace_back([&] {
            TSkinDefinition* definition = GetDefinition(IconDocumentType);
            const std::lock_guard<std::mutex> lock(results);
            found.push_back(definition);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_EQ(found.size(), 6u);
    ASSERT_NE(found[0], nullptr);
    for (TSkinDefinition* definition : found)
        EXPECT_EQ(definition, found[0]);
}

TEST_F(DefinitionRegistryTest, AMissingFileIsReportedAndGivesNone)
{
    SetDefinitionEnvironment(Environment());
    // With no ici.def the request gives null and asks the prompt once. The prompt's caption is the
    // application title, its text names the full path, and the same text goes to the debug log.
    EXPECT_EQ(GetDefinition(IconDocumentType), nullptr);
    ASSERT_EQ(FPrompt.Asked.size(), 1u);
    EXPECT_EQ(FPrompt.Asked[0].Caption, "Test Title");
    EXPECT_NE(FPrompt.Asked[0].Text.find(FDir.File("ici.def")), std::string::npos);
    EXPECT_EQ(DebugLog::LastDebugText(), FPrompt.Asked[0].Text);
    // Once the file is there, the next request finds it.
    WriteFile("ici.def", "[FileFormat]\n");
    EXPECT_NE(GetDefinition(IconDocumentType), nullptr);
    // A failed request is not remembered, and once the file is found no further prompt is shown.
    EXPECT_EQ(FPrompt.Asked.size(), 1u);
}

// --- the icon document's definition, as installed beside the program --------------------------

class IconDefinitionTest : public test::DefinitionTestBase {
protected:
    // Only the definitions folder is redirected, to the English folder beside the test binary; the
    // rest of the test environment stays.
    void SetUp() override
    {
        DefinitionTestBase::SetUp();
        TDefinitionEnvironment environment = Environment();
        environment.DefinitionsFolder = test::BinaryPath("English").string();
        SetDefinitionEnvironment(environment);
    }
};

TEST_F(IconDefinitionTest, IsInstalledBesideTheProgram)
{
    const std::string source = test::DataPath("English/ici.def").string();
    // The installed copy must match the copy in the test data byte for byte.
    EXPECT_EQ(test::ReadFileBytes(test::BinaryPath("English/ici.def")), test::ReadFileBytes(source));
}

TEST_F(IconDefinitionTest, DescribesTheSectionsOfAnIconDocument)
{
    const TSkinDefinition* definition = GetDefinition(IconDocumentType);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->GetClasses(), (TStrings{"Source", "Icon"}));
    EXPECT_EQ(definition->RootSection(), "Source");
    // A numbered section such as Icon12 belongs to the Icon class, whose parent is Source.
    EXPECT_EQ(definition->ParentClass("Icon12"), "Source");
    EXPECT_EQ(definition->FormatName(), "Icon");
    EXPECT_EQ(definition->SkinnedSoftware(), "Glyphsmith");
    EXPECT_EQ(definition->InfoSection(TSkinDefinition::TInfoItem::Name), "Source");
    EXPECT_EQ(definition->InfoAttribute(TSkinDefinition::TInfoItem::Name), "File");
    EXPECT_TRUE(definition->IsEnumerated("Icon0"));
    struct Row {
        const char* Section;
        const char* Attribute;
        int Kind;
        int SubKind;
    };
    // Each row checks the kind and the subkind; every numbered Icon section resolves to the same
    // class, so the number used does not matter.
    const Row rows[] = {
        {"Source", "File", AttrKind::File, AttrKind::GenericFile},
        {"Icon0", "Image", AttrKind::File, AttrKind::Bitmap},
        {"Icon1", "Width", AttrKind::Int, AttrKind::Int},
        {"Icon2", "Height", AttrKind::Int, AttrKind::Int},
        {"Icon3", "PixelFormat", AttrKind::FreeChoice, AttrKind::FreeChoice},
        {"Icon4", "HashCode", AttrKind::String, AttrKind::String},
        {"Icon5", "Name", AttrKind::String, AttrKind::String},
        {"Icon6", "Format", AttrKind::Group, AttrKind::Group},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(definition->AttributeKind(row.Section, row.Attribute), row.Kind) << row.Attribute;
        EXPECT_EQ(definition->AttributeSubKind(row.Section, row.Attribute), row.SubKind) << row.Attribute;
    }
    EXPECT_EQ(definition->IntMinimum("Icon7", "Width"), 1);
    EXPECT_EQ(definition->IntMaximum("Icon7", "Height"), 256);
    EXPECT_EQ(definition->GetDefaultInt("Icon7", "Height", 0), 32);
    // The empty group name stands for the attributes outside the named group, as the second
    // GetGroupAttributes call below lists.
    EXPECT_EQ(definition->GetGroups("Icon"), (TStrings{"", "format"}));
    EXPECT_EQ(definition->GetGroupAttributes("Icon0", "format"), (TStrings{"Width", "Height", "PixelFormat"}));
    EXPECT_EQ(definition->GetGroupAttributes("Icon0", ""), (TStrings{"Image", "HashCode", "Name", "Encoding", "StoredImage", "HotspotX", "HotspotY"}));
}

TEST_F(IconDefinitionTest, NamesEveryPixelFormat)
{
    TSkinDefinition* definition = GetDefinition(IconDocumentType);
    ASSERT_NE(definition, nullptr);
    TStrings choices;
    // GetChoices fills in the shown names in list order and returns 0 here.
    EXPECT_EQ(definition->GetChoices("Icon0", "PixelFormat", choices), 0);
    EXPECT_EQ(choices, (TStrings{"Monochrome", "16 colors", "256 colors", "16,7M colors", "Windows XP"}));
    // Index 4 is Windows XP, stored as 32.
    EXPECT_EQ(definition->GetDefaultIndex("Icon0", "PixelFormat"), 4);
    struct Row {
        const char* Stored;
        const char* Shown;
        int Index;
    };
    // Each stored depth maps to its shown name and list index, and the index maps back to the
    // stored value.
    const Row rows[] = {
        {"1", "Monochrome", 0}, {"4", "16 colors", 1}, {"8", "256 colors", 2},
        {"24", "16,7M colors", 3}, {"32", "Windows XP", 4},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(definition->DisplayValue("Icon3", "PixelFormat", row.Stored, nullptr), row.Shown) << row.Stored;
        EXPECT_EQ(definition->RealValueIndex("Icon3", "PixelFormat", row.Stored), row.Index) << row.Stored;
        EXPECT_EQ(definition->GetRealValue("Icon3", "PixelFormat", row.Index), row.Stored);
    }
    // The caption of a format, as the document writes it, names the depth
    // even when the user turned descriptive names off.
    FPreferences.DescriptiveNames = false;
    // The trailing true asks for the descriptive name whatever the preference says; without it, as
    // the next line shows, turning descriptive names off returns the stored value 8.
    EXPECT_EQ("32 x 32 - " + definition->DisplayValue("Icon0", "PixelFormat", "8", nullptr, true),
              "32 x 32 - 256 colors");
    EXPECT_EQ(definition->DisplayValue("Icon0", "PixelFormat", "8", nullptr), "8");
}

} // namespace
} // namespace gs
