/*
 * Tests the typed readers and writers of TAcceleratedIniFile: integers, booleans, rectangles,
 * points, colours, floats, dates and times. Each read case builds a one-key file with OneValue and
 * reads key k of section V. A text that does not convert therefore returns the supplied default,
 * just as a missing key does. Write cases store a value, then check both the stored text and that
 * reading it back gives the value.
 */
#include "core/ini/AcceleratedIniFile.h"

#include "core/ini/IniTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace gs {
namespace {

using test::ParseIni;

// One file holding one key per row; a missing key reads the default too.
std::unique_ptr<TAcceleratedIniFile> OneValue(const std::string& value)
{
    // ParseIni returns an owning pointer, so each row gets its own object.
    return ParseIni("[V]\nk=" + value);
}

TEST(IniTypedReadTest, ReadInteger)
{
    // -99 is no row's converted value, so getting it means the default was returned.
    constexpr int D = -99;
    struct Row {
        const char* Text;
        int Expected;
    };
    // Decimal with a sign, 0x or 0X hex, and $ hex with an optional minus sign are accepted. Hex
    // up to 32 bits wraps into int (0xFFFFFFFF gives -1), while 33 bits, decimal beyond int range,
    // trailing text, fractions, empty text and a prefix with no digits give the default.
    const Row rows[] = {
        {"42", 42}, {"-12", -12}, {"+7", 7}, {"0x1F", 31}, {"0X1f", 31}, {"0X", D}, {"0x", D},
        {"$ff", 255}, {"-$10", -16}, {"0xFFFFFFFF", -1}, {"0x100000000", D}, {"2147483647", INT_MAX},
        {"2147483648", D}, {"-2147483648", INT_MIN}, {"12abc", D}, {"1.5", D}, {"", D}, {"0x-5", D},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OneValue(row.Text)->ReadInteger("V", "k", D), row.Expected) << row.Text;
    EXPECT_EQ(OneValue("1")->ReadInteger("V", "missing", D), D);
}

TEST(IniTypedReadTest, ReadBool)
{
    enum Expect { False, True, Default };
    struct Row {
        const char* Text;
        Expect Expected;
    };
    // Known words read true or false in any case, and numbers are true unless zero. Unknown words,
    // empty text, "inf" and comma decimals give the default.
    const Row rows[] = {
        {"Enabled", True}, {"opaque", False}, {"2.5", True}, {"maybe", Default}, {"1", True},
        {"0", False}, {"0.0", False}, {"-1", True}, {"1e3", True}, {"YES", True}, {"no", False},
        {"True", True}, {"false", False}, {"Transparent", True}, {"DISABLED", False}, {"", Default},
        {"inf", Default}, {"1,5", Default},
    };
    for (const Row& row : rows) {
        // Each row is read with both defaults, so a Default row proves the default is returned,
        // not a fixed false.
        for (const bool fallback : {false, true}) {
            const bool expected = row.Expected == Default ? fallback : row.Expected == True;
            EXPECT_EQ(OneValue(row.Text)->ReadBool("V", "k", fallback), expected) << row.Text << " " << fallback;
        }
    }
    EXPECT_TRUE(OneValue("0")->ReadBool("V", "missing", true));
    EXPECT_FALSE(OneValue("1")->ReadBool("V", "missing", false));
}

TEST(IniTypedReadTest, ReadRectTakesLeftRightTopBottomLeniently)
{
    const TRect fallback{.Left = 5, .Top = 6, .Right = 7, .Bottom = 8};
    struct Row {
        const char* Text;
        TRect Expected;
    };
    // The text order is left, right, top, bottom, so "1, 2, 3, 4" gives Left 1, Right 2, Top 3,
    // Bottom 4. Commas, spaces and tabs separate, empty fields are skipped, and suffixes such as
    // px are ignored. Missing numbers become zero, text without digits gives an all-zero
    // rectangle, and only empty text gives the default.
    const Row rows[] = {
        {"1, 2, 3, 4", {.Left = 1, .Top = 3, .Right = 2, .Bottom = 4}},
        {"10px 20", {.Left = 10, .Top = 0, .Right = 20, .Bottom = 0}},
        {"-5,-6\t7 ,,8", {.Left = -5, .Top = 7, .Right = -6, .Bottom = 8}},
        {"a", {}},
        {"", fallback},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OneValue(row.Text)->ReadRect("V", "k", fallback), row.Expected) << row.Text;
    EXPECT_EQ(OneValue("1")->ReadRect("V", "missing", fallback), fallback);
}

TEST(IniTypedReadTest, ReadPointAndTheLenientIntegerRules)
{
    const TPoint fallback{-1, -2};
    struct Row {
        const char* Text;
        TPoint Expected;
    };
    // Unlike ReadRect, a missing second number comes from the default: "3" gives {3, -2}.
    const Row rows[] = {
        {"3, 4", {3, 4}},
        {"3", {3, -2}},
        {"x7y, z", {7, -2}},       // leading and trailing non-digits cut
        {"1-2 --5", {12, -5}},     // characters the conversion stops at are dropped
        {"99999999999 -2147483649", {999999999, -214748364}}, // digits that would overflow too
        {"-2147483648", {INT_MIN, -2}},
        {"", {-1, -2}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OneValue(row.Text)->ReadPoint("V", "k", fallback), row.Expected) << row.Text;
    EXPECT_EQ(OneValue("1")->ReadPoint("V", "missing", fallback), fallback);
}

TEST(IniTypedReadTest, ReadColor)
{
    // Colours pack red in the lowest byte, green in the next and blue in the third.
    const TColor fallback = 0x00112233; // red 0x33, green 0x22, blue 0x11
    struct Row {
        const char* Text;
        TColor Expected;
    };
    // "10" supplies only red, so green 0x22 and blue 0x11 come from the default, giving
    // 0x0011220A. Components are shifted into place without masking, so blue 256 lands in the
    // fourth byte as 0x01000000. The hex form needs exactly six hex digits after '#'.
    const Row rows[] = {
        {"#FF8000", 0x000080FF}, // red 255, green 128, blue 0
        {"#ff8000", 0x000080FF},
        {"255, 128, 0", 0x000080FF},
        {"10", 0x0011220A},      // missing components from the default
        {"300, 0, 0", 300},      // components are not limited to 0..255
        {"0, 0, 256", 0x01000000},
        {"#FFF", fallback},
        {"#GG0000", fallback},
        {"#FF80001", fallback},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OneValue(row.Text)->ReadColor("V", "k", fallback), row.Expected) << row.Text;
    EXPECT_EQ(OneValue("1")->ReadColor("V", "missing", fallback), fallback);
    // Key lookup ignores case, so "K" finds k=1, which sets red to 1 over the default's green and
    // blue.
    EXPECT_EQ(OneValue("1")->ReadColor("V", "K", fallback), 0x00112201);
}

TEST(IniTypedWriteTest, CompoundValuesAndTheirTextForms)
{
    const auto ini = ParseIni("");
    ini->WritePoint("V", "point", {3, -4});
    ini->WriteRect("V", "rect", {.Left = 1, .Top = 3, .Right = 2, .Bottom = 4});
    ini->WriteColor("V", "color", 0x000080FF);
    ini->WriteInteger("V", "int", -17);
    ini->WriteBool("V", "yes", true);
    ini->WriteBool("V", "no", false);
    // Points and colours are written as comma-separated decimals, rectangles in the same left,
    // right, top, bottom order that ReadRect expects, and booleans as 1 or 0.
    EXPECT_EQ(test::Dump(*ini), "[V] point=3, -4 rect=1, 2, 3, 4 color=255, 128, 0 int=-17 yes=1 no=0");
    EXPECT_EQ(ini->ReadRect("V", "rect", {}), (TRect{.Left = 1, .Top = 3, .Right = 2, .Bottom = 4}));
    EXPECT_EQ(ini->ReadColor("V", "color", 0), 0x000080FF);
}

TEST(IniTypedWriteTest, FloatsAreShortestTextThatReadsBackExactly)
{
    struct Row {
        double Value;
        const char* Text;
    };
    // WriteFloat writes the shortest text that reads back to the same double, with no fraction
    // part for whole numbers.
    const Row rows[] = {
        {0.1, "0.1"}, {-2.5, "-2.5"}, {100.0, "100"}, {1e-300, "1e-300"},
        {123456789.125, "123456789.125"}, {1.0 / 3.0, "0.3333333333333333"}, {0.0, "0"},
    };
    for (const Row& row : rows) {
        const auto ini = ParseIni("");
        ini->WriteFloat("V", "k", row.Value);
        EXPECT_EQ(ini->ReadString("V", "k", ""), row.Text);
        EXPECT_EQ(ini->ReadFloat("V", "k", 99), row.Value) << row.Text;
    }
    // ReadFloat rejects comma decimals, inf, nan and a bare exponent, but accepts a leading '+' or
    // '.'.
    for (const char* text : {"1,5", "inf", "nan", "abc", "", "1e"})
        EXPECT_EQ(OneValue(text)->ReadFloat("V", "k", 99), 99) << text;
    EXPECT_EQ(OneValue("+.5")->ReadFloat("V", "k", 99), 0.5);
    EXPECT_EQ(OneValue("1e3")->ReadFloat("V", "k", 99), 1000);
}

TEST(IniTypedWriteTest, DatesAndTimesUseFixedForms)
{
    struct Row {
        const char* Name;
        TDateTime Value;
        const char* Date;
        const char* Time;
    };
    // Day zero is 1899-12-30, and the fraction gives the time of day. -1.25 is the day before at
    // 06:00, so the fraction counts forward within that day. Writing keeps whole seconds, so
    // 2.9999999999 rounds up to midnight of the next day.
    const Row rows[] = {
        {"day zero", 0.0, "1899-12-30", "00:00:00"},
        {"leap day evening", 45351.75, "2024-02-29", "18:00:00"},
        {"before day zero", -1.25, "1899-12-29", "06:00:00"},
        {"rounds up into the next day", 2.9999999999, "1900-01-02", "00:00:00"},
        {"first day", -693593.0, "0001-01-01", "00:00:00"},
        {"last day", 2958465.5, "9999-12-31", "12:00:00"},
    };
    for (const Row& row : rows) {
        const auto ini = ParseIni("");
        ini->WriteDate("V", "date", row.Value);
        ini->WriteTime("V", "time", row.Value);
        ini->WriteDateTime("V", "both", row.Value);
        EXPECT_EQ(ini->ReadString("V", "date", ""), row.Date) << row.Name;
        EXPECT_EQ(ini->ReadString("V", "time", ""), row.Time) << row.Name;
        EXPECT_EQ(ini->ReadString("V", "both", ""), std::string(row.Date) + " " + row.Time) << row.Name;
        // The stored text keeps only whole seconds, so the reread may differ from the value by up
        // to one second.
        EXPECT_NEAR(ini->ReadDateTime("V", "both", 99), row.Value, 1.0 / 86400) << row.Name;
    }
    // Values outside the first-to-last-day range, and NaN, make the writers throw.
    EXPECT_THROW(ParseIni("")->WriteDate("V", "k", 1e12), Exception);
    EXPECT_THROW(ParseIni("")->WriteDateTime("V", "k", std::nan("")), Exception);
}

TEST(IniTypedReadTest, DateAndTimeTexts)
{
    constexpr double D = 99;
    enum Kind { Date, DateTime, Time };
    struct Row {
        Kind Read;
        const char* Text;
        double Expected;
    };
    // ReadDate takes only a valid YYYY-MM-DD with a year from 1 up, with no time after it.
    // ReadDateTime also takes a space or 'T' before the time, and a time alone; seconds are
    // optional, but an hour without minutes fails. ReadTime rejects hour 24, minute 60 and date
    // text.
    const Row rows[] = {
        {Date, "2024-02-29", 45351},
        {Date, "2021-02-30", D},
        {Date, "2024-13-01", D},
        {Date, "2024-02-29 18:00:00", D},
        {Date, "0000-01-01", D},
        {DateTime, "2024-02-29 18:00:00", 45351.75},
        {DateTime, "2024-02-29T18:00", 45351.75},
        {DateTime, "2024-02-29", 45351},
        {DateTime, "1899-12-29 06:00:00", -1.25},
        {DateTime, "06:00", 0.25},
        {DateTime, "2024-02-29 18", D},
        {Time, "06:00:00", 0.25},
        {Time, "12:30", 12.5 / 24},
        {Time, "24:00:00", D},
        {Time, "06:60", D},
        {Time, "2024-02-29", D},
    };
    for (const Row& row : rows) {
        const auto ini = OneValue(row.Text);
        const double value = row.Read == Date       ? ini->ReadDate("V", "k", D)
                             : row.Read == DateTime ? ini->ReadDateTime("V", "k", D)
                                                    : ini->ReadTime("V", "k", D);
        EXPECT_DOUBLE_EQ(value, row.Expected) << row.Text;
    }
}

} // namespace
} // namespace gs
