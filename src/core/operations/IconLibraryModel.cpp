/*
 * Keeps an icon library as an ordered list of named entries, each owning its formats, with a
 * modified mark. Load fills the list from a file; Rename, Move, Add and Remove work only when the
 * library can be written as .icl, and set the mark; SaveAs writes the entries as a new library and
 * clears it. EditName, EntryOfDocument and ReloadEntry tie one entry to a document edited on its
 * own, and QuerySave asks about unsaved changes.
 */
#include "core/operations/IconLibraryModel.h"

#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/icons/IconContainerKinds.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/imaging/ImageProcessingResampling.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace gs {

namespace {

// A file of one icon, as the library takes them in (.ico, .cur).
bool IsIconFileName(const std::string& fileName)
{
    const std::optional<TIconContainerKind> kind = IconContainerKindOfName(fileName);
    return kind && IconContainerKindInfo(*kind).View == TIconContainerView::IconDocument;
}

bool SamePath(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (a.empty() || b.empty())
        return false;
    // With the error_code overload, equivalent gives false when either file does not exist, so the
    // comparison of absolute, normalised paths still matches a library that is not on disk.
    if (fs::equivalent(a, b, error))
        return true;
    return fs::absolute(a, error).lexically_normal() == fs::absolute(b, error).lexically_normal();
}

} // namespace

std::pair<int, int> LibraryThumbnailSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {0, 0};
    // The longer side is capped at 64 and the other is scaled in proportion, rounded to nearest by
    // adding half the divisor: 100x30 gives 64 and (64*30*2+100)/200 = 19, so 64x19, while 20x10
    // stays 20x10; std::max keeps a thin side at least one pixel.
    const int longest = std::min(std::max(width, height), 64);
    const auto scaled = [longest](int side, int other) {
        return static_cast<int>((static_cast<long long>(longest) * side * 2 + other) / (2LL * other));
    };
    if (width >= height)
        return {longest, std::max(1, scaled(height, width))};
    return {std::max(1, scaled(width, height)), longest};
}

TBitmap LibraryThumbnail(const TBitmapList& bitmaps)
{
    const TBitmap* best = bitmaps.BestBitmapBelow(65, 65);
    if (best == nullptr || best->Empty())
        return TBitmap(0, 0);
    const auto [width, height] = LibraryThumbnailSize(best->Width(), best->Height());
    TBitmap source = *best;
    // A copy is converted to 32 bits before scaling, so the list's own format is left unchanged.
    source.SetPixelFormat(pf32bit);
    TBitmap thumbnail(width, height);
    ScaleNearest(width, height, source, thumbnail);
    return thumbnail;
}

void TIconLibraryModel::Load(const std::string& fileName, const TLibraryProgress& progress)
{
    // Clearing first means a failed or empty load leaves an empty, unmodified library under the
    // new name, not the previous icons.
    Clear();
    FFileName = fileName;
    FModified = false;
    if (fileName.empty())
        return;
    TIconLibrary library;
    try {
        library.LoadFromFile(fileName);
    } catch (const std::exception& error) {
        // The window reports a library without icons; why it had none goes to the log.
        DebugMessage("Reading the icon library " + fileName + ": " + error.what());
        return;
    }
    TIconList& icons = library.Icons();
    const std::size_t total = icons.Count();
    for (std::size_t index = 0; index < total; ++index) {
        // Each entry owns its formats through a unique_ptr, so pointers handed out by CheckedLists
        // stay valid while entries move or the vector grows.
        auto bitmaps = std::make_unique<TBitmapList>(TBitmapList::CreateFromIcon(*icons.Icons(index)));
        FEntries.push_back({icons.Names(index), std::move(bitmaps)});
        if (progress)
            progress(index + 1, total);
    }
}

void TIconLibraryModel::Clear() { FEntries.clear(); }

// The library is written as an .icl file, so only one can be edited in place.
bool TIconLibraryModel::Editable() const
{
    return FFileName.empty() || IconContainerKindOfName(FFileName) == TIconContainerKind::Icl;
}

void TIconLibraryModel::RequireEditable() const
{
    if (!Editable())
        throw ELibraryReadOnly();
}

void TIconLibraryModel::Rename(std::size_t index, const std::string& name)
{
    RequireEditable();
    TEntry& entry = FEntries.at(index);
    if (entry.Name == name)
        return;
    entry.Name = name;
    FModified = true;
}

std::vector<std::size_t> TIconLibraryModel::Move(const std::vector<std::size_t>& rows, std::size_t target)
{
    RequireEditable();
    // Rows go into a set, so duplicates count once and the order they were given in does not
    // matter.
    const std::set<std::size_t> moving(rows.begin(), rows.end());
    // Nothing moves and an empty list is returned when no row is given, the target is out of range
    // or is itself moving, or any row is out of range.
    if (moving.empty() || target >= FEntries.size() || moving.count(target) != 0 ||
        *moving.rbegin() >= FEntries.size())
        return {};
    // The block goes before the target when the target lies above every moved row, otherwise after
    // it: moving rows {1,2} to target 4 of six entries keeps 0,3,4,5 with insertAt 3, giving
    // 0,3,4,1,2,5 and positions 3 and 4.
    const bool before = target < *moving.begin();
    std::vector<TEntry> moved;
    std::vector<TEntry> kept;
    std::size_t insertAt = 0;
    for (std::size_t index = 0; index < FEntries.size(); ++index) {
        if (moving.count(index) != 0) {
            moved.push_back(std::move(FEntries[index]));
            continue;
        }
        if (index == target)
            insertAt = before ? kept.size() : kept.size() + 1;
        kept.push_back(std::move(FEntries[index]));
    }
    std::vector<std::size_t> positions;
    for (std::size_t n = 0; n < moved.size(); ++n)
        positions.push_back(insertAt + n);
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(insertAt), std::make_move_iterator(moved.begin()),
                std::make_move_iterator(moved.end()));
    FEntries = std::move(kept);
    FModified = true;
    return positions;
}

