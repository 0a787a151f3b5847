#pragma once

#include "core/base/UserPrompt.h"

#include <QMessageBox>

class QWidget;

namespace gs {

// Puts the core's questions to the user in application-modal message boxes.
class MessageBoxPrompt : public UserPrompt {
public:
    // The boxes are centred on `parent` when one is given.
    explicit MessageBoxPrompt(QWidget* parent = nullptr) : FParent(parent) {}
    void SetParent(QWidget* parent) { FParent = parent; }

    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon) override;

    static QMessageBox::StandardButtons ButtonsFor(PromptButtons buttons);
    static QMessageBox::Icon IconFor(PromptIcon icon);
    // The answer of a clicked button; None for a button outside the prompt's sets.
    static PromptAnswer AnswerFor(QMessageBox::StandardButton button);

private:
    QWidget* FParent;
};

} // namespace gs
