/*
 * Keeps an INI file in memory as a list of section names, where each name's object is a key list
 * of stored "key=value" lines. A read (ReadBytes or LoadFromStrings) builds a TParseState,
 * registers the existing sections in BeginRead, and feeds every trimmed line to ParseLine, which
 * opens sections through OpenSection and adds key lines to the current one. Later lookups go
 * through FindSection and the key list's own name search, and every change sets the modified flag.
 * SaveFile and GetText turn the content back into lines through VisitContentLines, and TIniFile
 * writes each change to the file on disk before changing memory.
 */
#include "core/ini/AcceleratedIniFile.h"

#include "core/base/FileReading.h"
#include "core/base/SafeSave.h"
#include "core/base/TextCase.h"
#include "core/ini/IniText.h"
#include "core/ini/IniWriteThrough.h"

#include <filesystem>
#include <istream>
#include <sstream>

namespace gs {

namespace {

// A key list starts with room for this many lines.
constexpr int KeyListCapacity = 10;

// The stored form of a key line: key, "=", value. A line without blanks
// around its "=" is that form already and is copied in one piece.
std::string KeyLine(std::string_view line, std::string_view key, std::string_view value)
{
    // The copy is taken only when the key starts at the start of the line and the lengths add up
    // to key, "=", value with nothing between; "a = b" has length 5 against 3 and is rebuilt as
    // "a=b".
    if (key.data() == line.data() && key.size() + 1 + value.size() == line.size())
        return std::string(line);
    std::string stored;
    stored.reserve(key.size() + 1 + value.size());
    stored.append(key).append(1, '=').append(value);
    return stored;
}

// The header of a saved file: cut at every backslash followed by "n".
std::vector<std::string_view> HeaderLines(std::string_view header)
{
    // The separator is the two characters backslash and "n", not a line break: "a\nb" written
    // literally gives "a" and "b". An empty header still gives one empty line.
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t cut = header.find("\\n");
        lines.push_back(header.substr(0, cut));
        if (cut == std::string_view::npos)
            return lines;
        // Skips both characters of the separator, so the next search starts after it.
        header.remove_prefix(cut + 2);
    }
}

// Passes every line of the saved form of the content to sink: each section's
// header, its lines except those beginning with the absence marker, and an
// empty line. Text that would break a line is made one line first, so that a
// value can never add sections or keys to the file.
template <typename Sink>
void VisitContentLines(const TStringList& sections, Sink&& sink)
{
    // The line passed for a broken line is a temporary that lives only for the sink call, so a
    // sink must copy what it keeps.
    auto emit = [&](std::string_view line) {
        if (IniText::HasLineBreak(line))
            sink(std::string_view(IniText::OneLine(line)));
        else
            sink(line);
    };
    for (int s = 0; s < sections.Count(); ++s) {
        emit("[" + sections.Strings(s) + "]");
        // Every section object is a key list created by AddSection, which is what makes this cast
        // hold.
        const auto& keys = static_cast<const TStringList&>(*sections.Objects(s));
        for (int k = 0; k < keys.Count(); ++k) {
            const std::string& line = keys.Strings(k);
            // The comparison is zero only when the line begins with the marker, so those lines are
            // left out of every saved form.
            if (line.compare(0, AbsenceMarker.size(), AbsenceMarker) != 0)
                emit(line);
        }
        // Each section, the last one included, is followed by one empty line.
        sink(std::string_view());
    }
}

} // namespace

// What one read keeps between lines.
struct TAcceleratedIniFile::TParseState {
    // A repeated key replaces the text of its earlier line in place instead of being dropped.
    bool Overwrite = false;
    // Only lines the section had before this read count as earlier occurrences.
    bool KeepDuplicates = false;
    // Set for text from the editor, so that a duplicated section is reported with
    // DebugMessageImportant instead of DebugMessage.
    bool FromEditor = false;
    std::string DisplayName;
    // Section name -> index in Sections, for the header lookups of this read.
    TStringHash KnownSections{2048, true};
    // Key -> line index in the current section: the keys seen so far.
    TStringHash SeenKeys{2048, true};
    // The key list that key lines go into; null before the first header and after a rejected one,
    // and such lines are dropped.
    TStringList* Current = nullptr;

