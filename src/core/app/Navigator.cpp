/*
 * Builds the theme browser tree. Nodes are kept by ids that are counted up from FNextId, and every
 * addition, removal or change is reported to the listener. Load makes the root with a placeholder
 * child. Expand starts one worker thread per node; the worker searches the disk and posts its
 * finds through the main-thread poster. There, FillBegins drops the placeholder, AddFound adds
 * entries in batches, and FillEnds sorts them and marks the node filled. StopWorkers and the
 * destructor end the workers, and results posted after that are dropped. Free functions describe a
 * selected node and pick the files and folders for the window's commands.
 */
#include "core/app/Navigator.h"

#include "core/app/Registry.h"
#include "core/base/DebugLog.h"
#include "core/base/FileServices.h"
#include "core/base/MainThreadPoster.h"
#include "core/base/TextCase.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace gs {

namespace {

namespace fs = std::filesystem;

// The descriptive header of a theme file is its first 2048 bytes.
constexpr std::size_t PackageInfoBytes = 2048;
// Found entries travel to the main thread in batches of this many, so that a
// large theme neither floods the event queue nor waits for its last entry.
constexpr std::size_t EntriesPerBatch = 64;

using TFoundEntries = std::vector<std::pair<std::string, TSkinBrowserTreeNodeData>>;

bool ExistsAsFileOrFolder(const std::string& path)
{
    // The non-throwing overloads report filesystem errors through the error code, and an error
    // counts as absent.
    std::error_code error;
    return !path.empty() && fs::exists(fs::path(path), error);
}

bool IsExistingFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(fs::path(path), error);
}

bool IsExistingFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(fs::path(path), error);
}

bool EndsWithText(std::string_view text, std::string_view ending)
{
    // The ending is compared without regard to case, so "Blue.ICO" ends with ".ico".
    return text.size() >= ending.size() && SameText(text.substr(text.size() - ending.size()), ending);
}

// FindFiles with a recursion of our own, so that a stop is noticed between
// folders and a large theme folder is left at once when the window closes.
// Same order and same skipped names as a recursive FindFiles.
void FindFilesUntilStopped(const std::string& folder, const std::string& mask, std::vector<std::string>& files,
                           const std::stop_token& stop)
{
    // The stop is tested on entering each folder, so it is noticed before the next folder is
    // searched, though a folder already being listed is finished first.
    if (stop.stop_requested())
        return;
    FindFiles(folder, mask, files, false, true);
    std::vector<std::string> entries;
    // The folder is listed a second time with "*" to find its subfolders, and each of these is
    // searched after the folder's own matches.
    FindFiles(folder, "*", entries, false, true);
    for (const std::string& entry : entries) {
        std::error_code error;
        // symlink_status does not follow links, so the search never descends into a linked folder.
        if (fs::is_directory(fs::symlink_status(fs::path(entry), error)))
            FindFilesUntilStopped(IncludeTrailingPathDelimiter(entry), mask, files, stop);
    }
}

bool IsThemeFileName(const std::string& path) { return EndsWithText(path, "gctheme"); }
bool IsIconFileName(const std::string& path) { return EndsWithText(path, ".ico") || EndsWithText(path, ".icl"); }

} // namespace

std::string IconThemeProductProgram(const std::string& productFolder, const Registry& registry)
{
    // The program name is the registry value Exe under the local machine. An empty folder, or a
    // missing or empty value, gives an empty result.
    const auto program =
        registry.ReadString(RegistryRoot::LocalMachine, "Software\\Harrowgate\\Deskcraft\\Glyphcrate", "Exe");
    if (productFolder.empty() || !program || program->empty())
        return {};
    return JoinPath(productFolder, *program);
}

std::vector<std::string> IconThemeProductArguments(const std::string& themeFile, bool apply)
{
    // When applying a theme, "/a" goes before the theme file.
    if (apply)
        return {"/a", themeFile};
    return {themeFile};
}

int NodeGlyphIndex(TBrowserNodeKind kind)
{
    // Root kinds share one glyph, placeholders have their own, and themes and files share a third.
    // The return after the switch covers values outside the enum.
    switch (kind) {
    case TBrowserNodeKind::ThemeRoot:
    case TBrowserNodeKind::FilledRoot:
        return 236;
    case TBrowserNodeKind::Placeholder:
        return 42;
    case TBrowserNodeKind::Theme:
    case TBrowserNodeKind::FilledTheme:
    case TBrowserNodeKind::File:
        return 129;
    }
    return 129;
}

