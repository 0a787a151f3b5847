/*
 * Supplies the debug window's page captions, its starting page, zero-padded glyph captions and a
 * bounded log of message lines.
 */
#include "core/app/DebugWindowModel.h"

#include <algorithm>

namespace gs {

const char* DebugPageCaption(TDebugPage page)
{
    switch (page) {
    case TDebugPage::MessagesLog:
        return "Messages log";
    case TDebugPage::AvailableIcons:
        return "Available icons";
    case TDebugPage::ToolbarIcons:
        return "Toolbar icons";
    case TDebugPage::WriteLog:
        return "Write Log";
    }
    // Reached only for a value outside the enum's four named pages.
    return "";
}

TDebugPage InitialDebugPage(bool createdByMainWindow)
{
    return createdByMainWindow ? TDebugPage::WriteLog : TDebugPage::MessagesLog;
}

std::string GlyphCaption(int index, int minimumDigits)
{
    // The sign comes off before padding, so -5 with two digits becomes "-05", not "0-5".
    std::string digits = std::to_string(index < 0 ? -index : index);
    if (static_cast<int>(digits.size()) < minimumDigits)
        digits.insert(0, static_cast<std::size_t>(minimumDigits) - digits.size(), '0');
    return index < 0 ? "-" + digits : digits;
}

// A limit of 0 is raised to 1, so Add always has room after dropping the oldest line.
TDebugMessageLog::TDebugMessageLog(std::size_t limit) : FLimit(std::max<std::size_t>(limit, 1)) {}

const TDebugLine& TDebugMessageLog::Add(const std::string& text, bool important)
{
    // The number is taken before FLogged grows and counts lines dropped by the limit too, so
    // numbers keep rising past the limit.
    const std::string shown = FShowLineNumbers ? std::to_string(FLogged) + ": " + text : text;
    ++FLogged;
    if (FLines.size() == FLimit)
        FLines.pop_front();
    FLines.push_back({shown, important});
    return FLines.back();
}

void TDebugMessageLog::Clear()
{
    FLines.clear();
    FLogged = 0;
}

} // namespace gs
