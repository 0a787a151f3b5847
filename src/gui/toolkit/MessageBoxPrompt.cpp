/*
 * Maps the core's prompt vocabulary onto QMessageBox. ButtonsFor and IconFor translate the
 * request, Ask shows a modal box built from them, and AnswerFor translates the clicked button
 * back. Each mapping is a switch, followed by a fallback for values outside its enum.
 */
#include "gui/toolkit/MessageBoxPrompt.h"

namespace gs {

QMessageBox::StandardButtons MessageBoxPrompt::ButtonsFor(PromptButtons buttons)
{
    using QB = QMessageBox;
    switch (buttons) {
    case PromptButtons::Ok:
        return QB::Ok;
    case PromptButtons::OkCancel:
        return QB::Ok | QB::Cancel;
    case PromptButtons::YesNo:
        return QB::Yes | QB::No;
    case PromptButtons::YesNoCancel:
        return QB::Yes | QB::No | QB::Cancel;
    case PromptButtons::RetryCancel:
        return QB::Retry | QB::Cancel;
    }
    // Reached only by a value outside PromptButtons. A box with just Ok still lets the user close
    // it.
    return QB::Ok;
}

QMessageBox::Icon MessageBoxPrompt::IconFor(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None:
        return QMessageBox::NoIcon;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        // The core's Error is shown with Qt's Critical icon.
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

PromptAnswer MessageBoxPrompt::AnswerFor(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    // ButtonsFor never offers YesToAll or NoToAll, but AnswerFor still translates them.
    case QMessageBox::YesToAll:
        return PromptAnswer::YesToAll;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::NoToAll:
        return PromptAnswer::NoToAll;
    // Any other button, including NoButton, gives None.
    default:
        return PromptAnswer::None;
    }
}

PromptAnswer MessageBoxPrompt::Ask(const std::string& text, const std::string& caption,
                                   PromptButtons buttons, PromptIcon icon)
{
    QMessageBox box(IconFor(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    ButtonsFor(buttons), FParent);
    // Application modality blocks every window of the program while the box is open, not just the
    // parent.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // When no standard button was clicked, standardButton gives NoButton and the answer is None.
    return AnswerFor(box.standardButton(box.clickedButton()));
}

} // namespace gs
