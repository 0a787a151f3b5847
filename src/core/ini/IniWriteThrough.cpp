/*
 * Edits the text of an INI file while keeping every untouched line, its break and its comments
 * byte for byte. TModel splits the text once into lines and indexes sections and keys by their
 * folded names. SetValue, EraseSection and DeleteKey only mark lines as replaced or removed, or
 * hang new lines after an anchor line. Text then rebuilds the whole file in one pass through Emit.
 * EditProfileFile ties this to a file: it reads, decodes and edits, then saves in the original
 * encoding only when something changed or the file did not exist.
 */
#include "core/ini/IniWriteThrough.h"

#include "core/base/Exceptions.h"
#include "core/base/FileReading.h"
#include "core/base/SafeSave.h"
#include "core/base/TextCase.h"
#include "core/ini/IniText.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace gs {

namespace {

// Map keys are single-line and ASCII lower case, so lookups ignore case and match the form
// SetValue writes.
std::string Fold(std::string_view text) { return AsciiLowerCase(IniText::OneLine(text)); }

// The break new lines get: the file's first CR LF, LF or CR, else CR LF.
std::string_view ChooseNewLine(std::string_view text)
{
    // VT, FF and the Unicode separators are skipped; text with no CR LF, LF or CR break gets CR
    // LF.
    std::string_view found;
    IniText::ForEachLine(text, [&](std::string_view, std::string_view lineBreak) {
        if (found.empty() && (lineBreak == "\r\n" || lineBreak == "\n" || lineBreak == "\r"))
            found = lineBreak;
    });
    return found.empty() ? std::string_view("\r\n") : found;
}

} // namespace

// The text as a list of lines that edits mark as replaced or removed, plus
// new lines hung after the line they follow, so that the text is rebuilt
// only once however many edits were made.
struct TIniTextEditor::TModel {
    struct TLine {
        std::string_view Original; // without its break
        std::string_view Break;    // empty for the last line when it has none
        std::string Replacement;
        bool Replaced = false;
        bool Removed = false;
        bool IsNew = false;        // always written with NewLine
        std::vector<int> After;    // new lines that follow this one
    };
    // A section may occur in several blocks; readers see its first block
    // only, so values are set there, while removals clear every block.
    struct TSection {
        int Blocks = 0;
        int SecondBlock = INT_MAX; // header line of the second block
        std::vector<int> Lines;    // every line of every block, new ones included
        std::unordered_map<std::string, std::vector<int>> Keys; // key lines in file order
        int Anchor = -1;           // new keys follow this line
    };

    std::string Source;
    std::size_t EditableEnd = 0; // a NUL ends what readers see; the rest is kept as it is
    std::vector<TLine> Lines;
    int OriginalCount = 0;
    std::vector<int> AtEnd;      // headers of sections added at the end
    std::unordered_map<std::string, TSection> Sections;
    std::string NewLine;
    bool Changed = false;

    explicit TModel(std::string text);
    int AddLine(std::string content);
    std::string_view Content(int index) const;
    void Emit(int index, std::string& out, bool& pendingBreak) const;
};

TIniTextEditor::TModel::TModel(std::string text) : Source(std::move(text))
{
    // ForEachLine stops at a NUL, so EditableEnd is its offset. The lines are views into Source,
    // which must stay unchanged for the life of the model.
    EditableEnd = IniText::ForEachLine(Source, [&](std::string_view content, std::string_view lineBreak) {
        TLine line;
        line.Original = content;
        line.Break = lineBreak;
        Lines.push_back(std::move(line));
    });
    OriginalCount = static_cast<int>(Lines.size());
    NewLine = std::string(ChooseNewLine(std::string_view(Source).substr(0, EditableEnd)));

    TSection* current = nullptr;
    bool firstBlock = false;
    // A section's Lines collects its header and every line up to the next header, blank and
    // comment lines included, so EraseSection removes them all. Lines before the first header
    // belong to no section and are never touched.
    for (int i = 0; i < OriginalCount; ++i) {
        const std::string_view trimmed = IniText::Trim(Lines[static_cast<std::size_t>(i)].Original);
        std::string_view name;
        if (IniText::ParseSectionHeader(trimmed, name)) {
            current = &Sections[Fold(name)];
            // firstBlock tells whether this header opens the section's first occurrence; only then
            // does the anchor follow the block's lines.
            firstBlock = current->Blocks++ == 0;
            if (current->Blocks == 2)
                current->SecondBlock = i;
            current->Lines.push_back(i);
            if (firstBlock)
                current->Anchor = i;
            continue;
        }
        if (!current)
            continue;
        current->Lines.push_back(i);
        // Blank and ";" lines do not move the anchor, so new keys go after the last other line of
        // the first block, before any trailing blanks or comments.
        if (trimmed.empty() || trimmed[0] == ';')
            continue;
        if (firstBlock)
            current->Anchor = i;
        std::string_view key;
        std::string_view value;
        // Keys from later blocks are collected too, so DeleteKey can remove them all; duplicate
        // keys keep file order.
        if (IniText::ParseKeyLine(trimmed, key, value))
            current->Keys[Fold(key)].push_back(i);
    }
}

