// Fuzzes the PE resource reader: the group icons of a program and its
// version strings, read from arbitrary bytes.
#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/icons/PeVersionInfo.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const gs::TByteSpan bytes(data, size);
    gs::T32BitReader reader("fuzz.exe");
    bool read = true;
    try {
        reader.ReadBytes(bytes);
    } catch (const gs::EIconError&) {
        read = false; // not a program, or a damaged one
    }
    if (read) {
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < reader.Icons().Count(); ++i) {
            const gs::TMultiResIcon* icon = reader.Icons().Icons(i);
            for (std::size_t k = 0; k < icon->Count(); ++k)
                total += icon->Images()[k]->Size();
        }
        // Every image is a copy of bytes of the input.
        if (total > size * std::uint64_t{0x10000})
            __builtin_trap();
    }
    for (int index = 0; index < static_cast<int>(gs::VersionStringNames.size()); ++index)
        gs::ReadVersionStringFromBytes(bytes, index);
    return 0;
}
