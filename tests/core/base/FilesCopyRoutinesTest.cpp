/*
 * Checks how TFileReplacer copies, replaces and deletes files when a target already exists, and
 * how it decides whether to ask the user first. ScriptedReplacePrompt answers replace and delete
 * questions from a script and records each one. ScriptedPrompt answers the general retry dialog
 * and counts its calls. Each test builds files in its own temporary folder, calls
 * CopyFileConfirmed, ConfirmReplace or ClearTargetFile, and then checks three things: the returned
 * outcome, the bytes left on disk and how many questions were asked. Between calls the replacer
 * remembers ...ToAll answers and the targets it wrote itself.
 */
#include "core/base/FilesCopyRoutines.h"

#include "core/base/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace gs {
namespace {

// Answers replace questions from a script and counts how often it was asked.
struct ScriptedReplacePrompt : ReplacePrompt {
    // Answers are handed out front first and consumed as they go. Once the deque is empty, every
    // later question gets No.
    std::deque<PromptAnswer> Answers;
    // Every question is kept in the order asked, so tests can count them and inspect fields such
    // as Kind and HideSource.
    std::vector<ReplaceQuestion> Asked;
    PromptAnswer AskReplace(const ReplaceQuestion& question) override
    {
        Asked.push_back(question);
        const PromptAnswer answer = Answers.empty() ? PromptAnswer::No : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
        return answer;
    }
};

// Stands in for the general message box with a script of answers. Only the number of calls is
// kept. When the script runs out the answer is Cancel, which is what ends a retry loop.
struct ScriptedPrompt : UserPrompt {
    std::deque<PromptAnswer> Answers;
    int Asked = 0;
    PromptAnswer Ask(const std::string&, const std::string&, PromptButtons, PromptIcon) override
    {
        ++Asked;
        // Cancel is the fallback because a retry loop would never end on an endless Retry.
        const PromptAnswer answer = Answers.empty() ? PromptAnswer::Cancel : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
        return answer;
    }
};

// The fixture wires the replacer to both scripted prompts. FReplacer is declared after the prompts
// so that both already exist when its constructor receives references to them.
class FilesCopyRoutinesTest : public ::testing::Test {
protected:
    // Writes the given bytes to a file of that name inside the temp folder and returns the full
    // path.
    std::string Make(const std::string& name, const std::string& bytes)
    {
        const std::string path = FDir.File(name);
        test::WriteFileBytes(path, bytes);
        return path;
    }
    std::string Content(const std::string& path) { return test::ReadFileBytes(path); }