// New lines sit at the end of Lines but are written where they hang, through After, never in index
// order. Marking them Replaced makes Content return their text.
int TIniTextEditor::TModel::AddLine(std::string content)
{
    TLine line;
    line.Replacement = std::move(content);
    line.Replaced = true;
    line.IsNew = true;
    Lines.push_back(std::move(line));
    Changed = true;
    return static_cast<int>(Lines.size()) - 1;
}

std::string_view TIniTextEditor::TModel::Content(int index) const
{
    const TLine& line = Lines[static_cast<std::size_t>(index)];
    return line.Replaced ? std::string_view(line.Replacement) : line.Original;
}

// Writes the line unless it is removed, then the lines hung after it, so new lines still appear
// after a removed anchor. Example: for "[a]\r\nx=1" plus key y, "x=1" is written without a break,
// pendingBreak becomes true, and then "\r\n" and "y=2\r\n" follow.
void TIniTextEditor::TModel::Emit(int index, std::string& out, bool& pendingBreak) const
{
    const TLine& line = Lines[static_cast<std::size_t>(index)];
    if (!line.Removed) {
        // The old last line had no break; a line now follows it.
        if (pendingBreak)
            out += NewLine;
        out += Content(index);
        out += line.IsNew ? std::string_view(NewLine) : line.Break;
        pendingBreak = !line.IsNew && line.Break.empty();
    }
    for (const int next : line.After)
        Emit(next, out, pendingBreak);
}

TIniTextEditor::TIniTextEditor(std::string text) : FModel(std::make_unique<TModel>(std::move(text))) {}
TIniTextEditor::~TIniTextEditor() = default;

// Key and value are made single-line first, so any line breaks in them become spaces.
bool TIniTextEditor::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    TModel& model = *FModel;
    const std::string cleanKey = IniText::OneLine(key);
    const std::string cleanValue = IniText::OneLine(value);
    const std::string foldedKey = Fold(key);
    const std::string foldedSection = Fold(section);

    auto found = model.Sections.find(foldedSection);
    // An unknown section gets a header on AtEnd, written after all original lines; the header is
    // the anchor for its keys.
    if (found == model.Sections.end()) {
        found = model.Sections.emplace(foldedSection, TModel::TSection{}).first;
        const int header = model.AddLine("[" + IniText::OneLine(section) + "]");
        model.AtEnd.push_back(header);
        found->second.Lines.push_back(header);
        found->second.Anchor = header;
    }
    TModel::TSection& target = found->second;

    // New lines always join the first block.
    const auto inFirstBlock = [&](int index) { return index >= model.OriginalCount || index < target.SecondBlock; };
    int existing = -1;
    if (const auto keyLines = target.Keys.find(foldedKey); keyLines != target.Keys.end()) {
        const auto first = std::find_if(keyLines->second.begin(), keyLines->second.end(), inFirstBlock);
        if (first != keyLines->second.end())
            existing = *first;
    }
    // Only the first matching line of the first block is rewritten; later duplicates stay. Nothing
    // changes, and false is returned, when that line already reads key=value with the same key
    // spelling and value; a key differing only in case is rewritten.
    if (existing >= 0) {
        std::string_view oldKey;
        std::string_view oldValue;
        if (IniText::ParseKeyLine(IniText::Trim(model.Content(existing)), oldKey, oldValue) &&
            oldKey == cleanKey && oldValue == cleanValue)
            return false;
        TModel::TLine& line = model.Lines[static_cast<std::size_t>(existing)];
        // The rewritten line loses any indentation and the spacing around "=".
        line.Replacement = cleanKey + "=" + cleanValue;
        line.Replaced = true;
        model.Changed = true;
        return true;
    }

    // Pushing onto After keeps order, so several new keys appear in the order they were set.
    // Entering the line in Keys makes a second SetValue of the same key rewrite it in place.
    const int index = model.AddLine(cleanKey + "=" + cleanValue);
    model.Lines[static_cast<std::size_t>(target.Anchor)].After.push_back(index);
    target.Lines.push_back(index);
    target.Keys[foldedKey].push_back(index);
    return true;
}