bool NodeExpandable(TBrowserNodeKind kind)
{
    // Filled kinds are not expandable, so a node that has been searched once is not searched
    // again.
    return kind == TBrowserNodeKind::ThemeRoot || kind == TBrowserNodeKind::Theme;
}

bool BrowserCaptionLess(std::string_view a, std::string_view b)
{
    const bool aLast = SameText(a, LastSortedCaption);
    const bool bLast = SameText(b, LastSortedCaption);
    // A caption equal to LastSortedCaption sorts after every other caption; when both or neither
    // are, their lower-case forms decide.
    if (aLast != bLast)
        return bLast;
    return AsciiLowerCase(a) < AsciiLowerCase(b);
}

std::string IconNodeCaption(const std::string& path, const std::string& themeName)
{
    // Every library file gets the same caption.
    if (EndsWithText(path, ".icl"))
        return std::string(IconLibraryCaption);
    const std::string name = FileNameWithoutExtension(ExtractFileName(path));
    std::string caption = name;
    // Example: "Blue_Folder.ico" in the theme "Blue" loses its first "Blue" (found without regard
    // to case) and then the leading "_", giving "Folder". "Blue.ico" would become empty, so its
    // plain name "Blue" is kept.
    if (!themeName.empty()) {
        const auto at = AsciiLowerCase(caption).find(AsciiLowerCase(themeName));
        if (at != std::string::npos)
            caption.erase(at, themeName.size());
    }
    caption.erase(0, std::min(caption.find_first_not_of(" ,._"), caption.size()));
    return caption.empty() ? name : caption;
}

TThemePackageInfo ReadThemePackageInfo(const std::string& themeFile)
{
    std::ifstream file(themeFile, std::ios::binary);
    if (!file)
        return {};
    std::string header(PackageInfoBytes, '\0');
    file.read(header.data(), static_cast<std::streamsize>(header.size()));
    // The header is cut to the bytes actually read, so a file shorter than 2048 bytes is parsed
    // without trailing zeros. A file that cannot be opened gives empty info.
    header.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    std::istringstream stream(header);
    const TAcceleratedIniFile ini(stream, false, false);
    const std::string section = "Package Info";
    return {ini.ReadString(section, "Author", ""), ini.ReadString(section, "Website", ""),
            ini.ReadString(section, "Email", ""), ini.ReadString(section, "Comments", "")};
}

TNavigatorTree::TNavigatorTree(std::string themeFolder, TMainThreadPoster& poster, TNavigatorListener& listener)
    : FThemeFolder(std::move(themeFolder)), FPoster(poster), FListener(listener)
{
}

TNavigatorTree::~TNavigatorTree()
{
    // Workers are joined before FAlive is released. Posted tasks test FAlive through a weak
    // pointer before they touch the tree.
    StopWorkers();
    FAlive.reset();
}

const TBrowserNode* TNavigatorTree::Node(int id) const
{
    const auto found = FNodes.find(id);
    return found == FNodes.end() ? nullptr : &found->second;
}

int TNavigatorTree::AddNode(int parent, std::string caption, TSkinBrowserTreeNodeData data)
{
    // Ids are never reused, even after Load clears the tree, so an id from an earlier load finds
    // no node. Parent 0 marks the root, which no list of children holds.
    const int id = FNextId++;
    TBrowserNode& node = FNodes[id];
    node.Id = id;
    node.Parent = parent;
    node.Caption = std::move(caption);
    node.Data = std::move(data);
    if (parent != 0)
        FNodes.at(parent).Children.push_back(id);
    FListener.NodeAdded(node);
    return id;
}

void TNavigatorTree::RemoveNode(int id)
{
    const auto found = FNodes.find(id);
    if (found == FNodes.end())
        return;
    // Children are removed first, from a copy, because each removal edits this list; the listener
    // hears of a child before its parent.
    for (const int child : std::vector<int>(found->second.Children))
        RemoveNode(child);
    if (found->second.Parent != 0) {
        auto& siblings = FNodes.at(found->second.Parent).Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    }
    FNodes.erase(found);
    FListener.NodeRemoved(id);
}

void TNavigatorTree::SortChildren(TBrowserNode& node)
{
    std::stable_sort(node.Children.begin(), node.Children.end(), [this](int a, int b) {
        return BrowserCaptionLess(FNodes.at(a).Caption, FNodes.at(b).Caption);
    });
}

