/*
 * Parses text commands of the form "<Name><first><second>rest", frames and unframes them as
 * length-prefixed byte strings, and dispatches them to a window interface. A received text goes
 * through TTextCommandDispatcher::Receive, which parses it, drops document commands while no
 * document is open, and runs Execute; replies go through SendTextMessage to the sender's
 * connection or to the registered target. The dispatcher's only changing state is that target, set
 * by RegisterMessageTarget and cleared by ConnectionClosed.
 */
#include "core/app/TextCommands.h"

#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

namespace gs {

namespace {

// Only A to Z are folded; every other byte, including those of multibyte UTF-8 characters, is
// compared as it is.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the first occurrence of `name` in `text`, letters compared
// without regard to case; npos when there is none.
std::size_t FindIgnoringCase(const std::string& text, std::string_view name)
{
    if (name.size() > text.size())
        return std::string::npos;
    for (std::size_t at = 0; at + name.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < name.size() && AsciiLower(text[at + i]) == AsciiLower(name[i]))
            ++i;
        if (i == name.size())
            return at;
    }
    return std::string::npos;
}

// Takes a bracketed argument from the front of `remainder`: an argument is
// set only when the brackets hold something; without a closing ">" nothing
// is taken.
void TakeArgument(std::string& remainder, std::string& argument)
{
    // Example: remainder "<S><K>v" gives "S" and leaves "<K>v"; "<>x" sets nothing but still drops
    // the brackets, leaving "x". An argument never holds ">" because the first one closes it.
    if (remainder.empty() || remainder.front() != '<')
        return;
    const std::size_t close = remainder.find('>');
    if (close == std::string::npos)
        return;
    if (close > 1)
        argument = remainder.substr(1, close - 1);
    remainder.erase(0, close + 1);
}

// from_chars must consume the whole text, so "12x", "", "+3" and a value outside the int range all
// give the fallback.
int ParseNumber(const std::string& text, int fallback)
{
    int value = fallback;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() ? value : fallback;
}

const char* BoolReply(bool value) { return value ? "<true>" : "<false>"; }

} // namespace

int ParseTextCommand(const std::string& text, std::string& first, std::string& second, std::string& rest)
{
    if (text.empty() || text.front() != '<')
        return -1;
    int number = -1;
    std::size_t nameLength = 0;
    // Names are tried in list order and the first one whose text begins right after "<" wins; the
    // number is its index plus one, which matches the TTextCommand values starting at 1.
    for (std::size_t i = 0; i < TextCommandNames.size(); ++i) {
        if (FindIgnoringCase(text, TextCommandNames[i]) == 1) {
            number = static_cast<int>(i) + 1;
            nameLength = TextCommandNames[i].size();
            break;
        }
    }
    if (number < 0)
        return -1;
    // The "<", the name and its closing ">" (whatever character stands there).
    std::string remainder = text.substr(std::min(text.size(), 1 + nameLength + 1));
    // The skip above turns "<GetKey><S><K>" into "<S><K>" (1 + 6 + 1 characters); std::min keeps
    // substr in range for a text such as "<GetKey" that ends right after the name.
    TakeArgument(remainder, first);
    TakeArgument(remainder, second);
    // The rest is kept as it stands, brackets included, so "<SetKey><S><K><v>" gives rest "<v>".
    if (!remainder.empty())
        rest = remainder;
    return number;
}

