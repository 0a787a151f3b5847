/*
 * Tests the text command protocol: parsing a bracketed command into its table number, up to two
 * bracketed arguments and a remainder; parsing window bounds; splitting a byte stream into
 * length-prefixed frames; and dispatching commands to a window with replies through a transport.
 * The dispatch tests use fakes that record every window call and every sent reply, so each
 * expectation reads off those lists. The inherited FSink collects the log lines the dispatcher
 * writes.
 */
#include "core/app/TextCommands.h"

#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "support/DebugLogRecording.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace gs {
namespace {

TEST(TextCommandsTest, ParseTextCommand)
{
    struct Case {
        const char* Name;
        std::string Text;
        int Number;
        std::string First, Second, Rest;
    };
    // The expected numbers are positions in the command table, for example OpenSkin 8 and
    // GetVersion 15. Names match without regard to case. When an argument lacks its closing
    // bracket, that argument stays empty and the text from its bracket on goes to the remainder.
    const Case cases[] = {
        {"two arguments and a path", "<OpenSkin><a><b>/home/u/x.ico", 8, "a", "b", "/home/u/x.ico"},
        {"lower case, path directly", "<openskin>/home/u/x.ico", 8, "", "", "/home/u/x.ico"},
        {"empty first argument", "<OpenSkin><>/home/u/x.ico", 8, "", "", "/home/u/x.ico"},
        {"name without brackets", "OpenSkin", -1, "", "", ""},
        {"empty text", "", -1, "", "", ""},
        {"unknown name", "<Frobnicate><a>", -1, "", "", ""},
        {"name not directly after the bracket", "< GetVersion>", -1, "", "", ""},
        {"name only", "<GetVersion>", 15, "", "", ""},
        {"name without closing bracket", "<GetVersion", 15, "", "", ""},
        {"any character closes the name", "<GetKey|<Icon0><Width>", 4, "Icon0", "Width", ""},
        {"first argument without closing", "<SelectSection><Icon0", 1, "", "", "<Icon0"},
        {"second argument without closing", "<GetKey><Icon0><Width", 4, "Icon0", "", "<Width"},
        {"section and value", "<SetKey><Icon0><Width>48", 3, "Icon0", "Width", "48"},
        {"rest holding brackets", "<SetKey><S><K><v>x", 3, "S", "K", "<v>x"},
        {"empty both, rest", "<ShowMessage><><>text", 20, "", "", "text"},
        // Table order decides: "SetKey" comes before "SetSetting" but is not found
        // directly after the bracket there.
        {"later name in table", "<SetSetting><a>", 18, "a", "", ""},
        {"first occurrence counts", "<Selectx><SelectKey>", -1, "", "", ""},
        {"earlier name found later in text", "<SelectKey><SelectSection>", 2, "SelectSection", "", ""},
        {"upper case name", "<ADDBUTTON>", 25, "", "", ""},
        {"UTF-8 path", "<OpenSkin>/home/u/\xc3\xa9t\xc3\xa9.ico", 8, "", "", "/home/u/\xc3\xa9t\xc3\xa9.ico"},
    };
    // A table name counts only where its first occurrence lies right after the opening bracket. In
    // <Selectx><SelectKey>, SelectKey first appears at offset 10, so nothing matches.
    for (const auto& c : cases) {
        std::string first, second, rest;
        EXPECT_EQ(ParseTextCommand(c.Text, first, second, rest), c.Number) << c.Name;
        EXPECT_EQ(first, c.First) << c.Name;
        EXPECT_EQ(second, c.Second) << c.Name;
        EXPECT_EQ(rest, c.Rest) << c.Name;
    }
}

TEST(TextCommandsTest, ParseLeavesOutputsWhenNotACommand)
{
    // The outputs start non-empty so the test can show that a text which is not a command leaves
    // them as they were.
    std::string first = "f", second = "s", rest = "r";
    EXPECT_EQ(ParseTextCommand("nothing", first, second, rest), -1);
    EXPECT_EQ(first + second + rest, "fsr");
}

TEST(TextCommandsTest, ParseWindowBounds)
{
    // Commas, spaces and tabs all separate, and runs of them count as one. Exactly four whole
    // integers are accepted. A missing or extra number, a unit suffix or a number too large gives
    // no value.
    EXPECT_EQ(ParseWindowBounds("10, 20\t300 400"), (TWindowBounds{10, 20, 300, 400}));
    EXPECT_EQ(ParseWindowBounds("  -5,,6 7\t\t8 "), (TWindowBounds{-5, 6, 7, 8}));
    for (const char* bad : {"", "1 2 3", "1 2 3 4 5", "1 2 x 4", "1 2 3 4px", "99999999999 1 2 3"})
        EXPECT_FALSE(ParseWindowBounds(bad).has_value()) << bad;
}

TEST(TextCommandsTest, FramesArriveInPiecesAndOversizedLengthsSpoilTheStream)
{
    // Each frame is a four-byte big-endian length followed by the text. <GetVersion> is 12 bytes,
    // hence 0 0 0 0x0c, and the empty text makes a frame of length zero.
    const std::string stream = FrameTextCommand("<GetVersion>") + FrameTextCommand("") + FrameTextCommand("\xc3\xa9");
    EXPECT_EQ(stream.substr(0, 4), std::string("\0\0\0\x0c", 4));
    TTextCommandFrameReader reader;
    std::vector<std::string> texts;
    // One byte at a time: nothing is taken before its frame is complete.
    for (char c : stream) {
        reader.Append(&c, 1);
        // Next is drained in a loop because one append may complete several frames. Here each byte
        // arrives alone, so a frame comes out only on its last byte.
        while (auto text = reader.Next())
            texts.push_back(*text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"<GetVersion>", "", "\xc3\xa9"}));

