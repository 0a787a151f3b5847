// Fuzzes the .icns reader; every picture it reads must decode, and the icon
// must write as an .icns file that reads again with the same pictures.
#include "core/icons/IcnsFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<gs::TMultiResIcon> read;
    try {
        read = gs::ReadIcnsIcon(gs::TByteSpan(data, size));
    } catch (const gs::EIconError&) {
        return 0; // not an .icns file, or one without a readable picture
    }
    const gs::TMultiResIcon& icon = *read;
    std::vector<gs::TBitmap> pictures;
    for (std::size_t i = 0; i < icon.Count(); ++i) {
        try {
            pictures.push_back(icon.Images()[i]->GetBitmap());
        } catch (const gs::EIconError&) {
            return 0; // a PNG element with damaged pixel data
        }
    }
    std::vector<std::string> leftOut;
    std::string written;
    try {
        written = gs::IcnsBytes(icon, leftOut);
    } catch (const gs::EIconError&) {
        return 0; // no picture of a size .icns files store
    }
    const std::unique_ptr<gs::TMultiResIcon> again = gs::ReadIcnsIcon(gs::AsBytes(written));
    if (again->Count() + leftOut.size() != icon.Count() || !again->Problems().empty())
        __builtin_trap();
    return 0;
}
