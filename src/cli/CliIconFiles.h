#pragma once

#include "cli/CliOutput.h"
#include "core/base/Exceptions.h"
#include "core/icons/AnimatedCursor.h"
#include "core/icons/IconContainerKinds.h"
#include "core/icons/IconProcessingStorageLibrary.h"

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What the icon commands of glyphsmith-cli share: reading an icon, cursor,
// icon library or program named on the command line, file names made from
// icon names, an output folder that leaves nothing behind on failure, and
// JSON text.
namespace gs {

// A command that cannot do what it was asked; the message is the one line
// the user sees after the command's name.
class ECliError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ECliError"; }
};

// Prints "glyphsmith-cli COMMAND: MESSAGE" on `err` and returns exit code 1.
int ReportCliFailure(std::string_view command, const std::exception& error, TCliOutput& err);

// "1 icon", "2 icons": a count with its noun, for the commands' summaries.
std::string CountOf(std::size_t count, std::string_view noun);

// The icons of one file, as named on the command line.
struct TIconSource {
    std::string Path;
    TIconContainerKind Kind = TIconContainerKind::Ico;
    // Every icon of the file in file order: one for an icon or cursor file
    // (named after the file), every group icon of a library or program,
    // every frame of an animated cursor.
    TIconList Icons;
    // The whole file when it is an animated cursor: its rates and sequence.
    std::optional<TAnimatedCursor> Animation;
    // Positions in Icons that the argument asks for: all, or the one of ",N".
    std::vector<std::size_t> Selected;
    // Images of an icon or cursor file that could not be read and were left out.
    std::vector<std::string> Problems;
};

// Reads FILE or FILE,N (a name whose ",N" ending is part of an existing
// file's name, with no file of the shorter name, stays whole); a file named
// ".ani" is read as an animated cursor whatever its bytes. Throws ECliError
// when the file cannot be read, is not an icon, cursor, animated cursor,
// icon library or program, is damaged, or has no icon N.
TIconSource LoadIconSource(const std::string& argument);

// An icon's name made safe as a file name: '/', NUL and other control
// characters become '_', an empty name, "." and ".." get a '_' in front, and
// a long name is cut (whole UTF-8 characters) to leave room for an extension.
std::string SafeFileName(const std::string& name);

// Gives each icon of one run its own file name: a name already handed out
// gets "-<icon number>" (and a counter if need be) added.
class TUniqueNames {
public:
    std::string Take(const std::string& name, std::size_t iconIndex);

private:
    std::set<std::string> FTaken;
};

// A folder that commands write files into. The folder (and any missing
// parent) is created on construction; unless Commit is called, the
// destructor removes the files written that did not exist before and the
// folders it created, so that a failed command leaves nothing new behind.
class TOutputFolder {
public:
    // Throws ECliError when the folder cannot be created.
    explicit TOutputFolder(std::filesystem::path folder);
    ~TOutputFolder();
    TOutputFolder(const TOutputFolder&) = delete;
    TOutputFolder& operator=(const TOutputFolder&) = delete;

    const std::filesystem::path& Path() const { return FFolder; }
    // Writes one file atomically; a name with '/' makes the folders on its
    // way, which go again on failure like the folder itself. The files are
    // copies that can be made again, so they are not flushed to disk one by
    // one. Several threads may write at once. Throws EFileError when the file
    // cannot be written.
    void Write(const std::string& fileName, std::string_view bytes);
    // Keeps everything written.
    void Commit() { FCommitted = true; }

private:
    void MakeFolders(const std::filesystem::path& folder);

    std::filesystem::path FFolder;
    bool FFolderIsNew = false;
    std::vector<std::filesystem::path> FCreatedFolders; // outermost first
    std::vector<std::filesystem::path> FNewFiles;
    std::mutex FListsLock;
    bool FCommitted = false;
};

// Writes each selected icon that has images as "<name>.ico" (".cur" for a
// cursor) into `folder`, its images byte for byte (names made safe and
// unique; frame N of an animated cursor is "<file name>-N"); icons without
// images are skipped with a warning on `warnings`. Returns the number of
// files written; throws ECliError when there is nothing to write and
// EFileError when a file cannot be written.
std::size_t WriteIconFiles(const TIconSource& source, TOutputFolder& folder, std::string_view command,
                           TCliOutput& warnings);

// `text` as a JSON string with its quotes: quotes, backslashes and control
// characters escaped, bytes that are not UTF-8 written as U+FFFD.
std::string JsonString(std::string_view text);

// The icon's images as "WxHxBITS" items joined by ", " (for listings).
std::string FormatSummary(const TMultiResIcon& icon);

} // namespace gs
