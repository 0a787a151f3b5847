/*
 * Looks up window component texts in the run's translation and records every (window class,
 * component) pair looked up. The record lets TranslatedByWindowCode tell the window walker which
 * components the window's own code has already translated. LocalFileDialog builds on the same
 * lookup for a dialog's caption and filter.
 */
#include "gui/toolkit/WindowTexts.h"

#include "core/app/Application.h"
#include "core/app/MainCommands.h"
#include "core/app/Translation.h"

#include <set>
#include <utility>

namespace gs {

namespace {

// Main thread only, like the windows.
std::set<std::pair<std::string, std::string>>& CodeKeys()
{
    // A function-local static lives for the whole run, so keys recorded by any window stay
    // recorded after it closes.
    static std::set<std::pair<std::string, std::string>> keys;
    return keys;
}

} // namespace

WindowTexts::WindowTexts(Application& application, std::string windowClass)
    : WindowTexts(&application.Translation(), std::move(windowClass))
{
}

WindowTexts::WindowTexts(TTranslation* translation, std::string windowClass)
    : FTranslation(translation), FWindowClass(std::move(windowClass))
{
}

QString WindowTexts::operator()(const std::string& component, const std::string& english) const
{
    // The pair is recorded before the translation check, so even without a translation the walker
    // still skips these components.
    CodeKeys().emplace(FWindowClass, component);
    std::string text = english;
    if (FTranslation != nullptr)
        FTranslation->TranslateComponentText(text, FWindowClass, component);
    return QString::fromStdString(text);
}

FileDialogTexts LocalFileDialog(const WindowTexts& texts, const std::string& dialogName, const std::string& caption,
                                const std::string& filter)
{
    FileDialogTexts local{texts(dialogName, caption).toStdString(), filter};
    if (filter.empty())
        return local;
    std::string translated = texts(dialogName + "Filter", filter).toStdString();
    // A translated filter is used only when SplitDialogFilter yields as many entries for it as for
    // the English filter; otherwise the English one stays.
    if (SplitDialogFilter(translated).size() == SplitDialogFilter(filter).size())
        local.Filter = std::move(translated);
    return local;
}

bool TranslatedByWindowCode(const std::string& section, const std::string& key)
{
    return CodeKeys().count({section, key}) > 0;
}

} // namespace gs
