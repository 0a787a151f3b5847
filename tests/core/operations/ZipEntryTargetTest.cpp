/*
 * Checks ZipEntryTarget, which maps an archive entry name to a path under the target folder or
 * refuses it. Accepted names cover both separators, "./" and doubled slashes folded away, a
 * trailing slash for a folder, and dots that are not ".." components. Refused names cover empty or
 * root-only names, absolute and drive paths, UNC shares, and any ".." that climbs out or ends at
 * the target folder itself.
 */
#include "core/operations/ZipArchiver.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(ZipEntryTarget, KeepsEntriesInsideTheTargetFolder)
{
    const std::filesystem::path target = "/work/unpacked";
    const struct {
        const char* Name;
        const char* Expected; // nullptr: refused
    } cases[] = {
        {"icon.png", "/work/unpacked/icon.png"},
        {"skin/parts/a.bmp", "/work/unpacked/skin/parts/a.bmp"},
        {"skin\\parts\\b.bmp", "/work/unpacked/skin/parts/b.bmp"},
        {"./skin//c.bmp", "/work/unpacked/skin/c.bmp"},
        {"folder/", "/work/unpacked/folder"},
        {"..x/name..png", "/work/unpacked/..x/name..png"},
        {"", nullptr},
        {"/", nullptr},
        {"./", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share\\x", nullptr},
        {"C:\\Windows\\x.dll", nullptr},
        {"c:x", nullptr},
        {"../escape.png", nullptr},
        {"skin/../../escape.png", nullptr},
        {"skin\\..\\..\\escape.png", nullptr},
        {"skin/..", nullptr},
    };
    for (const auto& row : cases) {
        // value_or puts a marker in place of a refusal, so an unexpected refusal shows up in the
        // message as a mismatch and does not throw.
        const auto result = ZipEntryTarget(target, row.Name);
        if (row.Expected == nullptr)
            EXPECT_FALSE(result) << row.Name;
        else
            EXPECT_EQ(result.value_or("<refused>"), std::filesystem::path(row.Expected)) << row.Name;
    }
}

} // namespace
} // namespace gs
