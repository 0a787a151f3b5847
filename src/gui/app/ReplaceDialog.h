#pragma once

#include "core/base/FilesCopyRoutines.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace gs {

class TTranslation;

// The window that asks before a file is replaced or deleted: "Confirm File
// Replace" with the file that is there and, in the replace form, the file
// that would replace it. Its buttons give Yes, Yes to All, No and No to All;
// without the "to all" offer only Yes and No show, in the places of No and
// No to All. Its texts come from `translation`; without one they are English.
class ReplaceFileDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReplaceFileDialog(const ReplaceQuestion& question, TTranslation* translation = nullptr,
                               QWidget* parent = nullptr);
    // The answer of the button pressed; No when the window was closed otherwise.
    PromptAnswer Answer() const { return FAnswer; }

private:
    QPushButton* AddButton(const char* name, const QString& text, PromptAnswer answer);

    PromptAnswer FAnswer = PromptAnswer::No;
};

// The core's replace questions through ReplaceFileDialog, centred on the main window.
class DialogReplacePrompt : public ReplacePrompt {
public:
    explicit DialogReplacePrompt(QWidget* parent, TTranslation* translation = nullptr)
        : FParent(parent), FTranslation(translation)
    {
    }
    PromptAnswer AskReplace(const ReplaceQuestion& question) override;

private:
    QWidget* FParent;
    TTranslation* FTranslation;
};

} // namespace gs
