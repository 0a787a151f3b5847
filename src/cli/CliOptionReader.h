#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the arguments of one command: every command walks its arguments
// with a TOptionReader, so that a missing value, a number out of range and an
// unknown option are refused with the same words everywhere.
namespace gs {

// A whole decimal number, sign allowed; nothing for any other text.
std::optional<int> ParseInteger(std::string_view text);

class TOptionReader {
public:
    explicit TOptionReader(const std::vector<std::string>& arguments) : FArguments(arguments) {}

    // Moves to the next argument; false when there is none.
    bool Next() { return ++FAt < FArguments.size(); }
    const std::string& Argument() const { return FArguments[FAt]; }
    // True when the current argument is `option`.
    bool Is(std::string_view option) const { return Argument() == option; }
    // True when the current argument looks like an option: a '-' and more
    // ("-" alone is a file name).
    bool IsOption() const { return Argument().size() > 1 && Argument().front() == '-'; }

    // The argument after the current option, which it consumes. Throws
    // ECliError "option OPTION needs WHAT" when there is none.
    const std::string& Value(std::string_view what = "a value");
    // The value as a whole number from `minimum` to `maximum`. Throws ECliError
    // "OPTION takes a whole number from MINIMUM to MAXIMUM, not 'VALUE'".
    int Number(int minimum, int maximum);
    // Throws ECliError "unknown option 'OPTION'".
    [[noreturn]] void RefuseOption() const;

private:
    const std::vector<std::string>& FArguments;
    std::size_t FAt = static_cast<std::size_t>(-1);
};

} // namespace gs
