/*
 * Holds what the batch folder selector decides: the source and target histories read from
 * settings, the texts the user edits, whether the batch may start, and the folders passed on. The
 * constructor fills each text from the newest history entry. CanProceed checks the trimmed texts
 * against the file system. SourceFolder and TargetFolder turn the texts into folders ending in a
 * delimiter. Store writes those folders back first.
 */
#include "core/operations/BatchFoldersSelection.h"

#include "core/base/FileServices.h"
#include "core/operations/BatchFolderHistory.h"

#include <filesystem>

namespace gs {

namespace {

// Spaces around a pasted path are never part of it.
std::string Trimmed(const std::string& text)
{
    // Only spaces and tabs are trimmed. For "  x  ", first is 2 and the last non-blank is 2,
    // giving substr(2, 1), which is "x".
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string AsFolder(const std::string& text)
{
    const std::string folder = Trimmed(text);
    // Blank text stays empty, so it never becomes a bare delimiter.
    return folder.empty() ? folder : IncludeTrailingPathDelimiter(folder);
}

} // namespace

TBatchFoldersSelection::TBatchFoldersSelection(const TCustomIniFile& settings)
    : FSourceHistory(LoadFolderHistory(settings, BatchSourcesSection)),
      FTargetHistory(LoadFolderHistory(settings, BatchTargetsSection))
{
    if (!FSourceHistory.empty())
        FSourceText = FSourceHistory.front();
    if (!FTargetHistory.empty())
        FTargetText = FTargetHistory.front();
}

bool TBatchFoldersSelection::CanProceed() const
{
    const std::string source = Trimmed(FSourceText);
    const std::string target = Trimmed(FTargetText);
    std::error_code error;
    // These are the error_code overloads, so a folder that cannot be queried counts as not a
    // folder instead of throwing.
    if (source.empty() || target.empty() || !std::filesystem::is_directory(source, error))
        return false;
    // A target that does not exist is accepted. A target that exists is accepted only if it is a
    // folder.
    return !std::filesystem::exists(target, error) || std::filesystem::is_directory(target, error);
}

std::string TBatchFoldersSelection::SourceFolder() const { return AsFolder(FSourceText); }

std::string TBatchFoldersSelection::TargetFolder() const { return AsFolder(FTargetText); }

void TBatchFoldersSelection::Store(TCustomIniFile& settings) const
{
    // The normalised folders are stored, not the raw texts, so the history holds the same form the
    // batch received.
    StoreFolderHistory(settings, BatchSourcesSection, SourceFolder(), FSourceHistory);
    StoreFolderHistory(settings, BatchTargetsSection, TargetFolder(), FTargetHistory);
}

} // namespace gs