    // Ends the update bracket of the last section filled, so every BeginUpdate is paired even when
    // the read stops early.
    ~TParseState() { SetCurrent(nullptr); }
    // The section being filled is inside an update bracket.
    void SetCurrent(TStringList* keys)
    {
        if (Current)
            Current->EndUpdate();
        Current = keys;
        if (Current)
            Current->BeginUpdate();
    }
};

// The section list is hashed or plain for its whole life. The list is empty here, so both paths
// read the file into nothing; they differ in that AppendFile passes overwrite=true, so a repeated
// key in a section takes its last value, while LoadFromFile keeps the first.
TAcceleratedIniFile::TAcceleratedIniFile(std::string fileName, TIniOptions options)
    : TCustomIniFile(std::move(fileName), options.AllowDuplicateKeys),
      FHashSections(options.HashSections),
      FHashKeys(options.HashKeys),
      FMergeSections(options.MergeSections)
{
    if (FHashSections)
        FSections = std::make_unique<THashedStringList>();
    else
        FSections = std::make_unique<TStringList>();
    if (options.LoadNow)
        LoadFromFile(FFileName);
    else
        AppendFile(FFileName, true);
}

// The delegated constructor gets an empty file name, so its LoadFromFile returns at once and only
// the stream is read.
TAcceleratedIniFile::TAcceleratedIniFile(std::istream& stream, bool hashSections, bool hashKeys)
    : TAcceleratedIniFile(std::string(), TIniOptions{hashSections, hashKeys, true, false, false})
{
    LoadFromStream(stream, false);
}

TAcceleratedIniFile::~TAcceleratedIniFile() = default;

std::string TAcceleratedIniFile::DebugDocumentFileName() const { return FFileName; }

std::string TAcceleratedIniFile::FileNameForMessages() const
{
    // Only the last part of the path appears in the syntax messages.
    return std::filesystem::path(FFileName).filename().string();
}

// --- reading ----------------------------------------------------------------

void TAcceleratedIniFile::Clear() { FSections->Clear(); }

void TAcceleratedIniFile::LoadFromFile(const std::string& fileName)
{
    // Clearing comes first, so a missing file or an empty name leaves an empty list instead of the
    // old content.
    Clear();
    if (fileName.empty())
        return;
    if (std::optional<std::string> bytes = ReadFileIfExists(fileName))
        ReadBytes(std::move(*bytes), false);
}

void TAcceleratedIniFile::AppendFile(const std::string& fileName, bool overwrite)
{
    // The absolute path is only for the log; the error code keeps a failed conversion from
    // throwing.
    std::error_code ignored;
    const std::string fullPath = fileName.empty() ? fileName : std::filesystem::absolute(fileName, ignored).string();
    DebugMessage(this, "Appending: " + fullPath);
    // Nothing is cleared here; the file's sections are added to or merged with the content already
    // held.
    if (fileName.empty())
        return;
    if (std::optional<std::string> bytes = ReadFileIfExists(fileName))
        ReadBytes(std::move(*bytes), overwrite);
}

void TAcceleratedIniFile::LoadFromStream(std::istream& stream, bool overwrite)
{
    std::ostringstream rest;
    // Everything left in the stream is read; a stream that is not good adds nothing and changes
    // nothing.
    if (stream.good())
        rest << stream.rdbuf();
    ReadBytes(std::move(rest).str(), overwrite);
}

void TAcceleratedIniFile::ReadBytes(std::string bytes, bool overwrite)
{
    const IniText::TDecoded decoded = IniText::Decode(std::move(bytes));
    TParseState state;
    // With KeepDuplicates set (duplicate keys allowed), SeenKeys never gets a new key, so every
    // line is added unless a merged section already had that key.
    state.Overwrite = overwrite;
    state.KeepDuplicates = FAllowDuplicateKeys;
    BeginRead(state);
    // Line numbers count from 0 and are used only in syntax messages.
    int lineNumber = 0;
    IniText::ForEachLine(decoded.Text(), [&](std::string_view line, std::string_view) {
        ParseLine(state, IniText::Trim(line), lineNumber++);
    });
}

void TAcceleratedIniFile::LoadFromStrings(const TStrings& lines)
{
    // Text from the editor replaces all content; every key line is kept, and a duplicated section
    // is reported loudly.
    Clear();
    TParseState state;
    state.KeepDuplicates = true;
    state.FromEditor = true;
    BeginRead(state);
    for (std::size_t i = 0; i < lines.size(); ++i)
        ParseLine(state, IniText::Trim(lines[i]), static_cast<int>(i));
}

