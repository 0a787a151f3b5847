#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

inline constexpr char PathDelimiter = '/';

// The path with one trailing delimiter; an empty path stays empty.
std::string IncludeTrailingPathDelimiter(const std::string& path);
// The folder and the name with one delimiter between them; an empty folder
// gives the name alone. Every path made of a folder and a name is made here.
std::string JoinPath(const std::string& folder, std::string_view name);
// The path without trailing delimiters.
std::string ExcludeTrailingPathDelimiter(const std::string& path);
// The folder part of a path, delimiter included; empty when there is none.
std::string ExtractFilePath(const std::string& path);
// The name after the last delimiter.
std::string ExtractFileName(const std::string& path);
// The name of an icon source: a file, or icon N of a library or program
// written "FILE,N". Only decimal digits after the last comma make an index:
// "lib.icl,12" is icon 12 of lib.icl, while "a,b.ico", "x," and "x,-1" are
// plain file names.
struct TIconSourceName {
    std::string File;
    // Absent for a plain file name; an index too large to count is SIZE_MAX,
    // which no file holds.
    std::optional<std::size_t> Index;

    static TIconSourceName Parse(const std::string& name);
};
// The extension of the file name (".ico"), ignoring a library icon index;
// empty when the name has no dot.
std::string ExtractFileExt(const std::string& path);
// The file name without folder and extension ("icon" for "/a/icon.ico").
std::string FileNameWithoutExtension(const std::string& path);

// True when the extensions of both names are equal without regard to case;
// a name without a dot counts as an extension as a whole.
bool SameExtension(const std::string& a, const std::string& b);

// The name of the icon `iconName` taken out of a library or program: the
// library's name without folder and extension, then the icon's name (as the
// library lists it) in brackets: "tools (Icon 2)", "shell32 (Folder)".
std::string LibraryIconName(const std::string& libraryPath, const std::string& iconName);
// The file that receives that icon: the library's folder + LibraryIconName + ".ico".
std::string LibraryIconFileName(const std::string& libraryPath, const std::string& iconName);

// The next number for a new untitled document: 1, 2, 3, ... per process;
// safe from several threads.
int NextUntitledNumber();
// Starts the untitled numbers again at 1.
void ResetUntitledNumbers();

// Eight capital letters from the system's random source; safe from several threads.
std::string RandomWorkNameLetters();
using WorkNameLetterSource = std::function<std::string()>;

// Creates a new work folder for a temporary document standing for `sourcePath`:
// tempFolder + name without extension + "_" + eight capital letters from
// `letters`, readable and writable by its owner only. Creation is atomic: a
// name that exists already (folder, file or link, ours or another user's) is
// never reused, followed or written into; new letters are drawn instead.
// Returns the folder with its trailing delimiter. Throws EFileError "Unable to
// create temporary file" when no folder can be made.
std::string CreateWorkFolder(const std::string& sourcePath, const std::string& tempFolder,
                             const WorkNameLetterSource& letters = RandomWorkNameLetters);

// How copies of a file are kept before it is overwritten ([GENERAL]
// BackupStyle, BackupFolder and BackupCount).
struct TBackupPolicy {
    int Style = 1; // 0 none, 1 one "~" copy, 2 numbered copies beside, 3 numbered copies in a folder
    std::string Folder = "Backup";
    int Count = 10;
};

// Keeps a copy of the existing file `path` as the policy says. Failures of
// copying, renaming or deleting are ignored; a missing file is not copied.
void BackupBeforeSave(const std::string& path, const TBackupPolicy& policy);

// Deletes the folder with everything inside it and returns true when the folder
// itself could be removed. Symbolic links are removed, never followed, so
// nothing outside the folder is touched. An empty path gives false.
bool DeleteFolderTree(const std::string& path);

// True when `name` matches a mask of "*" and "?" wildcards, compared without
// regard to case; "*.*" matches every name.
bool MatchesMask(std::string_view name, std::string_view mask);

// Appends every entry of `folder` (with trailing delimiter) whose name matches
// `mask` to `files`, except names beginning with "~!" (work folders) or ".".
// Entries are given relative to `folder` ("sub/a.ico"), or with `folder` in
// front when `fullPaths`. With `recurse` the sub-folders are searched too
// (symbolic links to folders are not followed). Names of one folder come in
// sorted order; the list itself is neither cleared nor sorted.
void FindFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& files,
               bool recurse, bool fullPaths);

} // namespace gs
