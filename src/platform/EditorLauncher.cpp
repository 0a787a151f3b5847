#include "platform/EditorLauncher.h"

#include "core/app/ImageEditors.h"
#include "platform/DesktopApplications.h"
#include "platform/XdgKeyFile.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace gs {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Starts the program detached with its own folder as working directory.
bool StartProgram(const QString& program, const QStringList& arguments)
{
    const QString path = program.contains('/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty() || !QFileInfo(path).isExecutable() || QFileInfo(path).isDir())
        return false;
    return QProcess::startDetached(path, arguments, QFileInfo(path).absolutePath());
}

// The desktop id of the default application of the file's type, if any.
std::string DefaultApplicationOf(const std::string& file)
{
    const QString type = QMimeDatabase().mimeTypeForFile(Q(file)).name();
    QProcess query;
    query.start("xdg-mime", {"query", "default", type});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed().toStdString();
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
        for (std::size_t i = 1; i < arguments->size(); ++i)
            rest << Q((*arguments)[i]);
        return StartProgram(Q(arguments->front()), rest);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::string DesktopEditorLauncher::Launch(const std::string& editor, const std::string& file)
{
    if (editor == ShellEditVerb) {
        const std::string application = DefaultApplicationOf(file);
        if (!application.empty() && StartDesktopEntry(application, file))
            return {};
    }
    if (IsShellVerb(editor))
        return QProcess::startDetached("xdg-open", {Q(file)}) ? std::string() : std::string("xdg-open");
    return StartProgram(Q(editor), {Q(file)}) ? std::string() : editor;
}

} // namespace gs
