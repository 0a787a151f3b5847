#include "core/icons/IconContainerKinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gs {
namespace {

using TKind = std::optional<TIconContainerKind>;

// An executable's first bytes: "MZ" and, at the offset stored at 60, `magic`.
std::vector<std::uint8_t> Executable(const char* magic)
{
    std::vector<std::uint8_t> bytes(128, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[60] = 64;
    bytes[64] = static_cast<std::uint8_t>(magic[0]);
    bytes[65] = static_cast<std::uint8_t>(magic[1]);
    return bytes;
}

TEST(IconContainerKindsTest, ByName)
{
    struct TCase {
        const char* Name;
        TKind Kind;
    };
    const TCase cases[] = {
        {"a.ico", TIconContainerKind::Ico},     {"A.ICO", TIconContainerKind::Ico},
        {"pointer.Cur", TIconContainerKind::Cur}, {"lib.icl", TIconContainerKind::Icl},
        {"lib.icl,12", TIconContainerKind::Icl}, // the icon number is not part of the extension
        {"prog.EXE", TIconContainerKind::Pe},   {"lib.dll,3", TIconContainerKind::Pe},
        {"a,b.ico", TIconContainerKind::Ico},   {"picture.png", std::nullopt},
        {"icl", std::nullopt},                  {"dir.ico/readme", std::nullopt},
        {"x.icl,", std::nullopt},               {"", std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IconContainerKindOfName(c.Name), c.Kind) << c.Name;
}

TEST(IconContainerKindsTest, ByContentWhateverTheName)
{
    const std::vector<std::uint8_t> icon{0, 0, 1, 0, 0, 0};
    const std::vector<std::uint8_t> cursor{0, 0, 2, 0, 0, 0};
    const std::vector<std::uint8_t> other{0, 0, 3, 0, 0, 0};
    const std::vector<std::uint8_t> ne = Executable("NE");
    const std::vector<std::uint8_t> pe = Executable("PE");
    const std::vector<std::uint8_t> shortMz{'M', 'Z', 0, 0};
    struct TCase {
        const char* Label;
        const std::vector<std::uint8_t>& Bytes;
        const char* Name;
        TKind Kind;
    };
    const TCase cases[] = {
        {"icon named .cur", icon, "a.cur", TIconContainerKind::Ico},
        {"cursor named .ico", cursor, "a.ico", TIconContainerKind::Cur},
        {"unknown resource type", other, "a.ico", std::nullopt},
        // Only an NE file's name tells an icon library from a 16-bit program.
        {"NE named .icl", ne, "lib.ICL", TIconContainerKind::Icl},
        {"NE named .exe", ne, "prog.exe", TIconContainerKind::Ne},
        {"NE named .ico", ne, "a.ico", TIconContainerKind::Ne},
        {"PE named .icl", pe, "lib.icl", TIconContainerKind::Pe},
        {"PE named .png", pe, "x.png", TIconContainerKind::Pe},
        {"MZ too short", shortMz, "prog.exe", std::nullopt},
        {"nothing", {}, "a.ico", std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IconContainerKindOfBytes(c.Bytes, c.Name), c.Kind) << c.Label;
}

TEST(IconContainerKindsTest, NamesAndNumberedIcons)
{
    struct TCase {
        TIconContainerKind Kind;
        const char* Name;
        bool ManyIcons;
    };
    const TCase cases[] = {
        {TIconContainerKind::Ico, "ico", false}, {TIconContainerKind::Cur, "cur", false},
        {TIconContainerKind::Icl, "icl", true},  {TIconContainerKind::Pe, "pe", true},
        {TIconContainerKind::Ne, "ne", true},
    };
    for (const TCase& c : cases) {
        EXPECT_STREQ(IconContainerKindInfo(c.Kind).Name, c.Name);
        EXPECT_EQ(HoldsManyIcons(c.Kind), c.ManyIcons) << c.Name;
    }
}

} // namespace
} // namespace gs
