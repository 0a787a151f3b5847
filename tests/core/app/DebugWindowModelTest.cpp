/*
 * Tests the model behind the debug window: a bounded message log that can prefix lines with a
 * running count, the page captions and which page opens first, and zero-padded glyph captions.
 */
#include "core/app/DebugWindowModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs {
namespace {

std::vector<std::string> Texts(const TDebugMessageLog& log)
{
    std::vector<std::string> texts;
    for (const TDebugLine& line : log.Lines())
        texts.push_back(line.Text);
    return texts;
}

TEST(DebugWindowModelTest, LineNumbersCountFromZeroAndRestartAfterClear)
{
    TDebugMessageLog log;
    log.Add("before", false);
    log.SetShowLineNumbers(true);
    EXPECT_EQ(log.Add("first", true).Text, "1: first") << "the lines logged so far, numbered or not";
    log.Clear();
    // Clear empties the log and restarts the count at 0.
    EXPECT_EQ(log.Add("again", false).Text, "0: again");
    EXPECT_EQ(log.Add("next", true).Text, "1: next");
    log.SetShowLineNumbers(false);
    log.Add("plain", false);
    // Turning numbering off affects only new lines; earlier ones keep their prefix.
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"0: again", "1: next", "plain"}));
    EXPECT_FALSE(log.Lines()[0].Important);
    EXPECT_TRUE(log.Lines()[1].Important);
}

TEST(DebugWindowModelTest, TheOldestLinesGoPastTheLimitInOrder)
{
    TDebugMessageLog log(3);
    log.SetShowLineNumbers(true);
    for (const char* text : {"a", "b", "c", "d", "e"})
        log.Add(text, false);
    // With a limit of 3, the two oldest of five lines are dropped, while the numbers keep counting
    // from the first line added.
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"2: c", "3: d", "4: e"}));
    EXPECT_EQ(TDebugMessageLog().Limit(), TDebugMessageLog::DefaultLimit);
}

TEST(DebugWindowModelTest, PagesCaptionsAndGlyphCaptions)
{
    EXPECT_STREQ(DebugPageCaption(TDebugPage::MessagesLog), "Messages log");
    EXPECT_STREQ(DebugPageCaption(TDebugPage::AvailableIcons), "Available icons");
    EXPECT_STREQ(DebugPageCaption(TDebugPage::ToolbarIcons), "Toolbar icons");
    EXPECT_STREQ(DebugPageCaption(TDebugPage::WriteLog), "Write Log");
    // true opens on the Write Log page, false on the messages log.
    EXPECT_EQ(InitialDebugPage(true), TDebugPage::WriteLog);
    EXPECT_EQ(InitialDebugPage(false), TDebugPage::MessagesLog);
    struct Case {
        int Index;
        int Digits;
        const char* Caption;
    };
    // The digit count is a minimum width filled with zeros; longer numbers are not cut, and 0
    // digits gives the plain number.
    for (const Case& c : {Case{0, 2, "00"}, Case{7, 2, "07"}, Case{12, 2, "12"}, Case{123, 2, "123"},
                          Case{5, 1, "5"}, Case{0, 0, "0"}})
        EXPECT_EQ(GlyphCaption(c.Index, c.Digits), c.Caption) << c.Index << " " << c.Digits;
}

} // namespace
} // namespace gs
