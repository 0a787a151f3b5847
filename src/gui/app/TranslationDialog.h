#pragma once

#include "core/app/Translation.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace gs {

// Makes one window of the program for collecting its texts: hidden, owned by
// `owner`, without the set-up it runs for the user.
using WindowMaker = std::function<std::unique_ptr<QWidget>(QWidget* owner)>;

// "Language settings ": the window shown while a language is applied. Its
// harvest makes each window of the list, walks it with TranslateWindow, so
// that every text lands in the language file just opened, and frees it.
class TranslationDialog : public QDialog, public TranslationWindow {
    Q_OBJECT

public:
    TranslationDialog(TTranslation& translation, std::vector<WindowMaker> windows, QWidget* parent = nullptr);

    void ShowProcessingText(const std::string& text) override;
    void HarvestWindowTexts() override;

private:
    TTranslation& FTranslation;
    std::vector<WindowMaker> FWindows;
    QLabel* FText = nullptr;
};

} // namespace gs
