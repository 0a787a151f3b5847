#pragma once

#include <string>
#include <vector>

namespace gs {

class TCustomIniFile;

// What the batch folder selector decides, without its widgets: the recently
// used source and target folders, the texts typed or chosen, when "Next >"
// may be pressed and the folders handed to the batch.
class TBatchFoldersSelection {
public:
    // Reads both histories ("BatchSources", "BatchTargets"); the folder used
    // last becomes the text of each.
    explicit TBatchFoldersSelection(const TCustomIniFile& settings);

    const std::vector<std::string>& SourceHistory() const { return FSourceHistory; }
    const std::vector<std::string>& TargetHistory() const { return FTargetHistory; }
    const std::string& SourceText() const { return FSourceText; }
    const std::string& TargetText() const { return FTargetText; }
    void SetSourceText(std::string text) { FSourceText = std::move(text); }
    void SetTargetText(std::string text) { FTargetText = std::move(text); }

    // "Next >": the source names an existing folder and the target is named
    // and is not a file (a missing target folder is made by the batch).
    bool CanProceed() const;
    // The texts with a trailing path delimiter.
    std::string SourceFolder() const;
    std::string TargetFolder() const;
    // Writes both histories back with the current folders first (see
    // StoreFolderHistory); done however the selector closes.
    void Store(TCustomIniFile& settings) const;

private:
    std::vector<std::string> FSourceHistory;
    std::vector<std::string> FTargetHistory;
    std::string FSourceText;
    std::string FTargetText;
};

} // namespace gs
