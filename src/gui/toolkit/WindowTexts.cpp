#include "gui/toolkit/WindowTexts.h"

#include "core/app/Application.h"
#include "core/app/Translation.h"

#include <set>
#include <utility>

namespace gs {

namespace {

// Main thread only, like the windows.
std::set<std::pair<std::string, std::string>>& CodeKeys()
{
    static std::set<std::pair<std::string, std::string>> keys;
    return keys;
}

} // namespace

WindowTexts::WindowTexts(Application& application, std::string windowClass)
    : FApplication(application), FWindowClass(std::move(windowClass))
{
}

QString WindowTexts::operator()(const char* component, const char* english) const
{
    CodeKeys().emplace(FWindowClass, component);
    std::string text = english;
    FApplication.Translation().TranslateComponentText(text, FWindowClass, component);
    return QString::fromStdString(text);
}

bool TranslatedByWindowCode(const std::string& section, const std::string& key)
{
    return CodeKeys().count({section, key}) > 0;
}

} // namespace gs
