/*
 * Reads the resource directory of a PE image straight from the file's bytes. The headers give the
 * section table and the directory's RVA, and RvaToOffset turns RVAs into file offsets. The three
 * levels below the root (type, name, language) are walked into per-type lists of resources, each
 * holding the data of its first language and indexed by identifier or by string. Every reader
 * returns false after recording a message through Fail, and Parse turns that into EIconError. A
 * byte budget equal to the directory's size bounds the total bytes read, so overlapping or
 * repeated entries cannot make the walk run long.
 */
#include "core/icons/PeResourceReader.h"

#include "core/icons/IconProcessingMultiResIcon.h"

#include <algorithm>
#include <utility>

namespace gs {

namespace {

constexpr std::uint32_t HighBit = 0x80000000u;
constexpr std::size_t DirectoryHeaderSize = 16;
constexpr std::size_t DirectoryEntrySize = 8;
constexpr std::size_t DataEntrySize = 16;
constexpr std::size_t SectionHeaderSize = 40;

std::string Hex(std::uint64_t value)
{
    static const char* const Digits = "0123456789ABCDEF";
    std::string text;
    do {
        // Emits hex digits from least to most significant: 255 gives "0xFF", and zero still gives
        // "0x0" because the loop body runs once.
        text.insert(text.begin(), Digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

} // namespace

// The readers below stop at the first fault: they record it here and
// return false, and Parse throws it.
bool TPeResources::Fail(std::string text)
{
    FFailure = std::move(text);
    return false;
}

void TPeResources::Parse(TByteSpan bytes)
{
    FBytes = bytes;
    FFailure.clear();
    if (!ReadResources()) {
        // Types read before the failure are dropped, so a failed parse leaves no resources.
        FTypes.clear();
        throw EIconError(FFailure);
    }
}

bool TPeResources::ReadResources()
{
    FSections.clear();
    FTypes.clear();
    FResourceRva = 0;
    FResourceSize = 0;
    if (!ReadHeaders())
        return false;
    // A file without a resource directory is accepted and simply has no types.
    if (FResourceRva == 0 || FResourceSize == 0)
        return true;

    const auto root = RvaToOffset(FResourceRva, DirectoryHeaderSize);
    if (!root)
        return Fail("the resource directory at RVA " + Hex(FResourceRva) + " lies outside the file");
    FRootOffset = *root;
    // Directory structures may fill their section up to its end in the file;
    // the size in the data directory is not trusted to cover them all.
    FDirectorySize = 0;
    // Finds the section holding the root the same way RvaToOffset does, so the end computed here
    // lies at least 16 bytes past FRootOffset and the subtraction cannot wrap.
    for (const TSection& section : FSections) {
        const std::uint64_t span = section.VirtualSize != 0 ? section.VirtualSize : section.RawSize;
        if (FResourceRva >= section.VirtualAddress && FResourceRva - section.VirtualAddress < span) {
            // The directory ends where the section's loaded data, its file data or the file ends,
            // whichever comes first: raw offset 0x400, raw size 0x200, virtual size 0x180 and root
            // 0x420 give 0x160 bytes.
            const std::uint64_t end = std::min<std::uint64_t>(
                {section.RawOffset + std::min<std::uint64_t>(section.RawSize, span), FBytes.size()});
            FDirectorySize = end - FRootOffset;
            break;
        }
    }
    // A root lying in the headers rather than in a section extends to the end of the headers.
    if (FDirectorySize == 0)
        FDirectorySize = std::min<std::uint64_t>(FSizeOfHeaders, FBytes.size()) - FRootOffset;

    // A well-formed directory gives every header, entry, name and data entry
    // bytes of its own, so reading never needs more bytes than the directory
    // holds; entries that overlap or repeat would otherwise multiply the work.
    FBudget = FDirectorySize;
    std::vector<TEntry> types;
    // Offset 0 is the root, whose entries are types; only entries that point to subdirectories are
    // walked.
    if (!ReadDirectory(0, types))
        return false;
    for (const TEntry& entry : types) {
        if (entry.IsDirectory && !ReadType(entry))
            return false;
    }
    return true;
}

bool TPeResources::Spend(std::uint64_t bytes)
{
    // Refuses once the total bytes read would exceed the directory's size.
    if (bytes > FBudget)
        return Fail("the resource directory's entries overlap or repeat");
    FBudget -= bytes;
    return true;
}

bool TPeResources::ReadHeaders()
{
    const std::uint64_t size = FBytes.size();
    if (size < 64 || FBytes[0] != 'M' || FBytes[1] != 'Z')
        return Fail("not an executable: the file does not start with \"MZ\"");
    const std::uint32_t peOffset = PeekU32(FBytes, 60);
    // Twenty-four bytes cover the 4-byte signature and the 20-byte file header read next.
    if (!RangeInside(peOffset, 24, size))
        return Fail("the PE header offset " + Hex(peOffset) + " lies outside the file");
    if (FBytes[peOffset] != 'P' || FBytes[peOffset + 1] != 'E' || FBytes[peOffset + 2] != 0 ||
        FBytes[peOffset + 3] != 0)
        return Fail("no PE signature at offset " + Hex(peOffset));

    const std::uint64_t fileHeader = peOffset + 4u;
    // The section count lies at file header offset 2 and the optional header size at offset 16;
    // the optional header starts right after the 20-byte file header.
    const std::uint16_t sectionCount = PeekU16(FBytes, fileHeader + 2);
    const std::uint16_t optionalSize = PeekU16(FBytes, fileHeader + 16);
    const std::uint64_t optional = fileHeader + 20;
    if (!RangeInside(optional, optionalSize, size))
        return Fail("truncated PE optional header: " + std::to_string(optionalSize) +
                    " bytes declared, file ends after " + std::to_string(size - optional));
    // At least 64 bytes are needed to read the header size field at offset 60.
    if (optionalSize < 64)
        return Fail("PE optional header too short: " + std::to_string(optionalSize) + " bytes");

    std::size_t countField = 0;
    std::size_t directories = 0;
    // The magic word selects PE32 (0x10B) or PE32+ (0x20B), which places the data directory count
    // and the directories 16 bytes later.
    switch (PeekU16(FBytes, optional)) {
    case 0x10B:
        FIs64Bit = false;
        countField = 92;
        directories = 96;
        break;
    case 0x20B:
        FIs64Bit = true;
        countField = 108;
        directories = 112;
        break;
    default:
        return Fail("unknown PE optional header kind " + Hex(PeekU16(FBytes, optional)));
    }
    FSizeOfHeaders = PeekU32(FBytes, optional + 60);
    constexpr std::size_t ResourceDirectory = 2;
    // Each data directory is 8 bytes of RVA and size; the resource directory is the third, at
    // index 2.
    const std::size_t resourceField = directories + 8 * ResourceDirectory;
    // The resource entry is used only when it lies within the declared optional header and the
    // directory count includes it; otherwise FResourceRva stays 0 and the file has no resources.
    if (countField + 4 <= optionalSize && resourceField + 8 <= optionalSize &&
        PeekU32(FBytes, optional + countField) > ResourceDirectory) {
        FResourceRva = PeekU32(FBytes, optional + resourceField);
        FResourceSize = PeekU32(FBytes, optional + resourceField + 4);
    }

    const std::uint64_t sectionTable = optional + optionalSize;
    // Section headers follow the optional header directly, 40 bytes each.
    if (!RangeInside(sectionTable, std::uint64_t{sectionCount} * SectionHeaderSize, size))
        return Fail("truncated section table: " + std::to_string(sectionCount) +
                    " sections declared, file ends after " +
                    std::to_string((size - std::min(size, sectionTable)) / SectionHeaderSize));
    FSections.resize(sectionCount);
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t at = sectionTable + i * SectionHeaderSize;
        // Reads virtual address, virtual size, raw data offset and raw data size from header
        // offsets 12, 8, 20 and 16, matching TSection's field order.
        FSections[i] = {PeekU32(FBytes, at + 12), PeekU32(FBytes, at + 8), PeekU32(FBytes, at + 20),
                        PeekU32(FBytes, at + 16)};
    }
    return true;
}

std::optional<std::uint64_t> TPeResources::RvaToOffset(std::uint32_t rva, std::uint32_t size) const
{
    for (const TSection& section : FSections) {
        // Bytes past the section's virtual size are not part of the loaded
        // image, and bytes past its raw data are not in the file.
        const std::uint64_t span = section.VirtualSize != 0 ? section.VirtualSize : section.RawSize;
        // The first section whose loaded range holds rva decides: with virtual address 0x1000 and
        // raw offset 0x400, rva 0x1010 maps to 0x410. If the range does not fit that section's
        // data or the file, no later section is tried.
        if (rva < section.VirtualAddress || rva - section.VirtualAddress >= span)
            continue;
        const std::uint64_t delta = rva - section.VirtualAddress;
        const std::uint64_t available = std::min<std::uint64_t>(section.RawSize, span);
        if (!RangeInside(delta, size, available) ||
            !RangeInside(std::uint64_t{section.RawOffset} + delta, size, FBytes.size()))
            return std::nullopt;
        return section.RawOffset + delta;
    }
    // Headers are mapped as they stand in the file.
    if (RangeInside(rva, size, std::min<std::uint64_t>(FSizeOfHeaders, FBytes.size())))
        return rva;
    return std::nullopt;
}

bool TPeResources::ReadDirectory(std::uint32_t offset, std::vector<TEntry>& entries)
{
    // offset is relative to the directory root and is checked against the directory's size, not
    // the whole file.
    if (!RangeInside(offset, DirectoryHeaderSize, FDirectorySize))
        return Fail("a resource directory at offset " + Hex(offset) + " lies outside its section");
    const std::uint64_t at = FRootOffset + offset;
    // Named and identifier entries are counted separately at header offsets 12 and 14, and all of
    // them are read as one list.
    const std::uint32_t count = std::uint32_t{PeekU16(FBytes, at + 12)} + PeekU16(FBytes, at + 14);
    const std::uint64_t first = offset + DirectoryHeaderSize;
    if (!RangeInside(first, std::uint64_t{count} * DirectoryEntrySize, FDirectorySize))
        return Fail("truncated resource directory: " + std::to_string(count) +
                    " entries declared, its section ends after " +
                    std::to_string((FDirectorySize - std::min(FDirectorySize, first)) /
                                   DirectoryEntrySize));
    // A directory of 3 entries costs 16 + 3 × 8 = 40 bytes of budget.
    if (!Spend(DirectoryHeaderSize + std::uint64_t{count} * DirectoryEntrySize))
        return false;
    entries.clear();
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = FRootOffset + first + std::uint64_t{i} * DirectoryEntrySize;
        TEntry item;
        if (!ReadEntryName(PeekU32(FBytes, entry), item.Name))
            return false;
        const std::uint32_t target = PeekU32(FBytes, entry + 4);
        item.IsDirectory = (target & HighBit) != 0;
        item.Target = target & ~HighBit;
        entries.push_back(std::move(item));
    }
    return true;
}

bool TPeResources::ReadEntryName(std::uint32_t field, TResourceName& name)
{
    // A clear high bit means the low 16 bits are an integer identifier. A set one gives the
    // root-relative offset of a string with a 16-bit length in UTF-16 units.
    if ((field & HighBit) == 0) {
        name = TResourceName::FromId(static_cast<std::uint16_t>(field & 0xFFFF));
        return true;
    }
    const std::uint32_t offset = field & ~HighBit;
    if (!RangeInside(offset, 2, FDirectorySize))
        return Fail("a resource name at offset " + Hex(offset) + " lies outside its section");
    const std::uint16_t length = PeekU16(FBytes, FRootOffset + offset);
    if (!RangeInside(offset + 2u, 2u * length, FDirectorySize))
        return Fail("a resource name of " + std::to_string(length) +
                    " characters runs past the end of its section");
    // A name of 4 characters costs 2 + 8 = 10 bytes.
    if (!Spend(2u + 2u * length))
        return false;
    name = TResourceName::FromString(Utf16ToUtf8(FBytes.subspan(FRootOffset + offset + 2, 2u * length)));
    return true;
}

bool TPeResources::ReadType(const TEntry& typeEntry)
{
    // Target 0 is the root itself, so reading it again would repeat the walk.
    if (typeEntry.Target == 0)
        return Fail("the resource directory loops: type " + typeEntry.Name.Text() +
                    " refers back to the root");

    std::vector<TEntry> names;
    if (!ReadDirectory(typeEntry.Target, names))
        return false;
    TType type;
    type.Name = typeEntry.Name;
    for (const TEntry& nameEntry : names) {
        // A resource without a language level is not one the platform can find.
        if (!nameEntry.IsDirectory)
            continue;
        // Loops back to the root or to this type's own directory are refused here; longer loops
        // are stopped by the budget.
        if (nameEntry.Target == 0 || nameEntry.Target == typeEntry.Target)
            return Fail("the resource directory loops: resource " + nameEntry.Name.Text() +
                        " refers back to a directory already read");
        TResource resource{nameEntry.Name, std::nullopt};
        if (!ReadFirstLanguage(nameEntry.Target, typeEntry.Target, resource.Data))
            return false;
        const std::size_t position = type.Resources.size();
        // emplace keeps the first position for a repeated identifier or string, and Find returns
        // that one.
        if (resource.Name.IsInteger)
            type.ById.emplace(resource.Name.Id, position);
        else
            type.ByName.emplace(resource.Name.Name, position);
        type.Resources.push_back(std::move(resource));
    }
    FTypes.push_back(std::move(type));
    return true;
}

bool TPeResources::ReadFirstLanguage(std::uint32_t directory, std::uint32_t typeDirectory,
                                     std::optional<TByteSpan>& data)
{
    // Only the header and the first entry are read, so that language
    // directories shared by many names cost nothing extra.
    if (!RangeInside(directory, DirectoryHeaderSize + DirectoryEntrySize, FDirectorySize))
        return Fail("a resource language directory at offset " + Hex(directory) +
                    " lies outside its section");
    const std::uint64_t at = FRootOffset + directory;
    // Every language directory costs a fixed 40 bytes (its header, first entry and data entry),
    // even when it has no entries.
    if (!Spend(DirectoryHeaderSize + DirectoryEntrySize + DataEntrySize))
        return false;
    // A language directory with no entries leaves data empty without failing.
    if (std::uint32_t{PeekU16(FBytes, at + 12)} + PeekU16(FBytes, at + 14) == 0)
        return true;
    const std::uint32_t target = PeekU32(FBytes, at + DirectoryHeaderSize + 4);
    // A fourth level is never accepted; the test here only chooses the clearer message.
    if ((target & HighBit) != 0) {
        const std::uint32_t offset = target & ~HighBit;
        if (offset == 0 || offset == typeDirectory || offset == directory)
            return Fail("the resource directory loops: a language entry refers back to a "
                        "directory already read");
        return Fail("the resource directory nests deeper than type, name and language");
    }
    // The data entry holds the data's RVA and size. Data that RvaToOffset cannot place in the file
    // leaves the resource listed with no data rather than failing the parse.
    if (!RangeInside(target, DataEntrySize, FDirectorySize))
        return Fail("a resource data entry at offset " + Hex(target) + " lies outside its section");
    const std::uint32_t rva = PeekU32(FBytes, FRootOffset + target);
    const std::uint32_t size = PeekU32(FBytes, FRootOffset + target + 4);
    if (const auto offset = RvaToOffset(rva, size))
        data = FBytes.subspan(*offset, size);
    return true;
}

const TPeResources::TType* TPeResources::FindType(const TResourceName& type) const
{
    // A linear scan that returns the first type with an equal name.
    for (const TType& candidate : FTypes) {
        if (candidate.Name == type)
            return &candidate;
    }
    return nullptr;
}

std::vector<TResourceName> TPeResources::Names(const TResourceName& type) const
{
    std::vector<TResourceName> names;
    if (const TType* found = FindType(type)) {
        for (const TResource& resource : found->Resources)
            names.push_back(resource.Name);
    }
    return names;
}

std::optional<TByteSpan> TPeResources::Find(const TResourceName& type, const TResourceName& name) const
{
    const TType* found = FindType(type);
    if (found == nullptr)
        return std::nullopt;
    // Integer names are looked up by identifier and string names by exact text, since std::map
    // compares std::string case-sensitively.
    if (name.IsInteger) {
        const auto it = found->ById.find(name.Id);
        return it == found->ById.end() ? std::nullopt : found->Resources[it->second].Data;
    }
    const auto it = found->ByName.find(name.Name);
    return it == found->ByName.end() ? std::nullopt : found->Resources[it->second].Data;
}

} // namespace gs