// Registers the sections that exist before the read. Of several sections of
// one name, a hashed section list finds the last and a plain one the first;
// the lookups of the read follow the same rule.
void TAcceleratedIniFile::BeginRead(TParseState& state) const
{
    state.DisplayName = FileNameForMessages();
    for (int i = 0; i < FSections->Count(); ++i) {
        const std::string& name = FSections->Strings(i);
        if (FHashSections || state.KnownSections.ValueOf(name) < 0)
            state.KnownSections.Add(name, i);
    }
}

void TAcceleratedIniFile::ParseLine(TParseState& state, std::string_view line, int lineNumber)
{
    // The line is already trimmed, so indented comments and lines of blanks are skipped too.
    if (line.empty() || line[0] == ';')
        return;
    std::string_view name;
    if (IniText::ParseSectionHeader(line, name)) {
        OpenSection(state, name, lineNumber);
        return;
    }
    // Key lines before the first header, or under a rejected header, go nowhere.
    if (!state.Current)
        return;
    std::string_view key;
    std::string_view value;
    if (!IniText::ParseKeyLine(line, key, value)) {
        DebugMessage(this, "Syntax error in file : \"" + state.DisplayName + "\" in line(" +
                               std::to_string(lineNumber) + "): \"" + std::string(line) + "\"");
        return;
    }
    // For example, "a=1" then "a=2" in one section: without Overwrite the second line is dropped;
    // with it, the first line becomes "a=2" and keeps its place.
    const int earlier = state.SeenKeys.ValueOf(key);
    if (earlier < 0) {
        const int index = state.Current->Add(KeyLine(line, key, value));
        if (!state.KeepDuplicates)
            state.SeenKeys.Add(key, index);
    } else if (state.Overwrite) {
        state.Current->Put(earlier, KeyLine(line, key, value));
    }
}

void TAcceleratedIniFile::OpenSection(TParseState& state, std::string_view name, int lineNumber)
{
    // Sections that existed before the read, and sections opened during a read without merging,
    // are looked up here.
    const int existing = state.KnownSections.ValueOf(name);
    if (existing < 0) {
        // The count before the add is the new section's index, since AddSection appends.
        const int index = FSections->Count();
        TStringList& keys = AddSection(std::string(name));
        // A merging read looks only at the sections that existed before it,
        // so a section that occurs twice in one merged file becomes two.
        if (!FMergeSections)
            state.KnownSections.Add(name, index);
        state.SetCurrent(&keys);
        // A new section starts with no keys seen, so keys are only compared within one section.
        state.SeenKeys.Clear();
        return;
    }
    // The header continues the section it names, and new lines go after its old ones.
    if (FMergeSections) {
        auto& keys = static_cast<TStringList&>(*FSections->Objects(existing));
        state.SetCurrent(&keys);
        // Entered last to first so that the first line of a repeated key is found.
        std::vector<TStringHash::TEntry> seen;
        for (int i = keys.Count() - 1; i >= 0; --i) {
            // Lines without "=" have no key to enter.
            if (keys.Strings(i).find('=') != std::string::npos)
                seen.push_back({keys.NameOf(i), i});
        }
        state.SeenKeys.Assign(seen);
        return;
    }
    // Without merging, a second header of a known name, whether from this read or from before it,
    // is rejected.
    const std::string message = "Syntax error in file : \"" + state.DisplayName + "\" in line(" +
                                std::to_string(lineNumber) + ") - duplicated section: \"" +
                                std::string(name) + "\"";
    if (state.FromEditor)
        DebugMessageImportant(this, message);
    else
        DebugMessage(this, message);
    // The lines under a rejected header belong to no section and are dropped.
    state.SetCurrent(nullptr);
}

// --- lookups and changes ----------------------------------------------------

TStringList* TAcceleratedIniFile::FindSection(std::string_view name) const
{
    // Of several sections with one name, the one found follows the rule described at BeginRead.
    const int index = FSections->IndexOf(name);
    return index < 0 ? nullptr : static_cast<TStringList*>(FSections->Objects(index));
}

