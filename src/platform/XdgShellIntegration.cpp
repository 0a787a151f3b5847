#include "platform/XdgShellIntegration.h"

#include "core/app/DesktopFileTypes.h"
#include "core/app/ShellAssociations.h"
#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/base/FileReading.h"
#include "core/base/SafeSave.h"
#include "core/base/TextCase.h"
#include "platform/XdgKeyFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <system_error>

namespace gs {

namespace {

constexpr std::string_view DefaultsGroup = "Default Applications";
constexpr std::string_view PreviousGroup = "Previous Defaults";
// Desktop ids of ours all start with the product name, which is how a default
// handler is recognised as ours.
constexpr std::string_view DesktopIdPrefix = "glyphsmith-";
// Icon name of the program; the desktop shows thumbnails of .ico and .icl
// files through its own thumbnailers, not through the entry's icon.
constexpr std::string_view ProgramIconName = "glyphsmith";

bool HasOwnType(const AssociationRow& row)
{
    const TDesktopFileType* type = FindDesktopFileType(row.Extension);
    return type && type->Declared;
}

// The first desktop id of a "a.desktop;b.desktop;" list.
std::string FirstDesktopId(std::string_view list)
{
    const std::string_view first = list.substr(0, list.find(';'));
    std::size_t begin = 0, end = first.size();
    while (begin < end && (first[begin] == ' ' || first[begin] == '\t'))
        ++begin;
    while (end > begin && (first[end - 1] == ' ' || first[end - 1] == '\t'))
        --end;
    return std::string(first.substr(begin, end - begin));
}

bool DefaultIsOurs(const std::optional<std::string>& value)
{
    return value && HandlerBelongsToProgram(FirstDesktopId(*value));
}

// A string value of a key file: backslashes and control characters escaped,
// a leading blank written as "\s" so that readers do not strip it.
std::string EscapeKeyFileString(std::string_view text)
{
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        case ' ': escaped += i == 0 ? "\\s" : " "; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// One argument of an Exec line in double quotes: '"', '`', '$' and '\' get a
// backslash, and '%' is doubled so that it is not taken for a field code.
std::string QuoteExecArgument(std::string_view argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    return quoted + "\"";
}

std::filesystem::path XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    // The base-directory rules say a relative path in these variables is invalid.
    if (value && *value && std::filesystem::path(value).is_absolute())
        return value;
    return std::filesystem::path(QFile::encodeName(QDir::homePath()).toStdString()) / fallback;
}

// Runs the work, turning any failure into an important debug message: a
// desktop registration that cannot be written must not stop the program.
template <typename Work>
void Guarded(const std::string& what, Work&& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        DebugMessageImportant(what + ": " + error.what());
    }
}

void RemoveFile(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error)
        throw EFileError("Cannot delete " + path.string() + ": " + error.message());
}

// The file's text; nothing when it is missing or cannot be read.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path)
{
    try {
        return ReadFileIfExists(path);
    } catch (const EFileError&) {
        return std::nullopt;
    }
}

} // namespace

XdgShellIntegration::XdgShellIntegration(const std::filesystem::path& programPath,
                                         XdgShellOptions options)
    : FProgramPath(std::filesystem::absolute(programPath).lexically_normal()),
      FDataHome(options.DataHome.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : options.DataHome),
      FConfigHome(options.ConfigHome.empty() ? XdgFolder("XDG_CONFIG_HOME", ".config") : options.ConfigHome),
      FRefreshMimeDatabase(options.RefreshMimeDatabase),
      FIconThemeSource(std::move(options.IconThemeSource))
{
}

std::vector<std::string> XdgShellIntegration::MimeTypesOf(const std::string& extension)
{
    const TDesktopFileType* type = FindDesktopFileType(extension);
    return type ? type->MimeTypes : std::vector<std::string>{};
}

std::string XdgShellIntegration::DesktopIdOf(const AssociationRow& row)
{
    std::string extension = AsciiLowerCase(row.Extension);
    if (!extension.empty() && extension.front() == '.')
        extension.erase(0, 1);
    return std::string(DesktopIdPrefix) + extension + ".desktop";
}

std::string XdgShellIntegration::ExecValue(const std::filesystem::path& programPath)
{
    return EscapeKeyFileString(QuoteExecArgument(programPath.string()) + " %f");
}

std::filesystem::path XdgShellIntegration::MimeAppsListPath() const
{
    return FConfigHome / "mimeapps.list";
}

