/*
 * Turns option arguments into values for the commands, and refuses a missing value, a malformed or
 * out-of-range number and an unknown option with ECliError.
 */
#include "cli/CliOptionReader.h"

#include "cli/CliIconFiles.h"

#include <charconv>

namespace gs {

std::optional<int> ParseInteger(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text after the digits, such as "12x", leaves end short of the text's end, so nothing is
    // returned. An empty text or a number beyond int's range sets error and also gives nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

const std::string& TOptionReader::Value(std::string_view what)
{
    if (FAt + 1 >= FArguments.size())
        throw ECliError("option " + Argument() + " needs " + std::string(what));
    return FArguments[++FAt];
}

int TOptionReader::Number(int minimum, int maximum)
{
    // The option is taken before Value moves past it, so that the message names the option rather
    // than its value.
    const std::string& option = Argument();
    const std::string& text = Value();
    const auto value = ParseInteger(text);
    if (!value || *value < minimum || *value > maximum)
        throw ECliError(option + " takes a whole number from " + std::to_string(minimum) + " to " +
                        std::to_string(maximum) + ", not '" + text + "'");
    return *value;
}

void TOptionReader::RefuseOption() const { throw ECliError("unknown option '" + Argument() + "'"); }

} // namespace gs
