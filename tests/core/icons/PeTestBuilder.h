/*
 * Builds byte images of small PE files, and of the resources put in them, for tests of the icon
 * and version readers. TPeBuilder gathers resources by type, name and language through Add; Build
 * then sorts them, lays the directory tree, data entries, name strings and data out in one
 * section, and wraps that section in DOS, PE and section headers. Build also refills
 * TypeDirectories, LanguageDirectories and DataEntries, so those offsets hold only after a call to
 * it. MakeGroupDirectory and MakeVersionResource make payloads to hand to Add.
 */
#pragma once

// Builders of tiny PE files with a resource section, group-icon directories
// and version resources, for tests of the executable readers. Offsets of
// the built directories are recorded so that tests can damage them.

#include "IconTestBuilders.h"

#include "core/icons/PeResourceReader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace gs::test {

// UTF-16 of text given in Latin-1, one byte per character.
inline void PutUtf16(TBytes& out, const std::string& latin1)
{
    // Each byte is cast to unsigned before widening, so characters above 0x7F are not
    // sign-extended, and becomes one 16-bit unit. No terminator is written: VersionNode and
    // VersionString append their own, and resource names use a length prefix.
    for (const char c : latin1)
        PutU16(out, static_cast<std::uint8_t>(c));
}

// Reads the little-endian value at `at` with no bounds check, so `at + 3` must lie inside `bytes`.
// The top byte is widened to uint32 before its 24-bit shift, since an int holding 0x80 or more
// shifted by 24 would overflow.
inline std::uint32_t PeekU32Of(const TBytes& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

// Zero-pads to the next multiple of 4, for example 10 bytes to 12; 12 stays 12.
inline void PadTo4(TBytes& out)
{
    out.resize((out.size() + 3) & ~std::size_t{3}, 0);
}

// One 14-byte group-icon entry: its directory fields, byte count and the
// identifier of its RT_ICON resource.
struct TGroupEntrySpec {
    std::uint8_t Width = 16;
    std::uint8_t Height = 16;
    std::uint16_t BitCount = 32;
    // Copied into the entry as it stands; nothing here checks it against the size of the data a
    // test adds under Id.
    std::uint32_t Bytes = 0;
    std::uint16_t Id = 1;
};

// A 6-byte header (zero, `type`, entry count) is followed by 14 bytes per entry, so two entries
// give 34 bytes. Passing a `type` other than 1 lets a test build a directory the readers should
// refuse.
inline TBytes MakeGroupDirectory(const std::vector<TGroupEntrySpec>& entries, std::uint16_t type = 1)
{
    TBytes out;
    PutU16(out, 0);
    PutU16(out, type);
    PutU16(out, static_cast<std::uint32_t>(entries.size()));
    for (const TGroupEntrySpec& entry : entries) {
        // The two zero bytes after width and height are followed by a fixed 16-bit 1.
        out.insert(out.end(), {entry.Width, entry.Height, 0, 0});
        PutU16(out, 1);
        PutU16(out, entry.BitCount);
        PutU32(out, entry.Bytes);
        PutU16(out, entry.Id);
    }
    return out;
}

// A PE file holding one resource section (RVA 0x1000, file offset 0x200).
// Types and names are sorted as resource compilers sort them (named entries
// first, by name, then identifiers ascending); languages stay in the order
// they were added.
class TPeBuilder {
public:
    // The section's file offset, which is also written as the size of the headers, so the section
    // starts right after them.
    static constexpr std::uint32_t RootFileOffset = 0x200;
    // Each data entry's RVA is this plus the data's offset in the section.
    static constexpr std::uint32_t ResourceRva = 0x1000;

    explicit TPeBuilder(bool is64Bit) : FIs64Bit(is64Bit) {}

    // Finds or appends the type, then the name within it. Languages are always appended, so adding
    // the same language twice gives two entries.
    void Add(const TResourceName& type, const TResourceName& name, std::uint16_t language, TBytes data)
    {
        TType& t = FindOrAdd(FTypes, type);
        TName& n = FindOrAdd(t.Names, name);
        n.Languages.push_back({language, std::move(data)});
    }
    // Integer-type shorthand; language 1033 unless given, and the data comes before the language
    // here.
    void Add(std::uint16_t type, const TResourceName& name, TBytes data, std::uint16_t language = 1033)
    {
        Add(TResourceName::FromId(type), name, language, std::move(data));
    }
    // Leaves the resource entry of the data directories empty.
    void SetWithoutResourceDataDirectory() { FNoResources = true; }

    TBytes Build()
    {
        // Named entries sort before integer ones, names by their text and ids ascending; for
        // example a name "A" with ids 14 and 3 gives "A", 3, 14.
        const auto order = [](const TResourceName& a, const TResourceName& b) {
            if (a.IsInteger != b.IsInteger)
                return !a.IsInteger;
            return a.IsInteger ? a.Id < b.Id : a.Name < b.Name;
        };
        std::sort(FTypes.begin(), FTypes.end(), [&](const TType& a, const TType& b) { return order(a.Name, b.Name); });
        for (TType& type : FTypes)
            std::sort(type.Names.begin(), type.Names.end(),
                      [&](const TName& a, const TName& b) { return order(a.Name, b.Name); });

        // Layout: root, type directories, language directories, data
        // entries, name strings, data.
        std::uint32_t at = Directory(FTypes.size());
        // `at` starts just past the root directory: with two types the root takes 16 + 8 * 2 = 32
        // bytes, so the first type directory is at 32.
        TypeDirectories.clear();
        for (const TType& type : FTypes) {
            TypeDirectories.push_back(at);
            at += Directory(type.Names.size());
        }
        // One list per type holding one language-directory offset per name, in sorted name order.
        LanguageDirectories.assign(FTypes.size(), {});
        for (std::size_t t = 0; t < FTypes.size(); ++t) {
            for (const TName& name : FTypes[t].Names) {
                LanguageDirectories[t].push_back(at);
                at += Directory(name.Languages.size());
            }
        }
        // Each name's entries are 16 bytes each and lie back to back, so the l-th language of a
        // name sits at its recorded offset plus 16 * l.
        DataEntries.assign(FTypes.size(), {});
        for (std::size_t t = 0; t < FTypes.size(); ++t) {
            for (const TName& name : FTypes[t].Names) {
                DataEntries[t].push_back(at);
                at += static_cast<std::uint32_t>(16 * name.Languages.size());
            }
        }
        std::vector<std::pair<std::string, std::uint32_t>> strings;
        // Offsets are handed out on first use, while the directories are written; by then `at` is
        // past every data entry, so strings follow the entries, and the same text shares one
        // string.
        const auto stringOffset = [&](const std::string& text) {
            for (const auto& [known, offset] : strings)
                if (known == text)
                    return offset;
            strings.emplace_back(text, at);
            // A 16-bit length plus two bytes per character with no terminator: "ICON" takes 10
            // bytes.
            at += static_cast<std::uint32_t>(2 + 2 * text.size());
            return strings.back().second;
        };
        const auto nameField = [&](const TResourceName& name) {
            // A named entry sets the high bit on its string's offset; a string at 0x58 gives
            // 0x80000058.
            return name.IsInteger ? std::uint32_t{name.Id} : 0x80000000u | stringOffset(name.Name);
        };

        TBytes section;
        PutDirectoryHeader(section, FTypes);
        for (std::size_t t = 0; t < FTypes.size(); ++t) {
            PutU32(section, nameField(FTypes[t].Name));
            PutU32(section, 0x80000000u | TypeDirectories[t]);
        }
        for (std::size_t t = 0; t < FTypes.size(); ++t) {
            PutDirectoryHeader(section, FTypes[t].Names);
            for (std::size_t n = 0; n < FTypes[t].Names.size(); ++n) {
                PutU32(section, nameField(FTypes[t].Names[n].Name));
                PutU32(section, 0x80000000u | LanguageDirectories[t][n]);
            }
        }
        // Language directories are written here rather than through PutDirectoryHeader because
        // languages are plain pairs: 0 named entries, then the count, and they keep the order they
        // were added in.
        for (std::size_t t = 0; t < FTypes.size(); ++t) {
            for (std::size_t n = 0; n < FTypes[t].Names.size(); ++n) {
                const TName& name = FTypes[t].Names[n];
                PutU32(section, 0);
                PutU32(section, 0);
                PutU32(section, 0);
                PutU16(section, 0);
                PutU16(section, static_cast<std::uint32_t>(name.Languages.size()));
                for (std::size_t l = 0; l < name.Languages.size(); ++l) {
                    PutU32(section, name.Languages[l].first);
                    // No high bit: this points to a data entry, not to another directory.
                    PutU32(section, static_cast<std::uint32_t>(DataEntries[t][n] + 16 * l));
                }
            }
        }
        // Entries are left zero and their positions kept, because each data RVA is known only once
        // the data has been placed.
        std::vector<std::uint32_t> dataEntryPositions;
        for (const TType& type : FTypes)
            for (const TName& name : type.Names)
                for (std::size_t l = 0; l < name.Languages.size(); ++l) {
                    dataEntryPositions.push_back(static_cast<std::uint32_t>(section.size()));
                    section.resize(section.size() + 16, 0);
                }
        for (const auto& [text, offset] : strings) {
            // Puts each string at the offset its name fields already point to.
            section.resize(offset, 0);
            PutU16(section, static_cast<std::uint32_t>(text.size()));
            PutUtf16(section, text);
        }
        std::size_t entry = 0;
        for (const TType& type : FTypes)
            for (const TName& name : type.Names)
                for (const auto& language : name.Languages) {
                    // Each resource's data starts on an 8-byte boundary. In a one-type, one-name,
                    // one-language build the entry ends at 88, so the data goes at 88 and its RVA
                    // is 0x1000 + 88 = 0x1058.
                    section.resize((section.size() + 7) & ~std::size_t{7}, 0);
                    SetU32(section, dataEntryPositions[entry], ResourceRva + static_cast<std::uint32_t>(section.size()));
                    SetU32(section, dataEntryPositions[entry] + 4, static_cast<std::uint32_t>(language.second.size()));
                    section.insert(section.end(), language.second.begin(), language.second.end());
                    ++entry;
                }
        return Wrap(section);
    }

    // Offsets from the root of the directories built, per type (and name).
    std::vector<std::uint32_t> TypeDirectories;
    // Indexed [type][name] in sorted order, as Build leaves them.
    std::vector<std::vector<std::uint32_t>> LanguageDirectories;
    // Offset of each name's first data entry; see the 16 * l step above.
    std::vector<std::vector<std::uint32_t>> DataEntries;

private:
    struct TName {
        TResourceName Name;
        std::vector<std::pair<std::uint16_t, TBytes>> Languages;
    };
    struct TType {
        TResourceName Name;
        std::vector<TName> Names;
    };

    // Linear search by name; a miss appends an item with no children and returns it.
    template <typename T>
    static T& FindOrAdd(std::vector<T>& items, const TResourceName& name)
    {
        for (T& item : items)
            if (item.Name == name)
                return item;
        items.push_back(T{name, {}});
        return items.back();
    }

    // A 16-byte header plus 8 bytes per entry: 3 entries take 40 bytes.
    static std::uint32_t Directory(std::size_t entries) { return static_cast<std::uint32_t>(16 + 8 * entries); }

    template <typename T>
    static void PutDirectoryHeader(TBytes& out, const std::vector<T>& items)
    {
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, 0);
        // Named entries are counted first, which matches the order the sort put them in: "A", 3
        // and 14 give 1 named and 2 by id.
        const auto named = std::count_if(items.begin(), items.end(), [](const T& i) { return !i.Name.IsInteger; });
        PutU16(out, static_cast<std::uint32_t>(named));
        PutU16(out, static_cast<std::uint32_t>(items.size() - static_cast<std::size_t>(named)));
    }

    TBytes Wrap(const TBytes& section) const
    {
        // Rounds the section up to a multiple of 0x200: 0x98 bytes become 0x200, 0x201 become
        // 0x400.
        const std::uint32_t rawSize = (static_cast<std::uint32_t>(section.size()) + 0x1FF) & ~0x1FFu;
        TBytes out(0x40, 0);
        out[0] = 'M';
        out[1] = 'Z';
        SetU32(out, 60, 0x40);
        out.insert(out.end(), {'P', 'E', 0, 0});
        const std::uint32_t optionalSize = FIs64Bit ? 240 : 224;
        PutU16(out, FIs64Bit ? 0x8664 : 0x14C);
        PutU16(out, 1);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU16(out, optionalSize);
        PutU16(out, 0x2102);
        const std::size_t optional = out.size();
        out.resize(optional + optionalSize, 0);
        SetU16(out, optional, FIs64Bit ? 0x20B : 0x10B);
        SetU32(out, optional + 56, ResourceRva + rawSize); // size of image
        SetU32(out, optional + 60, RootFileOffset);      // size of headers
        const std::size_t directories = optional + (FIs64Bit ? 112 : 96);
        // Sixteen 8-byte data directories fill the optional header exactly: 96 + 128 = 224 and 112
        // + 128 = 240. The resource entry is the one at +16.
        SetU32(out, optional + (FIs64Bit ? 108 : 92), 16);
        if (!FNoResources) {
            SetU32(out, directories + 16, ResourceRva);
            SetU32(out, directories + 20, static_cast<std::uint32_t>(section.size()));
        }
        // 8-byte name, virtual size, RVA, raw size and raw offset, then 12 zero bytes and the
        // flags.
        const TBytes name{'.', 'r', 's', 'r', 'c', 0, 0, 0};
        out.insert(out.end(), name.begin(), name.end());
        PutU32(out, static_cast<std::uint32_t>(section.size()));
        PutU32(out, ResourceRva);
        PutU32(out, rawSize);
        PutU32(out, RootFileOffset);
        out.resize(out.size() + 12, 0);
        PutU32(out, 0x40000040);
        // The headers end at 0x160 (32-bit) or 0x170 (64-bit), below RootFileOffset, so this only
        // pads.
        out.resize(RootFileOffset, 0);
        out.insert(out.end(), section.begin(), section.end());
        // Pads the file so the raw data is as long as the raw size written in the section header.
        out.resize(RootFileOffset + rawSize, 0);
        return out;
    }

    // Writes little-endian into bytes that already exist; it never grows `out`.
    static void SetU16(TBytes& out, std::size_t at, std::uint16_t value)
    {
        out[at] = static_cast<std::uint8_t>(value);
        out[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }

    bool FIs64Bit;
    bool FNoResources = false;
    std::vector<TType> FTypes;
};

// Version resources --------------------------------------------------------------

// One node of a version resource: key, value (text or binary) and children.
inline TBytes VersionNode(const std::string& key, const TBytes& value, bool text, std::uint16_t valueLength,
                          const std::vector<TBytes>& children)
{
    // Header: length (patched at the end), value length, then 1 for text or 0 for binary; then the
    // key with a terminator, padded to 4. VersionString("A", "B") gives 6 + 4 bytes, padded to 12,
    // plus a 4-byte value: 16 in all.
    TBytes out;
    PutU16(out, 0);
    PutU16(out, valueLength);
    PutU16(out, text ? 1 : 0);
    PutUtf16(out, key);
    PutU16(out, 0);
    PadTo4(out);
    out.insert(out.end(), value.begin(), value.end());
    for (const TBytes& child : children) {
        PadTo4(out);
        out.insert(out.end(), child.begin(), child.end());
    }
    // The length covers key, value and children but not any padding after the node; only the low
    // 16 bits are stored.
    out[0] = static_cast<std::uint8_t>(out.size());
    out[1] = static_cast<std::uint8_t>(out.size() >> 8);
    return out;
}

inline TBytes VersionString(const std::string& key, const std::string& value)
{
    TBytes text;
    PutUtf16(text, value);
    PutU16(text, 0);
    // Text value lengths count characters with the terminator, so "B" gives 2; binary nodes pass
    // bytes instead.
    return VersionNode(key, text, true, static_cast<std::uint16_t>(value.size() + 1), {});
}

// A version resource with one string table per (key, strings) and a
// translation list of (language, code page) pairs.
inline TBytes MakeVersionResource(
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& tables,
    const std::vector<std::pair<std::uint16_t, std::uint16_t>>& translations)
{
    // Every table goes under one StringFileInfo node, which is present even with no tables.
    // VarFileInfo follows only when there are translations, 4 bytes per pair.
    std::vector<TBytes> tableNodes;
    for (const auto& [key, strings] : tables) {
        std::vector<TBytes> stringNodes;
        for (const auto& [name, value] : strings)
            stringNodes.push_back(VersionString(name, value));
        tableNodes.push_back(VersionNode(key, {}, true, 0, stringNodes));
    }
    std::vector<TBytes> children{VersionNode("StringFileInfo", {}, true, 0, tableNodes)};
    if (!translations.empty()) {
        TBytes pairs;
        for (const auto& [language, codePage] : translations) {
            PutU16(pairs, language);
            PutU16(pairs, codePage);
        }
        children.push_back(VersionNode(
            "VarFileInfo", {}, true, 0,
            {VersionNode("Translation", pairs, false, static_cast<std::uint16_t>(pairs.size()), {})}));
    }
    // A 52-byte fixed block in which only the first 4 bytes are set.
    TBytes fixed;
    PutU32(fixed, 0xFEEF04BD);
    fixed.resize(52, 0);
    return VersionNode("VS_VERSION_INFO", fixed, false, 52, children);
}

} // namespace gs::test
