#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace gs {

class Registry;
class TMainThreadPoster;

// The icon-theme product's program: its folder (folder-table entry GC)
// followed by the value "Exe" of the product's registry key; empty when
// either is missing.
std::string IconThemeProductProgram(const std::string& productFolder, const Registry& registry);
// The arguments the product's program gets: "/a" and the theme file to apply
// the theme, the theme file alone to edit it.
std::vector<std::string> IconThemeProductArguments(const std::string& themeFile, bool apply);

// What a node of the navigator's tree stands for. A theme root or theme that
// has been filled becomes its "filled" kind and is never searched again.
enum class TBrowserNodeKind { ThemeRoot, Theme, File, Placeholder, FilledRoot, FilledTheme };

// The record every node carries: the path it stands for (empty for the
// placeholder) and its kind.
struct TSkinBrowserTreeNodeData {
    std::string Path;
    TBrowserNodeKind Kind = TBrowserNodeKind::Placeholder;
};

inline constexpr std::string_view ThemeRootCaption = "Glyphcrate Themes";
inline constexpr std::string_view PlaceholderCaption = "Populating...";
inline constexpr std::string_view IconLibraryCaption = "Icon library";
inline constexpr std::string_view BrokenThemeText = "No Skin found in this directory or the Skin has been broken";
// A node of this caption sorts after all others.
inline constexpr std::string_view LastSortedCaption = "Other Skins";

// The glyph of the main window's general glyph list that a node of this kind shows.
int NodeGlyphIndex(TBrowserNodeKind kind);
// Whether a node of this kind offers to be expanded (theme root and theme
// until they are filled).
bool NodeExpandable(TBrowserNodeKind kind);
// The order of siblings: by caption without regard to case, "Other Skins" last.
bool BrowserCaptionLess(std::string_view a, std::string_view b);
// The caption of a theme's ".ico" or ".icl" file: "Icon library" for a
// library; for an icon its name without extension, with the first occurrence
// of the theme's name (without regard to case) removed and then every leading
// blank, comma, full stop and underscore; the plain name when nothing is left.
std::string IconNodeCaption(const std::string& path, const std::string& themeName);

// The descriptive data of a theme: [Package Info] in the first 2048 bytes of
// the theme file. Empty values for a file that cannot be read.
struct TThemePackageInfo {
    std::string Author;
    std::string Website;
    std::string Email;
    std::string Comments;
};
TThemePackageInfo ReadThemePackageInfo(const std::string& themeFile);

// One node of the tree. Children are kept in display order.
struct TBrowserNode {
    int Id = 0;
    int Parent = 0; // 0: none
    std::string Caption;
    TSkinBrowserTreeNodeData Data;
    std::vector<int> Children;
};

// What the window hears about changes of the tree; always on the main thread.
class TNavigatorListener {
public:
    virtual ~TNavigatorListener() = default;
    // Every node is gone; the nodes of the new tree follow as NodeAdded.
    virtual void TreeCleared() = 0;
    // A node was added as the last child of its parent (or as the root).
    virtual void NodeAdded(const TBrowserNode& node) = 0;
    virtual void NodeRemoved(int id) = 0;
    // The node's children were reordered; its kind may have changed too.
    virtual void NodeChanged(const TBrowserNode& node) = 0;
    // Filling began (true) or the last running fill ended (false): the busy
    // cursor and the animation follow this.
    virtual void PopulatingChanged(bool running) = 0;
};

// The tree of the icon-theme navigator: a theme root for the icon-theme
// folder, the themes found below it and, under each theme, the icons and
// icon libraries of its folder. A node's children are searched on disk the
// first time it is expanded, by a worker thread of its own; the worker only
// searches and hands what it found to the main thread through the poster,
// where every change of the tree is made. Not thread-safe otherwise: the
// main thread alone calls it.
class TNavigatorTree {
public:
    // `themeFolder`: folder-table entry GCTHEMES, empty when the icon-theme
    // product is not installed. Both the poster and the listener outlive the tree.
    TNavigatorTree(std::string themeFolder, TMainThreadPoster& poster, TNavigatorListener& listener);
    // Stops the workers first; what they posted is dropped.
    ~TNavigatorTree();
    TNavigatorTree(const TNavigatorTree&) = delete;
    TNavigatorTree& operator=(const TNavigatorTree&) = delete;

