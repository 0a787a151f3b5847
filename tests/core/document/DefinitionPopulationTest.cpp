/*
 * Exercises how a skin definition is populated: include files and plug-in definitions are
 * appended, templates and interfaces lend their groups and attributes to classes, and the finished
 * text can be saved to a cache file and read back from it. Each test writes definition text into
 * the fixture's folder and builds a TSkinDefinition, either directly or through Make and
 * MakePopulated. It then reads sections, lines or attribute kinds back. PopulationState moves from
 * NotPopulated to Populated through EnsurePopulated, or starts at ReadFromCache when a complete
 * cache is found. The recorded log is searched to check the messages that population writes.
 */
#include "core/document/AcceleratedDefinitionFile.h"

#include "core/document/DefinitionTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace gs {
namespace {

// Adds helpers that return a definition's section lines and section names as lists, and a search
// over both recorded log lists.
class DefinitionPopulationTest : public test::DefinitionTestBase {
protected:
    // Returns the section's lines as ReadSectionValues gives them, in file order, so a whole
    // section can be compared in one expectation.
    TStrings Lines(const TSkinDefinition& definition, const std::string& section)
    {
        TStrings lines;
        definition.ReadSectionValues(section, lines);
        return lines;
    }
    TStrings Sections(const TSkinDefinition& definition)
    {
        TStrings sections;
        definition.ReadSections(sections);
        return sections;
    }
    // True when any message in either the ordinary or the important list contains the text as a
    // substring, so a check passes whichever of the two levels the message was written at.
    bool Logged(const std::string& text) const
    {
        for (const auto* list : {&FSink.Messages, &FSink.Important}) {
            for (const std::string& message : *list) {
                if (message.find(text) != std::string::npos)
                    return true;
            }
        }
        return false;
    }
};

// --- include files and plug-ins ---------------------------------------------------------

TEST_F(DefinitionPopulationTest, IncludesAreAppendedInNumberOrderUpToTheFirstGap)
{
    auto environment = Environment();
    environment.DefinitionsFolder = FDir.File("defs");
    WriteFile("defs/one.def", "[One,x]\nType=INT\n[Main,x]\nType=BOOL\n");
    WriteFile("defs/two.def", "[Two,x]\nType=INT\n");
    WriteFile("defs/four.def", "[Four,x]\nType=INT\n");
    WriteFile("outside.def", "[Outside,x]\nType=INT\n");
    // Include1 names a missing file and Include3 a file above the definitions folder; both are
    // passed over and reading goes on. Include4 is absent, though, so reading stops there and
    // four.def is never read.
    WriteFile("defs/test.def", "[FileFormat]\nInclude0=one.def\nInclude1=missing.def\nInclude2=two.def\n"
                               "Include3=../outside.def\nInclude5=four.def\n[Main,x]\nType=STRING\n");
    TSkinDefinition definition(IconDocumentType, "test.def", environment);
    // Construction reads only the file itself; the included sections arrive with EnsurePopulated.
    EXPECT_EQ(definition.PopulationState(), TSkinDefinition::NotPopulated);
    EXPECT_FALSE(definition.SectionExists("One,x"));
    definition.EnsurePopulated();
    EXPECT_EQ(definition.PopulationState(), TSkinDefinition::Populated);
    // Sections keep their source order and appended ones follow: FileFormat and Main,x from
    // test.def, then One,x and Two,x. The Main,x in one.def adds no second section.
    EXPECT_EQ(Sections(definition), (TStrings{"FileFormat", "Main,x", "One,x", "Two,x"}));
    // A section the definition already has keeps its own lines.
    EXPECT_EQ(definition.ReadString("Main,x", "Type", "?"), "STRING");
    EXPECT_TRUE(Logged("outside the definitions folder"));
}

TEST_F(DefinitionPopulationTest, PluginsOfTheIconDocumentAreAppended)
{
    auto environment = Environment();
    environment.PluginsFolder = FDir.File("plugins");
    WriteFile("plugins/a.def", "[PluginInfo]\nUisType=0\n[Plug,a]\nType=INT\n");
    // A plug-in in a subfolder is found too, and a UisType written in hexadecimal as 0x0 counts as
    // 0.
    WriteFile("plugins/deep/b.def", "[PluginInfo]\nUisType=0x0\n[Plug,b]\nType=INT\n");
    WriteFile("plugins/other.def", "[PluginInfo]\nUisType=3\n[Plug,other]\nType=INT\n");
    WriteFile("plugins/none.def", "[Plug,none]\nType=INT\n");
    // Only .def files are read, so c.txt is left out even though its PluginInfo matches.
    WriteFile("plugins/c.txt", "[PluginInfo]\nUisType=0\n[Plug,c]\nType=INT\n");
    WriteFile("test.def", "[Main,x]\nType=STRING\n");
    TSkinDefinition definition(IconDocumentType, "test.def", environment);
    definition.EnsurePopulated();
    EXPECT_TRUE(definition.SectionExists("Plug,a"));
    EXPECT_TRUE(definition.SectionExists("Plug,b"));
    // A different UisType, or no PluginInfo section at all, keeps a plug-in out.
    EXPECT_FALSE(definition.SectionExists("Plug,other"));
    EXPECT_FALSE(definition.SectionExists("Plug,none"));
    EXPECT_FALSE(definition.SectionExists("Plug,c"));
}

// Four threads call EnsurePopulated at once, and each call returns only once the include is in, so
// every later lookup sees Extra,x.
TEST_F(DefinitionPopulationTest, PopulationRunsOnceAndEveryCallerWaitsForIt)
{
    WriteFile("extra.def", "[Extra,x]\nType=INT\n");
    const auto definition = Make("[FileFormat]\nInclude0=extra.def\n");
    // Lookups belong to one thread at a time; only EnsurePopulated is shared.
    std::mutex lookups;
    int sawExtra = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            definition->EnsurePopulated();
            const std::lock_guard<std::mutex> lock(lookups);
            if (definition->SectionExists("Extra,x"))
                ++sawExtra;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(sawExtra, 4);
    // A further call adds nothing: the include appears once, after FileFormat.
    definition->EnsurePopulated();
    EXPECT_EQ(Sections(*definition), (TStrings{"FileFormat", "Extra,x"}));
}

// GetClasses called before population lists only Main. After EnsurePopulated it also lists Extra
// from the include, so the list built by the first call is not kept.
TEST_F(DefinitionPopulationTest, ListsBuiltBeforePopulationAreRebuilt)
{
    WriteFile("extra.def", "[Root,Extra]\n");
    const auto definition = Make("[FileFormat]\nInclude0=extra.def\n[Root,Main]\n");
    EXPECT_EQ(definition->GetClasses(), (TStrings{"Main"}));
    definition->EnsurePopulated();
    EXPECT_EQ(definition->GetClasses(), (TStrings{"Main", "Extra"}));
}

// --- templates ----------------------------------------------------------------------------

TEST_F(DefinitionPopulationTest, TemplatesLendGroupsAndAttributes)
{
    // Templates are read in order: Missing has no section and is skipped, Shape is applied, and
    // the empty Template2 ends the list, so Ignored never lends Group0=Never. In Shape, the empty
    // Group2 likewise ends the groups, so Late is not lent.
    const auto definition = MakePopulated(
        "[FileFormat]\nImplementTemplates=1\n"
        "[Root,Button]\nGroup0=Look\nTemplate0=Missing\nTemplate1=Shape\nTemplate2=\nTemplate3=Ignored\n"
        "[Shape]\nGroup0=look\nGroup1=Size\nGroup2=\nGroup3=Late\n"
        "SourceAttribute0=Base,Width\nTargetAttribute0=Width\nSourceAttribute1=Base,Height\nTargetAttribute1=Tall\n"
        "SourceAttribute2=Base,Depth\nTargetAttribute2=Depth\n"
        "[Ignored]\nGroup0=Never\n"
        "[Button,Width]\nType=INT\n"
        "[Button,Depth]\nInherits=Elsewhere,Depth\n"
        "[Base,Width]\nType=INT\n[Base,Height]\nType=INT\nDefault=5\n");
    // Shape's Group0=look matches the existing Look regardless of case and is dropped. Size is new
    // and is appended as Group1, after the class's own lines.
    EXPECT_EQ(Lines(*definition, "Root,Button"),
              (TStrings{"Group0=Look", "Template0=Missing", "Template1=Shape", "Template2=", "Template3=Ignored",
                        "Group1=Size"}));
    // Each SourceAttribute/TargetAttribute pair adds an Inherits line to the Button section named
    // by the target. Width gains one after its own Type line, and Tall is created. Depth already
    // has an Inherits line, which is kept unchanged.
    EXPECT_EQ(Lines(*definition, "Button,Width"), (TStrings{"Type=INT", "Inherits=Base,Width"}));
    EXPECT_EQ(Lines(*definition, "Button,Tall"), (TStrings{"Inherits=Base,Height"}));
    EXPECT_EQ(Lines(*definition, "Button,Depth"), (TStrings{"Inherits=Elsewhere,Depth"}));
    // The section Button4 takes its default from Button,Tall, which inherits Default=5 from
    // Base,Height through the added line.
    EXPECT_EQ(definition->GetDefault("Button4", "Tall", "?"), "5");
    // Population records its result as Populated=1 in FileFormat, the key the cache tests below
    // look for.
    EXPECT_EQ(definition->ReadInteger("FileFormat", "Populated", 0), 1);
    EXPECT_TRUE(Logged("Button uses Shape as a template."));
    EXPECT_TRUE(Logged("Populating interfaces"));
}

TEST_F(DefinitionPopulationTest, NothingIsPopulatedWithoutTheFlags)
{
    // Without ImplementTemplates or ImplementInterfaces in FileFormat, Template and Implements
    // lines stay as written and no Populated key is written, yet the state still becomes
    // Populated.
    const auto definition = MakePopulated("[Root,Button]\nTemplate0=Shape\nImplements0=Face\n"
                                          "[Shape]\nGroup0=Size\n[Face,Color]\nType=COLOR\n");
    EXPECT_EQ(Lines(*definition, "Root,Button"), (TStrings{"Template0=Shape", "Implements0=Face"}));
    EXPECT_FALSE(definition->SectionExists("Button,Color"));
    EXPECT_FALSE(definition->KeyExists("FileFormat", "Populated"));
    EXPECT_EQ(definition->PopulationState(), TSkinDefinition::Populated);
}

// --- interfaces -----------------------------------------------------------------------------

TEST_F(DefinitionPopulationTest, InterfacesLendTheirAttributesWithAPrefix)
{
    const auto definition = MakePopulated(
        "[FileFormat]\nImplementInterfaces=1\n"
        "[Root,Button]\nImplements0=Face\nImplementationPrefix0=Top\nImplements1=Edge\n"
        "[Face,Tint]\nType=COLOR\n[face,Font]\nType=FONT\n[Edge,Width]\nType=INT\n");
    // Resolved Implements lines are removed from the class, while the prefix line stays.
    EXPECT_EQ(Lines(*definition, "Root,Button"), (TStrings{"ImplementationPrefix0=Top"}));
    // ImplementationPrefix0 belongs to Implements0, so Face's attributes get Top in front of their
    // names; Edge has no prefix and lends Width as it is.
    EXPECT_EQ(Lines(*definition, "Button,TopTint"), (TStrings{"Inherits=Face,Tint"}));
    // The section face,Font matches Face regardless of case, and the Inherits line spells the
    // interface as Implements0 does.
    EXPECT_EQ(Lines(*definition, "Button,TopFont"), (TStrings{"Inherits=Face,Font"}));
    EXPECT_EQ(Lines(*definition, "Button,Width"), (TStrings{"Inherits=Edge,Width"}));
    // Button2 resolves to the Button class, so the new section reports the kind of Face,Tint.
    EXPECT_EQ(definition->AttributeKind("Button2", "TopTint"), AttrKind::Color);
    EXPECT_EQ(definition->AttributeSubKind("Button2", "TopTint"), AttrKind::WholeColor);
    EXPECT_TRUE(Logged("Root,Button implements Face"));
}

TEST_F(DefinitionPopulationTest, NestedInterfacesAreResolvedInnerFirst)
{
    // Button implements Panel, which itself implements Frame: Button must
    // also get the attributes Panel takes from Frame, whatever the file order.
    const auto definition = MakePopulated(
        "[FileFormat]\nImplementInterfaces=1\n"
        "[Root,Button]\nImplements0=Panel\n"
        "[Root,Panel]\nImplements0=Frame\n"
        "[Panel,Fill]\nType=COLOR\n[Frame,Border]\nType=INT\n");
    // Panel takes Border from Frame first, so Button then inherits Border from Panel, not from
    // Frame.
    EXPECT_EQ(Lines(*definition, "Panel,Border"), (TStrings{"Inherits=Frame,Border"}));
    EXPECT_EQ(Lines(*definition, "Button,Fill"), (TStrings{"Inherits=Panel,Fill"}));
    EXPECT_EQ(Lines(*definition, "Button,Border"), (TStrings{"Inherits=Panel,Border"}));
    // The kind follows the chain from Button,Border through Panel,Border to Frame,Border.
    EXPECT_EQ(definition->AttributeKind("Button", "Border"), AttrKind::Int);
}

TEST_F(DefinitionPopulationTest, InterfacesThatImplementEachOtherEnd)
{
    const auto definition = MakePopulated(
        "[FileFormat]\nImplementInterfaces=1\n"
        "[Root,Ping]\nImplements0=Pong\n[Root,Pong]\nImplements0=Ping\n"
        "[Root,Self]\nImplements0=Self\n"
        "[Root,Free]\nImplements0=Base\n"
        "[Ping,a]\nType=INT\n[Pong,b]\nType=INT\n[Self,c]\nType=INT\n[Base,d]\nType=INT\n");
    // The loop is left as it is; the class outside it is still served.
    EXPECT_EQ(Lines(*definition, "Root,Ping"), (TStrings{"Implements0=Pong"}));
    // A class that implements itself is a loop too, and keeps its line.
    EXPECT_EQ(Lines(*definition, "Root,Self"), (TStrings{"Implements0=Self"}));
    EXPECT_EQ(Lines(*definition, "Free,d"), (TStrings{"Inherits=Base,d"}));
    // Nothing is lent between the classes of a loop.
    EXPECT_FALSE(definition->SectionExists("Ping,b"));
    EXPECT_TRUE(Logged("Root,Ping implements Pong: not resolved"));
    // Unresolved loops do not stop the Populated mark from being written.
    EXPECT_EQ(definition->ReadInteger("FileFormat", "Populated", 0), 1);
}

// --- the cache file ---------------------------------------------------------------------------

TEST_F(DefinitionPopulationTest, ACompleteCacheReplacesTheSource)
{
    WriteFile("test.def", "[Icon,Image]\nType=FILE\n");
    // Each row gives a cache text, whether caching is on in the preferences, and whether the
    // definition should come from the cache.
    struct Row {
        const char* Name;
        const char* Cache;
        bool Caching;
        bool FromCache;
    };
    // The Populated key is matched regardless of case, in a FileFormat section also matched
    // regardless of case, with spaces around the equals sign and a comment line before it; 2
    // counts as complete as 1 does. A 0, a missing key, the key in another section, or a first
    // occurrence of 0 all fall back to the source.
    const Row rows[] = {
        {"complete cache", "[FileFormat]\nPopulated=1\n[Icon,Image]\nType=INT\n", true, true},
        {"key in any case, text around", "; cached\n[fileformat]\npopulated = 2\n[Icon,Image]\nType=INT\n", true, true},
        {"caching off", "[FileFormat]\nPopulated=1\n[Icon,Image]\nType=INT\n", false, false},
        {"incomplete cache", "[FileFormat]\nPopulated=0\n[Icon,Image]\nType=INT\n", true, false},
        {"cache without the key", "[FileFormat]\n[Icon,Image]\nType=INT\n", true, false},
        {"key in another section", "[Other]\nPopulated=1\n[Icon,Image]\nType=INT\n", true, false},
        {"first occurrence counts", "[FileFormat]\nPopulated=0\nPopulated=1\n", true, false},
    };
    for (const Row& row : rows) {
        WriteFile("test.def.1.2.3.4.cache", row.Cache);
        FPreferences.CacheDefinitions = row.Caching;
        TSkinDefinition definition(IconDocumentType, "test.def", Environment());
        EXPECT_EQ(definition.PopulationState(),
                  row.FromCache ? TSkinDefinition::ReadFromCache : TSkinDefinition::NotPopulated)
            << row.Name;
        // The source declares FILE and every cache declares INT, so the kind shows which text was
        // read.
        EXPECT_EQ(definition.AttributeKind("Icon", "Image"), row.FromCache ? AttrKind::Int : AttrKind::File) << row.Name;
        // Even when the text comes from the cache, FileName reports the source file.
        EXPECT_EQ(definition.FileName(), FDir.File("test.def")) << row.Name;
    }
}

TEST_F(DefinitionPopulationTest, ASavedCacheIsReadBackComplete)
{
    auto environment = Environment();
    environment.PluginsFolder = FDir.File("plugins");
    WriteFile("plugins/p.def", "[PluginInfo]\nUisType=0\n[Plug,x]\nType=INT\n");
    WriteFile("extra.def", "[Extra,x]\nType=BOOL\n");
    WriteFile("test.def", "[FileFormat]\nInclude0=extra.def\nImplementInterfaces=1\n"
                          "[Root,Button]\nImplements0=Face\n[Face,Color]\nType=COLOR\n");
    std::string populated;
    {
        TSkinDefinition definition(IconDocumentType, "test.def", environment);
        definition.EnsurePopulated();
        // SaveCacheFile writes the populated text, including the Populated key, which makes the
        // cache complete.
        ASSERT_NO_THROW(definition.SaveCacheFile());
        // GetText({}) captures the whole text, to compare with what is read back.
        populated = definition.GetText({});
    }
    // The include, the plug-in and the population must not be applied twice.
    WriteFile("plugins/p.def", "[PluginInfo]\nUisType=0\n[Plug,y]\nType=INT\n");
    TSkinDefinition cached(IconDocumentType, "test.def", environment);
    EXPECT_EQ(cached.PopulationState(), TSkinDefinition::ReadFromCache);
    cached.EnsurePopulated();
    // EnsurePopulated on a definition read from a cache leaves its state at ReadFromCache.
    EXPECT_EQ(cached.PopulationState(), TSkinDefinition::ReadFromCache);
    EXPECT_EQ(cached.GetText({}), populated);
    // The rewritten plug-in is not read, so Plug,y never appears.
    EXPECT_FALSE(cached.SectionExists("Plug,y"));
    EXPECT_EQ(cached.AttributeKind("Button1", "Color"), AttrKind::Color);
    EXPECT_EQ(cached.AttributeKind("Extra", "x"), AttrKind::Bool);
}

TEST_F(DefinitionPopulationTest, ACacheThatCannotBeWrittenIsReported)
{
    WriteFile("test.def", "[A,x]\nType=INT\n");
    // A directory in the cache file's place makes writing fail; SaveCacheFile must then throw
    // EFileError with a message that names that path.
    std::filesystem::create_directories(FDir.File("test.def.1.2.3.4.cache"));
    TSkinDefinition definition(IconDocumentType, "test.def", Environment());
    try {
        definition.SaveCacheFile();
        FAIL() << "no exception";
    } catch (const EFileError& error) {
        EXPECT_NE(std::string(error.what()).find("test.def.1.2.3.4.cache"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace gs
