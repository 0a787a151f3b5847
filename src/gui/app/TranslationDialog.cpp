/*
 * Shows a small window while a language is applied and, on request, builds each listed window so
 * that TranslateWindow can collect its texts into the translation. ShowProcessingText puts a
 * message in the centred label and lets pending non-input events run, so the label is drawn before
 * the harvest. HarvestWindowTexts makes each window with this dialog as owner, walks it, and
 * destroys it when its unique_ptr goes out of scope at the end of that loop pass.
 */
#include "gui/app/TranslationDialog.h"

#include "gui/toolkit/WindowTranslation.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace gs {

TranslationDialog::TranslationDialog(TTranslation& translation, std::vector<WindowMaker> windows, QWidget* parent)
    : QDialog(parent), FTranslation(translation), FWindows(std::move(windows))
{
    setObjectName("TranslationForm");
    SetWindowClass(this, "TTranslationForm");
    // Shown while the languages change: its texts stay as they are.
    KeepTexts(this);
    setWindowTitle("Language settings ");
    setAccessibleName("Language settings");
    FText = new QLabel(this);
    FText->setObjectName("ProcessingLabel");
    FText->setAlignment(Qt::AlignCenter);
    FText->setMinimumSize(360, 80);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FText);
}

void TranslationDialog::ShowProcessingText(const std::string& text)
{
    FText->setText(QString::fromStdString(text));
    FText->setAccessibleName(FText->text());
    // The harvest that follows keeps the event loop busy.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TranslationDialog::HarvestWindowTexts()
{
    for (const WindowMaker& make : FWindows) {
        std::unique_ptr<QWidget> window = make(this);
        // A maker may return null; that entry is skipped and the harvest goes on with the next
        // one.
        if (window)
            TranslateWindow(FTranslation, *window);
    }
}

} // namespace gs
