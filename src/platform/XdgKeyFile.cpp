/*
 * Keeps a key file as its raw lines and edits them in place. KeyLines parses the lines again on
 * every query into group, key and value with each key's line index, and Value, SetValue, RemoveKey
 * and GroupHasKeys all work from that list. Edits insert, replace or erase whole lines and set
 * FModified. Text joins the lines back, honouring whether the input ended with a newline, and
 * lines added to a CRLF file get the "\r" too. Load and Save wrap this with checks on the file and
 * an atomic write.
 */
#include "platform/XdgKeyFile.h"

#include "core/base/Exceptions.h"
#include "core/base/FileReading.h"
#include "core/base/SafeSave.h"

#include <algorithm>
#include <system_error>

namespace gs {

namespace {

std::string_view Trim(std::string_view text)
{
    // '\n' never occurs because lines are split on it; '\r' is trimmed so CRLF lines parse like LF
    // ones.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

XdgKeyFile::XdgKeyFile(std::string_view text)
{
    std::size_t start = 0;
    // Input "a\nb\n" gives lines a and b with FFinalNewline kept true; "a\nb" gives the same lines
    // with it false, so Text returns either unchanged. Empty input gives no lines.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            FLines.emplace_back(text.substr(start));
            FFinalNewline = false;
            break;
        }
        FLines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Only the first line decides the style, and only lines added later get the "\r".
    FCrLf = !FLines.empty() && !FLines.front().empty() && FLines.front().back() == '\r';
}

XdgKeyFile XdgKeyFile::Load(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before the error code, so a missing file is not treated as a failure.
    if (status.type() == std::filesystem::file_type::not_found)
        return XdgKeyFile();
    if (error || status.type() != std::filesystem::file_type::regular)
        throw EFileError("Cannot read " + path.string() + ": not a readable file");
    return XdgKeyFile(ReadWholeFile(path));
}

void XdgKeyFile::Save(const std::filesystem::path& path) const
{
    std::filesystem::path target = path;
    std::error_code error;
    // The link is resolved, so the atomic write replaces the file it points to and the link stays
    // in place.
    if (std::filesystem::is_symlink(path, error)) {
        target = std::filesystem::weakly_canonical(path, error);
        if (error)
            throw EFileError("Cannot resolve the link " + path.string() + ": " + error.message());
    }
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), error);
        if (error)
            throw EFileError("Cannot create " + target.parent_path().string() + ": " + error.message());
    }
    SaveFileAtomically(target, Text());
}

std::vector<XdgKeyFile::TKeyLine> XdgKeyFile::KeyLines() const
{
    std::vector<TKeyLine> keys;
    std::string group;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const std::string_view line = Trim(FLines[i]);
        // Comments and blank lines are skipped here but stay untouched in FLines.
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            group = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t equals = line.find('=');
        // Keys before any group header are ignored, as is any line in a group that has no '='.
        if (equals == std::string_view::npos || group.empty())
            continue;
        // Key and value are split at the first '=' and trimmed, so "Key = a=b" gives key "Key" and
        // value "a=b".
        keys.push_back({i, group, std::string(Trim(line.substr(0, equals))),
                        std::string(Trim(line.substr(equals + 1)))});
    }
    return keys;
}

std::string XdgKeyFile::NewLine(std::string_view text) const
{
    std::string line(text);
    if (FCrLf)
        line += '\r';
    return line;
}

std::optional<std::string> XdgKeyFile::Value(std::string_view group, std::string_view key) const
{
    std::optional<std::string> value;
    for (const TKeyLine& line : KeyLines()) {
        // No break: a later line of the same key, even in a repeated group, overrides an earlier
        // one.
        if (line.Group == group && line.Key == key)
            value = line.Value;
    }
    return value;
}

bool XdgKeyFile::GroupHasKeys(std::string_view group) const
{
    const std::vector<TKeyLine> keys = KeyLines();
    return std::any_of(keys.begin(), keys.end(), [&](const TKeyLine& line) { return line.Group == group; });
}

void XdgKeyFile::SetValue(std::string_view group, std::string_view key, std::string_view value)
{
    const std::string text = NewLine(std::string(key) + "=" + std::string(value));
    std::vector<std::size_t> matches;
    std::optional<std::size_t> lastKeyOfGroup;
    for (const TKeyLine& line : KeyLines()) {
        if (line.Group != group)
            continue;
        lastKeyOfGroup = line.Index;
        if (line.Key == key)
            matches.push_back(line.Index);
    }

    if (!matches.empty()) {
        const std::size_t kept = matches.back();
        // An identical line leaves FModified alone, so setting the value already there does not
        // call for a save.
        if (FLines[kept] != text) {
            FLines[kept] = text;
            FModified = true;
        }
        // The earlier repeats are erased from the back; all their indices lie below the kept one,
        // so each erase shifts none of those still to go.
        for (auto it = matches.rbegin() + 1; it != matches.rend(); ++it) {
            FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(*it));
            FModified = true;
        }
        return;
    }

    FModified = true;
    // Any addition makes the file end with a newline, even if it did not before.
    FFinalNewline = true;
    if (lastKeyOfGroup) {
        // With a repeated group, this is just after the last key line of that group anywhere in
        // the file.
        FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(*lastKeyOfGroup + 1), text);
        return;
    }
    // The group may exist without keys: add the key right below its last header.
    const std::string header = "[" + std::string(group) + "]";
    for (std::size_t i = FLines.size(); i-- > 0;) {
        if (Trim(FLines[i]) == header) {
            FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(i + 1), text);
            return;
        }
    }
    // A blank line separates the new group from a last line that is not blank.
    if (!FLines.empty() && !Trim(FLines.back()).empty())
        FLines.push_back(NewLine(""));
    FLines.push_back(NewLine(header));
    FLines.push_back(text);
}

bool XdgKeyFile::RemoveKey(std::string_view group, std::string_view key)
{
    const std::vector<TKeyLine> keys = KeyLines();
    bool removed = false;
    // Backwards, so erasing a line does not shift the indices still to be used.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        if (it->Group == group && it->Key == key) {
            FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(it->Index));
            removed = true;
        }
    }
    FModified = FModified || removed;
    return removed;
}

std::string XdgKeyFile::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        text += FLines[i];
        // The last line gets a newline only if the input ended with one or a key was added since.
        if (i + 1 < FLines.size() || FFinalNewline)
            text += '\n';
    }
    return text;
}

} // namespace gs
