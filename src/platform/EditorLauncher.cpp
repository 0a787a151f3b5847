/*
 * Starts an editor on a file for the desktop launcher. A plain program is found on PATH when its
 * name has no slash, and is started detached in its own folder with the file as its sole argument.
 * For the shell verbs the desktop is first asked for the default application of the file's type.
 * An empty answer is reported as NoProgramForType, and Shell\Edit starts that application's
 * desktop entry through its Exec arguments. When that fails, or the verb is Shell\Open, the file
 * goes to xdg-open.
 */
#include "platform/EditorLauncher.h"

#include "core/app/ImageEditors.h"
#include "platform/DesktopApplications.h"
#include "platform/XdgKeyFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace gs {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Starts the program detached with its own folder as working directory.
bool StartProgram(const QString& program, const QStringList& arguments)
{
    // A name with no slash is looked up on PATH. An empty result, a folder, or a file without
    // execute permission refuses the start before any process is created.
    const QString path = program.contains('/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty() || !QFileInfo(path).isExecutable() || QFileInfo(path).isDir())
        return false;
    return QProcess::startDetached(path, arguments, QFileInfo(path).absolutePath());
}

// Starts the desktop entry on the file; false when it has no usable Exec.
bool StartDesktopEntry(const std::string& desktopId, const std::string& file)
{
    const auto entryPath = FindDesktopEntry(desktopId, ApplicationFolders());
    if (!entryPath)
        return false;
    try {
        const XdgKeyFile entry = XdgKeyFile::Load(*entryPath);
        const auto arguments = ExecArguments(entry.Value("Desktop Entry", "Exec").value_or(""), file);
        if (!arguments)
            return false;
        QStringList rest;
        // Element 0 of the Exec arguments is the program. The rest, with the file already put in
        // place of its field code, become the program's arguments.
        for (std::size_t i = 1; i < arguments->size(); ++i)
            rest << Q((*arguments)[i]);
        return StartProgram(Q(arguments->front()), rest);
    } catch (const std::exception&) {
        // A desktop entry that cannot be loaded throws. This is reported as no usable entry, so
        // Launch falls back to xdg-open.
        return false;
    }
}

} // namespace

LaunchOutcome DesktopEditorLauncher::Launch(const std::string& editor, const std::string& file)
{
    if (!IsShellVerb(editor)) {
        if (StartProgram(Q(editor), {Q(file)}))
            return {};
        return {LaunchOutcome::Kind::NotStarted, editor};
    }
    const std::optional<std::string> application = DefaultApplicationOf(file);
    // Only an answer that is present and empty means no program is assigned. A missing answer (the
    // desktop could not be asked) goes on to xdg-open instead.
    if (application && application->empty())
        return {LaunchOutcome::Kind::NoProgramForType, {}};
    if (editor == ShellEditVerb && application && StartDesktopEntry(*application, file))
        return {};
    if (QProcess::startDetached("xdg-open", {Q(file)}))
        return {};
    return {LaunchOutcome::Kind::NotStarted, "xdg-open"};
}

} // namespace gs
