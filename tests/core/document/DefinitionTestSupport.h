#pragma once

#include "core/document/AcceleratedDefinitionFile.h"
#include "core/document/DocumentPreferences.h"
#include "core/ini/IniTestSupport.h"
#include "support/ShellFakes.h"
#include "support/TestSupport.h"

#include <memory>
#include <string>

namespace gs::test {

// Definition files written into a folder of their own; the registry and its
// environment are reset around every test.
class DefinitionTestBase : public IniTestBase {
protected:
    void SetUp() override
    {
        IniTestBase::SetUp();
        ClearDefinitions();
        SetDefinitionEnvironment({});
    }
    void TearDown() override
    {
        ClearDefinitions();
        SetDefinitionEnvironment({});
        IniTestBase::TearDown();
    }

    // An environment reading definitions from the test folder.
    TDefinitionEnvironment Environment()
    {
        TDefinitionEnvironment environment;
        environment.DefinitionsFolder = FDir.Path().string() + "/";
        environment.VersionText = "1.2.3.4";
        environment.ApplicationTitle = "Test Title";
        environment.Preferences = &FPreferences;
        environment.Prompt = &FPrompt;
        return environment;
    }

    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(FDir.File(name)).parent_path());
        WriteFileBytes(FDir.File(name), text);
    }

    // A definition of the given text, read from its source and not yet populated.
    std::unique_ptr<TSkinDefinition> Make(const std::string& text, int documentType = IconDocumentType)
    {
        WriteFile("test.def", text);
        return std::make_unique<TSkinDefinition>(documentType, "test.def", Environment());
    }

    // A definition of the given text, populated.
    std::unique_ptr<TSkinDefinition> MakePopulated(const std::string& text)
    {
        auto definition = Make(text);
        definition->EnsurePopulated();
        return definition;
    }

    TempDir FDir;
    TDocumentPreferences FPreferences;
    RecordingPrompt FPrompt;
};

} // namespace gs::test
