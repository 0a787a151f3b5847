#pragma once

#include "core/app/Preferences.h"
#include "gui/toolkit/ShellOpen.h"

#include <functional>
#include <optional>
#include <string>

class QMenu;
class QString;
class QToolButton;

namespace gs {

class Application;
class EditorLauncher;
class TSkinFile;
class UserPrompt;

// The image command's outside side: editing a document's image file with
// one of the user's editors, running the file, and "Customize". The import
// numbers belong to the import dialog and the panels and are not run here.
class ImageCommands {
public:
    using PreferencesOpener = std::function<void(TPreferencesPage)>;
    // All arguments outlive the object.
    ImageCommands(Application& application, UserPrompt& prompt, EditorLauncher& launcher,
                  PreferencesOpener showPreferences);

    // Rebuilds `menu`: one entry per editor of the settings (entry 0, the
    // default, in bold), a separator and "Customize"; each entry calls
    // `handler` with its command number.
    void FillEditorMenu(QMenu* menu, const std::function<void(int)>& handler) const;
    // Adds the edit entries to `menu`: `editCaption` ("Edit", "Edit file"),
    // the default item, which edits with the default editor, and the "Edit
    // with..." sub-menu of the editors, rebuilt each time it opens.
    void AddEditItems(QMenu* menu, const QString& editCaption, const std::function<void(int)>& handler) const;
    // Makes `button` an Edit button: a click edits with the default editor,
    // its drop-down is the "Edit with" menu of the current editors.
    void AttachEditButton(QToolButton* button, const std::function<void(int)>& handler) const;
    // The same with `menu` as its drop-down.
    static void AttachEditButton(QToolButton* button, QMenu* menu, const std::function<void(int)>& handler);

    // Runs command `number` on `file`, the image file of the key in the
    // section. 0, 1, ... start editor N (below -11 or -1, -2, -4 count as
    // 0); -3 runs the file; -6 opens the Preferences on "Image editors".
    // Returns false when nothing was started: an editor that cannot be
    // started is told to the user with its path; a missing file is told too.
    bool Run(TSkinFile& document, const std::string& file, int number, const std::string& section,
             const std::string& key);
    // Run on the image of the document's selected section and attribute.
    bool RunOnSelection(TSkinFile& document, int number);

private:
    bool EditWith(TSkinFile& document, std::string file, int number, const std::string& section,
                  const std::string& key);
    ImageEditorsOpener ShowImageEditors() const;

    Application& FApplication;
    UserPrompt& FPrompt;
    EditorLauncher& FLauncher;
    PreferencesOpener FShowPreferences;
};

} // namespace gs
