// The typed reads and writes every INI file shares, built on the virtual
// ReadString and WriteString. Numbers, dates and times use fixed formats that
// do not depend on the user's locale: integers in decimal (or "0x"/"$"
// hexadecimal when read), floats in the C locale as the shortest text that
// reads back to the same double, dates "yyyy-mm-dd", times "hh:mm:ss".
#include "core/base/TextCase.h"
#include "core/ini/AcceleratedIniFile.h"

#include "core/ini/IniText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace gs {

namespace {

// --- numbers ----------------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [sign] decimal digits, or [sign] "$" and up to 32 bits of hexadecimal
// digits (which wrap into the negative range, so "$FFFFFFFF" is -1).
bool ParseInteger(std::string_view text, int& value)
{
    // Only leading blanks are removed; a blank after the number makes it unreadable, because the
    // whole text must convert.
    text = IniText::TrimLeft(text);
    const bool negative = !text.empty() && text[0] == '-';
    // The sign is removed here because from_chars accepts neither "+" nor "-" for an unsigned
    // target.
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    const bool hex = !text.empty() && text[0] == '$';
    if (hex)
        text.remove_prefix(1);
    if (text.empty())
        return false;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, hex ? 16 : 10);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    // A negative decimal may reach 2147483648, so "-2147483648" gives the smallest int;
    // hexadecimal allows all 32 bits.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    if (magnitude > limit)
        return false;
    // The negation wraps in unsigned arithmetic; its low 32 bits are the two's complement pattern
    // of the result.
    const auto bits = static_cast<std::uint32_t>(negative ? 0u - magnitude : magnitude);
    value = static_cast<int>(bits);
    return true;
}

// A float in the C locale, the whole text; no "inf" or "nan".
bool ParseFloat(std::string_view text, double& value)
{
    text = IniText::Trim(text);
    // from_chars accepts no leading "+", so it is removed first.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    // Requiring a digit or "." after the sign keeps out the words from_chars would read as
    // infinity or not-a-number.
    if (digits.empty() || !(IsDigit(digits[0]) || digits[0] == '.'))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text must be used up completely, so "1.5x" is refused.
    return error == std::errc() && end == text.data() + text.size();
}

// Fields of a compound value: runs of characters other than space, tab and comma.
std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        // Runs of separators make no empty fields: "10,,20" gives two fields.
        const std::size_t start = text.find_first_not_of(" \t,", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find_first_of(" \t,", start), text.size());
        fields.push_back(text.substr(start, end - start));
        at = end;
    }
    return fields;
}

std::string_view Field(const std::vector<std::string_view>& fields, std::size_t number)
{
    // Fields count from 1; a number outside the list gives an empty view, which LenientInteger
    // turns into its fallback.
    return number >= 1 && number <= fields.size() ? fields[number - 1] : std::string_view();
}

// Trailing non-digits are cut, everything before the first "-" or digit is
// skipped, and then every character a conversion would stop at is dropped:
// a non-digit after the sign, or a digit that would overflow. "10px" gives
// 10, "x-1y2" gives -12; nothing convertible gives fallback.
int LenientInteger(std::string_view text, int fallback)
{
    std::size_t end = text.size();
    // Everything after the last digit goes, so "10px" becomes "10" before the scan.
    while (end > 0 && !IsDigit(text[end - 1]))
        --end;
    text = text.substr(0, end);
    const std::size_t start = text.find_first_of("-0123456789");
    if (start == std::string_view::npos)
        return fallback;
    text.remove_prefix(start);
    const bool negative = text[0] == '-';
    // A negative result may reach 2147483648 in magnitude, one more than a positive one.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    bool anyDigit = false;
    // The sign is taken only from the first kept character; a later "-" is skipped like any other
    // non-digit, so "1-2" gives 12.
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            continue;
        const std::int64_t next = magnitude * 10 + (text[i] - '0');
        // A digit that would overflow is dropped and the scan goes on: "99999999999" keeps nine
        // nines and gives 999999999.
        if (next > limit)
            continue;
        magnitude = next;
        anyDigit = true;
    }
    if (!anyDigit)
        return fallback;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::string JoinNumbers(std::initializer_list<std::int64_t> numbers)
{
    std::string text;
    for (const std::int64_t number : numbers) {
        // Numbers are joined with ", ", the form Fields splits again.
        if (!text.empty())
            text += ", ";
        text += std::to_string(number);
    }
    return text;
}

