#pragma once

#include "core/icons/BinaryReading.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gs {

// Resource types by their integer identifiers.
inline constexpr std::uint16_t rtIcon = 3;
inline constexpr std::uint16_t rtGroupIcon = 14;
inline constexpr std::uint16_t rtVersion = 16;

// The name of a resource or of a resource type: an integer identifier or a
// string (held as UTF-8).
struct TResourceName {
    bool IsInteger = true;
    std::uint16_t Id = 0;
    std::string Name;

    static TResourceName FromId(std::uint16_t id) { return {true, id, {}}; }
    static TResourceName FromString(std::string name) { return {false, 0, std::move(name)}; }
    // The string, or the identifier as decimal text ("1", "5").
    std::string Text() const { return IsInteger ? std::to_string(Id) : Name; }
    bool operator==(const TResourceName&) const = default;
};

// The resources of a PE file (32 or 64 bit), read from the file's bytes
// alone: nothing is mapped or run. Every offset, size and count read from
// the file is checked before use; a directory that is cut short or loops
// back on itself is refused as a whole, while a resource whose data lies
// outside the file is only reported missing.
class TPeResources {
public:
    // Reads the headers and the whole resource directory. `bytes` is
    // not copied and must outlive this object. Throws EIconError, naming
    // what is wrong, for anything but a PE file with a sound resource
    // directory, and then has no resources; a PE file without resources is
    // accepted and has none.
    void Parse(TByteSpan bytes);
    bool Is64Bit() const { return FIs64Bit; }

    // Names of the resources of a type in the order of the directory (named
    // entries first, then identifiers as stored, ascending in a well-formed
    // file); empty when the file has no resource of the type.
    std::vector<TResourceName> Names(const TResourceName& type) const;
    // Data of a resource in its first language; none when the resource is
    // absent or its data does not lie inside the file.
    std::optional<TByteSpan> Find(const TResourceName& type, const TResourceName& name) const;

private:
    struct TSection {
        std::uint32_t VirtualAddress = 0;
        std::uint32_t VirtualSize = 0;
        std::uint32_t RawOffset = 0;
        std::uint32_t RawSize = 0;
    };
    struct TEntry {
        TResourceName Name;
        std::uint32_t Target = 0; // offset from the directory root, flag bit removed
        bool IsDirectory = false;
    };
    struct TResource {
        TResourceName Name;
        std::optional<TByteSpan> Data;
    };
    struct TType {
        TResourceName Name;
        std::vector<TResource> Resources;
        std::map<std::uint16_t, std::size_t> ById; // first resource of each name
        std::map<std::string, std::size_t> ByName;
    };

    bool Fail(std::string text);
    bool ReadResources();
    bool ReadHeaders();
    std::optional<std::uint64_t> RvaToOffset(std::uint32_t rva, std::uint32_t size) const;
    bool ReadDirectory(std::uint32_t offset, std::vector<TEntry>& entries);
    bool ReadEntryName(std::uint32_t field, TResourceName& name);
    bool Spend(std::uint64_t bytes);
    bool ReadType(const TEntry& typeEntry);
    bool ReadFirstLanguage(std::uint32_t directory, std::uint32_t typeDirectory,
                           std::optional<TByteSpan>& data);
    const TType* FindType(const TResourceName& type) const;

    TByteSpan FBytes;
    // Why the reading in progress failed.
    std::string FFailure;
    bool FIs64Bit = false;
    std::vector<TSection> FSections;
    std::uint32_t FSizeOfHeaders = 0;
    std::uint32_t FResourceRva = 0;
    std::uint32_t FResourceSize = 0;
    // The resource directory: file offset of its root and the bytes from
    // there to the end of its section's data in the file.
    std::uint64_t FRootOffset = 0;
    std::uint64_t FDirectorySize = 0;
    std::uint64_t FBudget = 0; // directory bytes still allowed to be read
    std::vector<TType> FTypes;
};

} // namespace gs
