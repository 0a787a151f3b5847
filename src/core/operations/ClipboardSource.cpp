/*
 * Looks for the picture of a new icon on the clipboard in three places in turn: the first copied
 * file, text that names an existing file, and a clipboard bitmap. A file that cannot be read as a
 * picture lets the next place be tried. ClipboardOffersPicture checks the same places without
 * reading any file, so it can answer yes when PictureFromClipboard then finds nothing.
 */
#include "core/operations/ClipboardSource.h"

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
    // Empty text, over-long text and text holding a NUL are refused without a file system call;
    // the error_code overload then returns false instead of throwing.
    if (name.empty() || name.size() > MaxPathLength || name.find('\0') != std::string::npos)
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(name, error);
}

} // namespace

ClipboardPictureOrigin PictureFromClipboard(const ClipboardSource& clipboard, TBitmap& picture)
{
    const std::vector<std::string> files = clipboard.FileList();
    // A copied file that is no picture lets the search go on.
    if (!files.empty())
        if (std::optional<TBitmap> read = ReadImageFileIfReadable(files.front())) {
            picture = std::move(*read);
            return ClipboardPictureOrigin::FileList;
        }
    const std::string text(IniText::Trim(clipboard.Text()));
    if (NamesExistingFile(text))
        if (std::optional<TBitmap> read = ReadImageFileIfReadable(text)) {
            picture = std::move(*read);
            return ClipboardPictureOrigin::FileNameText;
        }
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
