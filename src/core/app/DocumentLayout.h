#pragma once

#include <string>

namespace gs {

class TCustomIniFile;

// The layout of a document window as the settings file keeps it: where each
// panel is docked, whether it is shown, the tab sides of the docking hosts
// and the sizes of the left panel and the top area. Icon documents keep
// their own layout under the prefix "Icon".
inline constexpr const char* ExplorerSection = "Explorer";

// The docking hosts of a document window, as stored in [Explorer] <panel>TabSet.
enum class TDockHost { Central, Right, Left, LeftBottom, Floating };

// The host of a panel; a missing or unknown value gives `defaultHost`. In
// an icon window nothing docks on the right: a panel stored or made for the
// right host goes to the central one.
TDockHost ReadPanelHost(const TCustomIniFile& settings, const std::string& panelName, TDockHost defaultHost,
                        int documentType);
void WritePanelHost(TCustomIniFile& settings, const std::string& panelName, TDockHost host);
std::string DockHostName(TDockHost host);

// [GENERAL] <panel name>: whether the panel is shown.
bool ReadPanelVisible(const TCustomIniFile& settings, const std::string& panelName, bool defaultVisible);
void WritePanelVisible(TCustomIniFile& settings, const std::string& panelName, bool visible);

// The side of a docking host's tabs, [Windows] LeftTabsPosition and its
// siblings: "TOP", "BOTTOM", "LEFT" or "RIGHT"; anything else is the top.
enum class TTabSide { Top, Bottom, Left, Right };
TTabSide ReadTabSide(const TCustomIniFile& settings, const std::string& key);
void WriteTabSide(TCustomIniFile& settings, const std::string& key, TTabSide side);

// The sizes of [Explorer] <prefix>LeftSplitter (default 0: as wide as the
// left host's panel would be, its tools in view),
// <prefix>RightTopPaneHeight (default 430), <prefix>LefBottomPanelHeight (the
// left-bottom host, default 210) and <prefix>RightSplitter (the width of the
// central host beside the right one, default 440).
struct TDocumentSizes {
    int LeftWidth = 0;
    int TopHeight = 430;
    int LeftBottomHeight = 210;
    int CentralWidth = 440;
};
TDocumentSizes ReadDocumentSizes(const TCustomIniFile& settings, const std::string& prefix);
void WriteDocumentSizes(TCustomIniFile& settings, const std::string& prefix, const TDocumentSizes& sizes);

// The height the top area gets in a window of `clientHeight`: the saved
// height, but at least 420 and at most the client height less 210 for the
// bottom page (the minimum wins in a small window).
int TopAreaHeight(int savedHeight, int clientHeight);

} // namespace gs
