#include "platform/ZipLibraryCheck.h"

#include "core/base/UserPrompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs {
namespace {

struct RecordingPrompt : UserPrompt {
    std::vector<std::string> Texts;
    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons, PromptIcon) override
    {
        Texts.push_back(caption + "|" + text);
        return PromptAnswer::Ok;
    }
};

TEST(ZipLibraryCheck, AcceptsTheLinkedLibzip)
{
    RecordingPrompt prompt;
    EXPECT_TRUE(CheckZipLibrary(prompt));
    EXPECT_TRUE(prompt.Texts.empty());
}

TEST(ZipLibraryCheck, AppliesTheVersionRuleToTheRuntimeVersion)
{
    const std::string wrongVersion =
        "Caution!|libzip has the wrong version number.\nInsure that you have the correct dll's installed, "
        "and that \nan older dll is not in your path or Windows System directory.\n";
    const struct {
        const char* Name;
        const char* Version;
        bool Accepted;
    } cases[] = {
        {"exactly required", "1.0.11", true},
        {"newer", "1.7.3", true},
        {"newer minor, lower release", "1.1.0", true},
        {"older release", "1.0.10", false},
        {"unknown", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RecordingPrompt prompt;
        EXPECT_EQ(CheckZipLibraryVersion(c.Version, prompt), c.Accepted);
        EXPECT_EQ(prompt.Texts, c.Accepted ? std::vector<std::string>{} : std::vector<std::string>{wrongVersion});
    }
}

} // namespace
} // namespace gs
