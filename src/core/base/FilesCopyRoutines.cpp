/*
 * Copies and deletes files behind a confirmation step: each TFileReplacer call checks whether the
 * target exists, asks through ReplacePrompt only when it must, and acts on Yes or YesToAll.
 * FRemembered keeps the answer between calls, but a single Yes or No is dropped after each
 * question, so only the "to all" answers carry on. FHandledTargets lists targets that
 * CopyFileConfirmed created or was allowed to replace, which are later overwritten without asking.
 * ResetReplaceAnswers starts each new operation, and a deletion that keeps failing asks UserPrompt
 * to retry or cancel.
 */
#include "core/base/FilesCopyRoutines.h"

#include "core/base/Exceptions.h"
#include "core/base/LocalStrings.h"

#include <filesystem>

namespace gs {

namespace fs = std::filesystem;

namespace {

bool IsAgreed(PromptAnswer answer)
{
    return answer == PromptAnswer::Yes || answer == PromptAnswer::YesToAll;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

bool RemoveFile(const std::string& path)
{
    std::error_code error;
    return fs::remove(path, error) && !error;
}

TCopyOutcome CopyFile(const std::string& source, const std::string& target)
{
    std::error_code error;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error)
        throw EFileError("cannot copy " + source + " to " + target + ": " + error.message());
    return TCopyOutcome::Copied;
}

} // namespace

TFileReplacer::TFileReplacer(ReplacePrompt& replacePrompt, UserPrompt& prompt)
    : FReplacePrompt(replacePrompt), FPrompt(prompt)
{
}

void TFileReplacer::ResetReplaceAnswers()
{
    FRemembered = PromptAnswer::None;
    FHandledTargets.clear();
}

PromptAnswer TFileReplacer::Answer(const ReplaceQuestion& question)
{
    // The prompt is shown only when nothing is remembered, so a remembered YesToAll or NoToAll
    // answers every later question of the operation without a window.
    if (FRemembered == PromptAnswer::None)
        FRemembered = FReplacePrompt.AskReplace(question);
    return FRemembered;
}

// Yes and No answer for one file; the "to all" answers stay until the reset.
void TFileReplacer::ForgetSingleAnswer()
{
    if (FRemembered == PromptAnswer::Yes || FRemembered == PromptAnswer::No)
        FRemembered = PromptAnswer::None;
}

TCopyOutcome TFileReplacer::CopyFileConfirmed(const std::string& source, const std::string& target,
                                              bool offerAll, bool hideSource)
{
    if (!Exists(source))
        return TCopyOutcome::SourceMissing;
    if (!Exists(target)) {
        // A target this operation creates is recorded, so a later copy to the same target replaces
        // it without asking.
        FHandledTargets.insert(target);
        return CopyFile(source, target);
    }
    if (FHandledTargets.count(target)) {
        RemoveFile(target);
        return CopyFile(source, target);
    }
    const bool agreed = IsAgreed(Answer({ReplaceQuestion::Form::Replace, source, target, offerAll, hideSource}));
    // This runs whether or not the user agreed, so a single Yes or No never answers the next file.
    ForgetSingleAnswer();
    if (!agreed)
        return TCopyOutcome::Declined;
    FHandledTargets.insert(target);
    RemoveFile(target);
    return CopyFile(source, target);
}

bool TFileReplacer::ConfirmReplace(const std::string& fileName, bool offerAll, bool silent)
{
    if (silent || !Exists(fileName))
        return true;
    const bool agreed = MayReplace(fileName, offerAll);
    if (agreed)
        RemoveFile(fileName);
    return agreed;
}

bool TFileReplacer::MayReplace(const std::string& fileName, bool offerAll)
{
    if (!Exists(fileName))
        return true;
    const bool agreed = IsAgreed(Answer({ReplaceQuestion::Form::Replace, fileName, fileName, offerAll, true}));
    ForgetSingleAnswer();
    return agreed;
}

bool TFileReplacer::ClearTargetFile(const std::string& fileName, bool offerAll, bool silent)
{
    if (!Exists(fileName))
        return true;
    bool agreed = true;
    if (!silent) {
        agreed = IsAgreed(Answer({ReplaceQuestion::Form::Delete, fileName, fileName, offerAll, true}));
        ForgetSingleAnswer();
    }
    if (agreed)
        DeleteWithRetries(fileName);
    return agreed;
}

bool TFileReplacer::DeleteWithRetries(const std::string& fileName)
{
    const fs::path path(fileName);
    // The loop repeats until removal succeeds or the user picks anything but Retry; the text names
    // the file and its folder separately.
    while (!RemoveFile(fileName)) {
        const std::string text = FillInText(LocalText(GeneralText::zqFileRoutinesUnableToDeleteFileText),
                                            {path.filename().string(), path.parent_path().string()});
        if (FPrompt.Ask(text, LocalText(GeneralText::zqFileRoutinesUnableToDeleteFileTitle),
                        PromptButtons::RetryCancel, PromptIcon::Question) != PromptAnswer::Retry)
            return false;
    }
    return true;
}

} // namespace gs
