/*
 * Builds an import menu from a fixed table. Each row becomes an action named `prefix` plus its
 * role, and triggering it calls `run` with that row's image command number. A separator follows
 * the template entry.
 */
#include "gui/operations/ImportMenu.h"

#include "core/app/PictureImport.h"

#include <QAction>
#include <QMenu>

namespace gs {

void FillImportMenu(QMenu* menu, const char* prefix, std::function<void(int)> run)
{
    struct Entry {
        const char* Role;
        const char* Text;
        int Number;
    };
    static constexpr Entry Entries[] = {
        {"Template", "Open image to cut from", icShowTemplate},
        {"Clipboard", "From clipboard ...", icFromClipboard},
        {"Browse", "Browse for file...", icBrowseForFile},
        {"Format", "Based on selected format", icGivenBitmap},
    };
    for (const Entry& entry : Entries) {
        QAction* action = menu->addAction(entry.Text);
        action->setObjectName(QString(prefix) + entry.Role);
        // The number is captured by value, so each action passes its own row's command number
        // however the loop goes on.
        QObject::connect(action, &QAction::triggered, menu, [run, number = entry.Number] { run(number); });
        if (entry.Number == icShowTemplate)
            menu->addSeparator();
    }
}

} // namespace gs
