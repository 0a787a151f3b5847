#include "core/icons/IconContainerKinds.h"

#include "core/base/FileServices.h"
#include "core/base/TextCase.h"
#include "core/icons/AnimatedCursor.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/icons/IconProcessingStorageLibrary.h"

#include <array>

namespace gs {

namespace {

constexpr std::array<TIconContainerKindInfo, 6> Kinds = {{
    {TIconContainerKind::Ico, "ico", {".ico", nullptr}, false},
    {TIconContainerKind::Cur, "cur", {".cur", nullptr}, false},
    {TIconContainerKind::Icl, "icl", {".icl", nullptr}, true},
    {TIconContainerKind::Pe, "pe", {".exe", ".dll"}, true},
    {TIconContainerKind::Ne, "ne", {nullptr, nullptr}, true},
    {TIconContainerKind::Ani, "ani", {".ani", nullptr}, true},
}};

// The 6-byte header of an icon or cursor file: reserved 0, type 1 or 2.
std::optional<TIconContainerKind> IconFileKindOfBytes(TByteSpan bytes)
{
    if (bytes.size() < 4 || PeekU16(bytes, 0) != 0)
        return std::nullopt;
    switch (PeekU16(bytes, 2)) {
    case IconResourceType: return TIconContainerKind::Ico;
    case CursorResourceType: return TIconContainerKind::Cur;
    default: return std::nullopt;
    }
}

} // namespace

const TIconContainerKindInfo& IconContainerKindInfo(TIconContainerKind kind)
{
    return Kinds[static_cast<std::size_t>(kind)];
}

std::optional<TIconContainerKind> IconContainerKindOfName(const std::string& fileName)
{
    const std::string extension = AsciiLowerCase(ExtractFileExt(fileName));
    for (const TIconContainerKindInfo& info : Kinds)
        for (const char* known : info.Extensions)
            if (known != nullptr && extension == known)
                return info.Kind;
    return std::nullopt;
}

std::optional<TIconContainerKind> IconContainerKindOfBytes(TByteSpan bytes, const std::string& fileName)
{
    if (const auto kind = IconFileKindOfBytes(bytes))
        return kind;
    if (IsAnimatedCursorData(bytes))
        return TIconContainerKind::Ani;
    switch (DetectLibraryKind(bytes)) {
    case TLibraryFileKind::NE:
        return IconContainerKindOfName(fileName) == TIconContainerKind::Icl ? TIconContainerKind::Icl
                                                                           : TIconContainerKind::Ne;
    case TLibraryFileKind::PE: return TIconContainerKind::Pe;
    case TLibraryFileKind::None: break;
    }
    return std::nullopt;
}

} // namespace gs
