/*
 * Keeps the listed window kinds by class name, in the order they were listed. AddKind and
 * RequireListed throw std::logic_error for a duplicate or an unlisted kind. HarvestedWindows
 * returns the makers of the kinds that have one.
 */
#include "gui/shell/WindowRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace gs {

bool WindowRegistry::Listed(const std::string& name) const
{
    return std::any_of(FKinds.begin(), FKinds.end(), [&name](const Kind& listed) { return listed.Name == name; });
}

void WindowRegistry::AddKind(const QMetaObject& kind, WindowMaker harvest)
{
    // A kind listed twice would be harvested twice.
    if (Listed(kind.className()))
        throw std::logic_error(std::string("The window kind ") + kind.className() + " is listed twice");
    FKinds.push_back({kind.className(), std::move(harvest)});
}

void WindowRegistry::RequireListed(const QMetaObject& kind) const
{
    if (!Listed(kind.className()))
        throw std::logic_error(std::string("A window of kind ") + kind.className() +
                               " is made but not listed among the program's windows");
}

std::vector<WindowMaker> WindowRegistry::HarvestedWindows() const
{
    std::vector<WindowMaker> makers;
    for (const Kind& kind : FKinds)
        if (kind.Harvest)
            makers.push_back(kind.Harvest);
    return makers;
}

} // namespace gs