void TNavigatorTree::Load()
{
    // Workers are stopped before the nodes are cleared, so no fill adds to a node of the old tree.
    StopWorkers();
    FNodes.clear();
    FRoot = 0;
    FListener.TreeCleared();
    FRoot = AddNode(0, std::string(ThemeRootCaption), {FThemeFolder, TBrowserNodeKind::ThemeRoot});
    // Without a theme folder the root gets no placeholder, and Expand ignores the root because its
    // path is empty.
    if (!FThemeFolder.empty())
        AddNode(FRoot, std::string(PlaceholderCaption), {});
}

std::string TNavigatorTree::ThemeFileOf(int id) const
{
    const TBrowserNode* node = Node(id);
    if (node == nullptr)
        return {};
    // An icon file's theme is the theme node above it; roots and placeholders have none.
    if (node->Data.Kind == TBrowserNodeKind::Theme || node->Data.Kind == TBrowserNodeKind::FilledTheme)
        return node->Data.Path;
    if (node->Data.Kind == TBrowserNodeKind::File) {
        const TBrowserNode* parent = Node(node->Parent);
        return parent != nullptr ? parent->Data.Path : std::string();
    }
    return {};
}

int TNavigatorTree::FindFolder(const std::string& folder) const
{
    const std::string wanted = IncludeTrailingPathDelimiter(folder);
    int found = 0;
    std::size_t foundLength = 0;
    for (const auto& [id, node] : FNodes) {
        std::string own;
        switch (node.Data.Kind) {
        case TBrowserNodeKind::ThemeRoot:
        case TBrowserNodeKind::FilledRoot:
            own = node.Data.Path;
            break;
        case TBrowserNodeKind::Theme:
        case TBrowserNodeKind::FilledTheme:
            own = ExtractFilePath(node.Data.Path);
            break;
        default:
            continue;
        }
        own = IncludeTrailingPathDelimiter(own);
        // The longest prefix wins, compared with exact case. For "C:\Themes\Blue", the root
        // "C:\Themes\" matches, but a theme whose file lies in "C:\Themes\Blue\" matches longer
        // and is chosen. Paths of one character or less are skipped, and 0 means that nothing
        // matched.
        if (own.size() > 1 && own.size() > foundLength && wanted.compare(0, own.size(), own) == 0) {
            found = id;
            foundLength = own.size();
        }
    }
    return found;
}

int TNavigatorTree::FindByCaption(std::string_view caption) const
{
    std::vector<int> pending{FRoot};
    while (!pending.empty()) {
        const TBrowserNode* node = Node(pending.back());
        pending.pop_back();
        if (node == nullptr)
            continue;
        if (SameText(node->Caption, caption))
            return node->Id;
        // Children are pushed in reverse so the first child is taken next, which gives a
        // depth-first search in display order; 0 means that no caption matched.
        pending.insert(pending.end(), node->Children.rbegin(), node->Children.rend());
    }
    return 0;
}

bool TNavigatorTree::Populating() const
{
    // A worker counts as running until FillEnds marks it finished.
    return std::any_of(FWorkers.begin(), FWorkers.end(), [](const auto& worker) { return !worker->Finished; });
}

TNavigatorTree::TWorker* TNavigatorTree::FindWorker(std::uint64_t serial)
{
    const auto found = std::find_if(FWorkers.begin(), FWorkers.end(),
                                    [serial](const auto& worker) { return worker->Serial == serial; });
    return found == FWorkers.end() ? nullptr : found->get();
}

void TNavigatorTree::Expand(int id)
{
    const TBrowserNode* node = Node(id);
    if (node == nullptr || !NodeExpandable(node->Data.Kind) || node->Data.Path.empty())
        return;
    const auto existing = std::find_if(FWorkers.begin(), FWorkers.end(),
                                       [id](const auto& worker) { return worker->Node == id; });
    // A node that already has a worker starts no second one. A finished worker is only removed,
    // and destroying its jthread joins the thread.
    if (existing != FWorkers.end()) {
        if ((*existing)->Finished)
            FWorkers.erase(existing);
        return;
    }
    // A stop of earlier workers leaves the flag set; new workers start clear.
    if (FAbort.stop_requested())
        FAbort = std::stop_source();
    // PopulatingChanged(true) is sent only on the change from idle to busy, so overlapping fills
    // give a single notice.
    const bool wasPopulating = Populating();
    auto worker = std::make_unique<TWorker>();
    worker->Serial = FNextSerial++;
    worker->Node = id;
    TWorker& added = *FWorkers.emplace_back(std::move(worker));
    if (!wasPopulating)
        FListener.PopulatingChanged(true);
    // The thread gets its own copy of the node's data and the current stop token, and it reaches
    // the nodes only through tasks posted with PostForWorker.
    added.Thread = std::jthread([this, serial = added.Serial, id, data = node->Data, stop = FAbort.get_token()] {
        Fill(serial, id, data, stop);
    });
}

