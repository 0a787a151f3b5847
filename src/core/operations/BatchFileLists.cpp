/*
 * Finds the files a recolouring or skinning batch can take in a folder, and loads a chosen batch
 * into bitmap lists for the checked-entry dialogs. The folder walk uses error codes rather than
 * exceptions, keeps only regular files the filter accepts, and returns full paths sorted by name.
 * TBatchFileLists reads each file into a TBitmapList it owns and adds a checked entry pointing at
 * that list, or records why the file could not be read. An entry is added only after its list is
 * stored, so every entry points into FLists.
 */
#include "core/operations/BatchFileLists.h"

#include "core/base/FileServices.h"
#include "core/icons/BitmapList.h"
#include "core/icons/IconContainerKinds.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/operations/BatchProcessing.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace gs {

namespace fs = std::filesystem;

namespace {

// Returns an empty list when the folder is not a directory or cannot be queried; nothing here
// throws for file-system errors.
std::vector<std::string> FilesOf(const std::string& folder, bool recursive,
                                 const std::function<bool(const std::string&)>& accept)
{
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    // The lambda reuses `error`, so a failed type query on one entry also ends the walk; files
    // gathered so far are kept.
    const auto take = [&](const fs::directory_entry& entry) {
        if (entry.is_regular_file(error) && accept(entry.path().string()))
            files.push_back(entry.path().string());
    };
    // Neither walk follows links to folders.
    if (recursive) {
        for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
             entry.increment(error))
            take(*entry);
    } else {
        for (auto entry = fs::directory_iterator(folder, error); !error && entry != fs::end(entry);
             entry.increment(error))
            take(*entry);
    }
    // Plain string order is byte order, so it is case-sensitive: "Beta.png" sorts before
    // "alpha.png".
    std::sort(files.begin(), files.end());
    return files;
}

bool IsSkinnable(const std::string& name)
{
    const std::optional<TIconContainerKind> kind = IconContainerKindOfName(name);
    // An unknown kind is an empty optional, which equals neither kind, so unrecognised names are
    // refused.
    return kind == TIconContainerKind::Ico || kind == TIconContainerKind::Icl;
}

TBitmapList ReadFormats(const std::string& file)
{
    const std::optional<TIconContainerKind> kind = IconContainerKindOfName(file);
    if (kind == TIconContainerKind::Ico)
        return TBitmapList::CreateFromFile(file);
    // The ",0" suffix selects the library's first icon only.
    if (kind == TIconContainerKind::Icl)
        return TBitmapList::CreateFromFile(file + ",0");
    // Any other file is read as a picture and forced to 32 bits, then stored as a single format
    // named "32".
    auto picture = std::make_unique<TBitmap>(ReadImageFile(file));
    picture->SetPixelFormat(pf32bit);
    TBitmapList list;
    list.AddBitmap("32", std::move(picture));
    return list;
}

} // namespace

std::vector<std::string> RecolourableFilesOf(const std::string& folder, bool recursive)
{
    return FilesOf(folder, recursive, IsRecolourableFile);
}

std::vector<std::string> SkinnableFilesOf(const std::string& folder) { return FilesOf(folder, false, IsSkinnable); }

// A failing file throws before anything is pushed, so it leaves no half-made list or entry behind.
TBatchFileLists::TBatchFileLists(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        try {
            FLists.push_back(std::make_unique<TBitmapList>(ReadFormats(file)));
        } catch (const std::exception& error) {
            // Each line is the path, a colon and the exception text, for example "a.png: bad
            // header".
            FUnreadable.push_back(file + ": " + error.what());
            continue;
        }
        // The entry borrows the list through a raw pointer. This stays valid when FLists grows,
        // because each list lives behind its own unique_ptr. New entries start checked.
        FEntries.push_back({ExtractFileName(file), file, FLists.back().get(), true});
    }
}

TBatchFileLists::~TBatchFileLists() = default;

std::vector<std::string> TBatchFileLists::CheckedFiles() const
{
    std::vector<std::string> files;
    for (const TCheckedBitmapList& entry : FEntries)
        if (entry.Checked)
            files.push_back(entry.FileName);
    return files;
}

} // namespace gs