    test::TempDir FDir;
    ScriptedReplacePrompt FReplacePrompt;
    ScriptedPrompt FPrompt;
    TFileReplacer FReplacer{FReplacePrompt, FPrompt};
};

// Each row scripts three identical answers for three copies onto targets that already exist. A
// ...ToAll answer is remembered after the first question, so only one question is asked. A plain
// Yes must be asked again for every file.
TEST_F(FilesCopyRoutinesTest, RemembersAnswersForAllButNotSingleAnswers)
{
    struct Case {
        const char* Name;
        PromptAnswer First;
        size_t ExpectedQuestions;
        bool Replaced;
    };
    const Case cases[] = {
        {"YesToAllAsksOnce", PromptAnswer::YesToAll, 1, true},
        {"YesAsksEveryTime", PromptAnswer::Yes, 3, true},
        {"NoToAllAsksOnce", PromptAnswer::NoToAll, 1, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        // Clears the remembered answers from the previous row. Without this, YesToAll from the
        // first row would silence the later rows. The Yes row also reuses dst0..dst2, which the
        // first row wrote, and still expects three questions.
        FReplacer.ResetReplaceAnswers();
        FReplacePrompt.Asked.clear();
        // Three answers, so the Yes row never runs out; the ...ToAll rows leave two unused.
        FReplacePrompt.Answers.assign(3, row.First);
        for (int i = 0; i < 3; ++i) {
            const std::string source = Make("src" + std::to_string(i), "new");
            const std::string target = Make("dst" + std::to_string(i), "old");
            // NoToAll leaves each target as it was and reports Declined, not an error.
            EXPECT_EQ(FReplacer.CopyFileConfirmed(source, target, true, false),
                      row.Replaced ? TCopyOutcome::Copied : TCopyOutcome::Declined);
            EXPECT_EQ(Content(target), row.Replaced ? "new" : "old");
        }
        EXPECT_EQ(FReplacePrompt.Asked.size(), row.ExpectedQuestions);
    }
}

// The first copy creates dst, so the replacer counts that target as written by this operation. The
// second copy over it goes ahead with no question, even though the file now exists.
TEST_F(FilesCopyRoutinesTest, TargetWrittenByThisOperationIsReplacedWithoutAsking)
{
    const std::string source = Make("src", "one");
    const std::string target = FDir.File("dst");
    EXPECT_EQ(FReplacer.CopyFileConfirmed(source, target, true, false), TCopyOutcome::Copied);
    test::WriteFileBytes(source, "two");
    EXPECT_EQ(FReplacer.CopyFileConfirmed(source, target, true, false), TCopyOutcome::Copied);
    EXPECT_EQ(Content(target), "two");
    EXPECT_TRUE(FReplacePrompt.Asked.empty());
}

TEST_F(FilesCopyRoutinesTest, NoToAllStillCopiesOntoNewTargets)
{
    const std::string source = Make("src", "new");
    const std::string existing = Make("dst", "old");
    FReplacePrompt.Answers = {PromptAnswer::NoToAll};
    // The one NoToAll answer is remembered, so the second copy onto the same existing target
    // declines without asking.
    EXPECT_EQ(FReplacer.CopyFileConfirmed(source, existing, true, false), TCopyOutcome::Declined);
    EXPECT_EQ(FReplacer.CopyFileConfirmed(source, existing, true, false), TCopyOutcome::Declined);
    // A target that does not exist needs no question, so the remembered NoToAll does not block it.
    EXPECT_EQ(FReplacer.CopyFileConfirmed(source, FDir.File("fresh"), true, false), TCopyOutcome::Copied);
    EXPECT_EQ(Content(existing), "old");
    EXPECT_EQ(FReplacePrompt.Asked.size(), 1u);
}

// A missing source gives SourceMissing, and the target is never created.
TEST_F(FilesCopyRoutinesTest, MissingSourceCopiesNothing)
{
    EXPECT_EQ(FReplacer.CopyFileConfirmed(FDir.File("none"), FDir.File("dst"), true, false),
              TCopyOutcome::SourceMissing);
    EXPECT_FALSE(std::filesystem::exists(FDir.File("dst")));
}

// A copy that fails is an error naming the files, not a "no": a target in a
// folder that does not exist, and an agreed replacement of a folder that
// cannot be removed.
TEST_F(FilesCopyRoutinesTest, FailedCopiesThrowWithBothNames)
{
    const std::string source = Make("src", "new");
    const std::string busy = FDir.File("busy");
    // busy is a folder that has content. The first target's folder does not exist, so that copy
    // asks nothing and fails. The single Yes answer is therefore spent on busy, and the
    // replacement is agreed before it fails.
    std::filesystem::create_directories(busy + "/inside");
    FReplacePrompt.Answers = {PromptAnswer::Yes};
    for (const std::string& target : {FDir.File("no-folder/dst"), busy}) {
        SCOPED_TRACE(target);
        try {
            FReplacer.CopyFileConfirmed(source, target, true, false);
            // Reached only if the copy returned instead of throwing EFileError.
            ADD_FAILURE() << "no error";
        } catch (const EFileError& error) {
            const std::string text = error.what();
            // The message must contain both full paths, so the user can tell which copy failed.
            EXPECT_NE(text.find(source), std::string::npos) << text;
            EXPECT_NE(text.find(target), std::string::npos) << text;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(busy + "/inside")) << "a folder is never replaced";
}

// With the third argument true, ConfirmReplace asks nothing, removes nothing and still answers
// true. With it false, a Yes deletes the file.
TEST_F(FilesCopyRoutinesTest, ConfirmReplaceSilentKeepsTheFile)
{
    const std::string file = Make("a.png", "x");
    EXPECT_TRUE(FReplacer.ConfirmReplace(file, false, true));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(FReplacePrompt.Asked.empty());

    FReplacePrompt.Answers = {PromptAnswer::Yes};
    EXPECT_TRUE(FReplacer.ConfirmReplace(file, false, false));
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(FReplacePrompt.Asked.size(), 1u);
    // The replace question about a lone file is flagged to hide the source side.
    EXPECT_TRUE(FReplacePrompt.Asked[0].HideSource);
}

// ClearTargetFile asks with the Delete form of the question. A No keeps the file and returns
// false.
TEST_F(FilesCopyRoutinesTest, ClearTargetFileAsksWithTheDeleteForm)
{
    const std::string file = Make("a.png", "x");
    FReplacePrompt.Answers = {PromptAnswer::No};
    EXPECT_FALSE(FReplacer.ClearTargetFile(file, false, false));
    EXPECT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(FReplacePrompt.Asked.size(), 1u);
    EXPECT_EQ(FReplacePrompt.Asked[0].Kind, ReplaceQuestion::Form::Delete);

    // With the third argument true the file is removed without asking.
    EXPECT_TRUE(FReplacer.ClearTargetFile(file, false, true));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The file is gone, so the call returns true at once and the count of questions stays at one.
    EXPECT_TRUE(FReplacer.ClearTargetFile(file, false, false)); // missing: nothing to ask
    EXPECT_EQ(FReplacePrompt.Asked.size(), 1u);
}

// Deleting a non-empty folder as a file always fails, so the retry dialog appears. Retry tries
// again and fails again; Cancel ends the loop.
TEST_F(FilesCopyRoutinesTest, FailedDeletionOffersRetryUntilCancelled)
{
    // A folder with content cannot be deleted as a file.
    const std::filesystem::path stubborn = FDir.Path() / "busy";
    std::filesystem::create_directories(stubborn / "inside");
    FPrompt.Answers = {PromptAnswer::Retry, PromptAnswer::Cancel};
    // A cancelled deletion still returns true: the operation is dropped, not refused. The folder
    // is left in place.
    EXPECT_TRUE(FReplacer.ClearTargetFile(stubborn.string(), false, true));
    EXPECT_EQ(FPrompt.Asked, 2);
    EXPECT_TRUE(std::filesystem::exists(stubborn));
}

} // namespace
} // namespace gs