TStringList& TAcceleratedIniFile::AddSection(const std::string& name)
{
    std::unique_ptr<TStringList> keys;
    if (FHashKeys)
        keys = std::make_unique<THashedStringList>();
    else
        keys = std::make_unique<TStringList>();
    // Each new key list starts with room for KeyListCapacity lines.
    keys->Reserve(KeyListCapacity);
    TStringList& added = *keys;
    // The section list takes ownership of the key list, and the returned reference points into it.
    FSections->Add(name, std::move(keys));
    return added;
}

bool TAcceleratedIniFile::SectionExists(const std::string& section) const
{
    return FindSection(section) != nullptr;
}

std::string TAcceleratedIniFile::ReadString(const std::string& section, const std::string& key,
                                            const std::string& defaultValue) const
{
    // An empty section or key name never reaches a lookup.
    if (section.empty() || key.empty())
        return defaultValue;
    const TStringList* keys = FindSection(section);
    if (!keys)
        return defaultValue;
    std::string_view value;
    return keys->FindName(key, value) < 0 ? defaultValue : std::string(value);
}

void TAcceleratedIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // Reading with the marker as default makes an unchanged value a no-op that does not set
    // Modified. A missing key reads as the marker, so it is written unless the value is the marker
    // itself.
    if (section.empty() || key.empty() || ReadString(section, key, std::string(AbsenceMarker)) == value)
        return;
    if (key == AbsenceMarker) {
        DebugMessageImportant(this, "Warning! Trying to add attribute " + std::string(AbsenceMarker));
        return;
    }
    TStringList* keys = FindSection(section);
    if (!keys)
        keys = &AddSection(section);
    std::string line = key + "=" + value;
    // An existing key keeps its position; a new key goes at the end of the section.
    const int index = keys->IndexOfName(key);
    if (index >= 0)
        keys->Put(index, std::move(line));
    else
        keys->Add(std::move(line));
    SetModified();
}

void TAcceleratedIniFile::ReadSection(const std::string& section, TStrings& keys) const
{
    keys.clear();
    // An empty section name gives an empty key list, as does a missing section.
    const TStringList* lines = section.empty() ? nullptr : FindSection(section);
    if (!lines)
        return;
    keys.reserve(static_cast<std::size_t>(lines->Count()));
    for (int i = 0; i < lines->Count(); ++i)
        keys.emplace_back(lines->NameOf(i));
}

void TAcceleratedIniFile::ReadSections(TStrings& sections) const { sections = FSections->ToStrings(); }

void TAcceleratedIniFile::ReadSectionValues(const std::string& section, TStrings& lines) const
{
    lines.clear();
    // These are whole stored lines, lines without a key included.
    if (const TStringList* keys = FindSection(section))
        lines = keys->ToStrings();
}

void TAcceleratedIniFile::EraseSection(const std::string& section)
{
    // When a name repeats, only the section found by IndexOf is removed; an unknown name leaves
    // Modified as it was.
    const int index = FSections->IndexOf(section);
    if (index < 0)
        return;
    FSections->Delete(index);
    SetModified();
}

void TAcceleratedIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    // Names that are empty after trimming are refused before any lookup.
    if (IniText::Trim(section).empty() || IniText::Trim(key).empty())
        return;
    TStringList* keys = FindSection(section);
    if (!keys)
        return;
    const int index = keys->IndexOfName(key);
    if (index >= 0)
        keys->Delete(index);
    // Once the section exists, Modified is set whether or not the key was there.
    SetModified();
}

void TAcceleratedIniFile::WriteSectionValues(const std::string& section, const TStrings& lines)
{
    TStringList* keys = FindSection(section);
    if (!keys)
        keys = &AddSection(section);
    // The lines are stored exactly as given, without the checks of WriteString.
    keys->Assign(lines);
    SetModified();
}

bool TAcceleratedIniFile::CopySection(const std::string& source, const std::string& target)
{
    // Names that differ only in case count as the same section, and nothing is copied.
    if (SameText(source, target))
        return false;
    if (SectionExists(target))
        EraseSection(target);
    TStrings keys;
    ReadSection(source, keys);
    // Goes through the virtual WriteString, so a TIniFile also writes each copied key to disk.
    for (const std::string& key : keys)
        WriteString(target, key, ReadString(source, key, {}));
    return true;
}

