#include "cli/CliIconFiles.h"

#include "core/base/SafeSave.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <ostream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gs {

namespace {

namespace fs = std::filesystem;

// Room left after a name made from an icon's name for "-<number>-<counter>"
// and an extension, within the 255 bytes a file name may have.
constexpr std::size_t LongestSafeName = 200;

// The bytes of a whole file, mapped rather than read: programs run to
// megabytes of which the icons are a small part, and copying them all costs
// more than decoding the icons. The readers copy what they keep, so the
// mapping lives only while a file is loaded, before anything is written.
// (A file cut short by another program during that time ends the process
// with SIGBUS, as with any program that maps its input.)
class TFileBytes {
public:
    explicit TFileBytes(const std::string& path)
    {
        std::error_code error;
        if (fs::is_directory(path, error))
            throw ECliError(path + " is a folder, not a file");
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw ECliError("cannot open " + path + ": " + std::strerror(errno));
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            const int reason = errno;
            ::close(fd);
            throw ECliError("cannot read " + path + ": " + std::strerror(reason));
        }
        FSize = static_cast<std::size_t>(status.st_size);
        if (FSize > 0) {
            void* data = ::mmap(nullptr, FSize, PROT_READ, MAP_PRIVATE, fd, 0);
            if (data == MAP_FAILED) {
                const int reason = errno;
                ::close(fd);
                throw ECliError("cannot read " + path + ": " + std::strerror(reason));
            }
            FData = static_cast<const std::uint8_t*>(data);
        }
        ::close(fd);
    }
    ~TFileBytes()
    {
        if (FData)
            ::munmap(const_cast<std::uint8_t*>(FData), FSize);
    }
    TFileBytes(const TFileBytes&) = delete;
    TFileBytes& operator=(const TFileBytes&) = delete;

    TByteSpan Bytes() const { return {FData, FSize}; }

private:
    const std::uint8_t* FData = nullptr;
    std::size_t FSize = 0;
};

// The 6-byte header of an .ico or .cur file: reserved 0, type 1 or 2.
std::optional<TIconSourceKind> IconFileKind(TByteSpan bytes)
{
    if (bytes.size() < 4 || PeekU16(bytes, 0) != 0)
        return std::nullopt;
    switch (PeekU16(bytes, 2)) {
    case IconResourceType: return TIconSourceKind::Ico;
    case CursorResourceType: return TIconSourceKind::Cur;
    default: return std::nullopt;
    }
}

bool HasIclExtension(const std::string& path)
{
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension == ".icl";
}

void LoadIconFile(TIconSource& source, TByteSpan bytes)
{
    auto icon = std::make_unique<TMultiResIcon>();
    try {
        icon->LoadFromBytes(bytes);
    } catch (const EIconError& error) {
        throw ECliError(source.Path + ": " + error.what());
    }
    source.Problems = icon->Problems();
    source.Icons.AddIcon(fs::path(source.Path).stem().string(), std::move(icon));
}

void LoadLibraryFile(TIconSource& source, TByteSpan bytes)
{
    std::unique_ptr<TIconLibraryParser> reader;
    switch (DetectLibraryKind(bytes)) {
    case TLibraryFileKind::NE:
        reader = std::make_unique<T16BitReader>(source.Path);
        source.Kind = HasIclExtension(source.Path) ? TIconSourceKind::Icl : TIconSourceKind::Ne;
        break;
    case TLibraryFileKind::PE:
        reader = std::make_unique<T32BitReader>(source.Path);
        source.Kind = TIconSourceKind::Pe;
        break;
    case TLibraryFileKind::None:
        throw ECliError(source.Path + " is not an icon, cursor, icon library or program");
    }
    if (!reader->ReadBytes(bytes))
        throw ECliError(source.Path + ": " + reader->ErrorText());
    source.Icons = std::move(reader->Icons());
}

void Select(TIconSource& source, std::optional<std::size_t> index)
{
    const std::size_t count = source.Icons.Count();
    if (!index) {
        for (std::size_t i = 0; i < count; ++i)
            source.Selected.push_back(i);
        return;
    }
    if (*index >= count) {
        if (count == 0)
            throw ECliError(source.Path + " holds no icons");
        throw ECliError(source.Path + " has " + CountOf(count, "icon") +
                        " (numbered from 0 to " + std::to_string(count - 1) + "); there is no icon " +
                        std::to_string(*index));
    }
    source.Selected.push_back(*index);
}

