// The process-wide registry of definitions: one shared definition per file
// name, created on the first request for its document type.
#include "core/document/AcceleratedDefinitionFile.h"

#include "core/base/TextCase.h"
#include "core/base/UserPrompt.h"

#include <mutex>
#include <unordered_map>

namespace gs {

namespace {

struct TDefinitionRegistry {
    std::mutex Lock;
    TDefinitionEnvironment Environment;
    // Lower-cased file name -> definition.
    std::unordered_map<std::string, std::unique_ptr<TSkinDefinition>> Definitions;
};

TDefinitionRegistry& TheRegistry()
{
    static TDefinitionRegistry registry;
    return registry;
}

} // namespace

void SetDefinitionEnvironment(TDefinitionEnvironment environment)
{
    TDefinitionRegistry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.Lock);
    registry.Environment = std::move(environment);
}

TDefinitionEnvironment CurrentDefinitionEnvironment()
{
    TDefinitionRegistry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.Lock);
    return registry.Environment;
}

TSkinDefinition* GetDefinition(int documentType)
{
    const std::string fileName = DefinitionFileName(documentType);
    if (fileName.empty())
        return nullptr;
    TDefinitionRegistry& registry = TheRegistry();
    TSkinDefinition* definition = nullptr;
    UserPrompt* prompt = nullptr;
    std::string title;
    std::string failure;
    {
        const std::lock_guard<std::mutex> lock(registry.Lock);
        std::unique_ptr<TSkinDefinition>& entry = registry.Definitions[AsciiLowerCase(fileName)];
        if (!entry) {
            try {
                entry = std::make_unique<TSkinDefinition>(documentType, fileName, registry.Environment);
            } catch (const Exception& error) {
                failure = error.what();
                prompt = registry.Environment.Prompt;
                title = registry.Environment.ApplicationTitle;
            }
        }
        definition = entry.get();
        if (!definition)
            registry.Definitions.erase(AsciiLowerCase(fileName));
    }
    if (!definition) {
        // Reported rather than ending the program: ending it from inside a
        // lookup would lose the unsaved work of every other open document.
        DebugMessageImportant(failure);
        if (prompt)
            prompt->Tell(failure, title, PromptIcon::Error);
        return nullptr;
    }
    // Outside the registry lock: other types need not wait for this one.
    definition->EnsurePopulated();
    return definition;
}

void ClearDefinitions()
{
    TDefinitionRegistry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.Lock);
    registry.Definitions.clear();
}

} // namespace gs
