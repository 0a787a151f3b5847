#pragma once

#include "core/base/UserPrompt.h"

#include <set>
#include <string>

namespace gs {

// What the replace confirmation window shows: the file that would replace
// another (hidden when the file is to be replaced by a new version of itself)
// or, in the delete form, only the file about to be deleted.
struct ReplaceQuestion {
    enum class Form { Replace, Delete };
    Form Kind = Form::Replace;
    std::string Source;
    std::string Target;
    bool OfferAll = false;
    bool HideSource = false;
};

// Shows the replace confirmation window; returns Yes, No, YesToAll or NoToAll.
class ReplacePrompt {
public:
    virtual ~ReplacePrompt() = default;
    virtual PromptAnswer AskReplace(const ReplaceQuestion& question) = 0;
};

// What a confirmed copy did when it did not fail.
enum class TCopyOutcome {
    Copied,
    SourceMissing,
    Declined, // the target exists and the user kept it
};

// Overwrites and deletes the user's files only after asking, remembering
// "Yes to all" and "No to all" until the next ResetReplaceAnswers, and never
// asking twice about a target that the current operation wrote itself.
class TFileReplacer {
public:
    TFileReplacer(ReplacePrompt& replacePrompt, UserPrompt& prompt);

    // Starts a new operation: forgets the remembered answer and the targets written.
    void ResetReplaceAnswers();
    // Copies Source to Target, asking first when Target exists. A copy that
    // fails throws EFileError naming both files and the reason.
    TCopyOutcome CopyFileConfirmed(const std::string& source, const std::string& target, bool offerAll,
                           bool hideSource);
    // True when the file is missing, Silent is set, or the user agreed and the
    // file was deleted.
    bool ConfirmReplace(const std::string& fileName, bool offerAll, bool silent);
    // Asks as ConfirmReplace does but leaves the file in place, for a writer
    // that replaces it atomically. True when the file is missing or the user
    // agreed.
    bool MayReplace(const std::string& fileName, bool offerAll);
    // Deletes the file (asking unless Silent or an answer for all is
    // remembered), offering retries while deletion fails. True when the file
    // is missing or was to be deleted.
    bool ClearTargetFile(const std::string& fileName, bool offerAll, bool silent);

    PromptAnswer RememberedAnswer() const { return FRemembered; }

private:
    PromptAnswer Answer(const ReplaceQuestion& question);
    void ForgetSingleAnswer();
    bool DeleteWithRetries(const std::string& fileName);

    ReplacePrompt& FReplacePrompt;
    UserPrompt& FPrompt;
    PromptAnswer FRemembered = PromptAnswer::None;
    std::set<std::string> FHandledTargets;
};

// A replace prompt for work without a user: always answers No, so nothing
// existing is overwritten unless the caller said so.
class DeclineReplacePrompt : public ReplacePrompt {
public:
    PromptAnswer AskReplace(const ReplaceQuestion&) override { return PromptAnswer::No; }
};

} // namespace gs
