#pragma once

#include "core/base/BasicTypes.h"
#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/ini/HashedStringList.h"
#include "core/ini/IniWriteThrough.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// Passed as the default of a read to tell a missing key from an empty value.
// A key equal to it is never written, and lines beginning with it are never saved.
inline constexpr std::string_view AbsenceMarker = "#@!$$UNIQUE$STRING$$!@#";

// Days since 1899-12-30, the fraction being the time of day.
using TDateTime = double;

using TStrings = std::vector<std::string>;

// The conversions behind the typed reads, for texts that do not come from a
// key (a stored value compared with a definition, for instance).
// ReadInteger's rule: decimal, or hexadecimal after "$" or "0x"; empty or
// unreadable text gives fallback.
int IniTextToInt(std::string_view text, int fallback);
// ReadBool's rule: a number is true unless 0, then the words "1", "Yes",
// "True", "Enabled", "Transparent" and "0", "No", "False", "Disabled",
// "Opaque" (any case); empty or anything else gives fallback.
bool IniTextToBool(std::string_view text, bool fallback);
// The lenient integer of compound values: "10px" gives 10, "x-1y2" gives -12;
// nothing convertible gives fallback.
int IniLenientInteger(std::string_view text, int fallback);

// The abstract INI file: typed reads and writes built on ReadString and
// WriteString, which derived classes provide.
class TCustomIniFile : public DebugSender {
public:
    explicit TCustomIniFile(std::string fileName = {}, bool allowDuplicateKeys = false);
    ~TCustomIniFile() override;

    const std::string& FileName() const { return FFileName; }
    bool AllowDuplicateKeys() const { return FAllowDuplicateKeys; }

    virtual bool SectionExists(const std::string& section) const;
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const = 0;
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    virtual int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    virtual void WriteInteger(const std::string& section, const std::string& key, int value);
    virtual bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    virtual void WriteBool(const std::string& section, const std::string& key, bool value);
    virtual TDateTime ReadDate(const std::string& section, const std::string& key, TDateTime defaultValue) const;
    virtual TDateTime ReadDateTime(const std::string& section, const std::string& key, TDateTime defaultValue) const;
    virtual double ReadFloat(const std::string& section, const std::string& key, double defaultValue) const;
    virtual TDateTime ReadTime(const std::string& section, const std::string& key, TDateTime defaultValue) const;
    virtual TPoint ReadPoint(const std::string& section, const std::string& key, TPoint defaultValue) const;
    virtual TRect ReadRect(const std::string& section, const std::string& key, TRect defaultValue) const;
    virtual void WriteDate(const std::string& section, const std::string& key, TDateTime value);
    virtual void WriteDateTime(const std::string& section, const std::string& key, TDateTime value);
    virtual void WriteFloat(const std::string& section, const std::string& key, double value);
    virtual void WriteTime(const std::string& section, const std::string& key, TDateTime value);
    virtual void WritePoint(const std::string& section, const std::string& key, TPoint value);
    virtual void ReadSection(const std::string& section, TStrings& keys) const = 0;
    virtual void ReadSections(TStrings& sections) const = 0;
    virtual void ReadSectionValues(const std::string& section, TStrings& lines) const = 0;
    virtual void EraseSection(const std::string& section) = 0;
    virtual void DeleteKey(const std::string& section, const std::string& key) = 0;
    virtual void UpdateFile() = 0;
    virtual void SetModified() = 0;

    // Case-insensitive search of the key among ReadSection's keys.
    bool ValueExists(const std::string& section, const std::string& key) const;
    // True when the key is present, even with an empty value; goes through
    // the virtual ReadString so that overriding classes are honoured.
    bool KeyExists(const std::string& section, const std::string& key) const;
    void WriteRect(const std::string& section, const std::string& key, TRect value);
    TColor ReadColor(const std::string& section, const std::string& key, TColor defaultValue) const;
    void WriteColor(const std::string& section, const std::string& key, TColor value);

protected:
    std::string FFileName;
    bool FAllowDuplicateKeys = false;
};

