// Fuzzes the 16-bit icon library reader; whatever it reads must write back
// as a library that reads again with the same images.
#include "core/icons/IconProcessingStorageLibrary.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gs::T16BitReader reader("fuzz.icl");
    try {
        reader.ReadBytes(gs::TByteSpan(data, size));
    } catch (const gs::EIconError&) {
        return 0; // not a library, or a damaged one
    }
    std::string written;
    try {
        written = gs::T16BitWriter(reader.Icons()).Build();
    } catch (const gs::EICLReadError&) {
        return 0; // more icons or larger tables than a library can hold
    }
    gs::T16BitReader again("fuzz.icl");
    try {
        again.ReadBytes(gs::AsBytes(written));
    } catch (const gs::EIconError&) {
        __builtin_trap();
    }
    if (again.Icons().Count() != reader.Icons().Count())
        __builtin_trap();
    for (std::size_t i = 0; i < reader.Icons().Count(); ++i) {
        const gs::TMultiResIcon* before = reader.Icons().Icons(i);
        const gs::TMultiResIcon* after = again.Icons().Icons(i);
        if (before->Count() != after->Count())
            __builtin_trap();
        for (std::size_t k = 0; k < before->Count(); ++k) {
            if (before->Images()[k]->Data() != after->Images()[k]->Data() ||
                !(before->Images()[k]->Entry() == after->Images()[k]->Entry()))
                __builtin_trap();
        }
    }
    return 0;
}
