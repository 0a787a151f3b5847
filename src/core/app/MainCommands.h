#pragma once

#include "core/icons/IconContainerKinds.h"

#include <string>
#include <vector>

namespace gs {

class TCustomIniFile;
class TSkinFile;
class TSkinManager;
struct TAppSettings;

// The rules of the main window's commands, tool bar and tab strip. The
// window applies them after every opening, closing and change of the active
// document.

// Which commands can run now.
struct TCommandStates {
    bool Save = false;          // icons can always be saved, modified or not
    bool SaveAs = false;
    bool Close = false;
    bool ExportImage = false;
    bool operator==(const TCommandStates&) const = default;
};
TCommandStates CommandStates(const TSkinManager& manager);

// The tab strip's pop-up menu: Save for a modified active document, Save all
// when any document is modified; Close and Close all with any document.
struct TTabMenuStates {
    bool Save = false;
    bool SaveAll = false;
    bool Close = false;
    bool CloseAll = false;
    bool operator==(const TTabMenuStates&) const = default;
};
TTabMenuStates TabMenuStates(const TSkinManager& manager);

// The tab strip shows from two open documents on.
bool TabStripVisible(int documentCount);
// A tab's text: the document's caption ("tools (Icon 3) - (Icon)").
std::string TabTitle(const TSkinFile& document);
// A tab's hint: "Name: %s\nFormat: %s\nFile: %s" with the display name, the
// kind of document and the source file.
std::string TabHint(const TSkinFile& document);

// The name Save As proposes: the source file, or for an icon taken out of
// a library or program its LibraryIconFileName ("tools (Icon 3).ico").
std::string SaveAsProposal(const TSkinFile& document);

// The folder the document's file is in (the library's for an icon taken out
// of one), where dialogs about the document start; empty for a new icon.
std::string DocumentFolder(const TSkinFile& document);

// The filter of the main window's Open dialog and of the Save As dialog,
// as "description|patterns" pairs joined by "|". Open lists every icon
// container; Save As the files of one icon that can be written (.ico, .cur).
const std::string& OpenDialogFilter();
const std::string& SaveIconDialogFilter();
// The 1-based filter of SaveIconDialogFilter that matches a name's kind; 1
// for other names.
int SaveIconDialogFilterIndex(const std::string& fileName);
// The filter of a dialog for files of one container kind, then all files:
// "Icon files (*.ico)|*.ico|All files (*.*)|*.*".
std::string IconContainerDialogFilter(TIconContainerKind kind);

// One filter of a file dialog: its text and its patterns ("*.ico").
struct TDialogFilter {
    std::string Description;
    std::vector<std::string> Patterns;
    bool operator==(const TDialogFilter&) const = default;
};
// Splits a "description|pattern;pattern|..." filter into its pairs.
std::vector<TDialogFilter> SplitDialogFilter(const std::string& filter);

// The tool bar's pop-up menu and the size of its buttons.
enum class TToolbarChoice { SmallIcons, BigIcons, ShowToolbarText, BlockDetachment };
void ApplyToolbarChoice(TAppSettings& settings, TToolbarChoice choice);
// Buttons are 27 pixels with big icons and 23 with small ones.
int ToolbarButtonSize(bool bigIcons);

// One entry of a link menu: its text and its web address.
struct TLinkItem {
    std::string Name;
    std::string Url;
    bool operator==(const TLinkItem&) const = default;
};
// The entries of one section of the link-list file: "Name"+n (default
// "UNDEFINED") and "URL"+n for n = 1, 2, ... up to the first n without an
// address.
std::vector<TLinkItem> ReadLinkMenu(const TCustomIniFile& links, const std::string& section);

} // namespace gs
