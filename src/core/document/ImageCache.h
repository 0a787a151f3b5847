#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageFileKinds.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gs {

// What tells one state of a file from another without reading it. A rewrite
// changes the modification and change times; a replacement by renaming also
// changes the inode; a change of length changes the size. Times are kept to
// the nanosecond so that two saves in one second differ.
struct TFileStamp {
    bool Exists = false;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;
    std::int64_t ChangedSeconds = 0;
    std::int64_t ChangedNanoseconds = 0;
    std::int64_t Size = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    bool operator==(const TFileStamp&) const = default;
};

// The stamp of the regular file at `path` (symbolic links followed); a stamp
// with Exists false when there is no such file or it is not a regular file.
TFileStamp FileStampOf(const std::string& path);

// One image file of a cache: its path, its stamp when last decoded and the
// decoded bitmap. The bitmap object lives as long as the entry; decoding the
// file again replaces its pixels in place, so a pointer handed out stays valid
// until the entry is dropped.
class TCachedImage {
public:
    // Reads the file's stamp; nothing is decoded yet.
    explicit TCachedImage(std::string path);
    TCachedImage(const TCachedImage&) = delete;
    TCachedImage& operator=(const TCachedImage&) = delete;

    const std::string& Path() const { return FPath; }
    // Points the entry at another file: the bitmap is dropped, the stamp read
    // and Exists set anew. The same path (compared exactly, since the file
    // system tells case apart) changes nothing.
    void SetPath(const std::string& path);

    // The stamp of the decoded file (Exists false when never decoded or unloaded).
    const TFileStamp& FileTime() const { return FFileTime; }
    // True when the bitmap matches FileTime.
    bool Loaded() const { return FLoaded; }
    // True when the file existed when the path was set.
    bool Exists() const { return FExists; }

    // Brings the bitmap up to date with the file: decodes it again when its
    // stamp changed. Returns Loaded. A file that fails to decode is reported
    // to the debug log ("<path> - <reason>") once per stamp and not retried
    // until its stamp changes again.
    bool Validate();
    // The bitmap after Validate, or nullptr when the file is missing, of an
    // unknown kind or does not decode. Owned by the entry.
    const TBitmap* GetBitmap();
    // The bitmap's size after Validate; 0 when there is none.
    int Width();
    int Height();
    // Frees the pixels and forgets the stamp; the next Validate decodes again.
    void Unload();
    // True once after Validate found a decoded picture changed or gone on
    // disk; the flag is cleared by the call.
    bool TakeReplaced();

private:
    void Decode(const TFileStamp& stamp);

    std::string FPath;
    TFileStamp FFileTime;
    // The stamp whose decoding failed, so that a broken file is not decoded
    // (and logged) at every lookup.
    TFileStamp FFailedTime;
    TBitmap FBitmap;
    bool FLoaded = false;
    bool FExists = false;
    bool FReplaced = false;
};

// The decoded image files of one folder tree, listed under their names and
// decoded on first use and again whenever a file's stamp changes. Names are
// Prefix, the path below Folder ("sub/a.png") and the file name, matched
// without regard to ASCII case; "\" in a looked-up name counts as "/". The
// list is kept in name order (ASCII case folded). Not thread-safe: one thread
// (the main thread) uses a cache.
class TImageCache {
public:
    // `folder` is the folder to scan (an empty one gives a cache that never
    // lists anything); `kinds` which files are collected besides ".bmp":
    // bit 0x04 or 0x20 TGA, 0x08 JPEG, 0x10 or 0x40 PNG; `documentType` the
    // document type the cache serves (0 for none): for types 1, 2, 3, 5, 6,
    // 7, 8, 10 and 11 names begin with the folder's own name and are relative
    // to its parent. The cache starts stale: the first lookup scans.
    TImageCache(const std::string& folder, TImageKindSet kinds, int documentType);
    ~TImageCache();
    TImageCache(const TImageCache&) = delete;
    TImageCache& operator=(const TImageCache&) = delete;

