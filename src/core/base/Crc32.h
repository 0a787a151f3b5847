#pragma once

#include <cstddef>
#include <cstdint>

namespace gs {

// The CRC-32 of zip and PNG files (polynomial 0xEDB88320, reflected, starting
// from and finished with all bits set) of `size` bytes. Passing the result of
// an earlier call as `crc` continues it over more bytes.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

} // namespace gs
