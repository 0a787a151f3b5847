#include "core/icons/IconProcessingStorageLibrary.h"

#include "core/base/DebugLog.h"
#include "core/base/FileReading.h"

#include <algorithm>

namespace gs {

// TIconList -------------------------------------------------------------------

TMultiResIcon* TIconList::Icons(std::size_t index) const
{
    return index < FItems.size() ? FItems[index].Icon.get() : nullptr;
}

int TIconList::IndexOf(const std::string& name) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i].Name == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::size_t TIconList::AddIcon(std::string name, std::unique_ptr<TMultiResIcon> icon)
{
    if (name.empty())
        name = std::to_string(FItems.size() + 1);
    FItems.push_back({std::move(name), std::move(icon)});
    return FItems.size() - 1;
}

void TIconList::InsertObject(std::size_t index, std::string name, std::unique_ptr<TMultiResIcon> icon)
{
    const auto at = FItems.begin() + static_cast<std::ptrdiff_t>(std::min(index, FItems.size()));
    FItems.insert(at, {std::move(name), std::move(icon)});
}

void TIconList::Delete(std::size_t index)
{
    if (index < FItems.size())
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
}

// Kinds and the common reader -----------------------------------------------------

TLibraryFileKind DetectLibraryKind(TByteSpan bytes)
{
    if (bytes.size() < 64 || bytes[0] != 'M' || bytes[1] != 'Z')
        return TLibraryFileKind::None;
    const std::uint32_t header = PeekU32(bytes, 60);
    if (!RangeInside(header, 2, bytes.size()))
        return TLibraryFileKind::None;
    if (bytes[header] == 'N' && bytes[header + 1] == 'E')
        return TLibraryFileKind::NE;
    if (bytes[header] == 'P' && bytes[header + 1] == 'E')
        return TLibraryFileKind::PE;
    return TLibraryFileKind::None;
}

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
        FIcons.Clear();
        throw EIconError(error.what());
    }
    LoadFromBytes(fileName, AsBytes(bytes));
}

void TIconLibrary::LoadFromBytes(const std::filesystem::path& fileName, TByteSpan bytes)
{
    FIcons.Clear();
    FKind = DetectLibraryKind(bytes);
    std::unique_ptr<TIconLibraryParser> reader;
    switch (FKind) {
    case TLibraryFileKind::NE:
        reader = std::make_unique<T16BitReader>(fileName);
        break;
    case TLibraryFileKind::PE:
        reader = std::make_unique<T32BitReader>(fileName);
        break;
    case TLibraryFileKind::None:
        throw EIconError(fileName.string() + " is neither an icon library nor a program");
    }
    FFileName = fileName;
    try {
        reader->ReadBytes(bytes);
    } catch (const EIconError& error) {
        throw EIconError(fileName.string() + ": " + error.what());
    }
    if (reader->Icons().Empty())
        throw EIconError(fileName.string() + " holds no icons");
    FIcons = std::move(reader->Icons());
}

void TIconLibrary::SaveToFile(const std::filesystem::path& fileName,
                              const TIconLibraryProgress& progress) const
{
    T16BitWriter(FIcons).SaveToFile(fileName, progress);
}

} // namespace gs
