#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// A desktop-style key file ("[Group]" headers, "Key=Value" lines) edited line by
// line: every line that is not changed on purpose, comments and unknown groups
// included, is written back byte for byte. Shared files such as mimeapps.list
// belong to the user and to every other program, so rewriting them in a
// normalised form would be rude. Values are handled raw, without unescaping.
class XdgKeyFile {
public:
    XdgKeyFile() = default;
    explicit XdgKeyFile(std::string_view text);

    // Reads the file; a missing file gives an empty key file. Throws EFileError
    // when the file exists but cannot be read, so that it is never overwritten
    // with less than it held.
    static XdgKeyFile Load(const std::filesystem::path& path);
    // Writes the text atomically, creating the folder when needed. A symbolic
    // link is followed, so that a linked file is updated rather than replaced
    // by a plain one. Throws EFileError on failure.
    void Save(const std::filesystem::path& path) const;

    // The value of the key in the group; with repeated keys or groups the last
    // one counts, as desktop readers do. Nothing when the key is absent.
    std::optional<std::string> Value(std::string_view group, std::string_view key) const;
    // Sets the key, replacing its line (and dropping repeats of it) or adding
    // it at the end of the group; a missing group is appended.
    void SetValue(std::string_view group, std::string_view key, std::string_view value);
    // Removes every line of the key in the group; true when there was one.
    bool RemoveKey(std::string_view group, std::string_view key);
    // True when the group holds at least one key.
    bool GroupHasKeys(std::string_view group) const;

    // True after a change by SetValue or RemoveKey.
    bool Modified() const { return FModified; }
    std::string Text() const;

private:
    struct TKeyLine {
        std::size_t Index;
        std::string Group;
        std::string Key;
        std::string Value;
    };
    std::vector<TKeyLine> KeyLines() const;
    std::string NewLine(std::string_view text) const;

    std::vector<std::string> FLines; // without "\n"; a "\r" of CRLF files stays on the line
    bool FFinalNewline = true;
    bool FCrLf = false;
    bool FModified = false;
};

} // namespace gs
