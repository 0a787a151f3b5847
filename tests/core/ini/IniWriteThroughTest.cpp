/*
 * Tests the text editor that changes INI text in place, and the functions and TIniFile methods
 * that write each change straight to the file on disk. The editor tests take a text, apply edits
 * and compare the whole result byte for byte, so any change to lines that were not named shows up.
 * The disk tests work in a temporary folder and read the raw file bytes back, including a UTF-16
 * file. The failure tests aim at a folder or at a path below a regular file, and expect
 * EIniWriteError with the file name in its message and the file and memory left as they were.
 */
#include "core/ini/IniWriteThrough.h"

#include "core/ini/AcceleratedIniFile.h"
#include "core/ini/IniTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace gs {
namespace {

using namespace std::string_literals;

TEST(IniTextEditorTest, EditsChangeOnlyTheLinesTheyName)
{
    // Each row gives the text before, one edit and the exact text after; section names match
    // without ASCII case ("a" finds "[A]"), while a rewritten line takes the key as given and
    // drops its spacing and trailing text ("  k = old ; not a comment" becomes "K=new").
    struct Row {
        const char* Name;
        std::string Before;
        std::function<bool(TIniTextEditor&)> Edit;
        std::string After;
    };
    // Builds an edit that calls SetValue with the given section, key and value and returns its
    // result.
    const auto set = [](const char* s, const char* k, const char* v) {
        return [=](TIniTextEditor& e) { return e.SetValue(s, k, v); };
    };
    // The "odd breaks" row shows that \v, \f and the UTF-8 line separator end lines and stay as
    // they are, and the empty-text row shows that a text with no breaks of its own gets CR LF.
    const Row rows[] = {
        {"replace keeps comments, blanks and CR LF", "; top\r\n[A]\r\n  k = old ; not a comment\r\n\r\n; c\r\nz=1\r\n",
         set("a", "K", "new"), "; top\r\n[A]\r\nK=new\r\n\r\n; c\r\nz=1\r\n"},
        {"LF file stays LF", "[A]\nk=1\n[B]\nx=1\n", set("B", "y", "2"), "[A]\nk=1\n[B]\nx=1\ny=2\n"},
        {"new key after the last entry, before blanks and comments", "[A]\r\nk=1\r\n\r\n; about B\r\n[B]\r\n",
         set("A", "n", "2"), "[A]\r\nk=1\r\nn=2\r\n\r\n; about B\r\n[B]\r\n"},
        {"new key in an empty section follows the header", "[A]\n\n[B]\n", set("A", "n", "2"), "[A]\nn=2\n\n[B]\n"},
        {"missing section appended", "[A]\nk=1\n", set("B", "x", "1"), "[A]\nk=1\n[B]\nx=1\n"},
        {"last line without break", "[A]\nk=1", set("A", "n", "2"), "[A]\nk=1\nn=2\n"},
        {"section appended after a last line without break", "[A]\nk=1", set("B", "x", "1"), "[A]\nk=1\n[B]\nx=1\n"},
        {"empty text uses CR LF", "", set("S", "k", "v"), "[S]\r\nk=v\r\n"},
        {"first block of a repeated section", "[A]\nk=1\n[B]\n[a]\nk=2\n", set("A", "k", "3"),
         "[A]\nk=3\n[B]\n[a]\nk=2\n"},
        {"key only in a later block is added to the first", "[A]\nj=1\n[a]\nk=2\n", set("A", "k", "3"),
         "[A]\nj=1\nk=3\n[a]\nk=2\n"},
        {"line breaks in names and values become spaces", "[A]\n", set("A", "k\n[B]", "a\r\nb"), "[A]\nk [B]=a b\n"},
        {"text after a NUL kept, new section before it", "[A]\nk=1\n\0[B]\nx=1"s, set("B", "y", "2"),
         "[A]\nk=1\n[B]\ny=2\n\0[B]\nx=1"s},
        {"odd breaks kept", "[A]\vk=1\fz=2\xE2\x80\xA8", set("A", "k", "3"), "[A]\vk=3\fz=2\xE2\x80\xA8"},
        {"erase removes every block", "x=0\n[A]\nk=1\n; c\n[B]\nb=1\n[a]\nk=2\n",
         [](TIniTextEditor& e) { return e.EraseSection("A"); }, "x=0\n[B]\nb=1\n"},
        {"delete removes the key from every block", "[A]\nk=1\nK=2\nj=1\n[a]\nk=3\n",
         [](TIniTextEditor& e) { return e.DeleteKey("a", "K"); }, "[A]\nj=1\n[a]\n"},
    };
    // Every edit here must report a change, leave Changed set and give exactly the After text.
    for (const Row& row : rows) {
        TIniTextEditor editor(row.Before);
        EXPECT_TRUE(row.Edit(editor)) << row.Name;
        EXPECT_TRUE(editor.Changed()) << row.Name;
        EXPECT_EQ(editor.Text(), row.After) << row.Name;
    }
}

TEST(IniTextEditorTest, EditsThatChangeNothingKeepTheText)
{
    const std::string text = "[A]\r\nk = v\r\n";
    TIniTextEditor editor(text);
    // "k = v" already holds "v", so there is no change, and the spaces around "=" stay.
    EXPECT_FALSE(editor.SetValue("A", "k", "v"));
    EXPECT_FALSE(editor.EraseSection("B"));
    EXPECT_FALSE(editor.DeleteKey("A", "missing"));
    EXPECT_FALSE(editor.DeleteKey("B", "k"));
    EXPECT_FALSE(editor.Changed());
    EXPECT_EQ(editor.Text(), text);
}

// Edits build on each other: "b" finds "[B]", and after DeleteKey removes k, SetValue adds it
// again at the end of [A], after n.
TEST(IniTextEditorTest, ManyEditsInOneText)
{
    TIniTextEditor editor("[A]\nk=1\n");
    editor.SetValue("B", "x", "1");
    editor.SetValue("A", "n", "2");
    editor.SetValue("B", "x", "2");
    editor.SetValue("b", "y", "3");
    editor.DeleteKey("A", "k");
    editor.SetValue("A", "k", "4");
    EXPECT_EQ(editor.Text(), "[A]\nn=2\nk=4\n[B]\nx=2\ny=3\n");
    // After EraseSection, the next SetValue for B appends a new [B] at the end.
    editor.EraseSection("B");
    editor.SetValue("B", "z", "5");
    EXPECT_EQ(editor.Text(), "[A]\nn=2\nk=4\n[B]\nz=5\n");
}

// Each test gets its own temporary folder, and the debug log is watched.
class IniWriteThroughTest : public test::IniTestBase {
protected:
    test::TempDir FDir;
};

TEST_F(IniWriteThroughTest, FunctionsEditTheFileOnDisk)
{
    const std::string path = FDir.File("w.ini");
    // A new file gets CR LF, as an empty text does in the editor.
    EXPECT_NO_THROW(WriteProfileString(path, "S", "k", "v"));
    EXPECT_EQ(test::ReadFileBytes(path), "[S]\r\nk=v\r\n");
    // One call applies several section, key and value triples: j goes to the end of [S] and [T] is
    // appended.
    EXPECT_NO_THROW(WriteProfileStrings(path, {{"S", "j", "1"}, {"T", "x", "2"}}));
    EXPECT_EQ(test::ReadFileBytes(path), "[S]\r\nk=v\r\nj=1\r\n[T]\r\nx=2\r\n");
    // Section and key names match without ASCII case.
    EXPECT_NO_THROW(DeleteProfileKey(path, "s", "K"));
    EXPECT_NO_THROW(EraseProfileSection(path, "t"));
    EXPECT_EQ(test::ReadFileBytes(path), "[S]\r\nj=1\r\n");

    // Removing from a missing file is no failure and creates nothing.
    const std::string missing = FDir.File("missing.ini");
    EXPECT_NO_THROW(EraseProfileSection(missing, "S"));
    EXPECT_NO_THROW(DeleteProfileKey(missing, "S", "k"));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(IniWriteThroughTest, Utf16FileStaysUtf16)
{
    const std::string path = FDir.File("wide.ini");
    // The file starts with the UTF-16 little-endian byte order mark and uses LF.
    test::WriteFileBytes(path, "\xFF\xFE[\0S\0]\0\n\0"s);
    EXPECT_NO_THROW(WriteProfileString(path, "S", "k", "\xC3\xA4")); // "ä"
    // The UTF-8 "ä" is written as one UTF-16 unit, and the new line keeps the file's LF breaks.
    EXPECT_EQ(test::ReadFileBytes(path), "\xFF\xFE[\0S\0]\0\n\0k\0=\0\xE4\0\n\0"s);
}

TEST_F(IniWriteThroughTest, FailuresThrowAndLeaveTheFileAlone)
{
    // A regular file used as a folder, and a folder with an .ini name: neither can be written as a
    // file.
    test::WriteFileBytes(FDir.File("afile"), "not a folder");
    const std::string underFile = FDir.File("afile/x.ini");
    const std::string folder = FDir.File("folder.ini");
    std::filesystem::create_directory(folder);
    struct Row {
        const char* Name;
        std::string File;
        std::function<void()> Call;
    };
    const Row rows[] = {
        {"write under a regular file", underFile, [&] { WriteProfileString(underFile, "S", "k", "v"); }},
        {"write to a folder", folder, [&] { WriteProfileString(folder, "S", "k", "v"); }},
        {"erase in a folder", folder, [&] { EraseProfileSection(folder, "S"); }},
        {"empty file name", "", [&] { WriteProfileString("", "S", "k", "v"); }},
    };
    // Each call must throw EIniWriteError naming the file; ADD_FAILURE marks any row that does not
    // throw.
    for (const Row& row : rows) {
        try {
            row.Call();
            ADD_FAILURE() << "no exception: " << row.Name;
        } catch (const EIniWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + row.File) << row.Name;
        }
    }
    // The failed calls left the regular file and the folder unchanged.
    EXPECT_EQ(test::ReadFileBytes(FDir.File("afile")), "not a folder");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(IniWriteThroughTest, IniFileWritesTheFileFirstThenMemory)
{
    const std::string path = FDir.File("through.ini");
    test::WriteFileBytes(path, "; settings\n[A]\nk = 1 ; old\n\n[B]\nx=1\n");
    TIniFile ini(path, IniOptions::Settings);
    ini.WriteString("A", "k", "2");
    ini.WriteString("C", "new", "3");
    ini.DeleteKey("B", "x");
    // The k line is rewritten without its comment, the x line is removed and leaves an empty [B],
    // and [C] is appended; the comment and the blank line stay.
    EXPECT_EQ(test::ReadFileBytes(path), "; settings\n[A]\nk=2\n\n[B]\n[C]\nnew=3\n");
    EXPECT_EQ(test::Dump(ini), "[A] k=2 [B] [C] new=3");
    ini.EraseSection("B");
    EXPECT_EQ(test::ReadFileBytes(path), "; settings\n[A]\nk=2\n\n[C]\nnew=3\n");

    // UpdateFile never rewrites the file, so the comments stay.
    ini.UpdateFile();
    EXPECT_EQ(test::ReadFileBytes(path), "; settings\n[A]\nk=2\n\n[C]\nnew=3\n");
    // A fresh reader loads the file as written and finds the key without ASCII case.
    EXPECT_EQ(TAcceleratedIniFile(path, IniOptions::Settings).ReadString("c", "NEW", ""), "3");
}

TEST_F(IniWriteThroughTest, IniFileFailureRaisesAndLeavesMemoryAlone)
{
    test::WriteFileBytes(FDir.File("afile"), "not a folder");
    std::filesystem::create_directory(FDir.File("folder.ini"));
    for (const std::string& path : {FDir.File("afile/x.ini"), FDir.File("folder.ini")}) {
        TIniFile ini(FDir.File("unused.ini"), IniOptions::Settings);
        // Only the file name changes; the memory content is filled by the next line.
        ini.SetFileName(path, false);
        // This fills memory directly, without writing to disk.
        ini.AddSection("S").Add("k=1");
        try {
            ini.WriteString("S", "k", "2");
            ADD_FAILURE() << "no exception for " << path;
        } catch (const EIniWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
            EXPECT_STREQ(error.ClassName(), "EIniWriteError");
        }
        // The failed write changed neither the value in memory nor the Modified flag.
        EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
        EXPECT_FALSE(ini.Modified());
        // A failed key removal is ignored; memory still changes.
        EXPECT_NO_THROW(ini.DeleteKey("S", "k"));
        EXPECT_EQ(ini.ReadString("S", "k", "gone"), "gone");
    }
    TIniFile folder(FDir.File("unused.ini"), IniOptions::Settings);
    folder.SetFileName(FDir.File("folder.ini"), false);
    folder.AddSection("S");
    // A failed EraseSection throws, and the section stays in memory.
    EXPECT_THROW(folder.EraseSection("S"), EIniWriteError);
    EXPECT_TRUE(folder.SectionExists("S"));
}

} // namespace
} // namespace gs
