#pragma once

#include <QString>

#include <string>

namespace gs {

class Application;

// The texts of one window's components through the language of the run:
// each text is looked up under the window's class and the component's name,
// and a language that lacks it receives the English text.
class WindowTexts {
public:
    WindowTexts(Application& application, std::string windowClass);
    QString operator()(const char* component, const char* english) const;

private:
    Application& FApplication;
    std::string FWindowClass;
};

// True when a window's own code looked up the component `key` through
// WindowTexts under `section`. The walk of TranslateWindow leaves such
// components alone: their texts are translated already and may have been
// completed with data since.
bool TranslatedByWindowCode(const std::string& section, const std::string& key);

} // namespace gs