std::optional<TWindowBounds> ParseWindowBounds(const std::string& text)
{
    std::vector<int> numbers;
    std::size_t at = 0;
    const auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    // Example: "10, 20,300\t400" gives 10, 20, 300 and 400; a fifth number, a "+" sign or a stray
    // letter returns nothing at once, and an empty text gives nothing because exactly four numbers
    // are required.
    while (at < text.size()) {
        if (isSeparator(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        int value = 0;
        const auto result = std::from_chars(text.data() + at, text.data() + end, value);
        if (result.ec != std::errc() || result.ptr != text.data() + end || numbers.size() == 4)
            return std::nullopt;
        numbers.push_back(value);
        at = end;
    }
    if (numbers.size() != 4)
        return std::nullopt;
    return TWindowBounds{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::string FrameTextCommand(const std::string& text)
{
    if (text.size() > MaxTextCommandBytes)
        throw Exception("Text command of " + std::to_string(text.size()) + " bytes is longer than " +
                        std::to_string(MaxTextCommandBytes));
    // The length is at most MaxTextCommandBytes here, so it fits in 32 bits; it is written high
    // byte first, e.g. 300 bytes gives 00 00 01 2C, and an empty text gives four zero bytes.
    const auto length = static_cast<std::uint32_t>(text.size());
    std::string frame;
    frame.reserve(4 + text.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(static_cast<char>((length >> shift) & 0xFF));
    return frame + text;
}

void TTextCommandFrameReader::Append(const char* data, std::size_t size)
{
    // After a failure nothing more is buffered, and no call resets FFailed, so the reader stays
    // failed for its lifetime.
    if (!FFailed)
        FBuffer.append(data, size);
}

std::optional<std::string> TTextCommandFrameReader::Next()
{
    // One Append may leave several frames in the buffer, so a caller calls Next until it gives
    // nothing; an empty frame gives an empty string, not nothing.
    if (FFailed || FBuffer.size() < 4)
        return std::nullopt;
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i)
        length = (length << 8) | static_cast<unsigned char>(FBuffer[i]);
    // A length that is too large drops everything buffered, since the frame boundaries after it
    // can no longer be found.
    if (length > MaxTextCommandBytes) {
        FFailed = true;
        FBuffer.clear();
        return std::nullopt;
    }
    // An incomplete frame leaves the buffer untouched, and its length is read again on the next
    // call.
    if (FBuffer.size() - 4 < length)
        return std::nullopt;
    std::string text = FBuffer.substr(4, length);
    FBuffer.erase(0, 4 + static_cast<std::size_t>(length));
    return text;
}

bool TextCommandNeedsDocument(TTextCommand command)
{
    // The fifteen commands listed read or change the document; the others, such as Shutdown,
    // GetVersion or OpenSkin, run without one.
    switch (command) {
    case TTextCommand::SelectSection:
    case TTextCommand::SelectKey:
    case TTextCommand::SetKey:
    case TTextCommand::GetKey:
    case TTextCommand::ReloadImages:
    case TTextCommand::Repaint:
    case TTextCommand::SaveSkin:
    case TTextCommand::AddSection:
    case TTextCommand::CheckSectionExists:
    case TTextCommand::CheckKeyExists:
    case TTextCommand::Generate:
    case TTextCommand::GetOpenedSkin:
    case TTextCommand::HighlightButtonOrder:
    case TTextCommand::AddButton:
    case TTextCommand::AttributePopupMenu:
        return true;
    default:
        return false;
    }
}

TTextCommandDispatcher::TTextCommandDispatcher(TTextCommandWindow& window, TTextCommandTransport& transport,
                                               TVersionInfo version)
    : FWindow(window), FTransport(transport), FVersion(version)
{
}

int TTextCommandDispatcher::Receive(const std::string& text, TTextCommandConnection sender)
{
    std::string first, second, rest;
    const int number = ParseTextCommand(text, first, second, rest);
    if (number < 0)
        return -1;
    const auto command = static_cast<TTextCommand>(number);
    DebugMessage("Message accepted: " + std::string(TextCommandNames[static_cast<std::size_t>(number - 1)]));
    DebugMessage("Section: " + first);
    DebugMessage("AttribName: " + second);
    DebugMessage("Value: " + rest);
    // A document command without a document also returns -1, the same as an unparsable text, and
    // no reply is sent.
    if (TextCommandNeedsDocument(command) && !FWindow.HasDocument())
        return -1;
    Execute(command, first, second, rest, sender);
    return number;
}

void TTextCommandDispatcher::Execute(TTextCommand command, const std::string& first, const std::string& second,
                                     const std::string& rest, TTextCommandConnection sender)
{
    // Replies go to the connection the command came on; a sender of 0 falls back to the registered
    // target inside SendTextMessage.
    const auto reply = [&](const std::string& text) { SendTextMessage(text, sender); };
    switch (command) {
    case TTextCommand::SelectSection:
        FWindow.SelectSection(first);
        break;
    case TTextCommand::SelectKey:
        FWindow.SelectKey(first, second);
        break;
    case TTextCommand::SetKey:
        FWindow.SetKey(first, second, rest);
        break;
    case TTextCommand::GetKey:
        reply("<WriteKey><" + first + "><" + second + ">" + FWindow.GetKey(first, second));
        break;
    case TTextCommand::ReloadImages:
        FWindow.ReloadImages();
        break;
    case TTextCommand::Repaint:
        FWindow.Repaint();
        break;
    case TTextCommand::Preferences:
        FWindow.ShowPreferences();
        break;
    case TTextCommand::OpenSkin:
        // The path comes in the rest, after the name and not in brackets, e.g. "<OpenSkin>file".
        if (!rest.empty())
            FWindow.OpenFile(rest);
        break;
    case TTextCommand::CloseSkin:
        FWindow.CloseDocument();
        break;
    case TTextCommand::SaveSkin:
        FWindow.SaveDocument();
        break;
    case TTextCommand::AddSection:
        FWindow.AddSection(first);
        break;
    case TTextCommand::CheckSectionExists:
        reply("<CheckSectionExists><" + first + ">" + BoolReply(FWindow.SectionExists(first)));
        break;
    case TTextCommand::CheckKeyExists:
        reply("<CheckKeyExists><" + first + "><" + second + ">" + BoolReply(FWindow.KeyExists(first, second)));
        break;
    case TTextCommand::Shutdown:
        FWindow.Shutdown();
        break;
    case TTextCommand::GetVersion:
        reply("<Version Major=\"" + std::to_string(FVersion.Major) + "\" Minor=\"" + std::to_string(FVersion.Minor) +
              "\" Release=\"" + std::to_string(FVersion.Release) + "\" Build=\"" + std::to_string(FVersion.Build) +
              "\">");
        break;
    case TTextCommand::NewSkin:
        FWindow.NewDocument();
        break;
    case TTextCommand::GetOpenedSkin:
        reply("<CurrentlyOpenedSkin><" + FWindow.OpenedDocumentName() + ">");
        break;
    case TTextCommand::ShowMessage:
        // The style comes as the first argument, and one that is not a whole decimal number
        // becomes 0; the button pressed is sent back as "<MessageResult><n>".
        reply("<MessageResult><" + std::to_string(FWindow.ShowMessage(ParseNumber(first, 0), second, rest)) + ">");
        break;
    case TTextCommand::SetWindowBounds:
        // Bounds that are not exactly four numbers are ignored, and no reply is sent.
        if (const auto bounds = ParseWindowBounds(first))
            FWindow.SetWindowBounds(*bounds);
        break;
    case TTextCommand::RegisterMessageTarget:
        // The sender replaces any earlier target; a sender of 0 clears it.
        FMessageTarget = sender;
        DebugMessageImportant("Message Target changed to " + std::to_string(sender));
        break;
    case TTextCommand::BringToFront:
        FWindow.BringToFront();
        break;
    // The skin-editing features are not part of this edition, and settings
    // are not changed from outside.
    case TTextCommand::Generate:
    case TTextCommand::SetSetting:
    case TTextCommand::HighlightButtonOrder:
    case TTextCommand::AddButton:
    case TTextCommand::AttributePopupMenu:
        break;
    }
}

void TTextCommandDispatcher::SendTextMessage(const std::string& text, TTextCommandConnection target)
{
    const TTextCommandConnection to = target != 0 ? target : FMessageTarget;
    if (to == 0) {
        DebugMessage("Cannot send message to Handle=0!");
        return;
    }
    if (FTransport.Send(to, text))
        DebugMessage("Message sent: " + text);
}

void TTextCommandDispatcher::ConnectionClosed(TTextCommandConnection connection)
{
    if (connection != 0 && connection == FMessageTarget)
        FMessageTarget = 0;
}

} // namespace gs
