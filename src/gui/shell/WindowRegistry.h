#pragma once

#include "gui/app/TranslationDialog.h"

#include <QMetaObject>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gs {

// The kinds of window the program shows, each with the way to make it
// alone for a new language, which collects the English texts of every
// window made here. The program makes the windows it shows through Make(),
// which refuses a kind that is not listed: a new window cannot be left out
// of the harvest unnoticed (see ListProgramWindows).
class WindowRegistry {
public:
    // Lists `TWindow`, made by `harvest` when a language collects its texts.
    // Each kind is listed once; a second listing throws std::logic_error.
    template <typename TWindow>
    void Add(WindowMaker harvest)
    {
        AddKind(TWindow::staticMetaObject, std::move(harvest));
    }
    // Lists `TWindow` as a window whose texts are not collected.
    template <typename TWindow>
    void AddUnharvested()
    {
        AddKind(TWindow::staticMetaObject, nullptr);
    }

    // A new `TWindow` of the arguments; throws std::logic_error when its kind
    // is not listed.
    template <typename TWindow, typename... TArguments>
    std::unique_ptr<TWindow> Make(TArguments&&... arguments) const
    {
        RequireListed(TWindow::staticMetaObject);
        return std::make_unique<TWindow>(std::forward<TArguments>(arguments)...);
    }

    // The makers of the harvested windows, in the order they were listed.
    std::vector<WindowMaker> HarvestedWindows() const;

private:
    bool Listed(const std::string& name) const;
    void AddKind(const QMetaObject& kind, WindowMaker harvest);
    void RequireListed(const QMetaObject& kind) const;

    struct Kind {
        std::string Name;
        WindowMaker Harvest;
    };
    std::vector<Kind> FKinds;
};

} // namespace gs
