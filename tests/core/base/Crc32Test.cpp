#include "core/base/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace gs {
namespace {

std::uint32_t CrcOf(const char* text)
{
    return Crc32(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text));
}

TEST(Crc32, MatchesTheCheckValuesOfZipAndPng)
{
    EXPECT_EQ(CrcOf(""), 0u);
    EXPECT_EQ(CrcOf("123456789"), 0xCBF43926u);
    // The CRC of a PNG file's IEND chunk covers its type alone.
    EXPECT_EQ(CrcOf("IEND"), 0xAE426082u);
    EXPECT_EQ(CrcOf("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Crc32, ContinuesOverMoreBytes)
{
    const auto* text = reinterpret_cast<const std::uint8_t*>("123456789");
    EXPECT_EQ(Crc32(text + 4, 5, Crc32(text, 4)), 0xCBF43926u);
}

} // namespace
} // namespace gs
