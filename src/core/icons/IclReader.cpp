/*
 * Reads the icon groups of a 16-bit library held in memory. ReadBytes parses the resource table
 * into FTable, then ReadIcons walks each group-icon resource, checks its 6-byte header and its
 * 14-byte entries, and builds a TICL16IconImage from the icon resource that each entry's id names.
 * Each group becomes a TICL16Icon, added to FIcons under a name from IconNames. Any std::exception
 * while parsing or reading the groups empties FIcons and is rethrown as EIconError. An image that
 * exists but cannot be built is only logged and left out.
 */
#include "core/icons/IconProcessingStorageLibrary.h"

#include "core/base/DebugLog.h"
#include "core/icons/IconDibCodec.h"

#include <algorithm>
#include <cstdio>

namespace gs {

namespace {

constexpr std::size_t GroupHeaderSize = 6;
constexpr std::size_t GroupEntrySize = 14;
// ORed into the 16-bit id read from a group entry before FindIcon looks it up; an id that already
// carries the bit is unchanged.
constexpr std::uint16_t IntegerIdBit = 0x8000;

std::string GroupText(std::size_t index)
{
    // One-based, for messages: index 0 gives "icon group 1".
    return "icon group " + std::to_string(index + 1);
}

} // namespace

// TICL16IconImage ---------------------------------------------------------------

TICL16IconImage::TICL16IconImage(TByteSpan groupEntry, TByteSpan resource)
{
    // Only bytes 0 to 11 are read here: the four single-byte fields, planes, bit count and the
    // 32-bit byte count at offset 8.
    if (groupEntry.size() < 12)
        throw EIconError("its group directory entry is shorter than 12 bytes");
    if (resource.empty())
        throw EIconError("its icon resource is empty");
    const std::uint32_t declared = PeekU32(groupEntry, 8);
    // A declared count of 0, or one larger than the resource, falls back to the whole resource;
    // for example, 744 declared within a 760-byte resource keeps 744 bytes.
    TByteSpan block = declared != 0 && declared <= resource.size() ? resource.first(declared) : resource;
    if (!IsPngData(resource)) {
        // A byte count too small for the rows the bitmap header describes is
        // a writer's mistake; the header wins as far as the resource reaches.
        const TIconDataInfo info = InspectIconData(resource);
        // The block grows to the size the header needs in full, but never past the resource's own
        // length.
        if (info.ColourBytes > block.size())
            block = resource.first(std::min(info.FullBytes, resource.size()));
    }
    const TIconDirEntry entry{groupEntry[0], groupEntry[1], groupEntry[2], groupEntry[3],
                              PeekU16(groupEntry, 4), PeekU16(groupEntry, 6)};
    SetContents(entry, TByteBlock(block.begin(), block.end()));
    // Width and height are set from the group entry after SetContents, so they end as the
    // directory's bytes.
    FEntry.Width = entry.Width;
    FEntry.Height = entry.Height;
}

std::unique_ptr<TIconImage> TICL16IconImage::CreateCopy() const
{
    return std::unique_ptr<TIconImage>(new TICL16IconImage(*this));
}

// T16BitReader ------------------------------------------------------------------

std::string T16BitReader::BaseName() const
{
    return FFileName.stem().string();
}

void T16BitReader::ReadBytes(TByteSpan bytes)
{
    // Cleared first so that icons of an earlier read never mix with this one, and cleared again on
    // failure so that a throw leaves no partly read library.
    FIcons.Clear();
    try {
        FTable.Parse(bytes);
        ReadIcons();
    } catch (const std::exception& error) {
        FIcons.Clear();
        throw EIconError(error.what());
    }
}

std::vector<std::string> T16BitReader::IconNames() const
{
    const std::vector<std::string>& strings = FTable.NameStrings();
    // A leading "ICL" entry, as T16BitWriter writes it, is not an icon's name and is skipped.
    const std::size_t first = !strings.empty() && strings.front() == "ICL" ? 1 : 0;
    const std::size_t groups = FTable.GroupIcons().size();
    // The stored names are used only when there is exactly one per group; otherwise every group
    // gets a generated name. first is 1 only when strings is non-empty, so the subtraction cannot
    // wrap.
    if (strings.size() - first == groups)
        return {strings.begin() + static_cast<std::ptrdiff_t>(first), strings.end()};
    std::vector<std::string> names;
    names.reserve(groups);
    const std::string base = BaseName();
    for (std::size_t i = 0; i < groups; ++i) {
        char number[24];
        // Three-digit, one-based numbers: the eleventh group of "tools.icl" becomes "tools 011".
        std::snprintf(number, sizeof number, "%03zu", i + 1);
        names.push_back(base + " " + number);
    }
    return names;
}

void T16BitReader::ReadIcons()
{
    const std::vector<std::string> names = IconNames();
    const std::vector<TNeResourceEntry>& groups = FTable.GroupIcons();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const TByteSpan group = FTable.Data(groups[i]);
        if (group.size() < GroupHeaderSize)
            throw EICLReadError("The directory of " + GroupText(i) + " is cut short");
        const std::uint16_t reserved = PeekU16(group, 0);
        const std::uint16_t type = PeekU16(group, 2);
        const std::uint16_t count = PeekU16(group, 4);
        if (reserved != 0 || (type != IconResourceType && type != CursorResourceType))
            throw EICLReadError("The directory header of " + GroupText(i) + " is not an icon's");
        // Multiplying in 64 bits keeps count*14 from wrapping; with count 5 the group needs 6+70 =
        // 76 bytes.
        if (!RangeInside(GroupHeaderSize, std::uint64_t{count} * GroupEntrySize, group.size()))
            throw EICLReadError("Truncated directory of " + GroupText(i) + ": " + std::to_string(count) +
                                " entries declared, its resource ends after " +
                                std::to_string((group.size() - GroupHeaderSize) / GroupEntrySize));

        auto icon = std::make_unique<TICL16Icon>(names[i]);
        icon->Images().SetCapacity(count);
        for (std::size_t k = 0; k < count; ++k) {
            const TByteSpan entry = group.subspan(GroupHeaderSize + k * GroupEntrySize, GroupEntrySize);
            // The icon resource id sits at offset 12 of the 14-byte entry.
            const TNeResourceEntry* resource =
                FTable.FindIcon(static_cast<std::uint16_t>(PeekU16(entry, 12) | IntegerIdBit));
            // A missing resource fails the whole library, unlike an image that exists but is
            // malformed.
            if (resource == nullptr)
                throw EICLReadError(IclMessages::IconNotFound);
            // A malformed image costs only itself: it is logged and the group keeps its other
            // images.
            try {
                icon->Images().Add(std::make_unique<TICL16IconImage>(entry, FTable.Data(*resource)));
            } catch (const EIconError& error) {
                DebugMessage("Image " + std::to_string(k + 1) + " of " + GroupText(i) + " in " +
                             FFileName.string() + " left out: " + error.what());
            }
        }
        FIcons.AddIcon(names[i], std::move(icon));
    }
}

} // namespace gs
