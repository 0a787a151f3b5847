/*
 * Keeps two parallel sets of ten menu actions in step with the recent-file list in the settings,
 * and opens the file of the entry the user picks. The constructor ties each index to both of its
 * actions. Load() copies captions, file tips and glyphs from the settings. A choice reads the
 * settings again by index instead of using the shown text, so the file opened is the one the list
 * holds at that moment.
 */
#include "gui/shell/RecentFilesMenu.h"

#include "core/app/Application.h"
#include "core/app/RecentFiles.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/Glyphs.h"

#include <QAction>

#include <optional>
#include <vector>

namespace gs {

RecentFilesMenu::RecentFilesMenu(Application& application, const Entries& fileMenu, const Entries& popup,
                                 FileOpener openFile)
    : FApplication(application), FFileMenu(fileMenu), FPopup(popup), FOpenFile(std::move(openFile))
{
    // Both actions at one index call Choose with that index; the index is captured by value, so
    // each lambda keeps its own number.
    for (std::size_t index = 0; index < FFileMenu.size(); ++index)
        for (QAction* item : {FFileMenu[index], FPopup[index]})
            connect(item, &QAction::triggered, this, [this, index] { Choose(static_cast<int>(index)); });
}

void RecentFilesMenu::Load()
{
    const std::vector<std::optional<TRecentFile>> entries = LoadRecentList(FApplication.Settings());
    for (std::size_t index = 0; index < FFileMenu.size(); ++index) {
        // A slot is hidden when the list is shorter or holds nothing there; a list of three hides
        // indexes 3 to 9 in both menus, and hidden items keep their old text.
        const bool shown = index < entries.size() && entries[index].has_value();
        for (QAction* item : {FFileMenu[index], FPopup[index]}) {
            item->setVisible(shown);
            if (shown) {
                item->setText(QString::fromStdString(RecentMenuCaption(static_cast<int>(index), entries[index]->Name)));
                item->setStatusTip(QString::fromStdString(entries[index]->File));
                item->setIcon(GlyphIcon(RecentEntryGlyph(entries[index]->Type)));
            }
        }
    }
}

void RecentFilesMenu::Choose(int index)
{
    const std::string file = RecentFileAt(FApplication.Settings(), index);
    // An index with no entry gives an empty name, and nothing is opened.
    if (!file.empty())
        FOpenFile(file);
}

} // namespace gs
