#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace gs {

// The rules of the debug window, which shows the debug log in debug mode.

// The key prefix of the debug window's placement in [Windows]
// (<prefix>Left, Top, Width and Height).
inline constexpr const char* DebugWindowPlacementName = "DebugForm";

// The pages of the debug window, in their order.
enum class TDebugPage { MessagesLog, AvailableIcons, ToolbarIcons, WriteLog };
// "Messages log", "Available icons", "Toolbar icons", "Write Log".
const char* DebugPageCaption(TDebugPage page);
// The page a new debug window starts on: "Write Log" when the main window
// makes it, the first page otherwise.
TDebugPage InitialDebugPage(bool createdByMainWindow);

// The caption of a glyph on the icon pages: its index, with at least
// `minimumDigits` digits ("00", "01" ... on the tool-bar page).
std::string GlyphCaption(int index, int minimumDigits);

// One line of the messages log.
struct TDebugLine {
    std::string Text;
    bool Important = false; // shown in bold red
};

// The lines of the "Messages log" page, in the order they were logged. With
// line numbers on, each new line starts with the number of lines logged
// before it since the last Clear ("0: ...", "1: ..."). At most `limit` lines
// are kept, so that a long session does not grow the window without end;
// the oldest lines go first. Not thread-safe: the main thread owns it.
class TDebugMessageLog {
public:
    static constexpr std::size_t DefaultLimit = 5000;
    explicit TDebugMessageLog(std::size_t limit = DefaultLimit);

    // Adds the line and returns it as it is shown.
    const TDebugLine& Add(const std::string& text, bool important);
    void Clear();
    void SetShowLineNumbers(bool on) { FShowLineNumbers = on; }
    bool ShowLineNumbers() const { return FShowLineNumbers; }

    const std::deque<TDebugLine>& Lines() const { return FLines; }
    std::size_t Limit() const { return FLimit; }

private:
    std::size_t FLimit;
    std::size_t FLogged = 0;
    bool FShowLineNumbers = false;
    std::deque<TDebugLine> FLines;
};

} // namespace gs
