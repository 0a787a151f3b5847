#pragma once

#include "core/app/InstanceChannel.h"
#include "core/app/Registry.h"
#include "core/app/ShellIntegration.h"
#include "core/base/TextCase.h"
#include "core/base/UserPrompt.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Stand-ins for the desktop, the registry, a running instance and the user,
// recording what start-up asks of them.
namespace gs::test {

// Registry keys given as (root, key path), values as (root, key path, name);
// key paths compared without regard to case, a leading backslash ignored.
class FakeRegistry : public Registry {
public:
    void AddKey(RegistryRoot root, const std::string& key) { FKeys.insert(Id(root, key)); }
    void SetValue(RegistryRoot root, const std::string& key, const std::string& name, const std::string& value)
    {
        AddKey(root, key);
        FValues[Id(root, key) + "|" + AsciiLowerCase(name)] = value;
    }

    bool KeyExists(RegistryRoot root, const std::string& key) const override
    {
        return FKeys.count(Id(root, key)) > 0;
    }
    std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                          const std::string& name) const override
    {
        const auto found = FValues.find(Id(root, key) + "|" + AsciiLowerCase(name));
        if (found == FValues.end())
            return std::nullopt;
        return found->second;
    }

private:
    static std::string Id(RegistryRoot root, const std::string& key)
    {
        const auto first = key.find_first_not_of('\\');
        return std::to_string(static_cast<int>(root)) + ":" +
               AsciiLowerCase(first == std::string::npos ? std::string() : key.substr(first));
    }
    std::set<std::string> FKeys;
    std::map<std::string, std::string> FValues;
};

// Records the calls on the desktop's registrations; an extension belongs to
// the program when it is in Owned.
struct RecordingShell : ShellIntegration {
    std::set<std::string> Owned;
    std::vector<std::string> Calls;

    bool BelongsToProgram(const AssociationRow& row) const override { return Owned.count(row.Extension) > 0; }
    void Associate(const AssociationRow& row) override { Calls.push_back(std::string("associate ") + row.Extension); }
    void RemoveAssociation(const AssociationRow& row) override
    {
        Calls.push_back(std::string("remove ") + row.Extension);
    }
    void RegisterShellVerbs() override { Calls.push_back("register verbs"); }
    void RemoveShellVerbs() override { Calls.push_back("remove verbs"); }
};

// An instance channel that finds a running instance when told so and records
// what is sent to it.
struct RecordingInstanceChannel : InstanceChannel {
    bool InstanceRunning = false;
    std::vector<std::pair<std::string, std::string>> Sent;

    bool ForwardToRunningInstance(const std::string& command, const std::string& argument) override
    {
        Sent.emplace_back(command, argument);
        return InstanceRunning;
    }
};

// A user who answers every question with OK; records what was asked.
struct RecordingPrompt : UserPrompt {
    struct Question {
        std::string Text;
        std::string Caption;
        PromptIcon Icon;
    };
    std::vector<Question> Asked;
    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons, PromptIcon icon) override
    {
        Asked.push_back({text, caption, icon});
        return PromptAnswer::Ok;
    }
};

} // namespace gs::test
