/*
 * Checks the MIME types the desktop entry claims against the icon container kinds the program can
 * read, the table of types by extension, and the shared-MIME-info package that declares the
 * program's own types. The claimed list holds no duplicates, and a container type is claimed
 * exactly when some kind listing it can be read.
 */
#include "core/app/DesktopFileTypes.h"

#include "core/icons/IconContainerKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace gs {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Each search restarts one character past the last match, so overlapping matches are counted
    // too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(DesktopFileTypesTest, TheDesktopEntryClaimsWhatTheProgramReads)
{
    const std::vector<std::string> claimed = DesktopEntryMimeTypes();
    EXPECT_EQ(std::set<std::string>(claimed.begin(), claimed.end()).size(), claimed.size()) << "a type twice";
    // A container type is claimed when a kind of that type can be read; NE
    // and PE programs share theirs.
    const std::vector<TIconContainerKindInfo>& kinds = IconContainerKinds();
    for (const TIconContainerKindInfo& kind : kinds) {
        for (const std::string& type : kind.MimeTypes) {
            // Several kinds can share a type, so the type counts as readable if any kind listing
            // it can be read.
            const bool readable = std::any_of(kinds.begin(), kinds.end(), [&type](const auto& other) {
                return other.CanRead() && Contains(other.MimeTypes, type);
            });
            EXPECT_EQ(Contains(claimed, type), readable) << kind.Name << ": " << type;
        }
    }
    for (const char* type : {"image/x-win-bitmap", "application/x-glyphsmith-gctheme", "application/x-glyphsmith-gc",
                             "image/png", "image/x-tga", "image/svg+xml"})
        EXPECT_TRUE(Contains(claimed, type)) << type;
    // The ICO type comes first among the container types.
    EXPECT_EQ(IconContainerMimeTypes().front(), "image/vnd.microsoft.icon");
}

TEST(DesktopFileTypesTest, TypesByExtension)
{
    struct {
        const char* Extension;
        const char* MainType; // nullptr: not a type of the program
        bool Declared;
    } const rows[] = {
        {".ICO", "image/vnd.microsoft.icon", false}, {".cur", "image/x-win-bitmap", false},
        {".icl", "application/x-icl", true},        {".dll", "application/x-ms-dos-executable", false},
        {".gc", "application/x-glyphsmith-gc", true}, {".jpg", "image/jpeg", false},
        {".txt", nullptr, false},                   {"", nullptr, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Extension);
        const TDesktopFileType* type = FindDesktopFileType(row.Extension);
        if (row.MainType == nullptr) {
            EXPECT_EQ(type, nullptr);
            continue;
        }
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->MimeTypes.front(), row.MainType);
        EXPECT_EQ(type->Declared, row.Declared);
    }
}

TEST(DesktopFileTypesTest, TheMimePackageDeclaresOnlyTheProgramsOwnTypes)
{
    const std::string package = MimePackageText();
    for (const TDesktopFileType& type : DesktopFileTypes()) {
        SCOPED_TRACE(type.Extension);
        const std::string declaration = "<mime-type type=\"" + type.MimeTypes.front() + "\">";
        // The package holds a mime-type element and a glob exactly for the types marked Declared.
        EXPECT_EQ(package.find(declaration) != std::string::npos, type.Declared);
        EXPECT_EQ(package.find("<glob pattern=\"*" + type.Extension + "\"/>") != std::string::npos, type.Declared);
    }
    EXPECT_NE(package.find("<comment>Icon Library</comment>"), std::string::npos);
    // 13 is the length of "</mime-info>\n", so the closing tag, followed by one newline, must end
    // the package.
    EXPECT_EQ(package.rfind("</mime-info>\n"), package.size() - 13);

    // When none of the given extensions has a type of the program's own, the package text is
    // empty.
    EXPECT_EQ(MimePackageText({".ico", ".png"}), "") << "nothing of ours to declare";
    // One declaration with one glob, whatever the case and however often named.
    const std::string library = MimePackageText({".ICL", ".icl"});
    EXPECT_EQ(Occurrences(library, "<mime-type "), 1u) << library;
    // Extensions that differ only in case give one declaration with a lower-case glob.
    EXPECT_EQ(Occurrences(library, "<glob pattern=\"*.icl\"/>"), 1u) << library;
}

} // namespace
} // namespace gs