void TNavigatorTree::StopWorkers()
{
    if (FWorkers.empty())
        return;
    // One request stops every worker at once, and then each is joined in turn. Populating is read
    // before the joins empty the list.
    FAbort.request_stop();
    const bool wasPopulating = Populating();
    while (!FWorkers.empty()) {
        std::unique_ptr<TWorker> worker = std::move(FWorkers.front());
        FWorkers.erase(FWorkers.begin());
        if (worker->Thread.joinable())
            worker->Thread.join();
    }
    if (wasPopulating)
        FListener.PopulatingChanged(false);
}

void TNavigatorTree::PostForWorker(std::uint64_t serial, std::function<void()> task)
{
    FPoster.Post([this, alive = std::weak_ptr<int>(FAlive), serial, task = std::move(task)] {
        // Runs on the main thread, where the tree is destroyed too: once the
        // tree is gone, or the worker was stopped, the result is dropped.
        if (alive.expired() || FindWorker(serial) == nullptr || FAbort.stop_requested())
            return;
        task();
    });
}

// On the worker: searches the disk and hands the entries over in list order,
// testing the abort flag before each one.
void TNavigatorTree::Fill(std::uint64_t serial, int node, TSkinBrowserTreeNodeData data, std::stop_token stop)
{
    // The placeholder is removed first, so the node is empty before any batch arrives.
    PostForWorker(serial, [this, node] { FillBegins(node); });
    Stopwatch stopwatch;
    std::vector<std::string> files;
    std::string themeName;
    if (data.Kind == TBrowserNodeKind::ThemeRoot) {
        FindFilesUntilStopped(IncludeTrailingPathDelimiter(data.Path), "*.gctheme", files, stop);
    } else {
        const std::string folder = ExtractFilePath(data.Path);
        themeName = FileNameWithoutExtension(ExtractFileName(data.Path));
        // A theme node searches the folder of its theme file and its subfolders, .ico files first
        // and then .icl files.
        FindFilesUntilStopped(folder, "*.ico", files, stop);
        FindFilesUntilStopped(folder, "*.icl", files, stop);
    }
    TFoundEntries batch;
    for (const std::string& file : files) {
        // A stop ends the fill at once without FillEnds. StopWorkers, which requested the stop, is
        // then joining this thread and removes the worker.
        if (stop.stop_requested())
            return;
        if (data.Kind == TBrowserNodeKind::ThemeRoot)
            batch.emplace_back(FileNameWithoutExtension(ExtractFileName(file)),
                               TSkinBrowserTreeNodeData{file, TBrowserNodeKind::Theme});
        else
            batch.emplace_back(IconNodeCaption(file, themeName), TSkinBrowserTreeNodeData{file, TBrowserNodeKind::File});
        // Example: 150 files are posted as 64, 64 and the last 22. The batch is cleared after the
        // move, so the loop refills a vector that is known to be empty.
        if (batch.size() == EntriesPerBatch) {
            PostForWorker(serial, [this, node, found = std::move(batch)] { AddFound(node, found); });
            batch.clear();
        }
    }
    if (stop.stop_requested())
        return;
    if (!batch.empty())
        PostForWorker(serial, [this, node, found = std::move(batch)] { AddFound(node, found); });
    const std::string what = "Filling " + data.Path;
    PostForWorker(serial, [this, serial, node, stopwatch, what] {
        FillEnds(serial, node);
        stopwatch.Report(what);
    });
}

void TNavigatorTree::FillBegins(int node)
{
    const TBrowserNode* filled = Node(node);
    if (filled == nullptr)
        return;
    // A copy of the list is walked because RemoveNode edits it.
    for (const int child : std::vector<int>(filled->Children))
        if (FNodes.at(child).Data.Kind == TBrowserNodeKind::Placeholder)
            RemoveNode(child);
}