// Length of the UTF-8 character at the start of `text`, or 0 when it is not
// a well-formed one (overlong forms and surrogates included).
std::size_t Utf8CharLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t least = 0;
    std::uint32_t code = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

int ReportCliFailure(std::string_view command, const std::exception& error, std::ostream& err)
{
    std::string message = error.what();
    std::replace(message.begin(), message.end(), '\n', ' ');
    err << "glyphsmith-cli " << command << ": " << message << '\n';
    return 1;
}

std::string CountOf(std::size_t count, std::string_view noun)
{
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

TIconFileArgument SplitIconIndex(const std::string& argument)
{
    const std::size_t comma = argument.rfind(',');
    if (comma == std::string::npos || comma + 1 == argument.size() ||
        !std::all_of(argument.begin() + static_cast<std::ptrdiff_t>(comma) + 1, argument.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return {argument, std::nullopt};
    const std::string path = argument.substr(0, comma);
    std::error_code error;
    if (fs::exists(argument, error) && !fs::exists(path, error))
        return {argument, std::nullopt};
    std::size_t index = 0;
    const char* first = argument.data() + comma + 1;
    const char* last = argument.data() + argument.size();
    if (std::from_chars(first, last, index).ec != std::errc())
        index = SIZE_MAX; // more icons than any file can hold: reported as missing
    return {path, index};
}

const char* IconSourceKindName(TIconSourceKind kind)
{
    switch (kind) {
    case TIconSourceKind::Ico: return "ico";
    case TIconSourceKind::Cur: return "cur";
    case TIconSourceKind::Icl: return "icl";
    case TIconSourceKind::Pe: return "pe";
    case TIconSourceKind::Ne: return "ne";
    }
    return "?";
}

TIconSource LoadIconSource(const std::string& argument)
{
    const TIconFileArgument name = SplitIconIndex(argument);
    const TFileBytes file(name.Path);
    TIconSource source;
    source.Path = name.Path;
    const TByteSpan view = file.Bytes();
    if (const auto kind = IconFileKind(view)) {
        source.Kind = *kind;
        LoadIconFile(source, view);
    } else {
        LoadLibraryFile(source, view);
    }
    Select(source, name.Index);
    return source;
}

std::string SafeFileName(const std::string& name)
{
    std::string safe = name;
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7F)
            c = '_';
    }
    if (safe.empty() || safe == "." || safe == "..")
        safe.insert(0, "_");
    if (safe.size() > LongestSafeName) {
        std::size_t length = LongestSafeName;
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
    if (!FFolder.has_filename())
        FFolder = FFolder.parent_path();
    std::error_code error;
    for (fs::path missing = FFolder; !missing.empty() && !fs::exists(fs::symlink_status(missing, error));
         missing = missing.parent_path()) {
        FCreatedFolders.insert(FCreatedFolders.begin(), missing);
        if (missing == missing.parent_path())
            break;
    }
    fs::create_directories(FFolder, error);
    if (error) {
        FCreatedFolders.clear();
        throw ECliError("cannot create the folder " + FFolder.string() + ": " + error.message());
    }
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
    const bool existed = FCreatedFolders.empty() && fs::exists(fs::symlink_status(path, error));
    SaveFileAtomically(path, bytes, TSaveSync::NoFlush);
    if (!existed) {
        const std::lock_guard lock(FNewFilesLock);
        FNewFiles.push_back(path);
    }
}

std::size_t WriteIconFiles(const TIconSource& source, TOutputFolder& folder, std::string_view command,
                           std::ostream& warnings)
{
    TUniqueNames names;
    std::size_t written = 0;
    for (const std::size_t i : source.Selected) {
        const TMultiResIcon& icon = *source.Icons.Icons(i);
        if (icon.Count() == 0) {
            warnings << "glyphsmith-cli " << command << ": warning: " << source.Path << ": icon " << i
                     << " has no image that can be read; no file written for it\n";
            continue;
        }
        const TByteBlock bytes = icon.SaveToBytes();
        const char* extension = icon.ResourceType() == CursorResourceType ? ".cur" : ".ico";
        folder.Write(names.Take(SafeFileName(source.Icons.Names(i)), i) + extension,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ++written;
    }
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
        summary += std::to_string(image.PixelWidth()) + "x" + std::to_string(image.PixelHeight()) + "x" +
                   std::to_string(image.BitCount());
    }
    return summary;
}

} // namespace gs
