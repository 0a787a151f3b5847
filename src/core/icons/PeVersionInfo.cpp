#include "core/icons/PeVersionInfo.h"

#include "core/base/Exceptions.h"
#include "core/base/FileReading.h"
#include "core/base/TextCase.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/icons/PeResourceReader.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace gs {

namespace {

constexpr std::uint16_t TextValue = 1;

std::size_t Align4(std::size_t offset)
{
    return (offset + 3) & ~std::size_t{3};
}

// One node of the version resource tree: a length, a value length, a type,
// a UTF-16 key, then the value and the children, each aligned to 4 bytes.
struct TVersionNode {
    TByteSpan Block; // the node's own bytes (its length, cut at its parent's end)
    std::string Key;
    std::size_t ValueStart = 0;
    std::size_t ChildrenStart = 0;
    bool IsText = false;

    // UTF-16 text from the value to the first NUL or the node's end; the
    // value length is not trusted, as writers disagree on whether it counts
    // characters or bytes.
    std::string Text() const
    {
        std::size_t end = ValueStart;
        while (end + 1 < Block.size() && PeekU16(Block, end) != 0)
            end += 2;
        return Utf16ToUtf8(Block.subspan(ValueStart, end - ValueStart));
    }
    std::optional<std::uint32_t> FirstWord32() const
    {
        if (!RangeInside(ValueStart, 4, Block.size()))
            return std::nullopt;
        return PeekU32(Block, ValueStart);
    }
};

// The node at `offset` of `parent`; none when its header does not fit.
std::optional<TVersionNode> ReadNode(TByteSpan parent, std::size_t offset)
{
    if (!RangeInside(offset, 6, parent.size()))
        return std::nullopt;
    const std::size_t length = PeekU16(parent, offset);
    if (length < 6)
        return std::nullopt;
    TVersionNode node;
    node.Block = parent.subspan(offset, std::min(length, parent.size() - offset));
    const std::size_t valueLength = PeekU16(node.Block, 2);
    node.IsText = PeekU16(node.Block, 4) == TextValue;
    std::size_t keyEnd = 6;
    while (keyEnd + 1 < node.Block.size() && PeekU16(node.Block, keyEnd) != 0)
        keyEnd += 2;
    node.Key = Utf16ToUtf8(node.Block.subspan(6, keyEnd - 6));
    node.ValueStart = std::min(Align4(keyEnd + 2), node.Block.size());
    const std::size_t valueBytes = node.IsText ? 2 * valueLength : valueLength;
    node.ChildrenStart = std::min(Align4(node.ValueStart + valueBytes), node.Block.size());
    return node;
}

// The child of `node` with the key (compared without regard to case).
std::optional<TVersionNode> Child(const TVersionNode& node, const std::string& key)
{
    std::size_t offset = node.ChildrenStart;
    while (const auto child = ReadNode(node.Block, offset)) {
        if (SameText(child->Key, key))
            return child;
        offset = Align4(offset + child->Block.size());
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReadVersionStringFromBytes(TByteSpan bytes, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= VersionStringNames.size())
        return std::nullopt;
    TPeResources resources;
    try {
        resources.Parse(bytes);
    } catch (const EIconError&) {
        // Not a program with resources: it has no version string.
        return std::nullopt;
    }
    const TResourceName versionType = TResourceName::FromId(rtVersion);
    const std::vector<TResourceName> names = resources.Names(versionType);
    if (names.empty())
        return std::nullopt;
    const auto data = resources.Find(versionType, names.front());
    if (!data)
        return std::nullopt;
    const auto root = ReadNode(*data, 0);
    if (!root)
        return std::nullopt;

    const auto varInfo = Child(*root, "VarFileInfo");
    const auto translation = varInfo ? Child(*varInfo, "Translation") : std::nullopt;
    const auto language = translation ? translation->FirstWord32() : std::nullopt;
    if (!language)
        return std::nullopt;
    char tableKey[9];
    std::snprintf(tableKey, sizeof tableKey, "%04x%04x", *language & 0xFFFF, *language >> 16);

    const auto stringInfo = Child(*root, "StringFileInfo");
    const auto table = stringInfo ? Child(*stringInfo, tableKey) : std::nullopt;
    const auto value = table ? Child(*table, VersionStringNames[static_cast<std::size_t>(index)])
                             : std::nullopt;
    if (!value)
        return std::nullopt;
    return value->Text();
}

std::optional<std::string> ReadVersionString(const std::filesystem::path& fileName, int index)
{
    std::string bytes;
    try {
        bytes = ReadWholeFile(fileName);
    } catch (const EFileError&) {
        return std::nullopt; // a file that cannot be read has no version to show
    }
    return ReadVersionStringFromBytes(AsBytes(bytes), index);
}

} // namespace gs