// How a TAcceleratedIniFile indexes and reads its file.
struct TIniOptions {
    bool HashSections = false;
    bool HashKeys = false;
    // Read with LoadFromFile (replacing content); otherwise with AppendFile.
    bool LoadNow = true;
    // A header of a section that existed before the current read continues it.
    bool MergeSections = true;
    bool AllowDuplicateKeys = false;
};

// The flag sets the program uses.
namespace IniOptions {
inline constexpr TIniOptions Settings{false, false, true, true, false};
inline constexpr TIniOptions Document{true, true, true, false, false};
inline constexpr TIniOptions Language{true, true, true, true, false};
inline constexpr TIniOptions DefinitionSource{true, true, false, false, false};
inline constexpr TIniOptions DefinitionCache{true, true, false, true, true};
} // namespace IniOptions

// An INI file held in memory: read once, answered from hash indexes, written
// back whole and only when something changed.
class TAcceleratedIniFile : public TCustomIniFile {
public:
    TAcceleratedIniFile(std::string fileName, TIniOptions options);
    // Reads a stream (no file name, no merging, no duplicate keys).
    TAcceleratedIniFile(std::istream& stream, bool hashSections, bool hashKeys);
    ~TAcceleratedIniFile() override;

    bool Modified() const { return FModified; }
    bool HashSections() const { return FHashSections; }
    bool HashKeys() const { return FHashKeys; }
    bool MergeSections() const { return FMergeSections; }

    bool SectionExists(const std::string& section) const override;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;
    void ReadSection(const std::string& section, TStrings& keys) const override;
    void ReadSections(TStrings& sections) const override;
    void ReadSectionValues(const std::string& section, TStrings& lines) const override;
    void EraseSection(const std::string& section) override;
    void DeleteKey(const std::string& section, const std::string& key) override;
    void UpdateFile() override;
    void SetModified() override;
    virtual void ClearModified();
    // Writes the file when Modified: the header (split at every "\n"), then
    // every section, lines ending CR LF. Throws EFileError when the file
    // cannot be written; with useProfileApi every key is written into the
    // file as it is instead, and a failure throws EIniWriteError. Modified
    // stays true after a failure.
    virtual void SaveFile(bool useProfileApi, const std::string& header);
    // Creates the section if absent, empties it and appends the lines unchanged.
    virtual void WriteSectionValues(const std::string& section, const TStrings& lines);

    // Appends a new empty section without looking for an existing one.
    TStringList& AddSection(const std::string& name);
    bool CopySection(const std::string& source, const std::string& target);
    void CopySectionValues(const std::string& source, const std::string& target);
    void Clear();
    void LoadFromFile(const std::string& fileName);
    void AppendFile(const std::string& fileName, bool overwrite);
    void LoadFromStream(std::istream& stream, bool overwrite);
    void LoadFromStrings(const TStrings& lines);
    void Reload();
    void SetFileName(const std::string& fileName, bool reload);
    void GetStrings(TStrings& lines) const;
    std::string GetText(const std::string& header) const;

    std::string DebugDocumentFileName() const override;

protected:
    // The key list of the section, or null; lets derived classes add lines
    // without the checks and the modified flag of WriteString.
    TStringList* FindSection(std::string_view name) const;

private:
    struct TParseState;
    void ReadBytes(std::string bytes, bool overwrite);
    void BeginRead(TParseState& state) const;
    void ParseLine(TParseState& state, std::string_view line, int lineNumber);
    void OpenSection(TParseState& state, std::string_view name, int lineNumber);
    std::string FileNameForMessages() const;

    bool FModified = false;
    bool FHashSections = false;
    bool FHashKeys = false;
    bool FMergeSections = false;
    std::unique_ptr<TStringList> FSections;
};

// An in-memory INI file whose every write also goes straight into the file
// on disk: the one key or section is changed there at once, the rest of the
// file kept as it is.
class TIniFile : public TAcceleratedIniFile {
public:
    using TAcceleratedIniFile::TAcceleratedIniFile;

    // Throws EIniWriteError ("Unable to write to <file>") when the file cannot
    // be changed; memory then stays as it was.
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;
    void EraseSection(const std::string& section) override;
    void DeleteKey(const std::string& section, const std::string& key) override;
    // Each write went to the file when it was made; the file is never
    // rewritten whole, so this does nothing.
    void UpdateFile() override;
};

} // namespace gs
