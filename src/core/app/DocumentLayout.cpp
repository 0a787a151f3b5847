/*
 * Reads and writes a document window's layout settings: the dock host of each panel, panel
 * visibility, tab sides and splitter sizes, each under fixed key names in the explorer, general
 * and windows sections. The two name tables map the enums to stored strings in both directions,
 * and every read falls back to a default for a missing or unknown value.
 */
#include "core/app/DocumentLayout.h"

#include "core/app/AppSettings.h"
#include "core/base/TextCase.h"
#include "core/document/DocumentTypes.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gs {

namespace {

// Host names are matched case-insensitively when read; the order matters only for DockHostName's
// first match.
constexpr std::array<std::pair<TDockHost, const char*>, 5> HostNames = {{
    {TDockHost::Central, "Central"},
    {TDockHost::Right, "Right"},
    {TDockHost::Left, "Left"},
    {TDockHost::LeftBottom, "LeftBottom"},
    {TDockHost::Floating, "Floating"},
}};

// Side names are matched exactly when read, so a stored "top" in lower case is unknown and also
// gives the top side.
constexpr std::array<std::pair<TTabSide, const char*>, 4> SideNames = {{
    {TTabSide::Top, "TOP"},
    {TTabSide::Bottom, "BOTTOM"},
    {TTabSide::Left, "LEFT"},
    {TTabSide::Right, "RIGHT"},
}};

// The floor of TopAreaHeight and the height it keeps for the bottom page.
constexpr int MinimumTopHeight = 420;
constexpr int BottomPageHeight = 210;

} // namespace

std::string DockHostName(TDockHost host)
{
    for (const auto& [value, name] : HostNames)
        if (value == host)
            return name;
    // Reached only for a value outside the table.
    return "Central";
}

TDockHost ReadPanelHost(const TCustomIniFile& settings, const std::string& panelName, TDockHost defaultHost,
                        int documentType)
{
    const std::string stored = settings.ReadString(ExplorerSection, panelName + "TabSet", {});
    TDockHost host = defaultHost;
    // The names are distinct, so at most one entry matches; an empty stored string matches none
    // and leaves the default.
    for (const auto& [value, name] : HostNames)
        if (SameText(stored, name))
            host = value;
    // Both the stored and the default host are checked, so in an icon window a panel whose default
    // is Right lands on Central even when Left is stored.
    if (documentType == IconDocumentType && (host == TDockHost::Right || defaultHost == TDockHost::Right))
        host = TDockHost::Central;
    return host;
}

void WritePanelHost(TCustomIniFile& settings, const std::string& panelName, TDockHost host)
{
    settings.WriteString(ExplorerSection, panelName + "TabSet", DockHostName(host));
}

bool ReadPanelVisible(const TCustomIniFile& settings, const std::string& panelName, bool defaultVisible)
{
    return settings.ReadBool(GeneralSection, panelName, defaultVisible);
}

void WritePanelVisible(TCustomIniFile& settings, const std::string& panelName, bool visible)
{
    settings.WriteBool(GeneralSection, panelName, visible);
}

TTabSide ReadTabSide(const TCustomIniFile& settings, const std::string& key)
{
    const std::string stored = settings.ReadString(WindowsSection, key, "TOP");
    for (const auto& [side, name] : SideNames)
        if (stored == name)
            return side;
    return TTabSide::Top;
}

void WriteTabSide(TCustomIniFile& settings, const std::string& key, TTabSide side)
{
    // A side missing from the table writes nothing, leaving the stored value as it was.
    for (const auto& [value, name] : SideNames)
        if (value == side)
            settings.WriteString(WindowsSection, key, name);
}

TDocumentSizes ReadDocumentSizes(const TCustomIniFile& settings, const std::string& prefix)
{
    TDocumentSizes sizes;
    // Each read defaults to the struct's initial value, so a missing key keeps that default.
    sizes.LeftWidth = settings.ReadInteger(ExplorerSection, prefix + "LeftSplitter", sizes.LeftWidth);
    sizes.TopHeight = settings.ReadInteger(ExplorerSection, prefix + "RightTopPaneHeight", sizes.TopHeight);
    sizes.LeftBottomHeight =
        settings.ReadInteger(ExplorerSection, prefix + "LefBottomPanelHeight", sizes.LeftBottomHeight);
    sizes.CentralWidth = settings.ReadInteger(ExplorerSection, prefix + "RightSplitter", sizes.CentralWidth);
    return sizes;
}

void WriteDocumentSizes(TCustomIniFile& settings, const std::string& prefix, const TDocumentSizes& sizes)
{
    settings.WriteInteger(ExplorerSection, prefix + "LeftSplitter", sizes.LeftWidth);
    settings.WriteInteger(ExplorerSection, prefix + "RightTopPaneHeight", sizes.TopHeight);
    settings.WriteInteger(ExplorerSection, prefix + "LefBottomPanelHeight", sizes.LeftBottomHeight);
    settings.WriteInteger(ExplorerSection, prefix + "RightSplitter", sizes.CentralWidth);
}

int TopAreaHeight(int savedHeight, int clientHeight)
{
    // Saved 600 in a client of 700 gives min(600, 490) = 490; in a client of 500 the cap is 290,
    // below the floor, so the result is 420.
    return std::max(MinimumTopHeight, std::min(savedHeight, clientHeight - BottomPageHeight));
}

} // namespace gs
