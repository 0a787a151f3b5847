/*
 * Looks up the text of one component of a window class in the application's current translation.
 * The English text is the starting value, which TranslateComponentText may replace in place before
 * it is returned as a QString.
 */
#include "gui/app/WindowTexts.h"

#include "core/app/Application.h"
#include "core/app/Translation.h"

#include <utility>

namespace gs {

WindowTexts::WindowTexts(Application& application, std::string windowClass)
    : FApplication(application), FWindowClass(std::move(windowClass))
{
}

QString WindowTexts::operator()(const char* component, const char* english) const
{
    std::string text = english;
    FApplication.Translation().TranslateComponentText(text, FWindowClass, component);
    return QString::fromStdString(text);
}

} // namespace gs
