#include "core/ini/HashedStringList.h"

#include "core/base/TextCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace gs {
namespace {

TEST(StringHashTest, HashRotatesLeftByTwoAndXorsEachByte)
{
    struct Row {
        const char* Key;
        std::uint32_t Hash;
    };
    const Row rows[] = {
        {"", 0},
        {"a", 97},
        {"ab", (97u << 2) ^ 98u},
        {"key", 1885},
        // 17 bytes rotate the first ones past bit 31 and back in at bit 0.
        {"abcdefghijklmnopq", 1529147839},
        {"\xFF", 255}, // bytes count as 0..255, never negative
    };
    for (const Row& row : rows)
        EXPECT_EQ(TStringHash::HashOf(row.Key, false), row.Hash) << row.Key;
    EXPECT_EQ(TStringHash::HashOf("KEY", true), 1885u);
    EXPECT_NE(TStringHash::HashOf("KEY", false), 1885u);
}

TEST(StringHashTest, FindsTheLastAddedOfEqualKeysIgnoringAsciiCaseOnly)
{
    TStringHash hash(2048, true);
    hash.Add("Colors", 1);
    hash.Add("COLORS", 2);
    hash.Add("\xC3\x84", 3); // "Ä" in UTF-8: not an ASCII letter, compared exactly
    EXPECT_EQ(hash.ValueOf("colors"), 2);
    EXPECT_EQ(hash.ValueOf("\xC3\xA4"), -1); // "ä"
    EXPECT_EQ(hash.ValueOf("\xC3\x84"), 3);
    EXPECT_EQ(hash.ValueOf("color"), -1);
    hash.Clear();
    EXPECT_EQ(hash.ValueOf("colors"), -1);
    hash.Add("colors", 7);
    EXPECT_EQ(hash.ValueOf("Colors"), 7);
}

TEST(StringHashTest, CaseSensitiveTableComparesExactly)
{
    TStringHash hash(16, false);
    hash.Add("Key", 1);
    EXPECT_EQ(hash.ValueOf("Key"), 1);
    EXPECT_EQ(hash.ValueOf("key"), -1);
}

// Counts the objects still alive, to show what a list frees.
struct Counted : TObject {
    explicit Counted(int& alive) : Alive(alive) { ++Alive; }
    ~Counted() override { --Alive; }
    int& Alive;
};

TEST(StringListTest, OwnsTheAttachedObjects)
{
    int alive = 0;
    {
        TStringList list;
        list.Add("a", std::make_unique<Counted>(alive));
        list.Add("b", std::make_unique<Counted>(alive));
        list.Add("c", std::make_unique<Counted>(alive));
        EXPECT_EQ(alive, 3);
        list.Delete(1);
        EXPECT_EQ(alive, 2);
        list.Put(0, "renamed");
        EXPECT_EQ(alive, 2);
        EXPECT_NE(list.Objects(0), nullptr);
    }
    EXPECT_EQ(alive, 0);
}

TEST(StringListTest, ChangesOutsideTheListThrow)
{
    TStringList list;
    list.Assign({"a", "b"});
    EXPECT_THROW(list.Put(2, "x"), std::out_of_range);
    EXPECT_THROW(list.Put(-1, "x"), std::out_of_range);
    EXPECT_THROW(list.Delete(2), std::out_of_range);
    EXPECT_THROW(list.Insert(3, "x"), std::out_of_range);
    list.Insert(2, "c");
    EXPECT_EQ(list.ToStrings(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(StringListTest, NamesAndValuesSplitAtTheFirstEquals)
{
    TStringList list;
    list.Assign({"a=b=c", "noequals", "=empty name", "k="});
    EXPECT_EQ(list.NameOf(0), "a");
    EXPECT_EQ(list.ValueOf(0), "b=c");
    EXPECT_EQ(list.NameOf(1), "");
    EXPECT_EQ(list.ValueOf(1), "");
    EXPECT_EQ(list.NameOf(2), "");
    EXPECT_EQ(list.ValueOf(2), "empty name");
    EXPECT_EQ(list.ValueOf(3), "");
    EXPECT_EQ(list.IndexOfName("noequals"), -1); // a line without "=" has no name
    EXPECT_EQ(list.IndexOfName(""), 2);
    EXPECT_EQ(list.IndexOfName("A=b"), -1);
}

// The same lookups on both kinds of list, outside and inside an update
// bracket: hashed lookups find the last matching line, linear ones the first.
TEST(HashedStringListTest, HashedLookupFindsLastLinearLookupFindsFirst)
{
    struct Row {
        const char* Name;
        bool Hashed;
        bool InUpdate;
        int KeyIndex;   // IndexOfName("KEY")
        int LineIndex;  // IndexOf("Line")
    };
    const Row rows[] = {
        {"plain", false, false, 0, 1},
        {"plain in update", false, true, 0, 1},
        {"hashed", true, false, 3, 4},
        {"hashed in update", true, true, 0, 1},
    };
    for (const Row& row : rows) {
        std::unique_ptr<TStringList> list =
            row.Hashed ? std::make_unique<THashedStringList>() : std::make_unique<TStringList>();
        list->Assign({"key=1", "line", "other=2", "Key=3", "LINE"});
        if (row.InUpdate)
            list->BeginUpdate();
        EXPECT_EQ(list->IndexOfName("KEY"), row.KeyIndex) << row.Name;
        EXPECT_EQ(list->IndexOf("Line"), row.LineIndex) << row.Name;
        EXPECT_EQ(list->IndexOfName("missing"), -1) << row.Name;
        EXPECT_EQ(list->IndexOf("key"), -1) << row.Name; // whole lines only
        if (row.InUpdate) {
            list->EndUpdate();
            EXPECT_EQ(list->UpdateCount(), 0);
        }
    }
}

// Brute-force reference: the last line whose name is name, ignoring ASCII case.
int LastIndexOfName(const TStringList& list, std::string_view name)
{
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (list.Strings(i).find('=') != std::string::npos && SameText(list.NameOf(i), name))
            return i;
    }
    return -1;
}

int LastIndexOf(const TStringList& list, std::string_view text)
{
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (SameText(list.Strings(i), text))
            return i;
    }
    return -1;
}

// After every kind of change, the next lookup must see the list as it is now.
TEST(HashedStringListTest, IndexesFollowEveryChange)
{
    struct Step {
        const char* Name;
        std::function<void(TStringList&)> Change;
    };
    const Step steps[] = {
        {"add", [](TStringList& l) { l.Add("b=2"); }},
        {"add duplicate", [](TStringList& l) { l.Add("A=3"); }},
        {"add line without equals", [](TStringList& l) { l.Add("plain"); }},
        {"put same name", [](TStringList& l) { l.Put(1, "b=changed"); }},
        {"put other name", [](TStringList& l) { l.Put(2, "c=4"); }},
        {"put without equals", [](TStringList& l) { l.Put(1, "b"); }},
        {"insert", [](TStringList& l) { l.Insert(0, "c=0"); }},
        {"delete", [](TStringList& l) { l.Delete(3); }},
        {"assign", [](TStringList& l) { l.Assign({"x=1", "a=2", "X=3"}); }},
        {"clear", [](TStringList& l) { l.Clear(); }},
        {"add after clear", [](TStringList& l) { l.Add("a=9"); }},
    };
    THashedStringList list;
    list.Add("a=1");
    for (const Step& step : steps) {
        // Look up first so that the indexes are valid when the change comes.
        list.IndexOfName("a");
        list.IndexOf("plain");
        step.Change(list);
        for (const char* name : {"a", "b", "c", "x", "plain"})
            EXPECT_EQ(list.IndexOfName(name), LastIndexOfName(list, name)) << step.Name << " name " << name;
        for (const char* text : {"a=1", "b=2", "plain", "c=4", "b", "x=1", "a=9"})
            EXPECT_EQ(list.IndexOf(text), LastIndexOf(list, text)) << step.Name << " line " << text;
    }
}

// Texts are compared eight bytes at a time, in two overlapping halves, or
// byte by byte, depending on their length. At every length and place, two
// bytes match exactly when they are equal after folding A to Z; bytes with
// the high bit set never fold ("\xC1" is not "\xE1").
TEST(SameTextTest, FoldsOnlyAsciiLettersAtEveryLengthAndPlace)
{
    for (const std::size_t length : {1u, 3u, 4u, 7u, 8u, 9u, 16u, 21u}) {
        std::string a(length, 'k');
        std::string b(length, 'K');
        for (const std::size_t place : {std::size_t{0}, length / 2, length - 1}) {
            for (int x = 0; x < 256; ++x) {
                for (int y = 0; y < 256; ++y) {
                    a[place] = static_cast<char>(x);
                    b[place] = static_cast<char>(y);
                    const bool expected = AsciiLower(static_cast<char>(x)) == AsciiLower(static_cast<char>(y));
                    ASSERT_EQ(SameText(a, b), expected) << "length " << length << " place " << place << " bytes "
                                                              << x << ", " << y;
                }
            }
            a[place] = 'k';
            b[place] = 'K';
        }
    }
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_TRUE(SameText("", ""));
}

// FindName finds the line IndexOfName finds and gives its value.
TEST(HashedStringListTest, FindNameGivesTheValueOfTheLineIndexOfNameFinds)
{
    struct Row {
        const char* Name;
        bool Hashed;
        bool InUpdate;
        int KeyIndex;
        const char* KeyValue;
    };
    const Row rows[] = {
        {"plain", false, false, 0, "1"},
        {"plain in update", false, true, 0, "1"},
        {"hashed", true, false, 2, "3"},
        {"hashed in update", true, true, 0, "1"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<TStringList> list =
            row.Hashed ? std::make_unique<THashedStringList>() : std::make_unique<TStringList>();
        list->Assign({"key=1", "a=b=c", "Key=3", "empty=", "noequals", "=x"});
        if (row.InUpdate)
            list->BeginUpdate();
        std::string_view value = "untouched";
        EXPECT_EQ(list->FindName("KEY", value), row.KeyIndex) << row.Name;
        EXPECT_EQ(value, row.KeyValue) << row.Name;
        EXPECT_EQ(list->FindName("A", value), 1) << row.Name;
        EXPECT_EQ(value, "b=c") << row.Name;
        EXPECT_EQ(list->FindName("empty", value), 3) << row.Name;
        EXPECT_EQ(value, "") << row.Name;
        EXPECT_EQ(list->FindName("", value), 5) << row.Name;
        EXPECT_EQ(value, "x") << row.Name;
        value = "untouched";
        EXPECT_EQ(list->FindName("noequals", value), -1) << row.Name;
        EXPECT_EQ(list->FindName("a=b", value), -1) << row.Name; // the name ends at the first "="
        EXPECT_EQ(value, "untouched") << row.Name;
        if (row.InUpdate)
            list->EndUpdate();
    }
}

// Appends, rewrites and lookups in random order against the brute-force
// reference: the indexes grow with the list, rewrites change a value or the
// letter case of a name and leave old items behind until a rebuild, and
// names of many lengths are looked up in other letter case.
TEST(HashedStringListTest, FoundLinesAndValuesFollowGrowthAndRewrites)
{
    std::mt19937 random(20240611);
    auto nameOf = [](unsigned n) { return "Name" + std::to_string(n) + std::string(n % 13, 'q'); };
    auto upper = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
        return text;
    };
    THashedStringList list;
    for (int step = 0; step < 3000; ++step) {
        const std::string name = nameOf(static_cast<unsigned>(random() % 400));
        const std::string value = random() % 3 == 0 ? std::string(40, 'v') + std::to_string(step) : std::to_string(step);
        std::string_view found;
        const int index = list.FindName(upper(name), found);
        ASSERT_EQ(index, LastIndexOfName(list, name)) << "step " << step;
        if (index >= 0) {
            ASSERT_EQ(found, list.ValueOf(index)) << "step " << step;
        }
        if (index < 0 || random() % 4 == 0)
            list.Add((random() % 2 ? upper(name) : name) + "=" + value);
        else
            list.Put(index, (random() % 2 ? upper(name) : name) + "=" + value);
        if (step % 500 == 499) {
            for (unsigned n = 0; n < 400; ++n) {
                const int expected = LastIndexOfName(list, nameOf(n));
                ASSERT_EQ(list.FindName(nameOf(n), found), expected) << "name " << n;
                if (expected >= 0) {
                    ASSERT_EQ(found, list.ValueOf(expected)) << "name " << n;
                }
            }
            for (int i = 0; i < list.Count(); ++i)
                ASSERT_EQ(list.IndexOf(upper(list.Strings(i))), LastIndexOf(list, list.Strings(i))) << "line " << i;
        }
    }
}

// A definition is shared by the documents of every batch worker: the first
// lookups into a fresh list come from several threads at once, and all of
// them must find what a lone lookup finds while one of them builds the index.
TEST(HashedStringListTest, LookupsFromSeveralThreadsAtOnceAgree)
{
    constexpr int Threads = 4;
    constexpr int Lists = 200;
    for (int round = 0; round < Lists; ++round) {
        THashedStringList list;
        for (int i = 0; i < 64; ++i)
            list.Add("Key" + std::to_string(i) + "=" + std::to_string(i * round));
        std::latch start(Threads);
        std::vector<int> found(Threads, -2);
        std::vector<std::jthread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                std::string_view value;
                const int byName = list.FindName("KEY" + std::to_string(t * 10), value);
                const int byLine = list.IndexOf("key" + std::to_string(t * 10) + "=" + std::to_string(t * 10 * round));
                found[static_cast<std::size_t>(t)] = byName == byLine && value == list.ValueOf(byName) ? byName : -1;
            });
        threads.clear();
        for (int t = 0; t < Threads; ++t)
            ASSERT_EQ(found[static_cast<std::size_t>(t)], t * 10) << "round " << round << ", thread " << t;
    }
}

} // namespace
} // namespace gs