TLibraryAddResult TIconLibraryModel::Add(const std::vector<std::string>& files)
{
    RequireEditable();
    TLibraryAddResult result;
    result.FirstAdded = FEntries.size();
    for (const std::string& file : files) {
        if (!IsIconFileName(file)) {
            result.Failed.emplace_back(file, "not an icon file");
            continue;
        }
        try {
            auto bitmaps = std::make_unique<TBitmapList>(TBitmapList::CreateFromFile(file));
            if (bitmaps->Empty()) {
                result.Failed.emplace_back(file, "no icon formats could be read");
                continue;
            }
            FEntries.push_back({FileNameWithoutExtension(file), std::move(bitmaps)});
            ++result.AddedCount;
        } catch (const std::exception& error) {
            result.Failed.emplace_back(file, error.what());
        }
    }
    if (result.AddedCount > 0)
        FModified = true;
    return result;
}

void TIconLibraryModel::Remove(const std::vector<std::size_t>& rows)
{
    RequireEditable();
    const std::set<std::size_t> removing(rows.begin(), rows.end());
    // Rows are erased from the highest down, so erasing one does not shift the indices still to be
    // erased; rows past the end are skipped.
    for (auto row = removing.rbegin(); row != removing.rend(); ++row) {
        if (*row >= FEntries.size())
            continue;
        FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(*row));
        FModified = true;
    }
}

void TIconLibraryModel::SaveAs(const std::string& fileName, const TLibraryProgress& progress)
{
    TIconLibrary library;
    for (const TEntry& entry : FEntries)
        library.Icons().AddIcon(entry.Name, entry.Bitmaps->BuildIcon());
    const std::string folder = ExtractFilePath(fileName);
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    library.SaveToFile(fileName, progress);
    // The model takes the new name and counts as saved only once SaveToFile returns; if it throws,
    // both stay as they were.
    FFileName = fileName;
    FModified = false;
}

std::vector<std::string> TIconLibraryModel::ExportIcon(std::size_t index, const std::string& fileName) const
{
    std::unique_ptr<TMultiResIcon> icon = FEntries.at(index).Bitmaps->BuildIcon();
    if (IsWritableIconFileName(fileName))
        return SaveIconToContainer(fileName, std::move(icon));
    icon->SaveToFile(fileName);
    return {};
}

std::string TIconLibraryModel::ProposedLibraryName() const
{
    if (FFileName.empty())
        return "UNDEFINED.icl";
    return ExtractFilePath(FFileName) + FileNameWithoutExtension(FFileName) + ".icl";
}

std::string TIconLibraryModel::ProposedExportName(std::size_t index) const
{
    return LibraryIconFileName(FFileName, FEntries.at(index).Name);
}

std::string TIconLibraryModel::EditName(std::size_t index) const
{
    // The edit name is the library's path, a comma and the index, such as lib.icl,3;
    // EntryOfDocument parses such a name back and ReloadEntry reads from it.
    return FFileName + "," + std::to_string(index);
}

int TIconLibraryModel::EntryOfDocument(const std::string& documentName) const
{
    const TIconSourceName source = TIconSourceName::Parse(documentName);
    // Gives -1 when the name has no index, the index is past the entries, or the path is not this
    // library's.
    if (!source.Index || *source.Index >= FEntries.size() || !SamePath(source.File, FFileName))
        return -1;
    return static_cast<int>(*source.Index);
}

void TIconLibraryModel::ReloadEntry(std::size_t index)
{
    TEntry& entry = FEntries.at(index);
    // The entry's formats are replaced by a newly read list, so pointers taken earlier from
    // CheckedLists for this entry no longer point at its formats.
    entry.Bitmaps = std::make_unique<TBitmapList>(TBitmapList::CreateFromFile(EditName(index)));
}

TCheckedBitmapLists TIconLibraryModel::CheckedLists() const
{
    TCheckedBitmapLists lists;
    for (const TEntry& entry : FEntries)
        lists.push_back({entry.Name, {}, entry.Bitmaps.get(), true});
    return lists;
}

bool TIconLibraryModel::QuerySave(UserPrompt& prompt, TLibrarySaveQuestion origin, const std::function<void()>& save)
{
    if (!FModified)
        return true;
    const bool okCancel = FFileName.empty() && origin == TLibrarySaveQuestion::Edit;
    const std::string name = FFileName.empty() ? ProposedLibraryName() : FFileName;
    const PromptAnswer answer =
        prompt.Ask(FillInText(LocalText(GeneralText::zqSaveUnsavedSkinQuestionText), {name}),
                   LocalText(GeneralText::zqSaveUnsavedSkinQuestionTitle),
                   okCancel ? PromptButtons::OkCancel : PromptButtons::YesNoCancel, PromptIcon::Question);
    switch (answer) {
    case PromptAnswer::Yes:
    case PromptAnswer::Ok:
        save();
        // After saving, returns true only if the save cleared the modified mark, so a save that
        // did not happen stops the caller.
        return !FModified;
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

} // namespace gs