    TTextCommandFrameReader spoiled;
    // A length of 0x7fffffff exceeds the allowed size, so the reader fails and stays failed: a
    // well-formed frame appended afterwards is never returned.
    const std::string huge("\x7f\xff\xff\xff" "abc", 7);
    spoiled.Append(huge.data(), huge.size());
    EXPECT_FALSE(spoiled.Next().has_value());
    EXPECT_TRUE(spoiled.Failed());
    const std::string good = FrameTextCommand("<Repaint>");
    spoiled.Append(good.data(), good.size());
    EXPECT_FALSE(spoiled.Next().has_value());

    // MaxTextCommandBytes is an inclusive limit: exactly that many bytes can be framed, and one
    // more throws.
    EXPECT_THROW(FrameTextCommand(std::string(MaxTextCommandBytes + 1, 'x')), Exception);
    EXPECT_NO_THROW(FrameTextCommand(std::string(MaxTextCommandBytes, 'x')));
}

// Window fake: records actions as strings in Calls and keeps keys in a map. It reports only Icon0
// as an existing section and answers every message with 6, so the replies can be predicted.
struct FakeWindow : TTextCommandWindow {
    bool Document = false;
    std::vector<std::string> Calls;
    std::map<std::pair<std::string, std::string>, std::string> Keys;
    TWindowBounds Bounds;

    bool HasDocument() const override { return Document; }
    void SelectSection(const std::string& s) override { Calls.push_back("SelectSection " + s); }
    void SelectKey(const std::string& s, const std::string& k) override { Calls.push_back("SelectKey " + s + " " + k); }
    void SetKey(const std::string& s, const std::string& k, const std::string& v) override { Keys[{s, k}] = v; }
    std::string GetKey(const std::string& s, const std::string& k) override { return Keys[{s, k}]; }
    void ReloadImages() override { Calls.push_back("ReloadImages"); }
    void Repaint() override { Calls.push_back("Repaint"); }
    void ShowPreferences() override { Calls.push_back("Preferences"); }
    void OpenFile(const std::string& path) override { Calls.push_back("Open " + path); }
    void CloseDocument() override { Calls.push_back("Close"); }
    void SaveDocument() override { Calls.push_back("Save"); }
    void AddSection(const std::string& s) override { Calls.push_back("AddSection " + s); }
    bool SectionExists(const std::string& s) override { return s == "Icon0"; }
    bool KeyExists(const std::string& s, const std::string& k) override { return Keys.count({s, k}) > 0; }
    void Shutdown() override { Calls.push_back("Shutdown"); }
    void NewDocument() override { Calls.push_back("New"); }
    std::string OpenedDocumentName() override { return "/home/u/a.ico"; }
    int ShowMessage(int style, const std::string& caption, const std::string& text) override
    {
        Calls.push_back("Message " + std::to_string(style) + " " + caption + " " + text);
        return 6;
    }
    void SetWindowBounds(const TWindowBounds& bounds) override { Bounds = bounds; }
    void BringToFront() override { Calls.push_back("Front"); }
};

