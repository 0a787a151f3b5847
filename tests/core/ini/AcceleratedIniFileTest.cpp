/*
 * Tests how TAcceleratedIniFile parses, looks up, edits and saves INI text, using the shared
 * IniTestBase fixture, whose FSink collects the ordinary and the important messages the object
 * reports. Most tests build an object from text with ParseIni and compare Dump output against an
 * expected string. Dump puts headers and key=value lines in one line, joined by single spaces.
 * File tests write real bytes into the per-test temporary directory, construct from that path and
 * read the bytes back. Table-driven tests attach each row's Name to its expectations, so a failure
 * names its case.
 */
#include "core/ini/AcceleratedIniFile.h"

#include "core/base/Exceptions.h"
#include "core/ini/IniTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace gs {
namespace {

using namespace std::string_literals;
using test::Dump;
using test::ParseIni;

// Adds a temporary directory to the base fixture; FSink and its message lists come from
// IniTestBase.
class AcceleratedIniFileTest : public test::IniTestBase {
protected:
    // File() builds a path inside this directory, so tests that touch the disk never share files.
    test::TempDir FDir;
};

// --- reading bytes into lines ---------------------------------------------------

std::string Utf16Bytes(const std::u16string& text, bool bigEndian, bool withMark)
{
    // Prepending U+FEFF before encoding yields a byte-order mark in the chosen order: FF FE for
    // little-endian, FE FF for big-endian.
    std::u16string units = withMark ? u"\uFEFF" + text : text;
    std::string bytes;
    for (const char16_t unit : units) {
        // Characters above U+FFFF are already two surrogate units in the u16string, so splitting
        // every unit into two bytes is enough. Example: unit 0x00F6 gives high 0x00 and low 0xF6,
        // written F6 00 when little-endian.
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST_F(AcceleratedIniFileTest, EveryEncodingReadsLikeTheUtf8File)
{
    // The text mixes CR LF, LF, U+2028 and lone CR breaks and includes a character outside the
    // BMP, so the UTF-16 rows also exercise surrogate pairs.
    const std::u16string text16 = u"[Gr\u00F6\u00DFe]\r\nName = B\u00E4rbel \U0001F600\n\u00C9t\u00E9=1\u2028[Two]\rk=v\n";
    const std::string text8 = "[Gr\u00F6\u00DFe]\r\nName = B\u00E4rbel \U0001F600\n\u00C9t\u00E9=1\u2028[Two]\rk=v\n";
    // Spaces around '=' are dropped from the key and value, but the space inside the value stays.
    const std::string expected = "[Gr\u00F6\u00DFe] Name=B\u00E4rbel \U0001F600 \u00C9t\u00E9=1 [Two] k=v";
    struct Row {
        const char* Name;
        std::string Bytes;
    };
    // The rows cover a UTF-8 mark, UTF-16 little-endian with and without a mark, big-endian with a
    // mark, and a stray final byte that cannot complete a unit.
    const Row rows[] = {
        {"UTF-8", text8},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text8},
        {"UTF-16 LE with mark", Utf16Bytes(text16, false, true)},
        {"UTF-16 LE without mark", Utf16Bytes(text16, false, false)},
        {"UTF-16 BE with mark", Utf16Bytes(text16, true, true)},
        {"UTF-16 LE, odd last byte ignored", Utf16Bytes(text16, false, true) + "x"},
    };
    for (const Row& row : rows) {
        const auto ini = ParseIni(row.Bytes);
        EXPECT_EQ(Dump(*ini), expected) << row.Name;
        // The section and key are given in different ASCII case from the file, so lookup must
        // ignore that case.
        EXPECT_EQ(ini->ReadString("GR\u00F6\u00DFE", "name", "?"), "B\u00E4rbel \U0001F600") << row.Name;
    }
}

// A file read as UTF-16 keeps no memory of its encoding: saving writes UTF-8 with no mark.
TEST_F(AcceleratedIniFileTest, SavingAUtf16FileWritesUtf8WithoutMark)
{
    const std::string path = FDir.File("wide.ini");
    test::WriteFileBytes(path, Utf16Bytes(u"[S]\r\nk=\u00E4\r\n", false, true));
    TAcceleratedIniFile ini(path, IniOptions::Settings);
    ini.WriteString("S", "n", "1");
    ini.UpdateFile();
    // The empty header gives the leading CR LF, the new key n is appended after k, and a blank
    // line follows the section.
    EXPECT_EQ(test::ReadFileBytes(path), "\r\n[S]\r\nk=\u00E4\r\nn=1\r\n\r\n");
}

TEST_F(AcceleratedIniFileTest, LineBreaksOfEveryKindCutLines)
{
    const std::string plain = "[S] a=1 b=2 c=3";
    struct Row {
        const char* Name;
        std::string Text;
        std::string Content;
    };
    // The rows show that every control code up to the space is trimmed from line ends and around
    // '=', while 0x7F stays part of a key. A NUL stops reading, and the "s" suffix keeps that NUL
    // inside the std::string. E2 80 alone is not taken as U+2028 or U+2029, although their UTF-8
    // forms begin with those two bytes.
    const Row rows[] = {
        {"CR LF", "[S]\r\na=1\r\nb=2\r\nc=3\r\n", plain},
        {"CR", "[S]\ra=1\rb=2\rc=3\r", plain},
        {"LF", "[S]\na=1\nb=2\nc=3", plain},
        {"vertical tab", "[S]\va=1\vb=2\vc=3", plain},
        {"form feed", "[S]\fa=1\fb=2\fc=3", plain},
        {"U+2028", "[S]\u2028a=1\u2028b=2\u2028c=3", plain},
        {"U+2029", "[S]\u2029a=1\u2029b=2\u2029c=3", plain},
        {"mixed with blank lines", "\n\r\n[S]\n\ra=1\r\r\nb=2\n\n\nc=3\n\n", plain},
        {"NUL ends the text", "[S]\na=1\nb=2\nc=3\0\nd=4\n"s, plain},
        {"UTF-16 NUL ends the text", Utf16Bytes(u"[S]\na=1\nb=2\nc=3\0d=4"s, false, true), plain},
        {"codes 0 to 32 trimmed", "  \t[S]\x01\n\x1f a \t=\t 1 \r\nb=2\x02\n\x7f=x\nc=3", "[S] a=1 b=2 \x7f=x c=3"},
        {"lone E2 byte is no break", "[S]\na=1\nb=2\nc=3\n\xE2\x80=x", "[S] a=1 b=2 c=3 \xE2\x80=x"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Dump(*ParseIni(row.Text)), row.Content) << row.Name;
}

// In "[S]\r\nbad\r\n\r\n[S]" the lines are 0 "[S]", 1 "bad", 2 empty and 3 "[S]", so CR LF counts
// as one break. The messages name only the file, not its directory.
TEST_F(AcceleratedIniFileTest, MessagesCountLinesFromZeroWithCrLfAsOneBreak)
{
    const std::string path = FDir.File("numbered.ini");
    test::WriteFileBytes(path, "[S]\r\nbad\r\n\r\n[S]\rk=v\n");
    TAcceleratedIniFile ini(path, IniOptions::Document);
    EXPECT_EQ(FSink.Messages, (std::vector<std::string>{
                                  "Syntax error in file : \"numbered.ini\" in line(1): \"bad\"",
                                  "Syntax error in file : \"numbered.ini\" in line(3) - duplicated section: \"S\""}));
}

// --- parsing -----------------------------------------------------------------------

TEST_F(AcceleratedIniFileTest, ParsingRules)
{
    struct Row {
        const char* Name;
        std::string Text;
        std::string Content;
        std::vector<std::string> Messages;
    };
    // Text parsed from a string has an empty file name in messages. A line with neither a closed
    // header nor '=' is a syntax error unless it comes before the first header, where it is
    // dropped without a message. An unclosed header with '=' becomes the key "[Colors" with value
    // 1.
    const Row rows[] = {
        {"value keeps further equals", "[S]\na = b = c", "[S] a=b = c", {}},
        {"header with trailing text", "  [Colors]  trailing\nk=v", "[Colors] k=v", {}},
        {"header name ends at the first ]", "[a]b]\nk=v", "[a] k=v", {}},
        {"empty section name", "[]\nk=v", "[] k=v", {}},
        {"unclosed header is a malformed line", "[S]\n[Colors\nk=v", "[S] k=v",
         {"Syntax error in file : \"\" in line(1): \"[Colors\""}},
        {"unclosed header with equals is a key", "[S]\n[Colors=1", "[S] [Colors=1", {}},
        {"key before the first header dropped silently", "k=v\nbad\n[S]", "[S]", {}},
        {"comments skipped", "[S]\n;k=v\n ; x\nk2=v2", "[S] k2=v2", {}},
        {"empty key kept", "[S]\n=v", "[S] =v", {}},
        {"empty value kept", "[S]\nk=", "[S] k=", {}},
    };
    for (const Row& row : rows) {
        // Messages accumulate in the fixture, so each row starts from an empty list.
        FSink.Messages.clear();
        const auto ini = ParseIni(row.Text);
        EXPECT_EQ(Dump(*ini), row.Content) << row.Name;
        EXPECT_EQ(FSink.Messages, row.Messages) << row.Name;
    }
    // Only the first '=' splits, and the spaces inside the value around later '=' signs are kept.
    EXPECT_EQ(ParseIni("[S]\na = b = c")->ReadString("S", "a", ""), "b = c");
}

// "[]" is parsed as a section, yet an empty section or key name never matches on read, so the
// default comes back.
TEST_F(AcceleratedIniFileTest, EmptyNamesReadTheDefaultEvenWhenSuchASectionExists)
{
    const auto ini = ParseIni("[]\n=empty\nk=v\n[S]\n=x");
    EXPECT_EQ(ini->ReadString("", "k", "d"), "d");
    EXPECT_EQ(ini->ReadString("S", "", "d"), "d");
    EXPECT_EQ(ini->ReadString("", "", "d"), "d");
    EXPECT_FALSE(ini->KeyExists("", "k"));
    EXPECT_TRUE(ini->SectionExists(""));
}

TEST_F(AcceleratedIniFileTest, DuplicateKeysFollowTheFlags)
{
    struct Row {
        const char* Name;
        bool HashKeys;
        bool AllowDuplicateKeys;
        bool Overwrite;
        const char* Content;
        const char* Value;
    };
    // With duplicates kept, both k and K stay; a hashed key list finds the later one and a plain
    // list the earlier one. Without duplicates, Overwrite off keeps the first value, and Overwrite
    // on puts the later value and its spelling K at the first key's place.
    const Row rows[] = {
        {"duplicates kept, hashed lookup finds the last", true, true, false, "[S] k=1 o=x K=2", "2"},
        {"duplicates kept, plain lookup finds the first", false, true, false, "[S] k=1 o=x K=2", "1"},
        {"first occurrence wins", true, false, false, "[S] k=1 o=x", "1"},
        {"last value at the first place", true, false, true, "[S] K=2 o=x", "2"},
        {"plain list, last value at the first place", false, false, true, "[S] K=2 o=x", "2"},
    };
    for (const Row& row : rows) {
        // Only the second and fifth option fields vary here, as the row's HashKeys and
        // AllowDuplicateKeys flags.
        const TIniOptions options{true, row.HashKeys, true, false, row.AllowDuplicateKeys};
        const auto ini = ParseIni("[S]\nk=1\no=x\nK=2", options, row.Overwrite);
        EXPECT_EQ(Dump(*ini), row.Content) << row.Name;
        EXPECT_EQ(ini->ReadString("S", "k", "?"), row.Value) << row.Name;
    }
}

TEST_F(AcceleratedIniFileTest, MergingReadContinuesSectionsThatExistedBefore)
{
    struct Row {
        const char* Name;
        TIniOptions Options;
        bool Overwrite;
        const char* Content;
    };
    // The second read's "[a]" matches the existing "[A]" regardless of case, so its keys join that
    // section, and the new [C] is appended after [B].
    const Row rows[] = {
        {"first value kept", IniOptions::Settings, false, "[A] k=1 n=3 [B] x=1 [C] y=1"},
        {"last value at the first place", IniOptions::Settings, true, "[A] K=5 n=4 [B] x=1 [C] y=1"},
        // Only keys the section had before the read count as earlier ones.
        {"duplicate keys allowed", IniOptions::DefinitionCache, true, "[A] K=5 n=3 n=4 [B] x=1 [C] y=1"},
    };
    for (const Row& row : rows) {
        const auto ini = ParseIni("[A]\nk=1\n[B]\nx=1", row.Options);
        // This stream holds k in two spellings (k=2, K=5) and n twice (n=3, n=4), so each row
        // shows which of them survive the merge.
        std::istringstream second("[a]\nk=2\nn=3\nn=4\nK=5\n[C]\ny=1");
        ini->LoadFromStream(second, row.Overwrite);
        EXPECT_EQ(Dump(*ini), row.Content) << row.Name;
    }
}

// Even with merging options, a header repeated within a single read makes a second entry rather
// than continuing the first.
TEST_F(AcceleratedIniFileTest, SectionRepeatedWithinOneMergingReadBecomesTwoEntries)
{
    for (const bool hashed : {false, true}) {
        const TIniOptions options{hashed, hashed, true, true, false};
        const auto ini = ParseIni("[A]\nk=1\n[a]\nk=2", options);
        EXPECT_EQ(Dump(*ini), "[A] k=1 [a] k=2");
        // A hashed section list finds the later entry, a plain one the earlier.
        EXPECT_EQ(ini->ReadString("A", "k", "?"), hashed ? "2" : "1");
    }
}

TEST_F(AcceleratedIniFileTest, NonMergingReadRejectsARepeatedSectionAndItsLines)
{
    const auto ini = ParseIni("[A]\nk=1\n[B]\n[a]\nk=2\nz=3\n[C]\nc=1", IniOptions::Document);
    EXPECT_EQ(Dump(*ini), "[A] k=1 [B] [C] c=1");
    EXPECT_EQ(FSink.Messages,
              std::vector<std::string>{"Syntax error in file : \"\" in line(3) - duplicated section: \"a\""});
    EXPECT_TRUE(FSink.Important.empty());

    // A later read starting with "[b]" is rejected the same way, since B already exists, and q=1
    // is dropped even with overwrite on.
    std::istringstream again("[b]\nq=1");
    ini->LoadFromStream(again, true);
    EXPECT_EQ(Dump(*ini), "[A] k=1 [B] [C] c=1");
}

TEST_F(AcceleratedIniFileTest, LoadFromStringsKeepsEveryLineAndReportsDuplicatesAsImportant)
{
    // Each string is one line; "  K = 2 " is trimmed to K=2, and "x" has neither header nor '='.
    const TStrings lines{"[A]", "k=1", "  K = 2 ", "[a]", "k=3", "[B]", "x"};
    auto merging = ParseIni("[Old]\no=1", IniOptions::Settings);
    // LoadFromStrings replaces the earlier content ([Old] is gone), and it keeps both k and K,
    // although these options dropped a later duplicate key when merging a stream.
    merging->LoadFromStrings(lines);
    EXPECT_EQ(Dump(*merging), "[A] k=1 K=2 [a] k=3 [B]");
    EXPECT_TRUE(FSink.Important.empty());
    EXPECT_EQ(FSink.Messages, std::vector<std::string>{"Syntax error in file : \"\" in line(6): \"x\""});

    auto document = ParseIni("", IniOptions::Document);
    // With the Document options the repeated "[a]" is reported in the Important list, not in
    // Messages, and its k=3 is dropped.
    document->LoadFromStrings(lines);
    EXPECT_EQ(Dump(*document), "[A] k=1 K=2 [B]");
    EXPECT_EQ(FSink.Important,
              std::vector<std::string>{"Syntax error in file : \"\" in line(3) - duplicated section: \"a\""});
}

// --- changes ------------------------------------------------------------------------

TEST_F(AcceleratedIniFileTest, WhatSetsModified)
{
    struct Row {
        const char* Name;
        std::function<void(TAcceleratedIniFile&)> Change;
        bool Modified;
    };
    // Each row starts from a fresh "[S]\nk=v". Writing an equal value, an empty name or the
    // absence marker leaves Modified false. So do erasing a missing section, deleting in a missing
    // section and deleting a blank key. Deleting a missing key in an existing section does set
    // Modified. AddSection leaves it unchanged, and CopySection onto the same section in other
    // case returns false.
    const Row rows[] = {
        {"writing the stored value", [](auto& ini) { ini.WriteString("S", "k", "v"); }, false},
        {"writing a new value", [](auto& ini) { ini.WriteString("S", "k", "w"); }, true},
        {"writing a new key", [](auto& ini) { ini.WriteString("T", "k", "v"); }, true},
        {"writing an empty name", [](auto& ini) { ini.WriteString("", "k", "w"); }, false},
        {"writing the absence marker as key",
         [](auto& ini) { ini.WriteString("S", std::string(AbsenceMarker), "w"); }, false},
        {"erasing a section", [](auto& ini) { ini.EraseSection("s"); }, true},
        {"erasing a missing section", [](auto& ini) { ini.EraseSection("T"); }, false},
        {"deleting a key", [](auto& ini) { ini.DeleteKey("S", "K"); }, true},
        {"deleting a missing key", [](auto& ini) { ini.DeleteKey("S", "missing"); }, true},
        {"deleting in a missing section", [](auto& ini) { ini.DeleteKey("T", "k"); }, false},
        {"deleting a blank key", [](auto& ini) { ini.DeleteKey("S", " \t"); }, false},
        {"writing section values", [](auto& ini) { ini.WriteSectionValues("T", {"a=1"}); }, true},
        {"copying section values", [](auto& ini) { ini.CopySectionValues("S", "T"); }, true},
        {"copying a section", [](auto& ini) { ini.CopySection("S", "T"); }, true},
        {"copying a section onto itself", [](auto& ini) { EXPECT_FALSE(ini.CopySection("S", "s")); }, false},
        {"adding a section", [](auto& ini) { ini.AddSection("S"); }, false},
    };
    for (const Row& row : rows) {
        const auto ini = ParseIni("[S]\nk=v");
        row.Change(*ini);
        EXPECT_EQ(ini->Modified(), row.Modified) << row.Name;
    }
}

// WriteString finds an existing key regardless of case and replaces it in place with the caller's
// spelling. A new key goes to the end of its section, and a new section goes to the end of the
// file.
TEST_F(AcceleratedIniFileTest, WriteStringReplacesInPlaceWithTheNewSpellingOrAppends)
{
    const auto ini = ParseIni("[S]\nkey=old\nother=1");
    ini->WriteString("s", "KEY", "new");
    ini->WriteString("S", "added", "2");
    ini->WriteString("New", "k", "v = w");
    EXPECT_EQ(Dump(*ini), "[S] KEY=new other=1 added=2 [New] k=v = w");
    EXPECT_EQ(ini->ReadString("new", "K", ""), "v = w");
}

TEST_F(AcceleratedIniFileTest, AbsenceMarkerTellsMissingFromEmptyAndNeverReachesAFile)
{
    // An empty value still counts as present for both KeyExists and ValueExists; only a missing
    // key reports false.
    const auto ini = ParseIni("[S]\nempty=\n");
    EXPECT_TRUE(ini->KeyExists("S", "EMPTY"));
    EXPECT_TRUE(ini->ValueExists("S", "EMPTY"));
    EXPECT_FALSE(ini->KeyExists("S", "missing"));
    EXPECT_FALSE(ini->ValueExists("S", "missing"));

    // Writing with the absence marker as key is refused and reported as an important warning.
    ini->WriteString("S", std::string(AbsenceMarker), "x");
    EXPECT_EQ(FSink.Important, std::vector<std::string>{"Warning! Trying to add attribute #@!$$UNIQUE$STRING$$!@#"});

    // The line carrying the marker as its key is left out of the stored section, while "plain",
    // with no '=', is stored as it stands.
    ini->WriteSectionValues("T", {"a=1", std::string(AbsenceMarker) + "=x", "plain"});
    EXPECT_EQ(Dump(*ini), "[S] empty= [T] a=1 plain");
    TStrings keys;
    ini->ReadSection("T", keys);
    EXPECT_EQ(keys, (TStrings{"a", std::string(AbsenceMarker), ""}));
}

TEST_F(AcceleratedIniFileTest, SectionOperations)
{
    const auto ini = ParseIni("[A]\nk=1\nj=2\n[B]\nx=1");
    // CopySection replaces B's old content with A's lines and returns true.
    EXPECT_TRUE(ini->CopySection("A", "B"));
    EXPECT_EQ(Dump(*ini), "[A] k=1 j=2 [B] k=1 j=2");
    ini->CopySectionValues("A", "C");
    // AddSection appends a second [A] entry instead of reusing the existing one, and returns its
    // line list for direct additions.
    ini->AddSection("A").Add("extra=1");
    EXPECT_EQ(Dump(*ini), "[A] k=1 j=2 [B] k=1 j=2 [C] k=1 j=2 [A] extra=1");
    TStrings names;
    ini->ReadSections(names);
    EXPECT_EQ(names, (TStrings{"A", "B", "C", "A"}));
    TStrings lines;
    // The section name matches regardless of case, and the first matching entry supplies the
    // lines.
    ini->ReadSectionValues("c", lines);
    EXPECT_EQ(lines, (TStrings{"k=1", "j=2"}));
    ini->Clear();
    EXPECT_EQ(Dump(*ini), "");
}

// --- files ----------------------------------------------------------------------------

TEST_F(AcceleratedIniFileTest, SaveFileWritesHeaderSectionsAndCrLfButNoComments)
{
    // SaveFile(false, ...) rewrites the whole file from memory. Comments and spaces around '=' are
    // lost, the header comes first, lines end in CR LF, and a blank line follows each section.
    const std::string path = FDir.File("save.ini");
    test::WriteFileBytes(path, "; comment\n[A]\nk = v\n\n[B]\nx=1\n");
    struct Row {
        const char* Name;
        std::string Header;
        std::string Expected;
    };
    const Row rows[] = {
        {"empty header gives one empty line", "", "\r\n[A]\r\nk=v\r\nn=2\r\n\r\n[B]\r\nx=1\r\n\r\n"},
        {"header cut at backslash n", "a\\nb", "a\r\nb\r\n[A]\r\nk=v\r\nn=2\r\n\r\n[B]\r\nx=1\r\n\r\n"},
    };
    for (const Row& row : rows) {
        FSink.Messages.clear();
        TAcceleratedIniFile ini(path, IniOptions::Settings);
        ini.WriteString("A", "n", "2");
        ini.SaveFile(false, row.Header);
        EXPECT_EQ(test::ReadFileBytes(path), row.Expected) << row.Name;
        EXPECT_FALSE(ini.Modified());
        // The success message names the full path.
        EXPECT_EQ(FSink.Messages, std::vector<std::string>{"File Saved: " + path}) << row.Name;
        // The save overwrote the file, so the original text is restored before the next row
        // constructs from it.
        test::WriteFileBytes(path, "; comment\n[A]\nk = v\n\n[B]\nx=1\n");
    }
}

TEST_F(AcceleratedIniFileTest, GetTextEndsEveryLineWithLf)
{
    const auto ini = ParseIni("[A]\nk=v\n[B]");
    // GetText uses the same layout as SaveFile, but ends every line with LF.
    EXPECT_EQ(ini->GetText(""), "\n\n[A]\nk=v\n\n[B]\n\n");
    EXPECT_EQ(ini->GetText("h1\\nh2"), "h1\nh2\n\n[A]\nk=v\n\n[B]\n\n");
}

// Neither UpdateFile nor SaveFile writes when nothing changed, so the LF endings and the missing
// header survive. The last message reports that no save was needed.
TEST_F(AcceleratedIniFileTest, UnchangedContentIsNeverWritten)
{
    const std::string path = FDir.File("same.ini");
    test::WriteFileBytes(path, "[S]\nk=v\n");
    TAcceleratedIniFile ini(path, IniOptions::Settings);
    ini.WriteString("S", "k", "v");
    ini.UpdateFile();
    ini.SaveFile(false, "");
    EXPECT_EQ(test::ReadFileBytes(path), "[S]\nk=v\n");
    EXPECT_EQ(FSink.Messages.back(), "No changes! No need to save file: " + path);
}

// The path lies under a regular file, so it cannot be created. Both kinds of save throw, and
// Modified stays true, so a later save still has the changes to write.
TEST_F(AcceleratedIniFileTest, FailedSaveThrowsAndStaysModified)
{
    test::WriteFileBytes(FDir.File("afile"), "not a folder");
    const std::string path = FDir.File("afile/x.ini");
    TAcceleratedIniFile ini(path, IniOptions::Settings);
    ini.WriteString("S", "k", "v");
    EXPECT_THROW(ini.UpdateFile(), EFileError);
    EXPECT_TRUE(ini.Modified());
    EXPECT_THROW(ini.SaveFile(true, ""), EIniWriteError);
    EXPECT_TRUE(ini.Modified());
}

TEST_F(AcceleratedIniFileTest, LineBreaksInValuesCannotAddLinesToTheFile)
{
    const std::string path = FDir.File("inject.ini");
    TAcceleratedIniFile ini(path, IniOptions::Settings);
    // Each line break, vertical tab and NUL in the value is stored as one space (CR LF as one), so
    // the reread finds one value and no [Evil] section.
    ini.WriteString("S", "k", "a\nb\r\n[Evil]\vx=1\0y"s);
    ini.UpdateFile();
    const TAcceleratedIniFile reread(path, IniOptions::Settings);
    EXPECT_EQ(reread.ReadString("S", "k", ""), "a b [Evil] x=1 y");
    EXPECT_FALSE(reread.SectionExists("Evil"));
}

// SaveFile(true, ...) edits the existing file text instead of rewriting it. The comment and the LF
// endings remain, the header argument is unused, a new section is appended, and the deleted key
// stays in the file.
TEST_F(AcceleratedIniFileTest, ProfileSaveWritesKeysIntoTheFileAsItIs)
{
    const std::string path = FDir.File("profile.ini");
    test::WriteFileBytes(path, "; keep me\n[A]\nk=old\ngone=1\n");
    TAcceleratedIniFile ini(path, IniOptions::Settings);
    ini.WriteString("A", "k", "new");
    ini.WriteString("B", "x", "1");
    ini.DeleteKey("A", "gone");
    ini.SaveFile(true, "ignored");
    // Keys that memory no longer holds stay in the file.
    EXPECT_EQ(test::ReadFileBytes(path), "; keep me\n[A]\nk=new\ngone=1\n[B]\nx=1\n");
    EXPECT_FALSE(ini.Modified());
}

TEST_F(AcceleratedIniFileTest, LoadingFiles)
{
    const std::string first = FDir.File("first.ini");
    const std::string second = FDir.File("second.ini");
    test::WriteFileBytes(first, "[A]\nk=1\n");
    test::WriteFileBytes(second, "[A]\nk=2\nn=1\n");

    // Without LoadNow the file is appended with overwrite on.
    TAcceleratedIniFile ini(first, TIniOptions{false, false, false, true, false});
    EXPECT_EQ(FSink.Messages, std::vector<std::string>{"Appending: " + first});
    // With overwrite on, the appended file's k=2 replaces k=1 and n=1 is added.
    ini.AppendFile(second, true);
    EXPECT_EQ(Dump(ini), "[A] k=2 n=1");
    // Appending a missing file changes nothing and does not throw.
    ini.AppendFile(FDir.File("missing.ini"), false);
    EXPECT_EQ(Dump(ini), "[A] k=2 n=1");

    ini.WriteString("A", "k", "3");
    // Reload reads FileName again, so the unsaved k=3 is lost and Modified is cleared.
    ini.Reload();
    EXPECT_EQ(Dump(ini), "[A] k=1");
    EXPECT_FALSE(ini.Modified());

    ini.SetFileName(second, true);
    EXPECT_EQ(ini.FileName(), second);
    EXPECT_EQ(Dump(ini), "[A] k=2 n=1");
    // Loading a missing file leaves the object empty, unlike appending one.
    ini.LoadFromFile(FDir.File("missing.ini"));
    EXPECT_EQ(Dump(ini), "");

    // A path that exists but cannot be read as a file.
    EXPECT_THROW(ini.LoadFromFile(FDir.Path().string()), EFileError);
}

TEST_F(AcceleratedIniFileTest, StreamIsReadFromItsCurrentPosition)
{
    std::istringstream in("skipped\n[S]\nk=v\n");
    // Offset 8 is just past "skipped\n", so only the [S] section is parsed.
    in.seekg(8);
    const TAcceleratedIniFile ini(in, true, true);
    EXPECT_EQ(Dump(ini), "[S] k=v");
    EXPECT_EQ(ini.FileName(), "");
    // Both flags read false after this constructor, even though both bool arguments were true.
    EXPECT_FALSE(ini.MergeSections());
    EXPECT_FALSE(ini.AllowDuplicateKeys());
}

// 30 sections of 40 keys are read in both option sets, with names in other case than in the file,
// so hashed and plain lookup must give the same answers. Key40 is one past the last key, so a
// hashed read must miss it.
TEST_F(AcceleratedIniFileTest, HashedAndPlainFilesAnswerAlike)
{
    std::string text;
    for (int s = 0; s < 30; ++s) {
        text += "[Section" + std::to_string(s) + "]\n";
        for (int k = 0; k < 40; ++k)
            text += "Key" + std::to_string(k) + "=" + std::to_string(s * 100 + k) + "\n";
    }
    const auto plain = ParseIni(text, IniOptions::Settings);
    const auto hashed = ParseIni(text, IniOptions::Document);
    for (int s = 0; s < 30; s += 7) {
        for (int k = 0; k < 40; k += 3) {
            const std::string section = "SECTION" + std::to_string(s);
            const std::string key = "key" + std::to_string(k);
            EXPECT_EQ(hashed->ReadString(section, key, ""), std::to_string(s * 100 + k));
            EXPECT_EQ(plain->ReadString(section, key, ""), std::to_string(s * 100 + k));
        }
    }
    EXPECT_EQ(hashed->ReadString("Section1", "Key40", "none"), "none");
}

} // namespace
} // namespace gs