    // The scanned folder, with a trailing delimiter (empty for an empty cache).
    const std::string& Folder() const { return FFolder; }
    // The folder's own name with a trailing delimiter, or empty (see the constructor).
    const std::string& Prefix() const { return FPrefix; }
    // The folder names are relative to: the parent of Folder when Prefix is set, else Folder.
    const std::string& BaseFolder() const { return FBaseFolder; }
    TImageKindSet Kinds() const { return FKinds; }
    int DocumentType() const { return FDocumentType; }

    // The bitmap of the image `name`, or nullptr. A stale cache is rescanned
    // first. A name not listed is added when its file exists (AddFile) but
    // gives nullptr this time, so a file created after the last scan is found
    // from the next lookup on. The bitmap belongs to the cache and stays valid
    // until its entry is dropped (by Reset or when the cache is freed); its
    // pixels change when the file is decoded again.
    const TBitmap* GetBitmap(std::string_view name);
    // Copies the image `name` into `target`, which takes the image's size and
    // pixels and its pixel format when that is 24 or 32 bits, else 24 bits.
    // Returns false, leaving `target` alone, when GetBitmap gives nullptr.
    bool CopyBitmap(std::string_view name, TBitmap& target);
    // Lists BaseFolder + name when that is an existing regular file not yet
    // listed under `name`; when no file has exactly that path, one whose path
    // differs only in ASCII case is taken. Names that are empty, absolute or
    // climb out of the base folder with ".." are refused. Returns true when
    // it added one.
    bool AddFile(std::string_view name);

    // Logs "Reseting image cache!". With `full` every entry is dropped;
    // otherwise only those whose file is gone, the others keep their bitmaps.
    // Then Rescan.
    void Reset(bool full);
    // Lists the files of Folder not yet listed (see Kinds, ScanSubfolders) and
    // clears Stale. Decodes nothing. Sub-folders whose name begins with "."
    // and symbolic links to folders are not entered.
    void Rescan();
    // The next lookup resets and rescans (the folder's watcher calls this).
    void MarkStale() { FStale = true; }
    bool IsStale() const { return FStale; }
    // True when a picture decoded earlier was found changed or gone on disk
    // since the last call: the files changed under the document, not just
    // beside it. Clears the flags.
    bool TakeReplacedImages();
    // The program itself wrote or removed pictures in the folder: the folder
    // is listed again and every decoded picture read again now, and these
    // changes are taken as the program's own, so that the folder's watcher
    // does not later report them as edits from outside.
    void AcceptOwnWrites();

    bool ScanSubfolders() const { return FScanSubfolders; }
    void SetScanSubfolders(bool value) { FScanSubfolders = value; }
    // Set while a document writes its own file, so that the watcher of the
    // folder does not mark the cache stale for that write.
    bool IgnoreFolderChanges() const { return FIgnoreFolderChanges; }
    void SetIgnoreFolderChanges(bool value) { FIgnoreFolderChanges = value; }

    // Number of listed images; rescans first when stale.
    int Count();
    // The bitmap / name of the image at `index` in name order; nullptr or
    // empty outside 0 .. Count() - 1. Both rescan first when stale.
    const TBitmap* BitmapAt(int index);
    std::string NameAt(int index);
    // Position of the image `name` in the list, or -1; does not rescan.
    int IndexOf(std::string_view name) const;
    // The entry of `name`, or nullptr; does not rescan or add.
    TCachedImage* Find(std::string_view name) const;

    // Number of documents sharing the cache (see TImageCacheList).
    int References() const { return FReferences; }

private:
    friend class TImageCacheList;

    struct TEntry {
        std::string Name;
        std::unique_ptr<TCachedImage> Image;
    };
    // Hashing and equality that fold ASCII case, usable with string_view keys.
    struct TNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct TNameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    void EnsureScanned();
    void ScanFolder(const std::string& relativePath);
    // Lists `name` for the file at `path` at its place in name order.
    void Insert(std::string name, std::string path);
    bool ListedName(std::string_view name) const;