// Transport fake: keeps every send together with its connection and reports each one as delivered.
struct FakeTransport : TTextCommandTransport {
    std::vector<std::pair<TTextCommandConnection, std::string>> Sent;
    bool Send(TTextCommandConnection connection, const std::string& text) override
    {
        Sent.emplace_back(connection, text);
        return true;
    }
};

class TextCommandDispatchTest : public test::DebugLogTest {
protected:

    using Sent = std::vector<std::pair<TTextCommandConnection, std::string>>;
    FakeWindow FWindow;
    FakeTransport FTransport;
    // The version given here is what <GetVersion> must echo in its reply fields.
    TTextCommandDispatcher FDispatcher{FWindow, FTransport, TVersionInfo{2, 1, 0, 37}};
};

TEST_F(TextCommandDispatchTest, VersionRepliesWithoutDocumentAndDocumentCommandsDoNot)
{
    // Receive returns the parsed command number, 15 for GetVersion, and answers on the sender's
    // connection 7.
    EXPECT_EQ(FDispatcher.Receive("<GetVersion>", 7), 15);
    EXPECT_EQ(FTransport.Sent, (Sent{{7, "<Version Major=\"2\" Minor=\"1\" Release=\"0\" Build=\"37\">"}}));
    FTransport.Sent.clear();
    // While HasDocument is false, commands that need an open document return -1 and neither call
    // the window nor reply.
    for (const char* text : {"<GetKey><Icon0><Width>", "<SetKey><Icon0><Width>3", "<SaveSkin>",
                             "<CheckSectionExists><Icon0>", "<GetOpenedSkin>", "<SelectSection><Icon0>"})
        EXPECT_EQ(FDispatcher.Receive(text, 7), -1) << text;
    EXPECT_TRUE(FTransport.Sent.empty());
    EXPECT_TRUE(FWindow.Calls.empty());
    EXPECT_TRUE(FWindow.Keys.empty());
    // Not a command at all.
    EXPECT_EQ(FDispatcher.Receive("hello", 7), -1);
}

TEST_F(TextCommandDispatchTest, DocumentRepliesInTheirFormats)
{
    FWindow.Document = true;
    // SetKey sends no reply but stores 48, which the following GetKey returns as a WriteKey reply.
    // Check commands echo their arguments with true or false. ShowMessage passes style 4 and
    // forwards the window's answer 6.
    FDispatcher.Receive("<SetKey><Icon0><Width>48", 3);
    FDispatcher.Receive("<GetKey><Icon0><Width>", 3);
    FDispatcher.Receive("<CheckSectionExists><Icon0>", 3);
    FDispatcher.Receive("<CheckSectionExists><Icon99>", 3);
    FDispatcher.Receive("<CheckKeyExists><Icon0><Width>", 3);
    FDispatcher.Receive("<CheckKeyExists><Icon0><Depth>", 3);
    FDispatcher.Receive("<GetOpenedSkin>", 3);
    FDispatcher.Receive("<ShowMessage><4><Caption>Text here", 3);
    EXPECT_EQ(FTransport.Sent, (Sent{{3, "<WriteKey><Icon0><Width>48"},
                                     {3, "<CheckSectionExists><Icon0><true>"},
                                     {3, "<CheckSectionExists><Icon99><false>"},
                                     {3, "<CheckKeyExists><Icon0><Width><true>"},
                                     {3, "<CheckKeyExists><Icon0><Depth><false>"},
                                     {3, "<CurrentlyOpenedSkin></home/u/a.ico>"},
                                     {3, "<MessageResult><6>"}}));
    EXPECT_EQ(FWindow.Calls, (std::vector<std::string>{"Message 4 Caption Text here"}));
}

