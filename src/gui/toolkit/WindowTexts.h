#pragma once

#include <QString>

#include <string>

namespace gs {

class Application;
class TTranslation;

// The language-file section of the main window, which also holds the texts
// of the commands it carries (their file dialogs among them).
inline constexpr const char* MainWindowClass = "TTGMMainForm";

// The texts of one window's components through the language of the run:
// each text is looked up under the window's class and the component's name,
// and a language that lacks it receives the English text.
class WindowTexts {
public:
    WindowTexts(Application& application, std::string windowClass);
    // Without a translation every text stays English.
    WindowTexts(TTranslation* translation, std::string windowClass);
    QString operator()(const std::string& component, const std::string& english) const;

private:
    TTranslation* FTranslation;
    std::string FWindowClass;
};

// The caption and the filter ("description|pattern;pattern|...") of a file
// dialog that belongs to a window.
struct FileDialogTexts {
    std::string Caption;
    std::string Filter;
};

// A window's file dialog `dialogName` in the window's language: the caption
// under the dialog's name, the filter under the name + "Filter". The windows
// pick filters by their place, so a translated filter that lists another
// number of entries than the English one is not used. Windows look their
// dialogs up when they are made, so that a new language collects them with
// the window's other texts.
FileDialogTexts LocalFileDialog(const WindowTexts& texts, const std::string& dialogName, const std::string& caption,
                                const std::string& filter = {});

// True when a window's own code looked up the component `key` through
// WindowTexts under `section`. The walk of TranslateWindow leaves such
// components alone: their texts are translated already and may have been
// completed with data since.
bool TranslatedByWindowCode(const std::string& section, const std::string& key);

} // namespace gs
