/*
 * Treats paths as plain strings split at PathDelimiter and builds file-system jobs on them with
 * std::filesystem: backups before a save, private work folders in the temporary folder, deleting a
 * folder tree, and wildcard search through folders. The existence and folder checks use
 * symlink_status, so a symbolic link is judged as the link itself and never by what it points to.
 * ListFolder and DeleteFolderTree rely on that to stay inside the folder they are given. Most
 * filesystem calls take an error_code that is then ignored, so a failure there leaves things as
 * they are instead of throwing.
 */
#include "core/base/FileServices.h"

#include "core/base/Exceptions.h"
#include "core/base/TextCase.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

#include <sys/stat.h>

namespace gs {

namespace fs = std::filesystem;

namespace {

// A function-local static is created on first use, so it exists whenever it is first needed;
// atomic increments keep the numbers distinct across threads.
std::atomic<int>& UntitledCounter()
{
    static std::atomic<int> counter = 0;
    return counter;
}

// Enough draws that only a folder full of other people's names stops us.
constexpr int MaxWorkFolderAttempts = 100;
constexpr std::size_t WorkNameLetterCount = 8;

// symlink_status does not follow links, so a dangling link counts as existing, and
// FirstFreeNumberedCopy passes over a name held by such a link.
bool Exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

bool IsRealFolder(const fs::path& path)
{
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() == fs::file_type::directory;
}

// overwrite_existing is what lets the single "~" copy and the last numbered copy be replaced on
// each save; any error is dropped, as BackupBeforeSave promises.
void CopyIgnoringFailure(const std::string& from, const std::string& to)
{
    std::error_code ignored;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ignored);
}

std::string NumberedCopy(const std::string& path, int n) { return path + "~" + std::to_string(n); }

// The first "<path>~n", n >= 1, that does not exist.
std::string FirstFreeNumberedCopy(const std::string& path)
{
    // Gaps are filled first: with a.ico~1 and a.ico~2 present this gives a.ico~3, but with only
    // a.ico~2 present it gives a.ico~1.
    for (int n = 1;; ++n) {
        std::string candidate = NumberedCopy(path, n);
        if (!Exists(candidate))
            return candidate;
    }
}

// While "~count" is absent the copy takes the first free number. Once it exists, with count 3, ~1
// is removed, ~2 becomes ~1, ~3 becomes ~2, and the new copy is written as ~3.
void KeepNumberedCopies(const std::string& path, int count)
{
    if (!Exists(NumberedCopy(path, count))) {
        CopyIgnoringFailure(path, FirstFreeNumberedCopy(path));
        return;
    }
    std::error_code ignored;
    fs::remove(NumberedCopy(path, 1), ignored);
    for (int k = 2; k <= count; ++k)
        fs::rename(NumberedCopy(path, k), NumberedCopy(path, k - 1), ignored);
    CopyIgnoringFailure(path, NumberedCopy(path, count));
}

void KeepCopiesInFolder(const std::string& path, const std::string& backupFolder)
{
    // The backup folder is taken relative to the file's own folder, so "Backup" means a Backup
    // folder beside the file; copies in it are numbered but never rotated or limited by Count.
    const std::string folder = IncludeTrailingPathDelimiter(JoinPath(ExtractFilePath(path), backupFolder));
    std::error_code ignored;
    if (!folder.empty())
        fs::create_directories(folder, ignored);
    CopyIgnoringFailure(path, FirstFreeNumberedCopy(JoinPath(folder, ExtractFileName(path))));
}

struct TFolderEntry {
    std::string Name;
    bool IsFolder = false;
};

// The entries of a folder sorted by name; symbolic links never count as folders.
std::vector<TFolderEntry> ListFolder(const fs::path& folder)
{
    std::vector<TFolderEntry> entries;
    std::error_code error;
    // An error while opening or stepping through the folder ends the listing with what was read so
    // far, so an unreadable folder gives an empty list.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back({it->path().filename().string(), IsRealFolder(it->path())});
    // Sorting by byte value gives the same order whatever order the file system returns.
    std::sort(entries.begin(), entries.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
    return entries;
}

bool IsSkippedName(const std::string& name) { return name.starts_with("~!") || name.starts_with("."); }

// relative grows by one folder name and delimiter per level, giving "sub/a.ico". folder is put in
// front unchanged, so it must already end with a delimiter.
void FindFilesIn(const std::string& folder, const std::string& relative, const std::string& mask,
                 std::vector<std::string>& files, bool recurse, bool fullPaths)
{
    const auto entries = ListFolder(JoinPath(folder, relative));
    // Matches in this folder are appended before any sub-folder is searched, and a folder whose
    // name matches the mask is listed as well.
    for (const auto& entry : entries)
        if (!IsSkippedName(entry.Name) && MatchesMask(entry.Name, mask))
            files.push_back((fullPaths ? folder : std::string()) + relative + entry.Name);
    if (!recurse)
        return;
    // Skipped names are neither listed nor entered, so "~!" work folders and dot folders are left
    // out with all their contents.
    for (const auto& entry : entries)
        if (entry.IsFolder && !IsSkippedName(entry.Name))
            FindFilesIn(folder, relative + entry.Name + PathDelimiter, mask, files, recurse, fullPaths);
}

} // namespace

std::string IncludeTrailingPathDelimiter(const std::string& path)
{
    if (path.empty() || path.back() == PathDelimiter)
        return path;
    return path + PathDelimiter;
}

std::string JoinPath(const std::string& folder, std::string_view name)
{
    // IncludeTrailingPathDelimiter adds no second delimiter, so "a/" and "a" both join with "b" to
    // "a/b".
    return folder.empty() ? std::string(name) : IncludeTrailingPathDelimiter(folder).append(name);
}

std::string ExcludeTrailingPathDelimiter(const std::string& path)
{
    // Every trailing delimiter goes, and a path made only of delimiters, such as "/", becomes
    // empty.
    const auto last = path.find_last_not_of(PathDelimiter);
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string ExtractFilePath(const std::string& path)
{
    const auto slash = path.rfind(PathDelimiter);
    // The delimiter is kept ("/a/b.ico" gives "/a/"), so the result can be put straight in front
    // of a name.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path)
{
    const auto slash = path.rfind(PathDelimiter);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TIconSourceName TIconSourceName::Parse(const std::string& name)
{
    // rfind makes only the last comma count, so "a,b.ico,3" is icon 3 of "a,b.ico".
    const auto comma = name.rfind(',');
    if (comma == std::string::npos || comma + 1 == name.size() ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(comma + 1), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return {name, std::nullopt};
    std::size_t index = 0;
    // With digits only, from_chars fails only when the number exceeds size_t, as in
    // "x,99999999999999999999"; the index then becomes SIZE_MAX instead of a wrapped value.
    if (std::from_chars(name.data() + comma + 1, name.data() + name.size(), index).ec != std::errc())
        index = SIZE_MAX;
    return {name.substr(0, comma), index};
}

std::string ExtractFileExt(const std::string& path)
{
    // The index is stripped first and only the name part is searched: "lib.icl,12" gives ".icl",
    // and "/a.b/c" gives an empty extension because the folder's dot is not looked at.
    const std::string name = ExtractFileName(TIconSourceName::Parse(path).File);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string FileNameWithoutExtension(const std::string& path)
{
    const std::string name = ExtractFileName(TIconSourceName::Parse(path).File);
    const auto dot = name.rfind('.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".ico" gives an empty name.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool SameExtension(const std::string& a, const std::string& b)
{
    // A name without an extension is compared whole, so "README" matches "readme" but not
    // "README.txt".
    const auto extensionOf = [](const std::string& name) {
        const std::string extension = ExtractFileExt(name);
        return extension.empty() ? name : extension;
    };
    return SameText(extensionOf(a), extensionOf(b));
}

std::string LibraryIconName(const std::string& libraryPath, const std::string& iconName)
{
    return FileNameWithoutExtension(TIconSourceName::Parse(libraryPath).File) + " (" + iconName + ")";
}

std::string LibraryIconFileName(const std::string& libraryPath, const std::string& iconName)
{
    // Both parts drop the index on their own, so "/x/tools.dll,2" with "Icon 2" gives "/x/tools
    // (Icon 2).ico".
    return ExtractFilePath(TIconSourceName::Parse(libraryPath).File) + LibraryIconName(libraryPath, iconName) + ".ico";
}

// Pre-increment makes 1 the first number after start-up or after ResetUntitledNumbers.
int NextUntitledNumber() { return ++UntitledCounter(); }

void ResetUntitledNumbers() { UntitledCounter() = 0; }

std::string RandomWorkNameLetters()
{
    // Each thread has its own device; the letters must not be guessable by
    // another user of the shared temporary folder.
    thread_local std::random_device device;
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::string letters(WorkNameLetterCount, 'A');
    for (char& each : letters)
        each = static_cast<char>(letter(device));
    return letters;
}

std::string CreateWorkFolder(const std::string& sourcePath, const std::string& tempFolder,
                             const WorkNameLetterSource& letters)
{
    const std::string baseName = FileNameWithoutExtension(sourcePath) + "_";
    // Each attempt draws new letters; the loop gives up after MaxWorkFolderAttempts names that all
    // exist, or at once on any other mkdir error, such as a missing or unwritable temporary
    // folder.
    for (int attempt = 0; attempt < MaxWorkFolderAttempts; ++attempt) {
        const std::string folder = JoinPath(tempFolder, baseName + letters());
        // mkdir fails on any existing name, a link included, and never
        // follows it: a name somebody made before us is never ours.
        if (::mkdir(folder.c_str(), S_IRWXU) == 0)
            return IncludeTrailingPathDelimiter(folder);
        if (errno != EEXIST)
            break;
    }
    // The same text is thrown whether the names ran out or mkdir failed for another reason; errno
    // is not reported.
    throw EFileError("Unable to create temporary file");
}

void BackupBeforeSave(const std::string& path, const TBackupPolicy& policy)
{
    std::error_code ignored;
    // is_regular_file follows links, so a link to a file is backed up with the file's content,
    // while a folder, a missing path or an error gives no copy.
    if (!fs::is_regular_file(path, ignored))
        return;
    // Style values outside 1 to 3 keep no copy, just as 0 does.
    switch (policy.Style) {
    case 1:
        CopyIgnoringFailure(path, path + "~");
        break;
    case 2:
        // A count below one would let the numbered copies grow without end.
        KeepNumberedCopies(path, std::max(policy.Count, 1));
        break;
    case 3:
        KeepCopiesInFolder(path, policy.Folder);
        break;
    default:
        break;
    }
}

bool DeleteFolderTree(const std::string& path)
{
    // Trailing delimiters are removed first so the link check sees the name itself; a trailing
    // delimiter would make symlink_status resolve the link.
    const std::string folder = ExcludeTrailingPathDelimiter(path);
    // A link given as the folder is not a tree of ours to empty.
    if (folder.empty() || !IsRealFolder(folder))
        return false;
    // ListFolder never marks a link as a folder, so links are removed as files and their targets
    // stay untouched; a child that cannot be removed makes the final remove fail instead of
    // stopping the walk.
    for (const auto& entry : ListFolder(folder)) {
        const std::string child = JoinPath(folder, entry.Name);
        std::error_code ignored;
        if (entry.IsFolder)
            DeleteFolderTree(child);
        else
            fs::remove(child, ignored);
    }
    std::error_code error;
    return fs::remove(folder, error) && !error;
}

bool MatchesMask(std::string_view name, std::string_view mask)
{
    // "*.*" matches every name, even one without a dot, which the general matching below would
    // reject.
    if (mask == "*.*")
        return true;
    const std::string text = AsciiLowerCase(name);
    const std::string pattern = AsciiLowerCase(mask);
    // Greedy matching with one backtrack point: starPattern is the last '*' seen and starText
    // where its match began, and on a mismatch the star takes one more character. For "icon.ico"
    // against "*.ico", the star grows until text position 4 lines up with ".ico".
    std::size_t t = 0, p = 0;
    std::size_t starPattern = std::string::npos, starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starText = t;
        } else if (starPattern != std::string::npos) {
            p = starPattern + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest, so "a*" matches "a"; an empty mask matches only
    // an empty name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

void FindFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& files,
               bool recurse, bool fullPaths)
{
    FindFilesIn(folder, std::string(), mask, files, recurse, fullPaths);
}

} // namespace gs
