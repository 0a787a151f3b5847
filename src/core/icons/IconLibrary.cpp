/*
 * Keeps named icons in order and loads or saves whole icon libraries. TIconList stores name and
 * icon pairs. TIconLibrary::LoadFromBytes detects the container kind, refuses kinds that hold one
 * icon or cannot be read, and passes the bytes to that kind's reader. Saving always uses
 * T16BitWriter, whatever kind was read.
 */
#include "core/icons/IconProcessingStorageLibrary.h"

#include "core/base/DebugLog.h"
#include "core/base/FileReading.h"
#include "core/base/TextCase.h"

#include <algorithm>

namespace gs {

// TIconList -------------------------------------------------------------------

TMultiResIcon* TIconList::Icons(std::size_t index) const
{
    // An index past the end gives nullptr instead of throwing.
    return index < FItems.size() ? FItems[index].Icon.get() : nullptr;
}

int TIconList::IndexOf(const std::string& name) const
{
    // The search is linear and the match exact and case-sensitive. Among duplicate names the first
    // one wins, and -1 means there is no match.
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i].Name == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::size_t TIconList::AddIcon(std::string name, std::unique_ptr<TMultiResIcon> icon)
{
    // An empty name becomes the 1-based position. For example, an icon added to two items is named
    // "3", even if that name already exists.
    if (name.empty())
        name = std::to_string(FItems.size() + 1);
    FItems.push_back({std::move(name), std::move(icon)});
    return FItems.size() - 1;
}

void TIconList::InsertObject(std::size_t index, std::string name, std::unique_ptr<TMultiResIcon> icon)
{
    // An index past the end appends. The name is kept as given, even if it is empty.
    const auto at = FItems.begin() + static_cast<std::ptrdiff_t>(std::min(index, FItems.size()));
    FItems.insert(at, {std::move(name), std::move(icon)});
}

void TIconList::Delete(std::size_t index)
{
    // An out-of-range index is ignored.
    if (index < FItems.size())
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
}

// The common reader ---------------------------------------------------------------

void TIconLibraryParser::Read()
{
    const std::string bytes = ReadWholeFile(FFileName);
    ReadBytes(AsBytes(bytes));
}

// TIconLibrary ------------------------------------------------------------------

void TIconLibrary::LoadFromFile(const std::filesystem::path& fileName)
{
    std::string bytes;
    try {
        bytes = ReadWholeFile(fileName);
    } catch (const EFileError& error) {
        // Emptied before throwing, so a failed load never leaves the icons of an earlier file
        // behind.
        FIcons.Clear();
        throw EIconError(error.what());
    }
    LoadFromBytes(fileName, AsBytes(bytes));
}

void TIconLibrary::LoadFromBytes(const std::filesystem::path& fileName, TByteSpan bytes)
{
    FIcons.Clear();
    FKind = IconContainerKindOfBytes(bytes, fileName.string());
    if (!FKind || !HoldsManyIcons(*FKind))
        throw EIconError(fileName.string() + " is neither an icon library nor a program");
    const TIconContainerKindInfo& kind = IconContainerKindInfo(*FKind);
    if (!kind.CanRead())
        throw EIconError(fileName.string() + ": " + AsciiLowerCase(kind.CaptionWords) + " cannot be read");
    // Set before the reader runs, so a read that fails afterwards still leaves the new file name.
    FFileName = fileName;
    TIconList icons;
    try {
        icons = kind.Read(fileName, bytes);
    } catch (const EIconError& error) {
        // Reader errors get the file name in front.
        throw EIconError(fileName.string() + ": " + error.what());
    }
    if (icons.Empty())
        throw EIconError(fileName.string() + " holds no icons");
    // The list is replaced only after a read that found icons.
    FIcons = std::move(icons);
}

void TIconLibrary::SaveToFile(const std::filesystem::path& fileName,
                              const TIconLibraryProgress& progress) const
{
    T16BitWriter(FIcons).SaveToFile(fileName, progress);
}

} // namespace gs
