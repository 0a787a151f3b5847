#pragma once

#include <string>

namespace gs {

// What starting an editor came to.
struct LaunchOutcome {
    enum class Kind {
        Started,
        // The desktop has no program for the file's type.
        NoProgramForType,
        // The program (or the desktop's opener) could not be started.
        NotStarted,
    };
    Kind Result = Kind::Started;
    // The program that could not be started.
    std::string Program;

    bool Started() const { return Result == Kind::Started; }
};

// Starts outside programs on a file without ever going through a shell: the
// program gets the file as its one argument.
class EditorLauncher {
public:
    virtual ~EditorLauncher() = default;
    // Starts `editor` (a program path, or "Shell\Open" / "Shell\Edit") on
    // `file` and returns at once.
    virtual LaunchOutcome Launch(const std::string& editor, const std::string& file) = 0;
};

// The desktop's launcher: a program starts detached in its own folder. For
// the shell entries the desktop is asked first which program opens the
// file's type (xdg-mime query default), so that a type without one is told
// as such instead of handing the file to an opener that shows nothing;
// "Shell\Edit" starts that program itself, "Shell\Open" hands the file to
// xdg-open, as does "Shell\Edit" when the desktop could not be asked.
class DesktopEditorLauncher : public EditorLauncher {
public:
    LaunchOutcome Launch(const std::string& editor, const std::string& file) override;
};

} // namespace gs
