/*
 * Holds the file helpers shared by the CLI commands. LoadIconSource opens an icon container named
 * FILE[,N], decides its kind from its bytes, reads its icons and records which ones are selected.
 * WriteIconFiles saves the selected icons as .ico or .cur files, naming them through SafeFileName
 * and TUniqueNames. TOutputFolder records the folders it creates and the files that did not exist
 * before, and removes them in its destructor unless the folder was committed. A mutex guards those
 * lists when Write is called concurrently. The remaining functions format CLI messages and JSON
 * strings.
 */
#include "cli/CliIconFiles.h"

#include "core/base/FileReading.h"
#include "core/base/FileServices.h"
#include "core/base/SafeSave.h"
#include "core/base/TextCase.h"
#include "core/base/TextEncoding.h"

#include <algorithm>
#include <memory>
#include "cli/CliOutput.h"

namespace gs {

namespace {

namespace fs = std::filesystem;

// Room left after a name made from an icon's name for "-<number>-<counter>"
// and an extension, within the 255 bytes a file name may have.
constexpr std::size_t LongestSafeName = 200;

void LoadAnimationFile(TIconSource& source, TByteSpan bytes)
{
    // The animation is created inside the source first, so a successful load leaves it there for
    // its rates and sequence. A load error is rethrown with the path in front.
    TAnimatedCursor& cursor = source.Animation.emplace();
    try {
        cursor.LoadFromBytes(bytes);
    } catch (const EIconError& error) {
        throw ECliError(source.Path + ": " + error.what());
    }
    source.Icons = AnimatedCursorFrameList(cursor);
}

void Select(TIconSource& source, std::optional<std::size_t> index)
{
    const std::size_t count = source.Icons.Count();
    // Without an index every icon is selected, in order. An empty file then gives an empty
    // selection and no error here.
    if (!index) {
        for (std::size_t i = 0; i < count; ++i)
            source.Selected.push_back(i);
        return;
    }
    if (*index >= count) {
        if (count == 0)
            throw ECliError(source.Path + " holds no icons");
        // Example: with 3 icons and index 5, the message reads "has 3 icons (numbered from 0 to
        // 2); there is no icon 5".
        throw ECliError(source.Path + " has " + CountOf(count, "icon") +
                        " (numbered from 0 to " + std::to_string(count - 1) + "); there is no icon " +
                        std::to_string(*index));
    }
    source.Selected.push_back(*index);
}

} // namespace

int ReportCliFailure(std::string_view command, const std::exception& error, TCliOutput& err)
{
    std::string message = error.what();
    // Line breaks become spaces so that the message stays on one line. Returning 1 lets callers
    // pass the result straight on as the exit code.
    std::replace(message.begin(), message.end(), '\n', ' ');
    err << "glyphsmith-cli " << command << ": " << message << '\n';
    return 1;
}

std::string CountOf(std::size_t count, std::string_view noun)
{
    // Adds "s" unless the count is exactly 1: CountOf(1, "icon") gives "1 icon", and CountOf(0,
    // "icon") gives "0 icons".
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

TIconSource LoadIconSource(const std::string& argument)
{
    TIconSourceName name = TIconSourceName::Parse(argument);
    std::error_code error;
    // A comma can belong to a real file name. When an index was split off, the whole argument
    // exists as a file, and the part before the comma does not, the whole argument is used as the
    // file with no index.
    if (name.Index && fs::exists(argument, error) && !fs::exists(name.File, error))
        name = {argument, std::nullopt};
    // The mapped file lives until the function returns, so view stays valid while the icons are
    // read from it.
    const TMappedFile file(name.File);
    TIconSource source;
    source.Path = name.File;
    const TByteSpan view = file.Bytes();
    auto kind = IconContainerKindOfBytes(view, source.Path);
    // The reader of animated cursors says what is wrong with a damaged one.
    if (!kind && IconContainerKindOfName(source.Path) == TIconContainerKind::Ani)
        kind = TIconContainerKind::Ani;
    if (!kind)
        throw ECliError(source.Path + " is not an icon, cursor, icon library or program");
    source.Kind = *kind;
    const TIconContainerKindInfo& info = IconContainerKindInfo(source.Kind);
    if (!info.CanRead())
        throw ECliError(source.Path + ": " + AsciiLowerCase(info.CaptionWords) + " cannot be read");
    if (source.Kind == TIconContainerKind::Ani) {
        // The animation itself is kept too, for its rates and sequence.
        LoadAnimationFile(source, view);
    } else {
        try {
            source.Icons = info.Read(source.Path, view);
        } catch (const EIconError& failure) {
            throw ECliError(source.Path + ": " + failure.what());
        }
        // For a container that holds a single icon, that icon's problems become the source's
        // problems, which callers print as warnings.
        if (!info.HoldsManyIcons())
            source.Problems = source.Icons.Icons(0)->Problems();
    }
    Select(source, name.Index);
    return source;
}

std::string SafeFileName(const std::string& name)
{
    std::string safe = name;
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        // Slashes and control bytes become '_'. Names that are empty, "." or ".." get a leading
        // '_': "" becomes "_" and ".." becomes "_..".
        if (c == '/' || byte < 0x20 || byte == 0x7F)
            c = '_';
    }
    if (safe.empty() || safe == "." || safe == "..")
        safe.insert(0, "_");
    if (safe.size() > LongestSafeName) {
        std::size_t length = LongestSafeName;
        // Trimming backs up over UTF-8 continuation bytes (10xxxxxx), so a multi-byte character is
        // dropped whole, not cut in two. safe[length] is in range because the size is above 200.
        while (length > 0 && (static_cast<unsigned char>(safe[length]) & 0xC0) == 0x80)
            --length;
        safe.resize(length);
    }
    return safe;
}

std::string TUniqueNames::Take(const std::string& name, std::size_t iconIndex)
{
    const auto taken = [this](const std::string& candidate) { return FTaken.contains(candidate); };
    std::string candidate = name;
    // The first use of a name returns it unchanged. A clash adds "-<iconIndex>", and further
    // clashes add "-2", "-3" and so on. Example: "a" already taken for icon 4 gives "a-4", then
    // "a-4-2". Each result is recorded.
    if (taken(candidate)) {
        const std::string numbered = name + "-" + std::to_string(iconIndex);
        candidate = numbered;
        for (int counter = 2; taken(candidate); ++counter)
            candidate = numbered + "-" + std::to_string(counter);
    }
    FTaken.insert(candidate);
    return candidate;
}

TOutputFolder::TOutputFolder(fs::path folder) : FFolder(std::move(folder))
{
    if (FFolder.empty())
        throw ECliError("no output folder given");
    // A path ending in a separator, such as "out/", has no file name, so it is reduced to "out".
    if (!FFolder.has_filename())
        FFolder = FFolder.parent_path();
    std::error_code error;
    // Walks up from the folder while each path is missing, inserting at the front so the list runs
    // outermost first. symlink_status makes a dangling link count as existing. The loop stops at a
    // root, whose parent is itself.
    for (fs::path missing = FFolder; !missing.empty() && !fs::exists(fs::symlink_status(missing, error));
         missing = missing.parent_path()) {
        FCreatedFolders.insert(FCreatedFolders.begin(), missing);
        if (missing == missing.parent_path())
            break;
    }
    FFolderIsNew = !FCreatedFolders.empty();
    fs::create_directories(FFolder, error);
    if (error) {
        FCreatedFolders.clear();
        throw ECliError("cannot create the folder " + FFolder.string() + ": " + error.message());
    }
    // The path may already exist as something other than a folder.
    if (!fs::is_directory(FFolder, error)) {
        FCreatedFolders.clear();
        throw ECliError(FFolder.string() + " is not a folder");
    }
}

TOutputFolder::~TOutputFolder()
{
    if (FCommitted)
        return;
    std::error_code error;
    // Only files recorded as new are removed. Files that existed before keep the contents written
    // over them.
    for (const fs::path& file : FNewFiles)
        fs::remove(file, error);
    // Innermost first; a folder that is not empty stays.
    for (auto folder = FCreatedFolders.rbegin(); folder != FCreatedFolders.rend(); ++folder)
        fs::remove(*folder, error);
}

void TOutputFolder::Write(const std::string& fileName, std::string_view bytes)
{
    const fs::path path = FFolder / fileName;
    // A folder made by this command held nothing before.
    std::error_code error;
    // In a folder this command created, every file is new, so no check is needed. Files that
    // already existed are not recorded, so a rollback leaves them in place.
    const bool existed = !FFolderIsNew && fs::exists(fs::symlink_status(path, error));
    // A file name with subfolders, such as a theme's size folders, has its missing folders made
    // first, and they are recorded for rollback.
    if (path.parent_path() != FFolder)
        MakeFolders(path.parent_path());
    SaveFileAtomically(path, bytes, TSaveSync::NoFlush);
    if (!existed) {
        const std::lock_guard lock(FListsLock);
        FNewFiles.push_back(path);
    }
}

void TOutputFolder::MakeFolders(const fs::path& folder)
{
    const std::lock_guard lock(FListsLock);
    std::error_code error;
    std::vector<fs::path> missing;
    // Collects the missing folders between the target and FFolder, outermost first, while the lock
    // is held. Appending them keeps the destructor's reverse walk removing inner folders before
    // outer ones.
    for (fs::path at = folder; at != FFolder && !fs::exists(fs::symlink_status(at, error)); at = at.parent_path())
        missing.insert(missing.begin(), at);
    fs::create_directories(folder, error);
    if (error)
        throw EFileError("cannot create the folder " + folder.string() + ": " + error.message());
    FCreatedFolders.insert(FCreatedFolders.end(), missing.begin(), missing.end());
}

std::size_t WriteIconFiles(const TIconSource& source, TOutputFolder& folder, std::string_view command,
                           TCliOutput& warnings)
{
    TUniqueNames names;
    // The frames of an animated cursor are named from the file's stem and the frame number.
    const std::string fileStem = fs::path(source.Path).stem().string();
    std::size_t written = 0;
    for (const std::size_t i : source.Selected) {
        const TMultiResIcon& icon = *source.Icons.Icons(i);
        if (icon.Count() == 0) {
            warnings << "glyphsmith-cli " << command << ": warning: " << source.Path << ": icon " << i
                     << " has no image that can be read; no file written for it\n";
            continue;
        }
        const TByteBlock bytes = icon.SaveToBytes();
        // A cursor resource gets ".cur", and anything else gets ".ico".
        const char* extension = icon.ResourceType() == CursorResourceType ? ".cur" : ".ico";
        // A frame's name tells its rate, which makes a poor file name.
        const std::string name = source.Animation ? fileStem + "-" + std::to_string(i) : source.Icons.Names(i);
        // Names are made unique after sanitising and before the extension is added, so two icons
        // called "x" become "x.ico" and "x-<index>.ico".
        folder.Write(names.Take(SafeFileName(name), i) + extension,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ++written;
    }
    // With no selection the message says the file holds no icons. Otherwise every selected icon
    // was empty.
    if (written == 0)
        throw ECliError(source.Path + (source.Selected.empty() ? " holds no icons" : ": no icon with images to write"));
    return written;
}

std::string JsonString(std::string_view text)
{
    static const char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        std::size_t length = 1;
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += Hex[byte >> 4];
                out += Hex[byte & 0xF];
            } else if (byte < 0x80) {
                out += static_cast<char>(byte);
            } else if ((length = Utf8CharLength(text)) != 0) {
                out.append(text.substr(0, length));
            } else {
                out += "\\ufffd";
                // The test above has set length to 0, so it is reset to 1. Otherwise
                // remove_prefix(0) would loop forever on the same byte.
                length = 1;
            }
        }
        text.remove_prefix(length);
    }
    out += '"';
    return out;
}

std::string FormatSummary(const TMultiResIcon& icon)
{
    std::string summary;
    for (std::size_t i = 0; i < icon.Count(); ++i) {
        const TIconImage& image = *icon.Images().Items(i);
        if (!summary.empty())
            summary += ", ";
        // Each image becomes width x height x bits, separated by ", ", for example "32x32x32,
        // 16x16x8". An icon with no images gives an empty string.
        summary += std::to_string(image.PixelWidth()) + "x" + std::to_string(image.PixelHeight()) + "x" +
                   std::to_string(image.BitCount());
    }
    return summary;
}

} // namespace gs