// Removes the lines of every block, new ones included, and forgets the section, so a later
// SetValue adds it afresh at the end.
bool TIniTextEditor::EraseSection(std::string_view section)
{
    TModel& model = *FModel;
    const auto found = model.Sections.find(Fold(section));
    if (found == model.Sections.end())
        return false;
    for (const int index : found->second.Lines)
        model.Lines[static_cast<std::size_t>(index)].Removed = true;
    model.Sections.erase(found);
    model.Changed = true;
    return true;
}

// Removes every line of the key in every block, while the section and its header stay.
bool TIniTextEditor::DeleteKey(std::string_view section, std::string_view key)
{
    TModel& model = *FModel;
    const auto found = model.Sections.find(Fold(section));
    if (found == model.Sections.end())
        return false;
    const auto keyLines = found->second.Keys.find(Fold(key));
    if (keyLines == found->second.Keys.end())
        return false;
    for (const int index : keyLines->second)
        model.Lines[static_cast<std::size_t>(index)].Removed = true;
    found->second.Keys.erase(keyLines);
    model.Changed = true;
    return true;
}

bool TIniTextEditor::Changed() const { return FModel->Changed; }

// Original lines go first in file order, each followed by what hangs on it, then new sections in
// the order they were added. The bytes from the NUL on are appended unchanged.
std::string TIniTextEditor::Text() const
{
    const TModel& model = *FModel;
    std::string out;
    out.reserve(model.Source.size() + 256);
    bool pendingBreak = false;
    for (int i = 0; i < model.OriginalCount; ++i)
        model.Emit(i, out, pendingBreak);
    for (const int header : model.AtEnd)
        model.Emit(header, out, pendingBreak);
    out.append(model.Source, model.EditableEnd);
    return out;
}

namespace {

[[noreturn]] void ThrowUnableToWrite(const std::string& fileName)
{
    throw EIniWriteError("Unable to write to " + fileName);
}

// Reads the file, lets edit change it and writes it back when it changed.
template <typename Edit>
void EditProfileFile(const std::string& fileName, bool createWhenMissing, Edit&& edit)
{
    if (fileName.empty())
        ThrowUnableToWrite(fileName);
    std::optional<std::string> existing;
    try {
        existing = ReadFileIfExists(fileName);
    } catch (const EFileError&) {
        ThrowUnableToWrite(fileName);
    }
    const bool exists = existing.has_value();
    // Erasing from a missing file does nothing and creates no file; only the writing functions
    // create one.
    if (!exists && !createWhenMissing)
        return;
    // A missing file is edited as empty UTF-8 text without a mark.
    const IniText::TDecoded decoded = IniText::Decode(exists ? std::move(*existing) : std::string());
    // The editor gets the text without a UTF-8 mark; Encode writes the mark back for Utf8WithMark.
    TIniTextEditor editor{std::string(decoded.Text())};
    edit(editor);
    // An existing file is rewritten only when changed, while a missing one is always written.
    if (exists && !editor.Changed())
        return;
    try {
        // Read and write failures both surface as EIniWriteError naming the file.
        SaveFileAtomically(fileName, IniText::Encode(editor.Text(), decoded.Encoding));
    } catch (const EFileError&) {
        ThrowUnableToWrite(fileName);
    }
}

} // namespace

void WriteProfileString(const std::string& fileName, const std::string& section,
                        const std::string& key, const std::string& value)
{
    EditProfileFile(fileName, true, [&](TIniTextEditor& editor) { editor.SetValue(section, key, value); });
}

void WriteProfileStrings(const std::string& fileName, const std::vector<TProfileEntry>& entries)
{
    // All entries go through one editor, so the file is read once and saved at most once.
    EditProfileFile(fileName, true, [&](TIniTextEditor& editor) {
        for (const TProfileEntry& entry : entries)
            editor.SetValue(entry.Section, entry.Key, entry.Value);
    });
}

void EraseProfileSection(const std::string& fileName, const std::string& section)
{
    EditProfileFile(fileName, false, [&](TIniTextEditor& editor) { editor.EraseSection(section); });
}

void DeleteProfileKey(const std::string& fileName, const std::string& section, const std::string& key)
{
    EditProfileFile(fileName, false, [&](TIniTextEditor& editor) { editor.DeleteKey(section, key); });
}

} // namespace gs