TEST_F(TextCommandDispatchTest, ActionsAndSkinEditingCommandsDoNothing)
{
    FWindow.Document = true;
    test::TempDir dir;
    const std::string existing = dir.File("a.ico");
    { std::FILE* f = std::fopen(existing.c_str(), "wb"); ASSERT_NE(f, nullptr); std::fclose(f); }
    // OpenSkin passes the path whether or not the file exists, but makes no call when the path is
    // empty. The last five commands are taken without any window call or reply.
    for (const std::string& text : std::vector<std::string>{"<SelectSection><Icon1>", "<SelectKey><Icon1><Width>", "<ReloadImages>", "<Repaint>", "<Preferences>",
          "<OpenSkin>" + existing, "<OpenSkin>" + dir.File("missing.ico"), "<OpenSkin>", "<CloseSkin>",
          std::string("<SaveSkin>"), "<AddSection><Icon5>", "<NewSkin>", "<BringToFront>", "<Shutdown>",
          "<Generate>", "<HighlightButtonOrder>", "<AddButton><a><b>c", "<AttributePopupMenu>", "<SetSetting><a><b>c"})
        FDispatcher.Receive(text, 1);
    EXPECT_EQ(FWindow.Calls, (std::vector<std::string>{"SelectSection Icon1", "SelectKey Icon1 Width", "ReloadImages",
                                                       "Repaint", "Preferences", "Open " + existing,
                                                       "Open " + dir.File("missing.ico"), "Close", "Save",
                                                       "AddSection Icon5", "New", "Front", "Shutdown"}));
    EXPECT_TRUE(FTransport.Sent.empty());
}

TEST_F(TextCommandDispatchTest, SetWindowBoundsAndDebugLines)
{
    // Bounds come from the first argument. The three-number form below fails to parse and leaves
    // the earlier bounds in place.
    FDispatcher.Receive("<SetWindowBounds><10, 20\t300 400>", 1);
    EXPECT_EQ(FWindow.Bounds, (TWindowBounds{10, 20, 300, 400}));
    FDispatcher.Receive("<SetWindowBounds><10 20 300>", 1);
    EXPECT_EQ(FWindow.Bounds, (TWindowBounds{10, 20, 300, 400}));
    FSink.Messages.clear();
    // An accepted SetKey is traced in the debug log as one line for the command name and one line
    // each for section, key and value.
    FDispatcher.Receive("<SetKey><S><K>V", 1);
    EXPECT_EQ(FSink.Messages,
              (std::vector<std::string>{"Message accepted: SetKey", "Section: S", "AttribName: K", "Value: V"}));
}

TEST_F(TextCommandDispatchTest, RegisteredTargetGetsNotificationsAndRepliesWithoutSender)
{
    // With no target registered the handle is 0, so the notification is dropped and a log line is
    // written instead.
    FDispatcher.SendTextMessage("<SkinOpened><a.ico>");
    EXPECT_TRUE(FTransport.Sent.empty());
    EXPECT_EQ(FSink.Messages.back(), "Cannot send message to Handle=0!");

    // RegisterMessageTarget makes the sending connection, 9, the target for notifications and for
    // replies to connection 0.
    FDispatcher.Receive("<RegisterMessageTarget>", 9);
    EXPECT_EQ(FDispatcher.MessageTarget(), 9u);
    EXPECT_EQ(FSink.Important.back(), "Message Target changed to 9");
    FDispatcher.SendTextMessage("<SkinOpened><a.ico>");
    // A reply without a sender goes to the registered target.
    FDispatcher.Receive("<GetVersion>", 0);
    ASSERT_EQ(FTransport.Sent.size(), 2u);
    EXPECT_EQ(FTransport.Sent[0], (std::pair<TTextCommandConnection, std::string>{9, "<SkinOpened><a.ico>"}));
    EXPECT_EQ(FTransport.Sent[1].first, 9u);
    EXPECT_EQ(FSink.Messages.back(), "Message sent: " + FTransport.Sent[1].second);

    // Closing a connection clears the target only when that connection is the target.
    FDispatcher.ConnectionClosed(4);
    EXPECT_EQ(FDispatcher.MessageTarget(), 9u);
    FDispatcher.ConnectionClosed(9);
    EXPECT_EQ(FDispatcher.MessageTarget(), 0u);
}

} // namespace
} // namespace gs
