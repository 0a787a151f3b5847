/*
 * Keeps the recent-files list in the settings and remembers the folders of file dialogs. Each
 * entry is three keys sharing an index, read by ReadEntry and removed by EraseEntry.
 * RememberRecentFile rebuilds the whole list from entry 0 on every close and erases the keys after
 * its last entry. Open dialogs start from the [Paths] folder that RememberDialogFolder last stored
 * for the matching type word.
 */
#include "core/app/RecentFiles.h"

#include "core/app/AppSettings.h"
#include "core/app/FolderTable.h"
#include "core/app/SkinManager.h"
#include "core/base/FileServices.h"
#include "core/base/TextCase.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <filesystem>

namespace gs {

namespace {

// Passed as the read default so a missing key can be told apart from a stored value.
const std::string Absent(AbsenceMarker);

std::string Key(const char* prefix, int index) { return prefix + std::to_string(index); }

// A recent entry's file is there: a library icon counts by its library.
bool RecentFileExists(const std::string& path)
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing, so an unreadable path counts as
    // missing; the test runs on the file part that TIconSourceName::Parse returns.
    return !path.empty() && std::filesystem::is_regular_file(TIconSourceName::Parse(path).File, error);
}

std::optional<TRecentFile> ReadEntry(const TCustomIniFile& settings, int index)
{
    const std::string name = settings.ReadString(RecentlyUsedSection, Key("Name", index), Absent);
    const std::string file = settings.ReadString(RecentlyUsedSection, Key("File", index), Absent);
    // A missing key and an empty value are treated alike: the entry is incomplete.
    if (name == Absent || file == Absent || name.empty() || file.empty())
        return std::nullopt;
    return TRecentFile{name, file, settings.ReadInteger(RecentlyUsedSection, Key("Type", index), DefaultRecentGlyph)};
}

void EraseEntry(TCustomIniFile& settings, int index)
{
    for (const char* prefix : {"Name", "File", "Type"})
        settings.DeleteKey(RecentlyUsedSection, Key(prefix, index));
}

bool ContainsWord(const std::string& word, std::string_view part) { return word.find(part) != std::string::npos; }

bool IsOneOf(const std::string& word, std::initializer_list<std::string_view> words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

} // namespace

int ReadMaxRecent(const TCustomIniFile& settings)
{
    // Out-of-range counts are pulled in: 25 gives 10 and -3 gives 0.
    return std::clamp(settings.ReadInteger(GeneralSection, "MaxRecent", 4), 0, RecentMenuItems);
}

int RecentGlyphOfKind(int documentKind)
{
    switch (documentKind) {
    case 1: case 2: case 3: return 53;
    case 5: return 55;
    case 6: return 57;
    case 7: return 66;
    case 8: return 67;
    case 9: return 54;
    case 10: return 56;
    case 11: return 58;
    case 12: return 63;
    case 13: return 64;
    // Kinds not listed, 4 among them, take this value.
    default: return 255;
    }
}

std::vector<std::optional<TRecentFile>> LoadRecentList(const TCustomIniFile& settings)
{
    std::vector<std::optional<TRecentFile>> entries;
    const int count = ReadMaxRecent(settings);
    // Incomplete entries stay as empty slots, so each element's position equals its key index and
    // menu number.
    for (int index = 0; index < count; ++index)
        entries.push_back(ReadEntry(settings, index));
    return entries;
}

std::string RecentMenuCaption(int index, const std::string& name) { return "&" + std::to_string(index) + " " + name; }

std::string RecentFileAt(const TCustomIniFile& settings, int index)
{
    const std::string file = settings.ReadString(RecentlyUsedSection, Key("File", index), Absent);
    return file == Absent ? std::string() : file;
}

void RememberRecentFile(TCustomIniFile& settings, const TRecentFile& closed)
{
    std::vector<TRecentFile> list;
    // A closed document whose file is gone is left out, yet the stored list is still rebuilt
    // below.
    if (RecentFileExists(closed.File))
        list.push_back(closed);
    const std::string closedFile = CanonicalDocumentName(closed.File);
    const int count = ReadMaxRecent(settings);
    for (int index = 0; index < count; ++index) {
        const std::optional<TRecentFile> entry = ReadEntry(settings, index);
        // Reading stops at the first incomplete entry; entries after it are dropped and their keys
        // erased below.
        if (!entry)
            break;
        // Entries naming the closed file are skipped even when the closed file itself was not
        // added.
        if (RecentFileExists(entry->File) && CanonicalDocumentName(entry->File) != closedFile)
            list.push_back(*entry);
    }
    // The list can hold MaxRecent + 1 entries: with MaxRecent 10 and a new file it has 11, cut to
    // 10.
    if (list.size() > static_cast<std::size_t>(RecentMenuItems))
        list.resize(RecentMenuItems);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const int n = static_cast<int>(index);
        settings.WriteString(RecentlyUsedSection, Key("Name", n), list[index].Name);
        settings.WriteString(RecentlyUsedSection, Key("File", n), list[index].File);
        settings.WriteInteger(RecentlyUsedSection, Key("Type", n), list[index].Type);
    }
    // Erases up to RecentMenuItems rather than MaxRecent, so entries left over from a larger
    // earlier MaxRecent are cleared too.
    for (int index = static_cast<int>(list.size()); index < RecentMenuItems; ++index)
        EraseEntry(settings, index);
}

TDialogStart PrepareOpenDialog(const TCustomIniFile& settings, const TFolderTable& folders,
                               const std::string& typeWord, const std::string& currentFolder)
{
    const auto recent = [&](const char* key, const std::string& fallback) {
        return settings.ReadString(PathsSection, key, fallback);
    };
    // Only the skin folder falls back to the folder table; the others fall back to the caller's
    // current folder.
    if (typeWord == "uis")
        return {recent("RecentSkinFolder", folders.Path(Folder::VP)), 1};
    if (IsOneOf(typeWord, {"vpa", "zip", "gui", "usz"}))
        return {recent("RecentZipFolder", currentFolder), 2};
    if (typeWord == "bmp")
        return {recent("RecentImageFolder", currentFolder), 3};
    if (typeWord == "ico")
        return {recent("RecentIconFolder", currentFolder), 1};
    return {recent("RecentFolder", currentFolder), 4};
}

void RememberDialogFolder(TCustomIniFile& settings, const std::string& chosenFile, const std::string& typeWord)
{
    std::string word = typeWord;
    if (word.empty()) {
        const std::string extension = ExtractFileExt(chosenFile);
        // The extension comes with its dot, which is stripped; no extension leaves the word empty
        // and the key RecentFolder.
        word = AsciiLowerCase(extension.empty() ? extension : extension.substr(1));
    }
    const char* key = "RecentFolder";
    // A substring test, checked first, so a word such as "uisx" also picks the skin folder.
    if (ContainsWord(word, "uis") || ContainsWord(word, "ssd"))
        key = "RecentSkinFolder";
    else if (IsOneOf(word, {"vpa", "zip", "gui", "usz"}))
        key = "RecentZipFolder";
    else if (IsOneOf(word, {"bmp", "jpg", "jpeg", "jpe", "jif", "jfif", "png", "tga", "gif"}))
        key = "RecentImageFolder";
    else if (word == "ico")
        key = "RecentIconFolder";
    settings.WriteString(PathsSection, key, ExtractFilePath(chosenFile));
}

} // namespace gs