std::filesystem::path XdgShellIntegration::PreviousDefaultsPath() const
{
    return FConfigHome / "glyphsmith" / "previous-defaults.list";
}

std::filesystem::path XdgShellIntegration::DesktopEntryPath(const AssociationRow& row) const
{
    return FDataHome / "applications" / DesktopIdOf(row);
}

std::filesystem::path XdgShellIntegration::ShellVerbEntryPath() const
{
    return FDataHome / "applications" / (std::string(DesktopIdPrefix) + "create-icon.desktop");
}

std::filesystem::path XdgShellIntegration::ProgramIconPath(const std::string& sizeFolder) const
{
    return FDataHome / "icons" / "hicolor" / sizeFolder / "apps" / (std::string(ProgramIconName) + ".png");
}

void XdgShellIntegration::InstallProgramIcon() const
{
    if (FIconThemeSource.empty())
        return;
    std::error_code error;
    for (std::filesystem::directory_iterator it(FIconThemeSource, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path picture = it->path() / "apps" / (std::string(ProgramIconName) + ".png");
        const std::optional<std::string> bytes = ReadSmallFile(picture);
        if (!bytes)
            continue;
        const std::filesystem::path target = ProgramIconPath(it->path().filename().string());
        if (ReadSmallFile(target) == bytes)
            continue;
        std::filesystem::create_directories(target.parent_path());
        SaveFileAtomically(target, *bytes);
    }
}

std::filesystem::path XdgShellIntegration::MimePackagePath() const
{
    return FDataHome / "mime" / "packages" / "glyphsmith.xml";
}

bool XdgShellIntegration::BelongsToProgram(const AssociationRow& row) const
{
    const std::vector<std::string> mimeTypes = MimeTypesOf(row.Extension);
    if (mimeTypes.empty())
        return false;
    try {
        return DefaultIsOurs(XdgKeyFile::Load(MimeAppsListPath()).Value(DefaultsGroup, mimeTypes.front()));
    } catch (const std::exception& error) {
        DebugMessageImportant("Cannot read the default applications: " + std::string(error.what()));
        return false;
    }
}

void XdgShellIntegration::Associate(const AssociationRow& row)
{
    Guarded("Cannot associate " + std::string(row.Extension), [&] {
        const std::vector<std::string> mimeTypes = MimeTypesOf(row.Extension);
        if (mimeTypes.empty())
            throw Exception("no MIME type is known for the extension");
        // Both lists are read before anything is written, so that an unreadable
        // one leaves no half-made association behind.
        XdgKeyFile defaults = XdgKeyFile::Load(MimeAppsListPath());
        XdgKeyFile previous = XdgKeyFile::Load(PreviousDefaultsPath());
        // The entry exists before any default names it.
        WriteDesktopEntry(DesktopEntryPath(row), AssociationCaption(), mimeTypes);
        if (HasOwnType(row))
            UpdateMimePackage();
        for (const std::string& type : mimeTypes) {
            const std::optional<std::string> current = defaults.Value(DefaultsGroup, type);
            // An empty remembered value stands for "there was no default".
            if (!DefaultIsOurs(current))
                previous.SetValue(PreviousGroup, type, current.value_or(""));
            defaults.SetValue(DefaultsGroup, type, DesktopIdOf(row));
        }
        // The old default is on disk before it is replaced.
        if (previous.Modified())
            previous.Save(PreviousDefaultsPath());
        if (defaults.Modified())
            defaults.Save(MimeAppsListPath());
    });
}

void XdgShellIntegration::RemoveAssociation(const AssociationRow& row)
{
    Guarded("Cannot remove the association of " + std::string(row.Extension), [&] {
        const std::vector<std::string> mimeTypes = MimeTypesOf(row.Extension);
        if (mimeTypes.empty())
            return;
        RestoreDefaults(mimeTypes);
        RemoveFile(DesktopEntryPath(row));
        if (HasOwnType(row))
            UpdateMimePackage();
    });
}

void XdgShellIntegration::RegisterShellVerbs()
{
    Guarded("Cannot register the shell verb", [&] {
        std::vector<std::string> mimeTypes;
        for (const std::string& extension : ShellVerbExtensions()) {
            for (const std::string& type : MimeTypesOf(extension)) {
                if (std::find(mimeTypes.begin(), mimeTypes.end(), type) == mimeTypes.end())
                    mimeTypes.push_back(type);
            }
        }
        if (!mimeTypes.empty())
            WriteDesktopEntry(ShellVerbEntryPath(), ShellVerbCaption(), mimeTypes);
    });
}

void XdgShellIntegration::RemoveShellVerbs()
{
    Guarded("Cannot remove the shell verb", [&] { RemoveFile(ShellVerbEntryPath()); });
}

std::string XdgShellIntegration::DesktopEntryText(const std::string& name,
                                                  const std::vector<std::string>& mimeTypes) const
{
    std::string types;
    for (const std::string& type : mimeTypes)
        types += type + ";";
    // NoDisplay keeps the entries out of the application menus; they still
    // serve as handlers and appear in "Open With" lists. TryExec makes the
    // desktop ignore them once the program is gone.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + EscapeKeyFileString(name) + "\n"
           "TryExec=" + EscapeKeyFileString(FProgramPath.string()) + "\n"
           "Exec=" + ExecValue(FProgramPath) + "\n"
           "Icon=" + std::string(ProgramIconName) + "\n"
           "MimeType=" + types + "\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

void XdgShellIntegration::WriteDesktopEntry(const std::filesystem::path& path, const std::string& name,
                                            const std::vector<std::string>& mimeTypes) const
{
    std::filesystem::create_directories(path.parent_path());
    SaveFileAtomically(path, DesktopEntryText(name, mimeTypes));
    Guarded("Cannot install the program's icon", [&] { InstallProgramIcon(); });
}

// Declares our own MIME types for the rows whose desktop entry exists, and
// removes the declaration when none is left. The database is refreshed only
// when the declaration changed, so the guard at every start costs nothing.
void XdgShellIntegration::UpdateMimePackage() const
{
    std::vector<std::string> associated;
    for (const AssociationRow& row : AssociableRows()) {
        if (std::filesystem::exists(DesktopEntryPath(row)))
            associated.push_back(row.Extension);
    }
    const std::string text = MimePackageText(associated);

    const std::filesystem::path path = MimePackagePath();
    const std::optional<std::string> existing = ReadSmallFile(path);
    if (text.empty()) {
        if (!existing)
            return;
        RemoveFile(path);
    } else {
        if (existing == text)
            return;
        std::filesystem::create_directories(path.parent_path());
        SaveFileAtomically(path, text);
    }

    if (!FRefreshMimeDatabase)
        return;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (program.isEmpty()) {
        DebugMessage("update-mime-database is not installed; the MIME types of " + path.string() +
                     " take effect at its next run");
        return;
    }
    // The program is started directly with its argument, never through a shell.
    QProcess process;
    process.start(program, {QFile::decodeName((FDataHome / "mime").c_str())});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        DebugMessageImportant("update-mime-database failed: " +
                              process.readAllStandardError().trimmed().toStdString());
    }
}

// Gives each type back the default it had before we took it. A program that
// took the type from us meanwhile keeps it: the user chose it after us.
void XdgShellIntegration::RestoreDefaults(const std::vector<std::string>& mimeTypes) const
{
    XdgKeyFile defaults = XdgKeyFile::Load(MimeAppsListPath());
    XdgKeyFile previous = XdgKeyFile::Load(PreviousDefaultsPath());
    for (const std::string& type : mimeTypes) {
        const std::optional<std::string> current = defaults.Value(DefaultsGroup, type);
        const bool ours = DefaultIsOurs(current);
        const std::optional<std::string> remembered = previous.Value(PreviousGroup, type);
        if (remembered) {
            if (!current || ours) {
                if (remembered->empty() || DefaultIsOurs(remembered))
                    defaults.RemoveKey(DefaultsGroup, type);
                else
                    defaults.SetValue(DefaultsGroup, type, *remembered);
            }
            previous.RemoveKey(PreviousGroup, type);
        } else if (ours) {
            // Nothing to go back to: a default naming our deleted entry would
            // only leave the desktop guessing, so the line goes.
            defaults.RemoveKey(DefaultsGroup, type);
        }
    }
    if (defaults.Modified())
        defaults.Save(MimeAppsListPath());
    if (previous.Modified()) {
        if (previous.GroupHasKeys(PreviousGroup))
            previous.Save(PreviousDefaultsPath());
        else
            RemoveFile(PreviousDefaultsPath());
    }
}

} // namespace gs
