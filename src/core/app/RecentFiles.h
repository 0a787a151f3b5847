#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gs {

class TCustomIniFile;
class TFolderTable;

// The recent-files list lives in [RecentlyUsed] as "Name"+n (the text shown),
// "File"+n (the path) and "Type"+n (the glyph of the document kind); entry 0
// is the most recent. The menus have ten items for it.
inline constexpr const char* RecentlyUsedSection = "RecentlyUsed";
inline constexpr int RecentMenuItems = 10;
inline constexpr int DefaultRecentGlyph = 116;

struct TRecentFile {
    std::string Name;
    std::string File;
    int Type = DefaultRecentGlyph;
    bool operator==(const TRecentFile&) const = default;
};

// [GENERAL] MaxRecent: how many entries the menus show; default 4, kept within 0..10.
int ReadMaxRecent(const TCustomIniFile& settings);

// The glyph of a document kind in the recent list: kinds 1-3 give 53, 5 55,
// 6 57, 7 66, 8 67, 9 54, 10 56, 11 58, 12 63, 13 64, every other kind
// (icons included) 255.
int RecentGlyphOfKind(int documentKind);

// What the menus show: one element per entry 0 .. MaxRecent - 1; an entry
// whose name or path is missing or empty is std::nullopt (its item hidden).
std::vector<std::optional<TRecentFile>> LoadRecentList(const TCustomIniFile& settings);

// The menu caption of item `index`: "&" + index + " " + name.
std::string RecentMenuCaption(int index, const std::string& name);

// The path of entry `index`; empty when it has none.
std::string RecentFileAt(const TCustomIniFile& settings, int index);

// Puts a closed document at the top of the list: the closed document first
// when its file exists, then the stored entries 0 .. MaxRecent - 1 up to the
// first incomplete one, keeping those whose file exists and which are not
// the same file as the closed document (canonical paths, compared exactly).
// The new list is written from entry 0 and every entry after it is removed,
// so that no file is listed twice. A library icon "lib.icl,3" counts as
// existing when the library exists.
void RememberRecentFile(TCustomIniFile& settings, const TRecentFile& closed);

// Where a file dialog starts and which of its filters is chosen (1-based),
// from the recent folders of [Paths].
struct TDialogStart {
    std::string Folder;
    int FilterIndex = 1;
    bool operator==(const TDialogStart&) const = default;
};

// The start of a file dialog for a type word (lower case): "uis" starts in
// [Paths] RecentSkinFolder (default: folder-table entry VP) with filter 1;
// "vpa", "zip", "gui", "usz" in RecentZipFolder with filter 2; "bmp" in
// RecentImageFolder with filter 3; "ico" in RecentIconFolder with filter 1;
// any other word in RecentFolder with filter 4. Folders other than the skin
// folder default to `currentFolder`.
TDialogStart PrepareOpenDialog(const TCustomIniFile& settings, const TFolderTable& folders,
                               const std::string& typeWord, const std::string& currentFolder);

// Remembers the folder of a chosen file under the key its type word picks:
// the given word, or without one the file's extension (lower case, no dot).
// "uis", "ssd" or a word containing either: RecentSkinFolder; "vpa", "zip",
// "gui", "usz": RecentZipFolder; "bmp", "jpg", "jpeg", "jpe", "jif", "jfif",
// "png", "tga", "gif": RecentImageFolder; "ico": RecentIconFolder; anything
// else: RecentFolder.
void RememberDialogFolder(TCustomIniFile& settings, const std::string& chosenFile, const std::string& typeWord);

} // namespace gs
