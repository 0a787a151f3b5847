// Checks that no archive entry name maps to a place outside the folder it is
// unpacked into.
#include "core/operations/ZipArchiver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path folder = "/unpack/here";
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const auto target = gs::ZipEntryTarget(folder, name);
    if (!target)
        return 0;
    auto part = target->begin();
    for (const auto& expected : folder)
        if (part == target->end() || *part++ != expected)
            std::abort();
    if (part == target->end())
        std::abort(); // the folder itself is no file
    for (; part != target->end(); ++part)
        if (*part == ".." || *part == "." || part->empty() || *part == "/")
            std::abort();
    return 0;
}
