#pragma once

#include <string>

namespace gs {

// The answers and button sets of a question put to the user; the numbers are
// those of the classic message-box results, which stored settings rely on.
enum class PromptAnswer {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    YesToAll = 9,
    NoToAll = 10,
};

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

enum class PromptIcon { None, Information, Warning, Error, Question };

// How the core asks the user something or tells them something. The editor
// shows message boxes, the command-line tool answers without asking, and tests
// script the answers.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    virtual PromptAnswer Ask(const std::string& text, const std::string& caption,
                             PromptButtons buttons, PromptIcon icon) = 0;
    void Tell(const std::string& text, const std::string& caption, PromptIcon icon)
    {
        Ask(text, caption, PromptButtons::Ok, icon);
    }
};

} // namespace gs