std::string PointText(TPoint point) { return JoinNumbers({point.X, point.Y}); }
std::string RectText(TRect rect) { return JoinNumbers({rect.Left, rect.Right, rect.Top, rect.Bottom}); }
std::string ColorText(TColor color)
{
    const auto bits = static_cast<std::uint32_t>(color);
    // Red is the low byte of the colour, so the text reads red, green, blue.
    return JoinNumbers({bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF});
}

// --- dates and times --------------------------------------------------------

// Day numbers count from 1899-12-30; days before it are negative, and their
// time of day is the absolute value of the fraction (-1.25 is 1899-12-29 06:00).
constexpr std::int64_t UnixEpochDay = 25569;
constexpr std::int64_t FirstDay = -693593; // 0001-01-01
constexpr std::int64_t LastDay = 2958465;  // 9999-12-31
constexpr std::int64_t SecondsPerDay = 86400;

std::int64_t DayFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // January and February count as months of the year before, so a year runs from March and a
    // leap day falls at its end.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the year becomes 1969, era 4, year of era 369, day of year 306, day of era
    // 135080; 4 x 146097 + 135080 - 719468 is 0, so the result is 25569.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468 + UnixEpochDay;
}

void CivilFromDay(std::int64_t dayNumber, int& year, unsigned& month, unsigned& day)
{
    // The inverse of DayFromCivil: day 0 gives z 693899, era 4, day of era 109511, year of era
    // 299, day of year 304, which is 1899-12-30.
    const std::int64_t z = dayNumber - UnixEpochDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

// Reads 1 to maxDigits digits at text[at].
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t maxDigits, unsigned& value)
{
    const std::size_t start = at;
    value = 0;
    // At most maxDigits digits are taken, so a five-digit year leaves a digit where "-" is
    // expected and fails.
    while (at < text.size() && at - start < maxDigits && IsDigit(text[at]))
        value = value * 10 + static_cast<unsigned>(text[at++] - '0');
    return at > start;
}

