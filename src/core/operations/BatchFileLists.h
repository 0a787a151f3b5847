#pragma once

#include "core/operations/CheckedBitmapLists.h"

#include <memory>
#include <string>
#include <vector>

namespace gs {

class TBitmapList;

// The files recolouring takes in a folder (pictures, .ico icons, .icl
// libraries), with its sub-folders when `recursive`, as full paths sorted by name.
std::vector<std::string> RecolourableFilesOf(const std::string& folder, bool recursive);
// The icons skinning takes in a folder (.ico and .icl, not its sub-folders),
// as full paths sorted by name.
std::vector<std::string> SkinnableFilesOf(const std::string& folder);

// The files of a batch as the colouring and skin dialogs show them: one
// checked entry per file, whose formats this object owns (a picture as one
// 32-bit format, an icon with its formats, a library with its first icon).
// The dialogs borrow the entries; a library stands for itself as a whole, so
// unchecking it leaves the whole library out.
class TBatchFileLists {
public:
    // Reads every file; those that cannot be read are left out and named
    // in Unreadable().
    explicit TBatchFileLists(const std::vector<std::string>& files);
    ~TBatchFileLists();
    TBatchFileLists(const TBatchFileLists&) = delete;
    TBatchFileLists& operator=(const TBatchFileLists&) = delete;

    TCheckedBitmapLists& Entries() { return FEntries; }
    // The files of the entries still checked, in list order.
    std::vector<std::string> CheckedFiles() const;
    // One line per file left out: its path and why.
    const std::vector<std::string>& Unreadable() const { return FUnreadable; }

private:
    std::vector<std::unique_ptr<TBitmapList>> FLists;
    TCheckedBitmapLists FEntries;
    std::vector<std::string> FUnreadable;
};

} // namespace gs
