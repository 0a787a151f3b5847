/*
 * Keeps decoded images of a document's image folder under the names documents use for them.
 * TImageCache scans the folder (and its subfolders when the flag is set) for the image kinds it
 * collects, keeps its entries sorted by case-folded name with a case-insensitive hash index beside
 * them, and adds a file outside the scan when a document names one. Each TCachedImage decodes its
 * file only when asked and decodes again when the file's stat stamp changes, remembering the stamp
 * of a failed decode so that a broken file is not retried until it changes. TImageCacheList shares
 * one cache per normalised folder path, counting references under a mutex, and
 * TImageCacheReference holds one such reference.
 */
#include "core/document/ImageCache.h"

#include "core/base/DebugLog.h"
#include "core/base/FileServices.h"
#include "core/base/TextCase.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/ini/HashedStringList.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace gs {

namespace {

namespace fs = std::filesystem;

// Document types whose image names begin with the image folder's own name,
// because their documents name files relative to the folder's parent.
bool UsesFolderPrefix(int documentType)
{
    switch (documentType) {
    // Every other type, including 0, names its images relative to the image folder itself.
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 10: case 11:
        return true;
    default:
        return false;
    }
}

// Compares names as the list is ordered: ASCII letters folded to lower case,
// every other byte by its value.
int CompareNames(std::string_view a, std::string_view b)
{
    // The same folding as TNameHash and SameText, so entry order agrees with index lookup: "Abc"
    // sorts before "abd", and "ab" before "ABC" because the shorter name goes first on a tie.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Names come from documents, some of them written on systems that separate
// folders with "\".
std::string NormalisedName(std::string_view name)
{
    // "img\\ok.bmp" becomes "img/ok.bmp".
    std::string normalised(name);
    std::replace(normalised.begin(), normalised.end(), '\\', '/');
    return normalised;
}

// True for a name that stays inside the base folder: relative, not empty,
// with no ".." part. Document values must not reach files elsewhere.
bool IsSafeRelativeName(std::string_view name)
{
    // Examples: "img/../x.bmp" and "/x.bmp" are refused, while "img/..x.bmp" and "./x.bmp" pass;
    // "." and empty parts are allowed.
    if (name.empty() || name.front() == '/')
        return false;
    // Running while start <= size checks the part after the last "/" as well; start then passes
    // the end and the loop stops.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The path of the regular file `name` (a safe relative name) below `base`
// (with a trailing delimiter): the exact path when it exists, else the one
// whose parts equal those of `name` without regard to ASCII case, because
// documents may name a file in another case than the disk holds it. Of
// several such entries in one folder the first in byte order wins. Empty
// when there is no such file.
std::string ResolveFileName(const std::string& base, const std::string& name)
{
    // The exact name is tried first with one stat; the folder-by-folder search runs only when that
    // fails.
    std::string exact = base + name;
    if (FileStampOf(exact).Exists)
        return exact;
    std::string resolved = base;
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string_view part = std::string_view(name).substr(start, end - start);
        start = end + 1;
        // Empty and "." parts are skipped, so "a//b.bmp" and "./b.bmp" resolve like "a/b.bmp" and
        // "b.bmp".
        if (part.empty() || part == ".")
            continue;
        std::error_code error;
        std::string match(part);
        // A part found as written is kept; only a missing one is searched for, and an error from
        // exists counts as missing.
        if (!fs::exists(fs::path(resolved + match), error)) {
            match.clear();
            fs::directory_iterator it(fs::path(resolved), fs::directory_options::skip_permission_denied, error);
            for (; !error && it != fs::directory_iterator(); it.increment(error)) {
                const std::string entry = it->path().filename().string();
                // Example: for "LOGO.bmp", entries "Logo.BMP" and "logo.bmp" both match and
                // "Logo.BMP" wins, since 'L' sorts before 'l' in byte order.
                if (SameText(entry, part) && (match.empty() || entry < match))
                    match = entry;
            }
            if (match.empty())
                return {};
        }
        resolved += match;
        // A delimiter goes only between parts, not after the last one.
        if (end < name.size())
            resolved += PathDelimiter;
    }
    // The final check demands a regular file, so a folder with the requested name gives an empty
    // result.
    return FileStampOf(resolved).Exists ? resolved : std::string();
}

// Whether files of `kind` are collected by a cache of `kinds`; ".bmp" files always are.
bool KindCollected(TImageKind kind, TImageKindSet kinds)
{
    switch (kind) {
    case ikBMP:
        return true;
    case ikTGA:
        // TGA and PNG files are also collected when only their alpha-accepting bit is set, without
        // the kind's own bit.
        return (kinds & (ImageKindBit(ikTGA) | AcceptTgaWithAlpha)) != 0;
    case ikJPEG:
        return (kinds & ImageKindBit(ikJPEG)) != 0;
    case ikPNG:
        return (kinds & (ImageKindBit(ikPNG) | AcceptPngWithAlpha)) != 0;
    default:
        return false;
    }
}

} // namespace

TFileStamp FileStampOf(const std::string& path)
{
    struct stat info {};
    // An empty path, a failed stat or anything but a regular file gives the default stamp, whose
    // Exists is false; stat follows links, so a link to a regular file counts.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    TFileStamp stamp;
    stamp.Exists = true;
    stamp.ModifiedSeconds = info.st_mtim.tv_sec;
    stamp.ModifiedNanoseconds = info.st_mtim.tv_nsec;
    stamp.ChangedSeconds = info.st_ctim.tv_sec;
    stamp.ChangedNanoseconds = info.st_ctim.tv_nsec;
    stamp.Size = info.st_size;
    stamp.Device = info.st_dev;
    stamp.Inode = info.st_ino;
    return stamp;
}

// --- TCachedImage ---

TCachedImage::TCachedImage(std::string path) : FPath(std::move(path))
{
    // Only the stamp is taken here; nothing is decoded until the first Validate.
    FFileTime = FileStampOf(FPath);
    FExists = FFileTime.Exists;
}

void TCachedImage::SetPath(const std::string& path)
{
    // Setting the same path keeps the decoded image; any other path drops it and every remembered
    // stamp.
    if (path == FPath)
        return;
    FPath = path;
    FBitmap = TBitmap();
    FFailedTime = TFileStamp();
    FFileTime = FileStampOf(FPath);
    FExists = FFileTime.Exists;
    FLoaded = false;
}

bool TCachedImage::Validate()
{
    const TFileStamp now = FileStampOf(FPath);
    // Decoded and unchanged on disk: the bitmap is reused without reading the file.
    if (FLoaded && now == FFileTime)
        return true;
    // A decoded image whose stamp changed is flagged replaced whether the file now decodes, fails
    // or has gone; TakeReplaced reports this once.
    if (FLoaded)
        FReplaced = true;
    // A vanished file drops the bitmap; its absence becomes the stamp, so Validate returns false
    // until the file reappears.
    if (!now.Exists) {
        FFileTime = now;
        FBitmap = TBitmap();
        FLoaded = false;
        return false;
    }
    // Not decoded and the stamp equals that of the last failed decode: the same broken file, so it
    // is not read again.
    if (!FLoaded && now == FFailedTime)
        return false;
    FFileTime = now;
    Decode(now);
    return FLoaded;
}

void TCachedImage::Decode(const TFileStamp& stamp)
{
    const TImageKind kind = ImageKindOfFileName(FPath);
    FLoaded = false;
    // Files of no known kind are never read; no failure is remembered, so this check repeats on
    // every Validate.
    if (kind == ikOther) {
        FBitmap = TBitmap();
        return;
    }
    try {
        TBitmap decoded = ReadImageFile(FPath);
        // JPEG pictures are used as plain colour images and TGA images for
        // their alpha, whatever depth the file stores.
        if (kind == ikJPEG && decoded.PixelFormat() != pf24bit)
            decoded.SetPixelFormat(pf24bit);
        else if (kind == ikTGA && decoded.PixelFormat() != pf32bit)
            decoded.SetPixelFormat(pf32bit);
        FBitmap = std::move(decoded);
        FLoaded = true;
        FFailedTime = TFileStamp();
    } catch (const std::exception& error) {
        // The failing stamp is kept, and a later Validate with the same stamp returns false at
        // once.
        DebugMessage(FPath + " - " + error.what());
        FBitmap = TBitmap();
        FFailedTime = stamp;
    }
}

const TBitmap* TCachedImage::GetBitmap()
{
    // The pointer addresses this image's own bitmap, whose contents the next decode or Unload
    // replaces.
    return Validate() ? &FBitmap : nullptr;
}

int TCachedImage::Width()
{
    return Validate() ? FBitmap.Width() : 0;
}

int TCachedImage::Height()
{
    return Validate() ? FBitmap.Height() : 0;
}

bool TCachedImage::TakeReplaced()
{
    const bool replaced = FReplaced;
    FReplaced = false;
    return replaced;
}

void TCachedImage::Unload()
{
    // Clearing both stamps makes the next Validate decode the file again, even if it is unchanged.
    FBitmap = TBitmap();
    FFileTime = TFileStamp();
    FFailedTime = TFileStamp();
    FLoaded = false;
}

// --- TImageCache ---

std::size_t TImageCache::TNameHash::operator()(std::string_view name) const
{
    // FNV-1a over the folded bytes.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(AsciiLower(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

bool TImageCache::TNameEqual::operator()(std::string_view a, std::string_view b) const
{
    return SameText(a, b);
}

TImageCache::TImageCache(const std::string& folder, TImageKindSet kinds, int documentType)
    : FKinds(kinds & 0xFF), FDocumentType(documentType)
{
    // Without a folder both the folder and the base stay empty, so scans and AddFile find nothing.
    if (folder.empty())
        return;
    FFolder = IncludeTrailingPathDelimiter(folder);
    const std::string withoutDelimiter = ExcludeTrailingPathDelimiter(FFolder);
    const std::string ownName = ExtractFileName(withoutDelimiter);
    // Example: for folder "/skins/Blue/" the prefix is "Blue/" and the base "/skins/", so a
    // scanned "ok.bmp" is named "Blue/ok.bmp" and a document name "Blue/ok.bmp" resolves to the
    // same file.
    if (UsesFolderPrefix(documentType) && !ownName.empty()) {
        FPrefix = ownName + PathDelimiter;
        FBaseFolder = ExtractFilePath(withoutDelimiter);
    } else {
        FBaseFolder = FFolder;
    }
}

TImageCache::~TImageCache() = default;

void TImageCache::EnsureScanned()
{
    // Rescanning waits for the first access after MarkStale and keeps every entry whose file still
    // exists.
    if (FStale)
        Reset(false);
}

TCachedImage* TImageCache::Find(std::string_view name) const
{
    const auto found = FIndex.find(name);
    return found == FIndex.end() ? nullptr : found->second;
}

bool TImageCache::ListedName(std::string_view name) const
{
    return FIndex.find(name) != FIndex.end();
}

int TImageCache::IndexOf(std::string_view name) const
{
    const TCachedImage* image = Find(name);
    if (!image)
        return -1;
    // A linear search for the entry's position, which changes whenever Insert or a rescan adds
    // names before it.
    const auto at = std::find_if(FEntries.begin(), FEntries.end(),
                                 [image](const TEntry& entry) { return entry.Image.get() == image; });
    return static_cast<int>(at - FEntries.begin());
}

const TBitmap* TImageCache::GetBitmap(std::string_view name)
{
    EnsureScanned();
    std::string normalised;
    // A copy is made only when the name holds a backslash.
    if (name.find('\\') != std::string_view::npos) {
        normalised = NormalisedName(name);
        name = normalised;
    }
    if (TCachedImage* image = Find(name))
        return image->GetBitmap();
    // A name that is not yet listed is handed to AddFile.
    AddFile(name);
    return nullptr;
}

bool TImageCache::CopyBitmap(std::string_view name, TBitmap& target)
{
    const TBitmap* bitmap = GetBitmap(name);
    if (!bitmap)
        return false;
    target = *bitmap;
    // Depths other than 24 and 32 bits are converted to 24 bits for the caller.
    if (target.PixelFormat() != pf24bit && target.PixelFormat() != pf32bit)
        target.SetPixelFormat(pf24bit);
    return true;
}

bool TImageCache::AddFile(std::string_view name)
{
    const std::string normalised = NormalisedName(name);
    // Refused without a base folder, for names that leave it, and for names already listed in any
    // case.
    if (FBaseFolder.empty() || !IsSafeRelativeName(normalised) || ListedName(normalised))
        return false;
    std::string path = ResolveFileName(FBaseFolder, normalised);
    if (path.empty())
        return false;
    Insert(normalised, std::move(path));
    return true;
}

void TImageCache::Insert(std::string name, std::string path)
{
    // A binary search with CompareNames keeps FEntries sorted, so BitmapAt and NameAt stay in name
    // order after each insertion.
    const auto at = std::lower_bound(FEntries.begin(), FEntries.end(), name, [](const TEntry& entry, const std::string& key) {
        return CompareNames(entry.Name, key) < 0;
    });
    auto image = std::make_unique<TCachedImage>(std::move(path));
    // The index holds a non-owning pointer to the image the entry owns; both are removed together
    // in Reset.
    FIndex.emplace(name, image.get());
    FEntries.insert(at, TEntry{std::move(name), std::move(image)});
}

void TImageCache::Reset(bool full)
{
    DebugMessage("Reseting image cache!");
    if (full) {
        FIndex.clear();
        FEntries.clear();
    } else {
        // A partial reset drops only entries whose file has gone; surviving entries keep their
        // decoded images.
        std::erase_if(FEntries, [this](const TEntry& entry) {
            if (FileStampOf(entry.Image->Path()).Exists)
                return false;
            // Dropping a decoded image counts as a change, which TakeReplacedImages reports.
            FDroppedDecoded = entry.Image->Loaded() || FDroppedDecoded;
            FIndex.erase(entry.Name);
            return true;
        });
    }
    Rescan();
}

void TImageCache::Rescan()
{
    if (!FFolder.empty()) {
        // The scan only appends names not yet listed, so the whole list is sorted again
        // afterwards.
        ScanFolder({});
        std::sort(FEntries.begin(), FEntries.end(),
                  [](const TEntry& a, const TEntry& b) { return CompareNames(a.Name, b.Name) < 0; });
    }
    FStale = false;
}

void TImageCache::ScanFolder(const std::string& relativePath)
{
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::error_code error;
    fs::directory_iterator it(fs::path(FFolder + relativePath), fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string fileName = it->path().filename().string();
        std::error_code statusError;
        // A link to a folder is not entered: it could lead back up the tree.
        if (it->symlink_status(statusError).type() == fs::file_type::directory) {
            // Folders whose names begin with "." are not entered.
            if (!fileName.starts_with('.'))
                folders.push_back(fileName);
        } else if (it->is_regular_file(statusError)) {
            // is_regular_file follows links, so a link to a regular file is collected.
            files.push_back(fileName);
        }
    }
    // Directory order is arbitrary; sorting makes the outcome for names that
    // differ only in case the same on every run.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());

    // Names that differ only in case keep the first in byte order: of "A.bmp" and "a.bmp", "A.bmp"
    // is listed and "a.bmp" skipped as already listed.
    for (const TImageKind kind : {ikBMP, ikTGA, ikJPEG, ikPNG}) {
        if (!KindCollected(kind, FKinds))
            continue;
        for (const std::string& fileName : files) {
            if (ImageKindOfFileName(fileName) != kind)
                continue;
            // The name joins prefix, relative path and file, e.g. "Blue/buttons/ok.png".
            std::string name = FPrefix + relativePath + fileName;
            if (ListedName(name))
                continue;
            auto image = std::make_unique<TCachedImage>(FFolder + relativePath + fileName);
            FIndex.emplace(name, image.get());
            FEntries.push_back(TEntry{std::move(name), std::move(image)});
        }
    }
    // Subfolders are scanned depth first, after the folder's own files.
    if (FScanSubfolders)
        for (const std::string& folder : folders)
            ScanFolder(relativePath + folder + PathDelimiter);
}

int TImageCache::Count()
{
    EnsureScanned();
    return static_cast<int>(FEntries.size());
}

bool TImageCache::TakeReplacedImages()
{
    // Taking the flag clears it, so each drop is reported once.
    bool replaced = FDroppedDecoded;
    FDroppedDecoded = false;
    // TakeReplaced comes first in the expression, so every entry's flag is cleared even once
    // replaced is already true.
    for (TEntry& entry : FEntries)
        replaced = entry.Image->TakeReplaced() || replaced;
    return replaced;
}

void TImageCache::AcceptOwnWrites()
{
    // After the cache's own writes: rescan, bring every decoded image up to date, then discard the
    // replaced flags so these writes are not reported as outside changes.
    MarkStale();
    EnsureScanned();
    for (TEntry& entry : FEntries)
        if (entry.Image->Loaded())
            entry.Image->Validate();
    TakeReplacedImages();
}

const TBitmap* TImageCache::BitmapAt(int index)
{
    EnsureScanned();
    // An index out of range gives nullptr, as NameAt gives an empty name.
    if (index < 0 || index >= static_cast<int>(FEntries.size()))
        return nullptr;
    return FEntries[static_cast<std::size_t>(index)].Image->GetBitmap();
}

std::string TImageCache::NameAt(int index)
{
    EnsureScanned();
    if (index < 0 || index >= static_cast<int>(FEntries.size()))
        return {};
    return FEntries[static_cast<std::size_t>(index)].Name;
}

// --- TIgnoreFolderChangesScope ---

TIgnoreFolderChangesScope::TIgnoreFolderChangesScope(TImageCache* cache) : FCache(cache)
{
    // The previous value is restored on destruction, so nested scopes leave the flag as the outer
    // one set it; a null cache makes both ends do nothing.
    if (FCache) {
        FPrevious = FCache->IgnoreFolderChanges();
        FCache->SetIgnoreFolderChanges(true);
    }
}

TIgnoreFolderChangesScope::~TIgnoreFolderChangesScope()
{
    if (FCache)
        FCache->SetIgnoreFolderChanges(FPrevious);
}

// --- TImageCacheList ---

TImageCacheList::~TImageCacheList() = default;

std::string TImageCacheList::KeyOf(const std::string& folder)
{
    // Symbolic links are left alone: resolving them would change the
    // folder's own name, which image names may begin with.
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(folder), error);
    // Example: "a/./b/../c" becomes the current folder joined with "a/c/"; when absolute fails the
    // folder is normalised as given.
    const std::string normal = (error ? fs::path(folder) : absolute).lexically_normal().string();
    return IncludeTrailingPathDelimiter(normal);
}

TImageCache* TImageCacheList::Acquire(const std::string& folder, TImageKindSet kinds, int documentType)
{
    if (folder.empty())
        return nullptr;
    // The key is worked out before the lock is taken, since it touches only the file system.
    const std::string key = KeyOf(folder);
    const std::lock_guard lock(FLock);
    // A shared cache keeps the kinds and document type of its first acquirer; later arguments are
    // ignored.
    for (TShared& shared : FCaches)
        if (shared.Key == key) {
            ++shared.Cache->FReferences;
            return shared.Cache.get();
        }
    std::error_code error;
    // A cache is made only for an existing folder; otherwise the caller gets nullptr and holds no
    // reference.
    if (!fs::is_directory(fs::path(key), error))
        return nullptr;
    auto cache = std::make_unique<TImageCache>(key, kinds, documentType);
    cache->FReferences = 1;
    FCaches.push_back(TShared{key, std::move(cache)});
    return FCaches.back().Cache.get();
}

void TImageCacheList::Release(TImageCache* cache)
{
    if (!cache)
        return;
    const std::lock_guard lock(FLock);
    const auto at = std::find_if(FCaches.begin(), FCaches.end(),
                                 [cache](const TShared& shared) { return shared.Cache.get() == cache; });
    if (at == FCaches.end())
        return;
    // A cache the list does not hold is ignored; the last release erases and destroys it, so every
    // pointer to it becomes invalid.
    if (--cache->FReferences <= 0)
        FCaches.erase(at);
}

TImageCache* TImageCacheList::Find(const std::string& folder) const
{
    if (folder.empty())
        return nullptr;
    // Find takes no reference, so its result is valid only while someone else holds one.
    const std::string key = KeyOf(folder);
    const std::lock_guard lock(FLock);
    for (const TShared& shared : FCaches)
        if (shared.Key == key)
            return shared.Cache.get();
    return nullptr;
}

int TImageCacheList::Count() const
{
    const std::lock_guard lock(FLock);
    return static_cast<int>(FCaches.size());
}

TImageCacheList& DocumentImageCaches()
{
    // One list for the process, created on first use.
    static TImageCacheList list;
    return list;
}

// --- TImageCacheReference ---

TImageCacheReference::TImageCacheReference(TImageCacheReference&& other) noexcept
    : FList(other.FList), FCache(other.FCache)
{
    // The source keeps no cache, so its destructor releases nothing and the reference is released
    // once.
    other.FCache = nullptr;
}

TImageCacheReference& TImageCacheReference::operator=(TImageCacheReference&& other) noexcept
{
    if (this != &other) {
        Release();
        FList = other.FList;
        FCache = other.FCache;
        other.FCache = nullptr;
    }
    return *this;
}

TImageCache* TImageCacheReference::Attach(const std::string& folder, TImageKindSet kinds, int documentType)
{
    // Attaching to the folder already held keeps the reference and only marks the cache stale, so
    // it rescans on next access.
    if (FCache && FList->Find(folder) == FCache) {
        FCache->MarkStale();
        return FCache;
    }
    // The old reference is released before acquiring; when Acquire fails the reference ends up
    // holding nothing.
    Release();
    FCache = FList->Acquire(folder, kinds, documentType);
    return FCache;
}

void TImageCacheReference::Release()
{
    if (FCache) {
        FList->Release(FCache);
        FCache = nullptr;
    }
}

} // namespace gs
