#pragma once

#include "core/base/Exceptions.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// A write into the file on disk failed: "Unable to write to <file name>".
class EIniWriteError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EIniWriteError"; }
};

// Changes single keys and sections of INI text the way the reader sees them
// (names matched without regard to ASCII case, lines cut at the same breaks)
// while every line no edit names keeps its bytes, comments and blank lines
// included. New lines use the file's own line break (CR LF when it has none).
class TIniTextEditor {
public:
    explicit TIniTextEditor(std::string text);
    ~TIniTextEditor();
    TIniTextEditor(const TIniTextEditor&) = delete;
    TIniTextEditor& operator=(const TIniTextEditor&) = delete;

    // Rewrites the first line of the key in the section's first block (the
    // one readers see), or adds the key after the last entry of that block,
    // or appends the section at the end. Returns true when the text changed.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every block of the section with all its lines.
    bool EraseSection(std::string_view section);
    // Removes every line of the key in every block of the section.
    bool DeleteKey(std::string_view section, std::string_view key);

    bool Changed() const;
    std::string Text() const;

private:
    struct TModel;
    std::unique_ptr<TModel> FModel;
};

// A key and value to write into one section.
struct TProfileEntry {
    std::string Section;
    std::string Key;
    std::string Value;
};

// The write-through functions change the INI file on disk: they read it
// (UTF-8 or UTF-16, written back in the same form), apply one edit of
// TIniTextEditor and replace the file atomically, but only when it changed.
// They throw EIniWriteError when the file name is empty or the file cannot be
// read or written; the file is then left as it was.

// Writes one key; a missing file is created.
void WriteProfileString(const std::string& fileName, const std::string& section,
                        const std::string& key, const std::string& value);
// Writes many keys with one read and one write of the file.
void WriteProfileStrings(const std::string& fileName, const std::vector<TProfileEntry>& entries);
// Removes a section; a missing file or section is no failure.
void EraseProfileSection(const std::string& fileName, const std::string& section);
// Removes a key; a missing file, section or key is no failure.
void DeleteProfileKey(const std::string& fileName, const std::string& section, const std::string& key);

} // namespace gs