    // Rebuilds the tree: the theme root alone, with a placeholder child when
    // the theme folder is known. Filled content is lost.
    void Load();
    // Starts filling a theme root or theme that is not filled yet, unless a
    // worker runs for it already; a finished worker of the node is freed.
    void Expand(int id);
    // Sets the abort flag, then waits for every worker and frees it. Nothing
    // that a stopped worker found reaches the tree afterwards.
    void StopWorkers();

    int Root() const { return FRoot; }
    // The node, or nullptr for an id that is not (or no longer) in the tree.
    const TBrowserNode* Node(int id) const;
    // The theme file a node belongs to: the node's own path for a theme, the
    // parent's for a file; empty otherwise.
    std::string ThemeFileOf(int id) const;
    // The first node whose caption equals `caption` without regard to case,
    // in display order (depth first); 0 when none.
    int FindByCaption(std::string_view caption) const;
    // The node shown for `folder`: the deepest node whose folder holds it (a
    // theme's folder is its theme file's, the root's the theme folder), so
    // that before the themes are filled a folder inside the theme folder is
    // found as the root. 0 when no node's folder holds it.
    int FindFolder(const std::string& folder) const;
    // How many workers are in the list, finished or not.
    std::size_t WorkerCount() const { return FWorkers.size(); }
    bool Populating() const;
    const std::string& ThemeFolder() const { return FThemeFolder; }

private:
    struct TWorker {
        std::uint64_t Serial = 0;
        int Node = 0;
        bool Finished = false;
        std::jthread Thread;
    };

    int AddNode(int parent, std::string caption, TSkinBrowserTreeNodeData data);
    void RemoveNode(int id);
    void SortChildren(TBrowserNode& node);
    void Fill(std::uint64_t serial, int node, TSkinBrowserTreeNodeData data, std::stop_token stop);
    // Runs `task` on the main thread when the worker `serial` is still in the list.
    void PostForWorker(std::uint64_t serial, std::function<void()> task);
    TWorker* FindWorker(std::uint64_t serial);
    void FillBegins(int node);
    void AddFound(int node, const std::vector<std::pair<std::string, TSkinBrowserTreeNodeData>>& found);
    void FillEnds(std::uint64_t serial, int node);

    std::string FThemeFolder;
    TMainThreadPoster& FPoster;
    TNavigatorListener& FListener;
    std::map<int, TBrowserNode> FNodes;
    int FRoot = 0;
    int FNextId = 1;
    std::vector<std::unique_ptr<TWorker>> FWorkers;
    std::uint64_t FNextSerial = 1;
    std::stop_source FAbort;
    // Posted tasks hold a weak reference: once the tree is gone they do nothing.
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

// What the window shows for the selected node.
struct TNavigatorDetails {
    // The node's path (empty without data): the result handed back on OK.
    std::string CurrentPath;
    bool ExploreEnabled = false;
    // True for an existing theme, icon or library file: the "Skin Info" page
    // with the values below; false: that page is hidden and "General Info"
    // with the memo comes forward.
    bool ShowsThemeInfo = false;
    bool IsTheme = false; // the "Edit in the icon-theme product" button shows
    bool ApplyEnabled = false;
    bool EditEnabled = false;
    bool DeleteEnabled = false;
    std::string SkinName;
    TThemePackageInfo Info;
    std::string SkinFormat;
    std::string StatusText;
    std::string MemoText;
};

// The details of node `id` of the tree (see the window's selection rules).
TNavigatorDetails DescribeNavigatorNode(const TNavigatorTree& tree, int id);

// After OK: the paths of the selected nodes in selection order, without
// duplicates, only those that exist as a file or a folder.
std::vector<std::string> FetchSelectedFileNames(const std::vector<std::string>& selectedPaths);

// The folders that Delete offers to remove for the selected paths, in
// selection order, each once: the folder part of each path. Only folders
// strictly inside the theme folder qualify, so that a theme file lying in
// the theme folder itself never takes every other theme with it.
std::vector<std::string> FoldersToDelete(const std::vector<std::string>& selectedPaths,
                                         const std::string& themeFolder);

} // namespace gs
