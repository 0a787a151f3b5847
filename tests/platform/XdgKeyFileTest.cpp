/*
 * Tests that XdgKeyFile reads desktop-style key files as readers of such files do, and that its
 * edits change only the lines they touch. Parsing is checked through Value and GroupHasKeys on one
 * text that holds a key before any group, a comment, repeated keys, a repeated group and a padded
 * header. Editing is checked by comparing Text before and after SetValue or RemoveKey with the
 * expected file, and Modified with whether the text changed. Load and Save are checked on disk: a
 * missing file, a folder, a symbolic link and folders that do not exist yet.
 */
#include "platform/XdgKeyFile.h"

#include "core/base/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace gs {
namespace {

TEST(XdgKeyFile, ReadsValuesTheWayDesktopReadersDo)
{
    const XdgKeyFile file("orphan=before any group\n"
                          "# comment=not a key\n"
                          "[Default Applications]\n"
                          "image/png = eog.desktop\n"
                          "image/png=gimp.desktop;eog.desktop;\n"
                          "  [Other]  \n"
                          "image/png=other.desktop\n"
                          "empty=\n"
                          "[Default Applications]\n"
                          "image/bmp=paint.desktop\n");
    // Of the two image/png lines in the group the later one wins, and the value comes back as
    // written, trailing semicolon included.
    EXPECT_EQ(file.Value("Default Applications", "image/png"), "gimp.desktop;eog.desktop;");
    // This key sits under the second [Default Applications] header, so a repeated group adds to
    // the first one and does not replace it.
    EXPECT_EQ(file.Value("Default Applications", "image/bmp"), "paint.desktop");
    // A header with blanks around it still names the group Other.
    EXPECT_EQ(file.Value("Other", "image/png"), "other.desktop");
    // An empty value is present as "" and not nullopt, so callers can tell a key set to nothing
    // from an absent key.
    EXPECT_EQ(file.Value("Other", "empty"), "");
    EXPECT_EQ(file.Value("Other", "missing"), std::nullopt);
    // Lines before the first header belong to no group, not to a group with an empty name.
    EXPECT_EQ(file.Value("", "orphan"), std::nullopt);
    // A line starting with # is a comment even when it holds an equals sign.
    EXPECT_EQ(file.Value("Default Applications", "# comment"), std::nullopt);
    EXPECT_TRUE(file.GroupHasKeys("Other"));
    EXPECT_FALSE(file.GroupHasKeys("Missing"));
}

TEST(XdgKeyFile, EditsOnlyTheLinesItIsAskedToChange)
{
    // Each case traces one edit rule. Spaces around = are dropped when a line is rewritten.
    // Repeats of a key are removed and only the last is rewritten. A new key goes after the
    // group's last key line, ahead of blank lines and comments. A new group follows a blank line
    // unless the file is empty. Added lines reuse the file's CRLF endings. A missing final newline
    // is supplied before a line is appended.
    const struct {
        const char* Name;
        const char* Before;
        const char* Group;
        const char* Key;
        const char* Value; // nullptr: remove the key
        const char* After;
    } cases[] = {
        {"replace in place", "# mine\n[A]\nk = old\nj=1\n\n[B]\nk=b\n", "A", "k", "new",
         "# mine\n[A]\nk=new\nj=1\n\n[B]\nk=b\n"},
        {"repeats dropped, last one replaced", "[A]\nk=1\nx=2\n[A]\nk=3\n", "A", "k", "4", "[A]\nx=2\n[A]\nk=4\n"},
        {"added after the group's last key", "[A]\nj=1\n\n# about B\n[B]\nk=b\n", "A", "k", "v",
         "[A]\nj=1\nk=v\n\n# about B\n[B]\nk=b\n"},
        {"added below the header of an empty group", "[A]\n\n[B]\n", "A", "k", "v", "[A]\nk=v\n\n[B]\n"},
        {"group appended after a blank line", "[A]\nj=1\n", "B", "k", "v", "[A]\nj=1\n\n[B]\nk=v\n"},
        {"group in an empty file", "", "B", "k", "v", "[B]\nk=v\n"},
        {"missing final newline", "[A]\nj=1", "A", "k", "v", "[A]\nj=1\nk=v\n"},
        {"CRLF kept", "[A]\r\nj=1\r\n", "A", "k", "v", "[A]\r\nj=1\r\nk=v\r\n"},
        {"CRLF kept for a new group", "[A]\r\nj=1\r\n", "B", "k", "v", "[A]\r\nj=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"remove every line of the key", "[A]\nk=1\nj=2\n[A]\nk=3\n[B]\nk=4\n", "A", "k", nullptr,
         "[A]\nj=2\n[A]\n[B]\nk=4\n"},
        {"remove an absent key", "[A]\nj=2", "A", "k", nullptr, "[A]\nj=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        XdgKeyFile file(c.Before);
        // Loading alone must give back the input byte for byte, CRLF and a missing final newline
        // included, or no whole-file comparison below could hold.
        EXPECT_EQ(file.Text(), c.Before);
        if (c.Value)
            file.SetValue(c.Group, c.Key, c.Value);
        else
            file.RemoveKey(c.Group, c.Key);
        EXPECT_EQ(file.Text(), c.After);
        // Removing an absent key leaves the text as it was, so Modified must stay false there.
        EXPECT_EQ(file.Modified(), std::string(c.Before) != c.After);
    }
}

TEST(XdgKeyFile, SettingTheSameValueChangesNothing)
{
    XdgKeyFile file("[A]\nk=v\n");
    // The stored value is already v, so the line is not rewritten and a caller can skip saving.
    file.SetValue("A", "k", "v");
    EXPECT_FALSE(file.Modified());
}

TEST(XdgKeyFile, LoadsMissingFilesAsEmptyAndRefusesWhatItCannotRead)
{
    test::TempDir temp;
    // A path that does not exist is no error; Load returns an empty file, so a later Save creates
    // it.
    EXPECT_EQ(XdgKeyFile::Load(temp.Path() / "missing.list").Text(), "");
    // The folder exists but cannot be read as a file, so Load throws instead of treating it as
    // empty.
    EXPECT_THROW(XdgKeyFile::Load(temp.Path()), EFileError);
}

TEST(XdgKeyFile, SavesThroughASymbolicLinkIntoNewFolders)
{
    test::TempDir temp;
    std::filesystem::create_directories(temp.Path() / "dotfiles");
    test::WriteFileBytes(temp.Path() / "dotfiles" / "real.list", "[A]\nk=1\n");
    std::filesystem::create_directories(temp.Path() / "config");
    std::filesystem::create_symlink(temp.Path() / "dotfiles" / "real.list", temp.Path() / "config" / "link.list");

    XdgKeyFile file = XdgKeyFile::Load(temp.Path() / "config" / "link.list");
    file.SetValue("A", "k", "2");
    file.Save(temp.Path() / "config" / "link.list");
    // Save writes through the link into its target and leaves the link itself in place.
    EXPECT_TRUE(std::filesystem::is_symlink(temp.Path() / "config" / "link.list"));
    EXPECT_EQ(test::ReadFileBytes(temp.Path() / "dotfiles" / "real.list"), "[A]\nk=2\n");

    // Save creates the missing parent folders.
    file.Save(temp.Path() / "new" / "folder" / "file.list");
    EXPECT_EQ(test::ReadFileBytes(temp.Path() / "new" / "folder" / "file.list"), "[A]\nk=2\n");
}

} // namespace
} // namespace gs