void TNavigatorTree::AddFound(int node, const TFoundEntries& found)
{
    // The node may have been removed since the batch was posted; then the batch is dropped.
    if (Node(node) == nullptr)
        return;
    for (const auto& [caption, data] : found) {
        const int id = AddNode(node, caption, data);
        if (data.Kind == TBrowserNodeKind::Theme)
            AddNode(id, std::string(PlaceholderCaption), {});
    }
}

void TNavigatorTree::FillEnds(std::uint64_t serial, int node)
{
    // Marking the worker finished lets Populating turn false and lets a later Expand of the node
    // discard the worker.
    if (TWorker* worker = FindWorker(serial))
        worker->Finished = true;
    const auto found = FNodes.find(node);
    if (found != FNodes.end()) {
        TBrowserNode& filled = found->second;
        // Sorting happens once, after the batches, and the stable sort keeps equal captions in the
        // order they were found on disk.
        SortChildren(filled);
        filled.Data.Kind = filled.Data.Kind == TBrowserNodeKind::ThemeRoot ? TBrowserNodeKind::FilledRoot
                                                                             : TBrowserNodeKind::FilledTheme;
        FListener.NodeChanged(filled);
    }
    if (!Populating())
        FListener.PopulatingChanged(false);
}

TNavigatorDetails DescribeNavigatorNode(const TNavigatorTree& tree, int id)
{
    TNavigatorDetails details;
    const TBrowserNode* node = tree.Node(id);
    if (node != nullptr)
        details.CurrentPath = node->Data.Path;
    // ExploreEnabled depends only on whether the folder of the path exists, even for a node that
    // is not a file; with no node the path is empty.
    details.ExploreEnabled = IsExistingFolder(ExtractFilePath(details.CurrentPath));
    const std::string& path = details.CurrentPath;
    if (node != nullptr && IsExistingFile(path) && (IsThemeFileName(path) || IsIconFileName(path))) {
        const bool theme = IsThemeFileName(path);
        // For an icon file, the package info comes from the theme above it.
        const std::string themeFile = theme ? path : tree.ThemeFileOf(id);
        details.ShowsThemeInfo = true;
        details.IsTheme = theme;
        details.ApplyEnabled = theme;
        details.SkinName = FileNameWithoutExtension(ExtractFileName(path));
        details.Info = ReadThemePackageInfo(themeFile);
        details.SkinFormat = std::string(ThemeRootCaption);
        details.StatusText = details.SkinFormat;
        details.EditEnabled = true;
        details.DeleteEnabled = true;
        return details;
    }
    // A non-root node that is not an existing theme or icon file is reported as broken and may be
    // deleted; the root gets no text.
    if (node != nullptr && node->Parent != 0) {
        details.StatusText = std::string(BrokenThemeText);
        details.MemoText = details.StatusText;
        details.DeleteEnabled = true;
    }
    return details;
}

std::vector<std::string> FetchSelectedFileNames(const std::vector<std::string>& selectedPaths)
{
    std::vector<std::string> names;
    for (const std::string& path : selectedPaths)
        if (ExistsAsFileOrFolder(path) && std::find(names.begin(), names.end(), path) == names.end())
            names.push_back(path);
    return names;
}

std::vector<std::string> FoldersToDelete(const std::vector<std::string>& selectedPaths, const std::string& themeFolder)
{
    std::vector<std::string> folders;
    if (themeFolder.empty())
        return folders;
    const fs::path base = fs::path(ExcludeTrailingPathDelimiter(themeFolder)).lexically_normal();
    for (const std::string& path : selectedPaths) {
        const std::string folder = ExtractFilePath(path);
        if (folder.empty())
            continue;
        const fs::path candidate = fs::path(ExcludeTrailingPathDelimiter(folder)).lexically_normal();
        const fs::path relative = candidate.lexically_relative(base);
        // Only folders strictly inside the theme folder count. The folder itself gives ".", a
        // folder outside it begins with "..", and a path on another root gives an empty result.
        // Example: with "C:\Themes", the path "C:\Themes\Blue\blue.gctheme" yields
        // "C:\Themes\Blue\".
        const bool inside = !relative.empty() && relative != "." && *relative.begin() != "..";
        if (inside && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

} // namespace gs
