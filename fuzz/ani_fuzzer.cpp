// Fuzzes the animated cursor reader; whatever it reads must write back as a
// file that reads again with the same frames, rates, sequence and names.
#include "core/icons/AnimatedCursor.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gs::TAnimatedCursor cursor;
    try {
        cursor.LoadFromBytes(gs::TByteSpan(data, size));
    } catch (const gs::EIconError&) {
        return 0; // not an animated cursor, or a damaged one
    }
    const gs::TIconList frames = gs::AnimatedCursorFrameList(cursor);
    if (frames.Count() != cursor.FrameCount())
        __builtin_trap();

    const std::string written = cursor.SaveToBytes();
    gs::TAnimatedCursor again;
    try {
        again.LoadFromBytes(gs::AsBytes(written));
    } catch (const gs::EIconError&) {
        __builtin_trap();
    }
    if (again.FrameCount() != cursor.FrameCount() || again.Rates() != cursor.Rates() ||
        again.Sequence() != cursor.Sequence() || again.DefaultRate() != cursor.DefaultRate() ||
        again.Title() != cursor.Title() || again.Author() != cursor.Author() ||
        again.OtherChunks() != cursor.OtherChunks() || again.OtherInfo() != cursor.OtherInfo())
        __builtin_trap();
    for (std::size_t i = 0; i < cursor.FrameCount(); ++i)
        if (again.FrameBytes(i) != cursor.FrameBytes(i))
            __builtin_trap();
    return 0;
}
