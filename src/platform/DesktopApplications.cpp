/*
 * Reads freedesktop desktop entries to find installed applications and turns their Exec lines into
 * argument lists. ApplicationFolders gives the search folders from the XDG variables, most
 * important first. FindDesktopEntry and InstalledApplications look through those folders in that
 * order, so an entry in an earlier folder shadows one with the same file name later on.
 * ExecArguments unescapes and splits an Exec value and substitutes a file for its field codes.
 * DefaultApplicationOf asks xdg-mime for the default program of a file's MIME type.
 */
#include "platform/DesktopApplications.h"

#include "platform/XdgKeyFile.h"

#include <QMimeDatabase>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <system_error>

namespace gs {

namespace {

constexpr std::string_view EntryGroup = "Desktop Entry";

// Undoes the escapes of a key-file string value: \s \n \t \r \\.
std::string Unescape(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': text += ' '; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        // Any other escaped character is kept without its backslash, e.g. "\;" gives ";".
        default: text += value[i]; break;
        }
    }
    return text;
}

std::vector<std::string> SplitList(const std::optional<std::string>& value)
{
    std::vector<std::string> items;
    if (!value)
        return items;
    std::string item;
    for (char c : *value) {
        // Empty items are dropped, so "a;;b;" gives ["a", "b"].
        if (c == ';') {
            if (!item.empty())
                items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty())
        items.push_back(item);
    return items;
}

std::filesystem::path FolderFromEnvironment(const char* name, const std::filesystem::path& fallback)
{
    const char* value = std::getenv(name);
    // Only absolute values count; relative or empty ones fall back.
    if (value != nullptr && value[0] == '/')
        return value;
    return fallback;
}

} // namespace

std::optional<std::vector<std::string>> ExecArguments(std::string_view exec, const std::string& file)
{
    // Unescaping comes first, so a "\s" outside quotes ends up as a word separator.
    const std::string command = Unescape(exec);
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < command.size() && std::string_view("\"`$\\").find(command[i + 1]) != std::string_view::npos)
                word += command[++i];
            else
                word += c;
        } else if (c == '"') {
            quoted = true;
            // Setting inWord here makes "" an empty argument of its own, and a"b c" joins into the
            // one word "ab c".
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An unclosed quote or an Exec with no words is rejected as a whole.
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.push_back(word);
    if (words.empty())
        return std::nullopt;

    std::vector<std::string> arguments;
    bool fileGiven = false;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::string& source = words[w];
        // A field code standing alone that expands to nothing drops the word.
        if (w > 0 && source.size() == 2 && source[0] == '%' && std::string_view("fFuU%").find(source[1]) == std::string_view::npos)
            continue;
        std::string argument;
        for (std::size_t i = 0; i < source.size(); ++i) {
            if (source[i] != '%' || i + 1 == source.size()) {
                argument += source[i];
                continue;
            }
            const char code = source[++i];
            if (code == '%') {
                argument += '%';
            } else if (std::string_view("fFuU").find(code) != std::string_view::npos) {
                argument += file;
                // Field codes inside a word other than %% and the file codes add nothing, e.g.
                // "--x=%c" becomes "--x=".
                fileGiven = true;
            }
        }
        arguments.push_back(argument);
    }
    if (!fileGiven)
        arguments.push_back(file);
    return arguments;
}

std::vector<std::filesystem::path> ApplicationFolders()
{
    std::vector<std::filesystem::path> folders;
    const char* home = std::getenv("HOME");
    folders.push_back(FolderFromEnvironment("XDG_DATA_HOME",
                                            std::filesystem::path(home != nullptr ? home : "") / ".local/share") /
                      "applications");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // The <= bound lets the last segment after the final ':' be read; when find reports npos, end
    // becomes the list's size and start steps past it.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string folder = list.substr(start, end - start);
        // Empty and relative entries, such as the one after a trailing ':', are skipped.
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(std::filesystem::path(folder) / "applications");
        start = end + 1;
    }
    return folders;
}

std::optional<std::filesystem::path> FindDesktopEntry(const std::string& desktopId,
                                                      const std::vector<std::filesystem::path>& folders)
{
    // Rejecting "/", "." and ".." keeps the lookup to plain file names inside the given folders.
    if (desktopId.empty() || desktopId.find('/') != std::string::npos || desktopId == "." || desktopId == "..")
        return std::nullopt;
    std::error_code error;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path candidate = folder / desktopId;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

std::vector<TDesktopApplication> InstalledApplications(const std::vector<std::filesystem::path>& folders)
{
    std::vector<TDesktopApplication> applications;
    std::set<std::string> seen;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::filesystem::path& path = it->path();
            // The file name is recorded before the entry is parsed, so an earlier entry that is
            // hidden, unreadable or invalid still shadows a later one with the same name.
            if (path.extension() != ".desktop" || !seen.insert(path.filename().string()).second)
                continue;
            try {
                const XdgKeyFile entry = XdgKeyFile::Load(path);
                // Only the exact value "true" counts as set.
                const auto flag = [&entry](std::string_view key) { return entry.Value(EntryGroup, key) == "true"; };
                if (entry.Value(EntryGroup, "Type") != "Application" || flag("NoDisplay") || flag("Hidden"))
                    continue;
                // Parsed with an empty file only to get the program, the first argument.
                const auto exec = ExecArguments(entry.Value(EntryGroup, "Exec").value_or(""), {});
                if (!exec)
                    continue;
                applications.push_back({Unescape(entry.Value(EntryGroup, "Name").value_or("")), exec->front(),
                                        SplitList(entry.Value(EntryGroup, "MimeType")),
                                        SplitList(entry.Value(EntryGroup, "Categories"))});
            } catch (const std::exception&) {
                // An unreadable entry is one application fewer in the list.
            }
        }
    }
    return applications;
}

std::optional<std::string> DefaultApplicationOf(const std::string& file)
{
    const QString type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(file)).name();
    QProcess query;
    query.start("xdg-mime", {"query", "default", type});
    // Both a timeout and an xdg-mime that cannot be started give no answer; a timed-out process is
    // killed and waited for briefly.
    if (!query.waitForFinished(2000)) {
        query.kill();
        query.waitForFinished(1000);
        return std::nullopt;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return std::nullopt;
    // The answer is the desktop file id with its line end trimmed; it is empty when the type has
    // no default.
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed().toStdString();
}

} // namespace gs
