#include "core/operations/ClipboardSource.h"

#include "core/base/DebugLog.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/ini/IniText.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace gs {

namespace {

// Longer text is a document, not a path; no file system call is made for it.
constexpr std::size_t MaxPathLength = 4096;

bool NamesExistingFile(const std::string& name)
{
    if (name.empty() || name.size() > MaxPathLength || name.find('\0') != std::string::npos)
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(name, error);
}

// A copied file that is no picture is a normal case here: the clipboard
// is then asked for its next kind of content.
bool ReadPictureFile(const std::string& name, TBitmap& picture)
{
    try {
        picture = ReadImageFile(name);
        return true;
    } catch (const EImageFileError& error) {
        DebugMessage(error.what());
        return false;
    }
}

} // namespace

ClipboardPictureOrigin PictureFromClipboard(const ClipboardSource& clipboard, TBitmap& picture)
{
    const std::vector<std::string> files = clipboard.FileList();
    if (!files.empty() && ReadPictureFile(files.front(), picture))
        return ClipboardPictureOrigin::FileList;
    const std::string text(IniText::Trim(clipboard.Text()));
    if (NamesExistingFile(text) && ReadPictureFile(text, picture))
        return ClipboardPictureOrigin::FileNameText;
    if (TBitmap bitmap; clipboard.GetBitmap(bitmap) && !bitmap.Empty()) {
        picture = std::move(bitmap);
        return ClipboardPictureOrigin::Bitmap;
    }
    return ClipboardPictureOrigin::None;
}

bool ClipboardOffersPicture(const ClipboardSource& clipboard)
{
    if (!clipboard.FileList().empty() || NamesExistingFile(std::string(IniText::Trim(clipboard.Text()))))
        return true;
    TBitmap bitmap;
    return clipboard.GetBitmap(bitmap) && !bitmap.Empty();
}

} // namespace gs