void TAcceleratedIniFile::CopySectionValues(const std::string& source, const std::string& target)
{
    TStrings lines;
    // Copies whole lines, including lines without a key and lines beginning with the marker.
    ReadSectionValues(source, lines);
    WriteSectionValues(target, lines);
    SetModified();
}

void TAcceleratedIniFile::SetModified() { FModified = true; }
void TAcceleratedIniFile::ClearModified() { FModified = false; }

void TAcceleratedIniFile::Reload()
{
    Clear();
    LoadFromFile(FFileName);
    // Clearing Modified after reloading discards unsaved changes as a matter of course.
    ClearModified();
}

void TAcceleratedIniFile::SetFileName(const std::string& fileName, bool reload)
{
    FFileName = fileName;
    // Without reload the content stays, and the next save goes to the new name.
    if (reload)
        LoadFromFile(fileName);
}

// --- writing ----------------------------------------------------------------

void TAcceleratedIniFile::GetStrings(TStrings& lines) const
{
    // Lines are appended to what the list already holds.
    VisitContentLines(*FSections, [&](std::string_view line) { lines.emplace_back(line); });
}

std::string TAcceleratedIniFile::GetText(const std::string& header) const
{
    std::string text;
    auto append = [&](std::string_view line) { text.append(line).append(1, '\n'); };
    for (const std::string_view line : HeaderLines(header))
        append(IniText::OneLine(line));
    // An empty line separates the header from the first section; lines end with "\n" here, unlike
    // SaveFile.
    append({});
    VisitContentLines(*FSections, append);
    return text;
}

void TAcceleratedIniFile::UpdateFile()
{
    if (!FModified)
        return;
    // The header is empty, which still gives one empty first line in the file.
    SaveFile(false, {});
    ClearModified();
}

void TAcceleratedIniFile::SaveFile(bool useProfileApi, const std::string& header)
{
    if (!FModified) {
        DebugMessage(this, "No changes! No need to save file: " + FFileName);
        return;
    }
    DebugMessage(this, "File Saved: " + FFileName);
    // Each entry is written separately into the file, as the header describes for useProfileApi.
    if (useProfileApi) {
        // Lines without a key, and those the absence marker keeps out of
        // files, have nothing to write.
        std::vector<TProfileEntry> entries;
        for (int s = 0; s < FSections->Count(); ++s) {
            const auto& keys = static_cast<const TStringList&>(*FSections->Objects(s));
            for (int k = 0; k < keys.Count(); ++k) {
                const std::string& line = keys.Strings(k);
                if (line.find('=') != std::string::npos && line.compare(0, AbsenceMarker.size(), AbsenceMarker) != 0)
                    entries.push_back({FSections->Strings(s), std::string(keys.NameOf(k)), std::string(keys.ValueOf(k))});
            }
        }
        WriteProfileStrings(FFileName, entries);
    } else if (!IniText::Trim(FFileName).empty()) {
        std::string text;
        auto append = [&](std::string_view line) { text.append(line).append("\r\n"); };
        for (const std::string_view line : HeaderLines(header))
            append(IniText::OneLine(line));
        VisitContentLines(*FSections, append);
        SaveFileAtomically(FFileName, text);
    }
    // Reached only when no write threw, so a failed save leaves Modified set.
    ClearModified();
}

// --- TIniFile -----------------------------------------------------------------

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // Names that memory refuses are not written to the file either.
    const bool writable = !section.empty() && !key.empty() && key != AbsenceMarker;
    // The file is written before memory; if it throws, memory is not touched.
    if (writable)
        WriteProfileString(FFileName, section, key, value);
    TAcceleratedIniFile::WriteString(section, key, value);
}

void TIniFile::EraseSection(const std::string& section)
{
    // The file is changed before memory, so a throw leaves memory as it was.
    EraseProfileSection(FFileName, section);
    TAcceleratedIniFile::EraseSection(section);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    // A key that cannot be removed from the file is still removed from
    // memory, as the settings have always done.
    if (!IniText::Trim(section).empty() && !IniText::Trim(key).empty()) {
        try {
            DeleteProfileKey(FFileName, section, key);
        } catch (const EIniWriteError& error) {
            // The failure is only logged, and the removal from memory below still happens.
            DebugMessage(error.what());
        }
    }
    TAcceleratedIniFile::DeleteKey(section, key);
}

// Saves nothing, and leaves Modified as it is.
void TIniFile::UpdateFile() {}

} // namespace gs
