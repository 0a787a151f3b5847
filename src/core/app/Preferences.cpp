/*
 * Describes the Preferences window's pages and the navigation tree over them, edits the
 * image-editor list, and moves the window's settings between the settings file, the application
 * settings object and the shell integration. ReadPreferences fills a TPreferencesState once when
 * the window opens. The pages then change only that state and TEditorList, and ApplyPreferences
 * writes it back on OK or Apply. Each association tick's Applied flag is updated so that a second
 * Apply repeats no shell call. The page table supplies captions, parents and tree order, and the
 * editor helpers filter and name the desktop applications offered as image editors.
 */
#include "core/app/Preferences.h"

#include "core/app/AppSettings.h"
#include "core/app/RecentFiles.h"
#include "core/app/ShellAssociations.h"
#include "core/base/TextCase.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <array>

namespace gs {

namespace {

// One row of the page table: the page, its caption and the page whose node it sits under in the
// navigation tree, if any.
struct TPageInfo {
    TPreferencesPage Page;
    const char* Caption;
    std::optional<TPreferencesPage> Parent;
};

using P = TPreferencesPage;
// Rows must stay in the enumeration's order because InfoOf indexes this array by the page's
// numeric value, so a new page needs an enumerator, a row at the same position and a larger array
// size.
const std::array<TPageInfo, 13> Pages = {{
    {P::Author, "Author", std::nullopt},
    {P::FileTypes, "File Types", std::nullopt},
    {P::Program, "Program", std::nullopt},
    {P::SkinFormats, "Skin Formats", std::nullopt},
    {P::Interface, "Interface", P::Program},
    {P::Editing, "Editing", std::nullopt},
    {P::Preview, "Preview", P::Editing},
    {P::CodeView, "Code View", P::Editing},
    {P::Skinshot, "Skinshot", std::nullopt},
    {P::ImageEditors, "Image editors", P::Editing},
    {P::VPPlugins, "VP Plugins", P::SkinFormats},
    {P::Language, "Language", P::Editing},
    {P::Converter, "Converter", P::SkinFormats},
}};

// No range check: a value outside the enumeration would read past the array.
const TPageInfo& InfoOf(TPreferencesPage page) { return Pages[static_cast<std::size_t>(page)]; }

// Built once from the section name so the settings calls below can take a std::string.
const std::string Associations(AssociationsSection);

} // namespace

std::string PageCaption(TPreferencesPage page) { return InfoOf(page).Caption; }

std::optional<TPreferencesPage> ParentPage(TPreferencesPage page) { return InfoOf(page).Parent; }

const std::vector<TPreferencesPage>& StandardPreferencePages()
{
    static const std::vector<TPreferencesPage> pages = {P::ImageEditors, P::FileTypes, P::Language, P::Interface};
    return pages;
}

const std::vector<TPreferencesPage>& FirstStartPreferencePages()
{
    static const std::vector<TPreferencesPage> pages = {P::ImageEditors, P::FileTypes};
    return pages;
}

std::vector<TPreferencesPage> PagesToShow(std::vector<TPreferencesPage> pages, std::optional<TPreferencesPage> active)
{
    // An active page already in the list keeps its place and a missing one goes first, e.g.
    // {FileTypes, Language} with active Interface becomes {Interface, FileTypes, Language};
    // duplicates in the input are kept as given.
    if (active && std::find(pages.begin(), pages.end(), *active) == pages.end())
        pages.insert(pages.begin(), *active);
    return pages;
}

std::vector<TNavigationNode> NavigationTree(const std::vector<TPreferencesPage>& shown)
{
    std::vector<TNavigationNode> nodes;
    // Counts list entries, not distinct pages, so {Editing, Editing} still builds a tree of one
    // node.
    if (shown.size() < 2)
        return nodes;
    const auto isShown = [&shown](TPreferencesPage page) {
        return std::find(shown.begin(), shown.end(), page) != shown.end();
    };
    // Walking the pages in page order puts every parent before its children,
    // since each parent page comes earlier in the order than the pages under it.
    for (const TPageInfo& info : Pages) {
        if (!isShown(info.Page))
            continue;
        int parent = -1;
        // The parent node is searched only when the parent page is shown, and since the walk adds
        // parents first the search finds it: shown {Editing, Preview} gives Editing as node 0 and
        // Preview with Parent 0. A hidden parent leaves the child at the top level, as with
        // Interface in the standard pages, where Program is not shown.
        if (info.Parent && isShown(*info.Parent)) {
            const auto found = std::find_if(nodes.begin(), nodes.end(),
                                            [&info](const TNavigationNode& node) { return node.Page == *info.Parent; });
            parent = static_cast<int>(found - nodes.begin());
        }
        nodes.push_back({info.Page, parent});
    }
    return nodes;
}

bool TakeFirstStartAfterUpdate(TCustomIniFile& settings, const std::string& versionText)
{
    // A missing LastBuild reads as an empty string, so the first run ever with a non-empty version
    // text also counts as a first start.
    if (settings.ReadString(GeneralSection, "LastBuild", {}) == versionText)
        return false;
    // Stored before returning true, so the first-start pages appear once per new version text.
    settings.WriteString(GeneralSection, "LastBuild", versionText);
    return true;
}

int TEditorList::Add(const TImageEditor& editor)
{
    FEntries.push_back(editor);
    return static_cast<int>(FEntries.size()) - 1;
}

bool TEditorList::Editable(int index) const
{
    // Besides out-of-range indexes, this refuses every entry whose File is a shell verb.
    return index >= 0 && index < static_cast<int>(FEntries.size()) &&
           !IsShellVerb(FEntries[static_cast<std::size_t>(index)].File);
}

bool TEditorList::Remove(int index)
{
    // Uses the same check as editing, so a shell-verb entry is refused here too.
    if (!Editable(index))
        return false;
    FEntries.erase(FEntries.begin() + index);
    return true;
}

bool TEditorList::MoveUp(int index)
{
    if (index < 1 || index >= static_cast<int>(FEntries.size()))
        return false;
    // Swaps with the previous entry; index 0 is refused because nothing is above it.
    std::swap(FEntries[static_cast<std::size_t>(index)], FEntries[static_cast<std::size_t>(index - 1)]);
    return true;
}

bool TEditorList::MoveDown(int index)
{
    if (index < 0 || index + 1 >= static_cast<int>(FEntries.size()))
        return false;
    // Moving down is moving the next entry up: MoveDown(1) swaps entries 1 and 2.
    return MoveUp(index + 1);
}

bool TEditorList::Rename(int index, const std::string& name)
{
    if (!Editable(index))
        return false;
    FEntries[static_cast<std::size_t>(index)].Name = name;
    return true;
}

bool TEditorList::SetFile(int index, const std::string& file)
{
    // A path typed over an entry must not turn it into a shell verb that the
    // page then refuses to edit again.
    if (!Editable(index) || IsShellVerb(file))
        return false;
    FEntries[static_cast<std::size_t>(index)].File = file;
    return true;
}

TEditorList::TControls TEditorList::ControlsFor(int index) const
{
    TControls controls;
    const int count = static_cast<int>(FEntries.size());
    // No selection (-1) or a stale index leaves every control disabled.
    if (index < 0 || index >= count)
        return controls;
    controls.Edits = Editable(index);
    // With three entries, index 2 enables MoveUp but not MoveDown, and index 0 the reverse.
    controls.MoveUp = index > 0;
    controls.MoveDown = index + 1 < count;
    return controls;
}

std::string ShownFileName(const std::string& path)
{
    // Only '/' separates: "/opt/tools/paint" gives "paint", a path ending in '/' gives an empty
    // name and a path with no slash is returned whole.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string EditorNameFor(const std::string& program, const std::vector<TDesktopApplication>& installed)
{
    const std::string fileName = ShownFileName(program);
    for (const TDesktopApplication& application : installed) {
        // A program named without a folder is matched on the file name, so an application whose
        // Program is "paint" names the chosen "/opt/tools/paint"; one with a full path must match
        // exactly.
        const bool bare = application.Program.find('/') == std::string::npos;
        // The first match in `installed` order wins, and entries with an empty Name are skipped so
        // they never blank the shown name.
        if (!application.Name.empty() && (application.Program == program || (bare && application.Program == fileName)))
            return application.Name;
    }
    return fileName;
}

std::vector<TDesktopApplication> ImageEditorApplications(const std::vector<TDesktopApplication>& installed)
{
    std::vector<TDesktopApplication> editors;
    for (const TDesktopApplication& application : installed) {
        const auto has = [](const std::vector<std::string>& list, const char* value) {
            return std::find(list.begin(), list.end(), value) != list.end();
        };
        // Entries without a name or a program are dropped before the type tests.
        if (application.Name.empty() || application.Program.empty())
            continue;
        if (has(application.MimeTypes, "image/png") || has(application.Categories, "RasterGraphics"))
            editors.push_back(application);
    }
    // Stable, so among entries whose names compare equal ignoring case, the earlier one in
    // `installed` stays first.
    std::stable_sort(editors.begin(), editors.end(), [](const TDesktopApplication& a, const TDesktopApplication& b) {
        return AsciiLowerCase(a.Name) < AsciiLowerCase(b.Name);
    });
    // Drops only adjacent entries with exactly equal names, keeping the first of each run; names
    // differing only in case both stay.
    editors.erase(std::unique(editors.begin(), editors.end(),
                              [](const TDesktopApplication& a, const TDesktopApplication& b) { return a.Name == b.Name; }),
                  editors.end());
    return editors;
}

TPreferencesState ReadPreferences(const TCustomIniFile& settings, const TAppSettings& app, const ShellIntegration& shell)
{
    TPreferencesState state;
    for (const AssociationRow& row : AssociableRows()) {
        // Applied and Ticked start equal, so an untouched row causes no shell call on Apply.
        const bool owned = shell.BelongsToProgram(row);
        state.Associations.push_back({row, owned, owned});
    }
    // Guard and ShellIntegration default to true when the keys are missing, as the start-up checks
    // also assume.
    state.Guard = settings.ReadBool(Associations, "Guard", true);
    state.ShellIntegration = settings.ReadBool(Associations, "ShellIntegration", true);
    // ReadMaxRecent clamps the value to 0..10.
    state.MaxRecent = ReadMaxRecent(settings);
    state.ShowMenuIcons = app.ShowMenuIcons;
    state.BigIcons = app.BigIcons;
    state.ShowToolbarText = app.ShowToolbarText;
    state.ClassicOpenSkin = app.ClassicOpenSkin;
    state.AggressivePopups = app.AggressivePopups;
    state.IconPngFromSide = app.IconPngFromSide;
    state.MarginEditorPaintsGrid = app.MarginEditorPaintsGrid;
    state.EmulateTGAwithPNG = app.EmulateTGAwithPNG;
    state.Editors = EditorsOrShellEntries(settings);
    return state;
}

void DefaultAssociations(TPreferencesState& state)
{
    // Changes only Ticked; Applied keeps the shell's state, so the shell is touched only when
    // Apply sees a difference.
    for (TAssociationTick& tick : state.Associations)
        tick.Ticked = tick.Row.DefaultAssociate;
}

void ApplyPreferences(TPreferencesState& state, TCustomIniFile& settings, TAppSettings& app, ShellIntegration& shell)
{
    for (TAssociationTick& tick : state.Associations) {
        // The flag is written for every row, changed or not, because GuardAssociations reads it at
        // start-up.
        settings.WriteBool(Associations, tick.Row.Extension, tick.Ticked);
        if (tick.Ticked == tick.Applied)
            continue;
        if (tick.Ticked)
            shell.Associate(tick.Row);
        else
            shell.RemoveAssociation(tick.Row);
        // Recorded after the shell call, so the next Apply compares against the last requested
        // state.
        tick.Applied = tick.Ticked;
    }
    settings.WriteBool(Associations, "Guard", state.Guard);
    settings.WriteBool(Associations, "ShellIntegration", state.ShellIntegration);
    // The verbs are registered or removed on every Apply, whatever the previous value.
    if (state.ShellIntegration)
        shell.RegisterShellVerbs();
    else
        shell.RemoveShellVerbs();

    settings.WriteInteger(GeneralSection, "MaxRecent", state.MaxRecent);
    app.ShowMenuIcons = state.ShowMenuIcons;
    app.BigIcons = state.BigIcons;
    app.ShowToolbarText = state.ShowToolbarText;
    app.ClassicOpenSkin = state.ClassicOpenSkin;
    app.AggressivePopups = state.AggressivePopups;
    app.IconPngFromSide = state.IconPngFromSide;
    app.MarginEditorPaintsGrid = state.MarginEditorPaintsGrid;
    WriteImageEditors(settings, state.Editors);
    app.EmulateTGAwithPNG = state.EmulateTGAwithPNG;
}

} // namespace gs
