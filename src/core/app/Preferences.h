#pragma once

#include "core/app/ImageEditors.h"
#include "core/app/ShellIntegration.h"

#include <optional>
#include <string>
#include <vector>

namespace gs {

class TCustomIniFile;
struct TAppSettings;

// The pages of the Preferences window, in page order.
enum class TPreferencesPage {
    Author,
    FileTypes,
    Program,
    SkinFormats,
    Interface,
    Editing,
    Preview,
    CodeView,
    Skinshot,
    ImageEditors,
    VPPlugins,
    Language,
    Converter,
};

// "Image editors", "File Types", ...: the page's title.
std::string PageCaption(TPreferencesPage page);
// The page under which the navigation tree shows `page`, if any.
std::optional<TPreferencesPage> ParentPage(TPreferencesPage page);
// Tools > Preferences: "Image editors", "File Types", "Language", "Interface".
const std::vector<TPreferencesPage>& StandardPreferencePages();
// The first start after an update: "Image editors" and "File Types".
const std::vector<TPreferencesPage>& FirstStartPreferencePages();
// The pages a caller asked for with the page to open on put in front when
// it is missing.
std::vector<TPreferencesPage> PagesToShow(std::vector<TPreferencesPage> pages,
                                          std::optional<TPreferencesPage> active);

// One node of the navigation tree: its page and the index of its parent node
// in the same list, -1 for a top-level node.
struct TNavigationNode {
    TPreferencesPage Page;
    int Parent;
};
// The tree over the shown pages: one node per page in page order, each under
// its parent page's node when that page is shown too. Empty when one page or
// none is shown (the window then shows that page without a tree).
std::vector<TNavigationNode> NavigationTree(const std::vector<TPreferencesPage>& shown);

// True when [GENERAL] LastBuild differs from `versionText`, which is then
// stored: the caller shows the first-start Preferences.
bool TakeFirstStartAfterUpdate(TCustomIniFile& settings, const std::string& versionText);

// The list on the "Image editors" page. The two shell entries can be moved
// and removed but not renamed or pointed elsewhere.
class TEditorList {
public:
    explicit TEditorList(std::vector<TImageEditor> entries) : FEntries(std::move(entries)) {}

    const std::vector<TImageEditor>& Entries() const { return FEntries; }
    // Appends an entry and returns its index.
    int Add(const TImageEditor& editor);
    // Each returns false and changes nothing for an index out of range, a
    // move past either end or an edit of a shell entry.
    bool Remove(int index);
    bool MoveUp(int index);
    bool MoveDown(int index);
    bool Rename(int index, const std::string& name);
    bool SetFile(int index, const std::string& file);

    // What the page enables for the selected row (-1: none).
    struct TControls {
        bool Edits = false; // the two edits, their labels, Browse and Remove
        bool MoveUp = false;
        bool MoveDown = false;
    };
    TControls ControlsFor(int index) const;

private:
    bool Editable(int index) const;
    std::vector<TImageEditor> FEntries;
};

// The file part of a path, as the list's "Filename" column shows it.
std::string ShownFileName(const std::string& path);

// An application that the desktop lists in its application folders.
struct TDesktopApplication {
    std::string Name;
    // The program of its Exec line: a path or a bare name searched in PATH.
    std::string Program;
    std::vector<std::string> MimeTypes;
    std::vector<std::string> Categories;
};
// The name of a chosen program: the Name of the application whose program
// is that path (or that file name when the application names it without a
// folder), else the path's file name.
std::string EditorNameFor(const std::string& program, const std::vector<TDesktopApplication>& installed);
// The installed applications that edit pictures: they handle "image/png" or
// are in the "RasterGraphics" category; sorted by name, one per name.
std::vector<TDesktopApplication> ImageEditorApplications(const std::vector<TDesktopApplication>& installed);

// One row of the "File Types" page: ticked when the file type belongs to the
// program when the window opened; Ticked is the box's state.
struct TAssociationTick {
    AssociationRow Row;
    bool Applied;
    bool Ticked;
};

// The sizes from which new formats may be stored as PNG that the Interface
// page offers, and 0 for never.
inline constexpr int PngFromChoices[] = {64, 128, 256, 0};

// What the Preferences window edits, read from the settings when it opens.
// The settings of pages this edition does not show are not held here: they
// stay in the settings file as they are.
struct TPreferencesState {
    std::vector<TAssociationTick> Associations;
    bool Guard = true;
    bool ShellIntegration = true;
    int MaxRecent = 4;
    bool ShowMenuIcons = false;
    bool BigIcons = false;
    bool ShowToolbarText = false;
    bool ClassicOpenSkin = false;
    bool AggressivePopups = false;
    // New formats at least this wide are stored as PNG; 0: never.
    int IconPngFromSide = 256;
    bool MarginEditorPaintsGrid = true;
    bool EmulateTGAwithPNG = false;
    std::vector<TImageEditor> Editors;
};

TPreferencesState ReadPreferences(const TCustomIniFile& settings, const TAppSettings& app,
                                  const ShellIntegration& shell);
// Clears every tick ("Default": no row is associated by default).
void DefaultAssociations(TPreferencesState& state);
// OK and Apply, in order: the associations (only rows whose tick changed
// since the last apply are associated or removed, so that applying an
// unticked row again never restores an old default over another program's
// association), Guard and ShellIntegration with the shell verbs, the
// Interface settings, [ImageEditors], EmulateTGAwithPNG.
void ApplyPreferences(TPreferencesState& state, TCustomIniFile& settings, TAppSettings& app,
                      ShellIntegration& shell);

} // namespace gs