bool Expect(std::string_view text, std::size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// "yyyy-mm-dd" at text[at].
bool ParseDatePart(std::string_view text, std::size_t& at, std::int64_t& dayNumber)
{
    // The year is read with at most four digits and must be at least 1, so only years 1 to 9999
    // are accepted.
    unsigned year = 0, month = 0, day = 0;
    if (!ReadNumber(text, at, 4, year) || !Expect(text, at, '-') || !ReadNumber(text, at, 2, month) ||
        !Expect(text, at, '-') || !ReadNumber(text, at, 2, day))
        return false;
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    dayNumber = DayFromCivil(year, month, day);
    int checkYear = 0;
    unsigned checkMonth = 0, checkDay = 0;
    // An impossible day such as February 30 becomes a different date when converted back, and the
    // mismatch refuses it.
    CivilFromDay(dayNumber, checkYear, checkMonth, checkDay);
    return checkMonth == month && checkDay == day; // rejects 2021-02-30
}

// "hh:mm" or "hh:mm:ss" at text[at].
bool ParseTimePart(std::string_view text, std::size_t& at, std::int64_t& seconds)
{
    unsigned hours = 0, minutes = 0, secs = 0;
    if (!ReadNumber(text, at, 2, hours) || !Expect(text, at, ':') || !ReadNumber(text, at, 2, minutes))
        return false;
    // Text left after the minutes must be ":" and seconds; a trailing blank or letter fails.
    if (at < text.size() && (!Expect(text, at, ':') || !ReadNumber(text, at, 2, secs)))
        return false;
    if (hours > 23 || minutes > 59 || secs > 59)
        return false;
    // At most 23:59:59, so seconds stay below one day.
    seconds = hours * 3600 + minutes * 60 + secs;
    return true;
}

TDateTime ToDateTime(std::int64_t dayNumber, std::int64_t seconds)
{
    const double time = static_cast<double>(seconds) / SecondsPerDay;
    // Before day 0 the time is subtracted, so the fraction's absolute value stays the time of day.
    return dayNumber >= 0 ? static_cast<double>(dayNumber) + time : static_cast<double>(dayNumber) - time;
}

enum class TDateTimeForm { Date, Time, DateTime };

bool ParseDateTime(std::string_view text, TDateTimeForm form, TDateTime& value)
{
    text = IniText::Trim(text);
    std::size_t at = 0;
    std::int64_t dayNumber = 0;
    std::int64_t seconds = 0;
    // Searching from index 1 ignores a "-" in the first position, so a date needs a "-" after its
    // first character.
    const bool hasDate = form != TDateTimeForm::Time && text.find('-', 1) != std::string_view::npos;
    if (hasDate && !ParseDatePart(text, at, dayNumber))
        return false;
    // A DateTime form takes a time only when text follows the date; a Date form never takes one,
    // so "2021-03-04 05:06" fails as a date.
    const bool wantsTime = form == TDateTimeForm::Time || (form == TDateTimeForm::DateTime && at < text.size());
    if (wantsTime) {
        // Date and time are separated by one blank or "T".
        if (hasDate && !Expect(text, at, ' ') && !Expect(text, at, 'T'))
            return false;
        if (!ParseTimePart(text, at, seconds))
            return false;
    }
    // Text left unread fails, as does a Date or DateTime form with no date and no time to read.
    if (at != text.size() || (!hasDate && !wantsTime))
        return false;
    value = ToDateTime(dayNumber, seconds);
    return true;
}

// The calendar day and the time of day rounded to the second. Throws for a
// value outside the years 1 to 9999.
void SplitDateTime(TDateTime value, std::int64_t& dayNumber, std::int64_t& seconds)
{
    // This first check is loose by a day so that rounding can still bring a value inside; the
    // exact range is checked at the end.
    if (!std::isfinite(value) || value < FirstDay - 1 || value > LastDay + 1)
        throw Exception("Invalid date and time value: " + std::to_string(value));
    const double whole = std::trunc(value);
    dayNumber = static_cast<std::int64_t>(whole);
    // Rounded half away from zero; the fraction of a non-negative double is exact.
    const double scaled = std::fabs(value - whole) * SecondsPerDay;
    const double wholeSeconds = std::trunc(scaled);
    seconds = static_cast<std::int64_t>(wholeSeconds) + (scaled - wholeSeconds >= 0.5 ? 1 : 0);
    // A time that rounds up to 24:00:00 becomes 00:00:00 of the next day; this holds for negative
    // days as well, since ++ moves toward day 0.
    if (seconds == SecondsPerDay) {
        seconds = 0;
        ++dayNumber;
    }
    if (dayNumber < FirstDay || dayNumber > LastDay)
        throw Exception("Invalid date and time value: " + std::to_string(value));
}

std::string DateText(std::int64_t dayNumber)
{
    int year = 0;
    unsigned month = 0, day = 0;
    CivilFromDay(dayNumber, year, month, day);
    char text[16];
    // CivilFromDay gives years 1 to 9999 here, as SplitDateTime has checked the range, so the year
    // fills exactly four digits.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
    return text;
}

std::string TimeText(std::int64_t seconds)
{
    char text[16];
    // Seconds are below one day, so the hours never exceed 23.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

} // namespace

int IniTextToInt(std::string_view text, int fallback)
{
    // An empty text gives the fallback before any conversion.
    if (text.empty())
        return fallback;
    std::string converted(text);
    // "0x1F" becomes "$1F" and reads 31; the prefix is replaced only when it is the very first two
    // characters and digits follow.
    if (converted.size() > 2 && converted[0] == '0' && (converted[1] == 'x' || converted[1] == 'X'))
        converted.replace(0, 2, "$");
    int value = 0;
    return ParseInteger(converted, value) ? value : fallback;
}

bool IniTextToBool(std::string_view text, bool fallback)
{
    if (text.empty())
        return fallback;
    double number = 0;
    // Any number is read first, so "2" or "0.5" is true and "0.0" false.
    if (ParseFloat(text, number))
        return number != 0;
    for (const char* word : {"1", "Yes", "True", "Enabled", "Transparent"}) {
        // SameText makes the words case-insensitive: "yes" and "TRUE" both count.
        if (SameText(text, word))
            return true;
    }
    for (const char* word : {"0", "No", "False", "Disabled", "Opaque"}) {
        if (SameText(text, word))
            return false;
    }
    return fallback;
}

int IniLenientInteger(std::string_view text, int fallback) { return LenientInteger(text, fallback); }

TCustomIniFile::TCustomIniFile(std::string fileName, bool allowDuplicateKeys)
    : FFileName(std::move(fileName)), FAllowDuplicateKeys(allowDuplicateKeys)
{
}

TCustomIniFile::~TCustomIniFile() = default;

bool TCustomIniFile::SectionExists(const std::string& section) const
{
    TStrings keys;
    ReadSection(section, keys);
    // A section that exists but has no lines counts as absent here.
    return !keys.empty();
}

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    // A missing key reads as empty text, which converts to the default.
    return IniTextToInt(ReadString(section, key, {}), defaultValue);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    // A missing key reads as "1" or "0", which converts back to the default.
    return IniTextToBool(ReadString(section, key, defaultValue ? "1" : "0"), defaultValue);
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

TDateTime TCustomIniFile::ReadDate(const std::string& section, const std::string& key, TDateTime defaultValue) const
{
    TDateTime value = 0;
    // A missing key reads as empty text, which fails to parse and gives the default.
    return ParseDateTime(ReadString(section, key, {}), TDateTimeForm::Date, value) ? value : defaultValue;
}

TDateTime TCustomIniFile::ReadDateTime(const std::string& section, const std::string& key,
                                       TDateTime defaultValue) const
{
    TDateTime value = 0;
    return ParseDateTime(ReadString(section, key, {}), TDateTimeForm::DateTime, value) ? value : defaultValue;
}

TDateTime TCustomIniFile::ReadTime(const std::string& section, const std::string& key, TDateTime defaultValue) const
{
    TDateTime value = 0;
    return ParseDateTime(ReadString(section, key, {}), TDateTimeForm::Time, value) ? value : defaultValue;
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& key, double defaultValue) const
{
    double value = 0;
    // A missing key reads as empty text, which ParseFloat refuses, so the default is returned.
    return ParseFloat(ReadString(section, key, {}), value) ? value : defaultValue;
}

void TCustomIniFile::WriteDate(const std::string& section, const std::string& key, TDateTime value)
{
    std::int64_t dayNumber = 0, seconds = 0;
    // Only the day is written; the time part is dropped after rounding, which can still move the
    // day forward.
    SplitDateTime(value, dayNumber, seconds);
    WriteString(section, key, DateText(dayNumber));
}

void TCustomIniFile::WriteDateTime(const std::string& section, const std::string& key, TDateTime value)
{
    std::int64_t dayNumber = 0, seconds = 0;
    SplitDateTime(value, dayNumber, seconds);
    // Written as "yyyy-mm-dd hh:mm:ss", which ReadDateTime reads back.
    WriteString(section, key, DateText(dayNumber) + " " + TimeText(seconds));
}

void TCustomIniFile::WriteTime(const std::string& section, const std::string& key, TDateTime value)
{
    std::int64_t dayNumber = 0, seconds = 0;
    SplitDateTime(value, dayNumber, seconds);
    // Only the time of day is written; the range check can still throw for a day outside 1 to
    // 9999.
    WriteString(section, key, TimeText(seconds));
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& key, double value)
{
    char text[32];
    // 32 characters are enough for the shortest form of any double.
    const auto result = std::to_chars(text, text + sizeof text, value);
    WriteString(section, key, std::string(text, result.ptr));
}

TPoint TCustomIniFile::ReadPoint(const std::string& section, const std::string& key, TPoint defaultValue) const
{
    // A missing key reads as the default's text, so the default point comes back unchanged.
    const std::string text = ReadString(section, key, PointText(defaultValue));
    const auto fields = Fields(text);
    // A missing or unreadable field falls back to that coordinate of the default.
    return TPoint{LenientInteger(Field(fields, 1), defaultValue.X), LenientInteger(Field(fields, 2), defaultValue.Y)};
}

void TCustomIniFile::WritePoint(const std::string& section, const std::string& key, TPoint value)
{
    WriteString(section, key, PointText(value));
}

TRect TCustomIniFile::ReadRect(const std::string& section, const std::string& key, TRect defaultValue) const
{
    const std::string text = ReadString(section, key, RectText(defaultValue));
    // Only an empty value gives the default; once text is present, missing fields become 0, not
    // the default's sides.
    if (text.empty())
        return defaultValue;
    // The text order is Left, Right, Top, Bottom.
    const auto fields = Fields(text);
    TRect rect;
    rect.Left = LenientInteger(Field(fields, 1), 0);
    rect.Right = LenientInteger(Field(fields, 2), 0);
    rect.Top = LenientInteger(Field(fields, 3), 0);
    rect.Bottom = LenientInteger(Field(fields, 4), 0);
    return rect;
}

void TCustomIniFile::WriteRect(const std::string& section, const std::string& key, TRect value)
{
    WriteString(section, key, RectText(value));
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    // ReadSection returns the names of the lines in the section, which are compared here without
    // regard to case.
    TStrings keys;
    ReadSection(section, keys);
    for (const std::string& name : keys) {
        if (SameText(name, key))
            return true;
    }
    return false;
}

bool TCustomIniFile::KeyExists(const std::string& section, const std::string& key) const
{
    if (section.empty() || key.empty())
        return false;
    // The marker as default tells a missing key from an empty value.
    return ReadString(section, key, std::string(AbsenceMarker)) != AbsenceMarker;
}

// "#RRGGBB" (exactly six hexadecimal digits) or "red, green, blue" in decimal;
// missing or unreadable components come from the default.
TColor TCustomIniFile::ReadColor(const std::string& section, const std::string& key, TColor defaultValue) const
{
    // Only a key present in the section is read; otherwise the default is returned at once.
    if (!ValueExists(section, key))
        return defaultValue;
    const std::string text = ReadString(section, key, ColorText(defaultValue));
    if (!text.empty() && text[0] == '#') {
        std::uint32_t rgb = 0;
        const char* end = text.data() + text.size();
        const auto result = std::from_chars(text.data() + 1, end, rgb, 16);
        // The text must be "#" and exactly six digits that convert completely; anything else gives
        // the whole default.
        if (text.size() != 7 || result.ec != std::errc() || result.ptr != end)
            return defaultValue;
        // The bytes are swapped so red ends up low: "#FF8000" gives 0x0080FF.
        return static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    }
    const auto bits = static_cast<std::uint32_t>(defaultValue);
    const auto fields = Fields(text);
    // Each component falls back to the matching byte of the default, so "255" alone keeps the
    // default's green and blue.
    const auto red = static_cast<std::uint32_t>(LenientInteger(Field(fields, 1), static_cast<int>(bits & 0xFF)));
    const auto green = static_cast<std::uint32_t>(LenientInteger(Field(fields, 2), static_cast<int>((bits >> 8) & 0xFF)));
    const auto blue = static_cast<std::uint32_t>(LenientInteger(Field(fields, 3), static_cast<int>((bits >> 16) & 0xFF)));
    // Components are not limited to 0..255; the sum wraps like 32-bit arithmetic.
    return static_cast<TColor>(red + 256u * green + 65536u * blue);
}

void TCustomIniFile::WriteColor(const std::string& section, const std::string& key, TColor value)
{
    // Written as decimal red, green, blue, the form the second branch of ReadColor reads.
    WriteString(section, key, ColorText(value));
}

} // namespace gs
