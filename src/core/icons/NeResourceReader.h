#pragma once

#include "core/icons/BinaryReading.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gs {

// Integer resource types of the NE resource table (bit 15 marks an integer).
inline constexpr std::uint16_t NeTypeIcon = 0x8003;
inline constexpr std::uint16_t NeTypeGroupIcon = 0x800E;

// One 12-byte entry of an NE resource table, with its offset and length
// already scaled by the alignment shift.
struct TNeResourceEntry {
    std::uint64_t Offset = 0;
    std::uint64_t Length = 0;
    std::uint16_t Flags = 0;
    std::uint16_t Id = 0;
};

// The icon resources of a 16-bit executable (NE file) or icon library, read
// from its bytes. Only integer types are kept; RT_ICON and RT_GROUP_ICON
// entries are collected in table order.
class TNeResourceTable {
public:
    // Reads the headers, the resource table and the name strings after it.
    // `bytes` is not copied and must outlive this object. Throws
    // EICLReadError with one of IclMessages, or with a sentence saying which
    // structure lies outside the file.
    void Parse(TByteSpan bytes);

    std::uint16_t AlignmentShift() const { return FAlignmentShift; }
    std::uint32_t NeOffset() const { return FNeOffset; }
    // Offsets of the tables from the start of the file.
    std::uint64_t ResourceTableOffset() const { return FResourceTableOffset; }
    std::uint64_t ResidentNameTableOffset() const { return FResidentNameTableOffset; }
    const std::vector<TNeResourceEntry>& Icons() const { return FIcons; }
    const std::vector<TNeResourceEntry>& GroupIcons() const { return FGroupIcons; }
    // The length-prefixed strings that follow the table, in order, as UTF-8.
    const std::vector<std::string>& NameStrings() const { return FNameStrings; }

    // The bytes of a resource. A block that reaches past the end of the file
    // (alignment padding of the last resource) is cut at the end; throws
    // EICLReadError when it starts outside the file.
    TByteSpan Data(const TNeResourceEntry& entry) const;
    // The RT_ICON entry with the identifier, or nullptr.
    const TNeResourceEntry* FindIcon(std::uint16_t id) const;

private:
    TByteSpan FBytes;
    std::uint16_t FAlignmentShift = 0;
    std::uint32_t FNeOffset = 0;
    std::uint64_t FResourceTableOffset = 0;
    std::uint64_t FResidentNameTableOffset = 0;
    std::vector<TNeResourceEntry> FIcons;
    std::map<std::uint16_t, std::size_t> FIconIndex; // first icon of each identifier
    std::vector<TNeResourceEntry> FGroupIcons;
    std::vector<std::string> FNameStrings;
};

} // namespace gs
