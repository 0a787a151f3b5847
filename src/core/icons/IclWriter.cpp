/*
 * Builds a 16-bit icon library in memory from FIcons and hands the bytes to SaveFileAtomically.
 * The layout is a 192-byte header block: an MZ stub that points to an NE header at 128, followed
 * by a resource table of group-icon entries, then icon entries. After the table come a names table
 * that starts with "ICL" and holds one name per group, then every group directory, then every
 * image. Offsets and lengths in the table are 16-bit counts of 2^FAlignmentShift-byte units. So
 * Build first sizes everything and picks the smallest shift that fits, and only then writes. Build
 * runs before the save call, so any EICLReadError it throws leaves the file untouched.
 */
#include "core/icons/IconProcessingStorageLibrary.h"

#include "core/base/SafeSave.h"

#include <algorithm>

namespace gs {

namespace {

constexpr std::size_t HeaderSize = 192;
constexpr std::size_t NeOffset = 128;
constexpr std::size_t ResourceTableRelative = 64;
constexpr std::size_t TypeBlockHeaderSize = 8;
constexpr std::size_t ResourceEntrySize = 12;
constexpr std::size_t GroupHeaderSize = 6;
constexpr std::size_t GroupEntrySize = 14;
// Counts go into 16-bit fields; the limit is checked separately for groups and for images.
constexpr std::size_t MaxResources = 32767;
// Groups and images are both numbered from here, each within its own type block.
constexpr std::uint16_t FirstId = 0x8001;
constexpr std::uint16_t ResourceFlags = 0x1C30;
// 2^15 units of 0xFFFF reach 2 GB, beyond any library worth building in memory.
constexpr std::uint16_t LargestShift = 15;
constexpr std::uint64_t FieldLimit = 0xFFFF;

std::uint64_t AlignUp(std::uint64_t position, std::uint16_t shift)
{
    const std::uint64_t unit = std::uint64_t{1} << shift;
    // Rounds up to a multiple of 2^shift: 258 at shift 4 becomes 272, and a value that is already
    // aligned stays.
    return (position + unit - 1) & ~(unit - 1);
}

// A name as a length-prefixed string: at most 255 bytes, cut where no UTF-8
// character is split.
std::string NameBytes(const std::string& name)
{
    std::size_t length = std::min<std::size_t>(name.size(), 255);
    // Backs up while the byte at the cut is a UTF-8 continuation byte (10xxxxxx), so the kept text
    // ends just before a lead byte. Names of 255 bytes or fewer are kept whole.
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    return name.substr(0, length);
}

struct TPlacedResource {
    std::uint64_t Start = 0;
    std::uint64_t End = 0; // padded
};

// Places groups then images from `dataStart` at the given shift; false when
// an offset or a length does not fit in 16 bits.
bool PlaceResources(std::uint64_t dataStart, std::uint16_t shift, const std::vector<std::uint64_t>& sizes,
                    std::vector<TPlacedResource>& placed)
{
    placed.clear();
    std::uint64_t position = AlignUp(dataStart, shift);
    for (const std::uint64_t size : sizes) {
        const TPlacedResource resource{position, AlignUp(position + size, shift)};
        // Both the start and the padded length are stored in shift units, so each must be at most
        // 0xFFFF once shifted.
        if ((resource.Start >> shift) > FieldLimit || ((resource.End - resource.Start) >> shift) > FieldLimit)
            return false;
        placed.push_back(resource);
        // Each resource starts at the padded end of the one before, so every start stays aligned.
        position = resource.End;
    }
    return true;
}

void AppendEntry(std::string& out, const TPlacedResource& placed, std::uint16_t shift, std::uint16_t id)
{
    AppendU16(out, static_cast<std::uint16_t>(placed.Start >> shift));
    AppendU16(out, static_cast<std::uint16_t>((placed.End - placed.Start) >> shift));
    AppendU16(out, ResourceFlags);
    AppendU16(out, id);
    AppendU32(out, 0); // handle and usage
}

void PadTo(std::string& out, std::uint64_t position)
{
    // Only ever grows here, because each resource's start lies at or after what has been written
    // so far.
    out.resize(position, '\0');
}

} // namespace

std::string T16BitWriter::Build(const TIconLibraryProgress& progress)
{
    const std::size_t groupCount = FIcons.Count();
    if (groupCount == 0)
        throw EICLReadError(IclMessages::NoIcons);
    if (groupCount > MaxResources)
        throw EICLReadError(IclMessages::TooManyIcons);

    std::vector<const TIconImage*> images;
    std::vector<std::uint64_t> sizes; // groups first, then images, in writing order
    std::uint64_t estimatedData = 0;
    for (std::size_t i = 0; i < groupCount; ++i) {
        const TMultiResIcon* icon = FIcons.Icons(i);
        // A null icon is written as a group with no entries.
        const std::size_t count = icon != nullptr ? icon->Count() : 0;
        sizes.push_back(GroupHeaderSize + GroupEntrySize * count);
        estimatedData += GroupHeaderSize;
        for (std::size_t k = 0; k < count; ++k) {
            images.push_back(icon->Images().Items(k));
            // Padding is not counted; this estimate only picks the shift to try first.
            estimatedData += GroupEntrySize + images.back()->Size();
        }
    }
    if (images.size() > MaxResources)
        throw EICLReadError(IclMessages::TooManyImages);
    for (const TIconImage* image : images)
        sizes.push_back(image->Size());

    std::vector<std::string> names{"ICL"};
    for (std::size_t i = 0; i < groupCount; ++i)
        names.push_back(NameBytes(FIcons.Names(i)));
    // Two bytes of alignment shift, one type block per resource kind (an 8-byte header plus 12
    // bytes per entry), and the 2-byte zero that ends the types. For example, one group of two
    // images gives 2+20+32+2 = 56 bytes.
    const std::uint64_t tableSize = 2 + (TypeBlockHeaderSize + ResourceEntrySize * groupCount) +
                                    (TypeBlockHeaderSize + ResourceEntrySize * images.size()) + 2;
    const std::uint64_t namesStart = HeaderSize + tableSize;
    // The names table's offset is stored relative to the NE header, in 16 bits.
    if (namesStart - NeOffset > FieldLimit)
        throw EICLReadError(IclMessages::TablesTooLarge);
    // One byte for the zero after the last name, plus a length byte and the bytes of each name.
    // With names "ICL" and "Star" and 56 table bytes, namesStart is 248 and data starts at
    // 248+1+4+5 = 258.
    std::uint64_t dataStart = namesStart + 1;
    for (const std::string& name : names)
        dataStart += 1 + name.size();

    // The first shift whose 16-bit fields could reach the estimated end of
    // the data; padding can push resources further, so the shift grows until
    // every offset and length really fits.
    FAlignmentShift = 0;
    // For an estimated end of 200000 bytes, 65535 and 131070 are too small, so the search starts
    // at shift 2.
    while (FAlignmentShift < LargestShift && (FieldLimit << FAlignmentShift) < dataStart + estimatedData)
        ++FAlignmentShift;
    std::vector<TPlacedResource> placed;
    // Padding can push the last resource past the estimate, so placement is retried one shift
    // higher until it fits or the largest shift fails.
    while (!PlaceResources(dataStart, FAlignmentShift, sizes, placed)) {
        if (FAlignmentShift == LargestShift)
            throw EICLReadError(IclMessages::DataTooLarge);
        ++FAlignmentShift;
    }

    std::string out(HeaderSize, '\0');
    out.reserve(placed.empty() ? dataStart + 2 : placed.back().End + 2);
    out[0] = 'M';
    out[1] = 'Z';
    PokeU16(out, 60, NeOffset);
    out[126] = 0x49;
    out[127] = 0x4D;
    out[NeOffset] = 'N';
    out[NeOffset + 1] = 'E';
    PokeU16(out, NeOffset + 0x22, ResourceTableRelative); // segment table
    PokeU16(out, NeOffset + 0x24, ResourceTableRelative);
    PokeU16(out, NeOffset + 0x26, static_cast<std::uint16_t>(namesStart - NeOffset));
    PokeU16(out, NeOffset + 0x36, 2); // target system: Windows
    out[NeOffset + 0x3F] = 3;         // expected Windows version 3.0

    // The appends from here must follow the layout tableSize counted, because namesStart and all
    // placements were computed from it.
    AppendU16(out, FAlignmentShift);
    AppendU16(out, NeTypeGroupIcon);
    AppendU16(out, static_cast<std::uint16_t>(groupCount));
    AppendU32(out, 0);
    for (std::size_t i = 0; i < groupCount; ++i)
        AppendEntry(out, placed[i], FAlignmentShift, static_cast<std::uint16_t>(FirstId + i));
    AppendU16(out, NeTypeIcon);
    AppendU16(out, static_cast<std::uint16_t>(images.size()));
    AppendU32(out, 0);
    for (std::size_t k = 0; k < images.size(); ++k)
        AppendEntry(out, placed[groupCount + k], FAlignmentShift, static_cast<std::uint16_t>(FirstId + k));
    // A zero type ends the resource table.
    AppendU16(out, 0);
    for (const std::string& name : names) {
        out.push_back(static_cast<char>(name.size()));
        out += name;
    }
    // A zero-length entry ends the names table.
    out.push_back('\0');

    std::size_t imageIndex = 0;
    for (std::size_t i = 0; i < groupCount; ++i) {
        PadTo(out, placed[i].Start);
        const TMultiResIcon* icon = FIcons.Icons(i);
        const std::size_t count = icon != nullptr ? icon->Count() : 0;
        AppendU16(out, 0);
        AppendU16(out, IconResourceType);
        AppendU16(out, static_cast<std::uint16_t>(count));
        for (std::size_t k = 0; k < count; ++k, ++imageIndex) {
            const TIconDirEntry& entry = images[imageIndex]->Entry();
            out.push_back(static_cast<char>(entry.Width));
            out.push_back(static_cast<char>(entry.Height));
            out.push_back(static_cast<char>(entry.ColourCount));
            out.push_back(static_cast<char>(entry.Reserved));
            AppendU16(out, entry.Planes);
            AppendU16(out, entry.BitCount);
            AppendU32(out, images[imageIndex]->Size());
            // Images are numbered across all groups, matching the ids given in the icon type
            // block.
            AppendU16(out, static_cast<std::uint16_t>(FirstId + imageIndex));
        }
    }
    imageIndex = 0;
    for (std::size_t i = 0; i < groupCount; ++i) {
        const TMultiResIcon* icon = FIcons.Icons(i);
        const std::size_t count = icon != nullptr ? icon->Count() : 0;
        for (std::size_t k = 0; k < count; ++k, ++imageIndex) {
            PadTo(out, placed[groupCount + imageIndex].Start);
            const TByteBlock& data = images[imageIndex]->Data();
            out.append(reinterpret_cast<const char*>(data.data()), data.size());
        }
        // Progress is reported once per group, after all of its images are written.
        if (progress)
            progress(i + 1, groupCount);
    }
    // The file ends at the last resource's padded end, followed by two zero bytes.
    PadTo(out, placed.back().End);
    out.append(2, '\0');
    return out;
}

void T16BitWriter::SaveToFile(const std::filesystem::path& fileName, const TIconLibraryProgress& progress)
{
    SaveFileAtomically(fileName, Build(progress));
}

} // namespace gs