    std::vector<TEntry> FEntries;
    std::unordered_map<std::string, TCachedImage*, TNameHash, TNameEqual> FIndex;
    std::string FFolder;
    std::string FPrefix;
    std::string FBaseFolder;
    TImageKindSet FKinds = 0;
    int FDocumentType = 0;
    int FReferences = 0;
    bool FStale = true;
    // A decoded picture was dropped because its file went (see TakeReplacedImages).
    bool FDroppedDecoded = false;
    bool FScanSubfolders = true;
    bool FIgnoreFolderChanges = false;
};

// Sets IgnoreFolderChanges of a cache for one scope and restores the previous
// value afterwards, also when the write inside throws. A null cache is allowed.
class TIgnoreFolderChangesScope {
public:
    explicit TIgnoreFolderChangesScope(TImageCache* cache);
    ~TIgnoreFolderChangesScope();
    TIgnoreFolderChangesScope(const TIgnoreFolderChangesScope&) = delete;
    TIgnoreFolderChangesScope& operator=(const TIgnoreFolderChangesScope&) = delete;

private:
    TImageCache* FCache;
    bool FPrevious = false;
};

// The caches shared by documents, one per image folder, each freed when the
// last document lets go of it. Folders are compared by their canonical path,
// so two spellings of one folder share a cache and two folders whose names
// differ only in case do not. Acquire and Release are safe from any thread;
// the caches themselves are not.
class TImageCacheList {
public:
    TImageCacheList() = default;
    ~TImageCacheList();
    TImageCacheList(const TImageCacheList&) = delete;
    TImageCacheList& operator=(const TImageCacheList&) = delete;

    // The cache of `folder` with one more reference. When none is listed and
    // the folder exists, a new cache is made with `kinds` and `documentType`
    // (an existing cache keeps its own). Returns nullptr, taking nothing,
    // when the folder is empty or does not exist.
    TImageCache* Acquire(const std::string& folder, TImageKindSet kinds, int documentType);
    // Drops one reference taken by Acquire; the last frees the cache. A cache
    // this list does not hold (or nullptr) is ignored.
    void Release(TImageCache* cache);
    // The listed cache of `folder`, or nullptr; takes no reference.
    TImageCache* Find(const std::string& folder) const;
    int Count() const;

private:
    struct TShared {
        std::string Key;
        std::unique_ptr<TImageCache> Cache;
    };
    static std::string KeyOf(const std::string& folder);

    mutable std::mutex FLock;
    std::vector<TShared> FCaches;
};

// The list through which documents share their image caches.
TImageCacheList& DocumentImageCaches();

// One document's reference to the shared cache of its image folder: taken by
// Attach, given back by Release, by attaching another folder, or on
// destruction. Movable, not copyable.
class TImageCacheReference {
public:
    explicit TImageCacheReference(TImageCacheList& list = DocumentImageCaches()) : FList(&list) {}
    ~TImageCacheReference() { Release(); }
    TImageCacheReference(TImageCacheReference&& other) noexcept;
    TImageCacheReference& operator=(TImageCacheReference&& other) noexcept;
    TImageCacheReference(const TImageCacheReference&) = delete;
    TImageCacheReference& operator=(const TImageCacheReference&) = delete;

    // Attaches the cache of `folder`. When the cache already held is that
    // folder's, it is marked stale instead (the document was re-read).
    // Otherwise the old reference is dropped and the folder's cache acquired.
    // Returns the attached cache, or nullptr when the folder does not exist.
    TImageCache* Attach(const std::string& folder, TImageKindSet kinds, int documentType);
    // Drops the reference, if any.
    void Release();

    TImageCache* Get() const { return FCache; }
    TImageCache* operator->() const { return FCache; }
    explicit operator bool() const { return FCache != nullptr; }

private:
    TImageCacheList* FList;
    TImageCache* FCache = nullptr;
};

} // namespace gs
