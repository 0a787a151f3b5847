/*
 * Checks the MZ and NE headers of an NE file's bytes, then walks its resource table. It keeps the
 * icon and group icon entries, with their offsets and lengths scaled by the alignment shift, and
 * collects the length-prefixed name strings that follow the table. Parse must run before Data or
 * FindIcon, because both read the span, entries and identifier index it leaves. Any structure that
 * falls outside the file makes Parse throw EICLReadError.
 */
#include "core/icons/NeResourceReader.h"

#include "core/icons/IconLibraryErrors.h"

namespace gs {

namespace {

constexpr std::size_t TypeBlockHeaderSize = 8;
constexpr std::size_t ResourceEntrySize = 12;
// Fields of the NE header read here reach up to offset 0x28.
constexpr std::size_t NeHeaderNeeded = 0x28;
// Shifts past this would scale 16-bit fields beyond any file that can exist.
constexpr std::uint16_t LargestAlignmentShift = 24;

} // namespace

void TNeResourceTable::Parse(TByteSpan bytes)
{
    FBytes = bytes;
    FIcons.clear();
    FIconIndex.clear();
    FGroupIcons.clear();
    FNameStrings.clear();
    const std::uint64_t size = bytes.size();

    // Sixty-four bytes guarantee that the 32-bit NE header offset at byte 60 can be read.
    if (size < 64 || bytes[0] != 'M' || bytes[1] != 'Z')
        throw EICLReadError(IclMessages::NotValidIcl);
    FNeOffset = PeekU32(bytes, 60);
    // An NE header offset below 60 is refused, as it would start inside the MZ header fields read
    // above.
    if (FNeOffset < 60 || !RangeInside(FNeOffset, 2, size))
        throw EICLReadError(IclMessages::InvalidOffset);
    if (bytes[FNeOffset] != 'N' || bytes[FNeOffset + 1] != 'E' ||
        !RangeInside(FNeOffset, NeHeaderNeeded, size))
        throw EICLReadError(IclMessages::InvalidHeader);
    // Both table offsets are relative to the NE header, not to the file; zero in either means that
    // table is absent.
    const std::uint16_t resourceTable = PeekU16(bytes, FNeOffset + 0x24);
    const std::uint16_t residentNames = PeekU16(bytes, FNeOffset + 0x26);
    if (resourceTable == 0)
        throw EICLReadError(IclMessages::NoResources);
    if (residentNames == 0)
        throw EICLReadError(IclMessages::NoNamesTable);
    // Widened to 64 bits so a large NE offset plus a 16-bit table offset cannot wrap.
    FResourceTableOffset = std::uint64_t{FNeOffset} + resourceTable;
    FResidentNameTableOffset = std::uint64_t{FNeOffset} + residentNames;

    std::uint64_t at = FResourceTableOffset;
    if (!RangeInside(at, 2, size))
        throw EICLReadError("The resource table lies outside the file");
    // Entry offsets and lengths are stored in units of 1 << shift bytes: with shift 4, a stored
    // offset of 0x20 means file offset 0x200.
    FAlignmentShift = PeekU16(bytes, at);
    if (FAlignmentShift > LargestAlignmentShift)
        throw EICLReadError(std::string(IclMessages::ResourceTableError) + ": alignment shift " +
                            std::to_string(FAlignmentShift) + " is too large");
    at += 2;
    // A library of icons without images has an icon block with no entries;
    // only a missing block is an error.
    bool iconBlock = false;
    bool groupBlock = false;
    // Each type block is an 8-byte header whose first word is the type and second the count,
    // followed by count 12-byte entries; a type word of zero ends the table.
    for (;;) {
        if (!RangeInside(at, 2, size))
            throw EICLReadError("The resource table runs past the end of the file");
        const std::uint16_t type = PeekU16(bytes, at);
        if (type == 0) {
            at += 2;
            break;
        }
        if (!RangeInside(at, TypeBlockHeaderSize, size))
            throw EICLReadError("The resource table runs past the end of the file");
        const std::uint16_t count = PeekU16(bytes, at + 2);
        at += TypeBlockHeaderSize;
        // Checked against the file before any entry is read, so a count of 65535 is refused at
        // once instead of being read past the end.
        if (!RangeInside(at, std::uint64_t{count} * ResourceEntrySize, size))
            throw EICLReadError("The resource table declares " + std::to_string(count) +
                                " resources of one type, more than the file holds");
        std::vector<TNeResourceEntry>* keep =
            type == NeTypeIcon ? &FIcons : type == NeTypeGroupIcon ? &FGroupIcons : nullptr;
        iconBlock = iconBlock || type == NeTypeIcon;
        groupBlock = groupBlock || type == NeTypeGroupIcon;
        for (std::uint16_t i = 0; keep != nullptr && i < count; ++i) {
            const std::uint64_t entry = at + std::uint64_t{i} * ResourceEntrySize;
            // Each entry holds offset, length, flags and identifier as 16-bit words; only offset
            // and length are scaled.
            keep->push_back({std::uint64_t{PeekU16(bytes, entry)} << FAlignmentShift,
                             std::uint64_t{PeekU16(bytes, entry + 2)} << FAlignmentShift,
                             PeekU16(bytes, entry + 4), PeekU16(bytes, entry + 6)});
        }
        at += std::uint64_t{count} * ResourceEntrySize;
    }
    // Both blocks must be present, though either may have zero entries.
    if (!iconBlock || !groupBlock)
        throw EICLReadError(IclMessages::ResourceTableError);
    // emplace leaves an existing key alone, so a repeated identifier maps to its first entry in
    // table order.
    for (std::size_t i = 0; i < FIcons.size(); ++i)
        FIconIndex.emplace(FIcons[i].Id, i);

    // The name strings end with a zero length byte; a list cut short by the
    // end of the file keeps the strings that are whole.
    while (at < size && bytes[at] != 0) {
        const std::size_t length = bytes[at];
        // A length byte that runs past the end of the file stops the list and drops only that
        // string.
        if (!RangeInside(at + 1, length, size))
            break;
        const auto* text = reinterpret_cast<const char*>(bytes.data() + at + 1);
        FNameStrings.push_back(AnsiToUtf8(std::string_view(text, length)));
        at += 1 + length;
    }
}

TByteSpan TNeResourceTable::Data(const TNeResourceEntry& entry) const
{
    if (entry.Offset >= FBytes.size())
        throw EICLReadError("An icon resource lies outside the file");
    // Clamps the length: a 64-byte resource at offset 960 of a 1000-byte file yields its last 40
    // bytes.
    const std::uint64_t available = FBytes.size() - entry.Offset;
    return FBytes.subspan(entry.Offset, entry.Length < available ? entry.Length : available);
}

const TNeResourceEntry* TNeResourceTable::FindIcon(std::uint16_t id) const
{
    const auto found = FIconIndex.find(id);
    return found == FIconIndex.end() ? nullptr : &FIcons[found->second];
}

} // namespace gs
