#pragma once

#include <string>

namespace gs {

// Starts outside programs on a file without ever going through a shell: the
// program gets the file as its one argument.
class EditorLauncher {
public:
    virtual ~EditorLauncher() = default;
    // Starts `editor` (a program path, or "Shell\Open" / "Shell\Edit") on
    // `file` and returns at once. Empty when something was started, else the
    // program that could not be started.
    virtual std::string Launch(const std::string& editor, const std::string& file) = 0;
};

// The desktop's launcher: a program starts detached in its own folder;
// "Shell\Open" hands the file to xdg-open; "Shell\Edit" starts the default
// application of the file's MIME type (xdg-mime query default) and falls
// back to xdg-open when none is registered.
class DesktopEditorLauncher : public EditorLauncher {
public:
    std::string Launch(const std::string& editor, const std::string& file) override;
};

} // namespace gs
