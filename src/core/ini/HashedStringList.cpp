#include "core/ini/HashedStringList.h"

#include "core/base/TextCase.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace gs {

namespace {

// The text before the first "="; false for a line without one, which has no name.
bool SplitName(std::string_view line, std::string_view& name)
{
    const std::size_t equals = line.find('=');
    name = equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
    return equals != std::string_view::npos;
}

std::uint64_t LoadWord(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace

// ---------------------------------------------------------------------------
// TStringHash

TStringHash::TStringHash(int bucketCount, bool ignoreCase)
    : FBuckets(std::make_unique<std::int32_t[]>(static_cast<std::size_t>(std::max(bucketCount, 1)))),
      FBucketCount(static_cast<std::uint32_t>(std::max(bucketCount, 1))),
      FIgnoreCase(ignoreCase)
{
    std::fill_n(FBuckets.get(), FBucketCount, -1);
}

std::uint32_t TStringHash::HashOf(std::string_view key, bool ignoreCase)
{
    std::uint32_t hash = 0;
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(ignoreCase ? AsciiLower(c) : c);
        hash = ((hash << 2) | (hash >> 30)) ^ byte;
    }
    return hash;
}

void TStringHash::Add(std::string_view key, std::int32_t value)
{
    const std::uint32_t bucket = BucketOf(key);
    THashItem item;
    item.Next = FBuckets[bucket];
    item.Value = value;
    item.Bucket = bucket;
    StoreKey(item, key);
    FBuckets[bucket] = static_cast<std::int32_t>(FItems.size());
    FItems.push_back(item);
}

void TStringHash::StoreKey(THashItem& item, std::string_view key)
{
    if (key.size() > UINT32_MAX)
        throw std::length_error("Hash key too long");
    item.KeyLength = static_cast<std::uint32_t>(key.size());
    char* stored = item.InlineKey;
    std::fill_n(item.InlineKey, THashItem::InlineKeySize, '\0');
    if (key.size() > THashItem::InlineKeySize) {
        item.KeyStart = FKeys.size();
        FKeys.resize(FKeys.size() + key.size());
        stored = FKeys.data() + item.KeyStart;
    }
    for (std::size_t i = 0; i < key.size(); ++i)
        stored[i] = FIgnoreCase ? AsciiLower(key[i]) : key[i];
}

const char* TStringHash::KeyData(const THashItem& item) const
{
    return item.KeyLength <= THashItem::InlineKeySize ? item.InlineKey : FKeys.data() + item.KeyStart;
}

void TStringHash::Assign(const std::vector<TEntry>& entries)
{
    Clear();
    // Entries ordered by bucket and, within a bucket, later entries first:
    // the order in which Add would have chained them.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = {BucketOf(entries[i].Key), static_cast<std::uint32_t>(i)};
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    FItems.resize(entries.size());
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        const auto [bucket, index] = order[slot];
        THashItem& item = FItems[slot];
        item.Value = entries[index].Value;
        item.Bucket = bucket;
        const bool chainGoesOn = slot + 1 < order.size() && order[slot + 1].first == bucket;
        item.Next = chainGoesOn ? static_cast<std::int32_t>(slot + 1) : -1;
        StoreKey(item, entries[index].Key);
        if (slot == 0 || order[slot - 1].first != bucket)
            FBuckets[bucket] = static_cast<std::int32_t>(slot);
    }
}

std::int32_t TStringHash::ValueOf(std::string_view key) const
{
    // Folded once, so that the entries of the chain are compared byte for
    // byte; a short key is compared with an entry's zero-padded inline key
    // as a whole, without a call.
    char local[64] = {};
    std::string longKey;
    if (FIgnoreCase || key.size() <= THashItem::InlineKeySize) {
        char* folded = local;
        if (key.size() > sizeof local) {
            longKey.resize(key.size());
            folded = longKey.data();
        }
        for (std::size_t i = 0; i < key.size(); ++i)
            folded[i] = FIgnoreCase ? AsciiLower(key[i]) : key[i];
        key = std::string_view(folded, key.size());
    }
    const bool inlineKey = key.size() <= THashItem::InlineKeySize;
    const std::uint32_t bucket = BucketOf(HashOf(key, false), FBucketCount);
    for (std::int32_t at = FBuckets[bucket]; at >= 0;) {
        const THashItem& item = FItems[static_cast<std::size_t>(at)];
        if (item.KeyLength == key.size() &&
            (inlineKey ? std::memcmp(item.InlineKey, local, THashItem::InlineKeySize) == 0
                       : std::memcmp(KeyData(item), key.data(), key.size()) == 0))
            return item.Value;
        at = item.Next;
    }
    return -1;
}

void TStringHash::Clear()
{
    if (FItems.size() < FBucketCount / 8) {
        for (const THashItem& item : FItems)
            FBuckets[item.Bucket] = -1;
    } else {
        std::fill_n(FBuckets.get(), FBucketCount, -1);
    }
    FItems.clear();
    FKeys.clear();
}

// ---------------------------------------------------------------------------
// TStringList

TStringList::TStringList() = default;
TStringList::~TStringList() = default;

std::string_view TStringList::NameOf(int index) const
{
    std::string_view name;
    SplitName(Strings(index), name);
    return name;
}

std::string_view TStringList::ValueOf(int index) const
{
    const std::string_view line = Strings(index);
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
}

std::vector<std::string> TStringList::ToStrings() const
{
    std::vector<std::string> lines;
    lines.reserve(FItems.size());
    for (const TItem& item : FItems)
        lines.push_back(item.Text);
    return lines;
}

void TStringList::Reserve(int capacity)
{
    FItems.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
}

int TStringList::Add(std::string text, std::unique_ptr<TObject> object)
{
    FItems.push_back(TItem{std::move(text), std::move(object)});
    const int index = Count() - 1;
    LineAppended(index);
    return index;
}

void TStringList::CheckIndex(int index, int limit) const
{
    if (index < 0 || index > limit)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

void TStringList::Insert(int index, std::string text, std::unique_ptr<TObject> object)
{
    CheckIndex(index, Count());
    FItems.insert(FItems.begin() + index, TItem{std::move(text), std::move(object)});
    LinesChanged();
}

void TStringList::Put(int index, std::string text)
{
    CheckIndex(index, Count() - 1);
    LineReplacing(index, text);
    FItems[static_cast<std::size_t>(index)].Text = std::move(text);
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count() - 1);
    FItems.erase(FItems.begin() + index);
    LinesChanged();
}

void TStringList::Clear()
{
    FItems.clear();
    LinesChanged();
}

void TStringList::Assign(const std::vector<std::string>& lines)
{
    FItems.clear();
    FItems.reserve(lines.size());
    for (const std::string& line : lines)
        FItems.push_back(TItem{line, nullptr});
    LinesChanged();
}

int TStringList::IndexOf(std::string_view text) const
{
    for (int i = 0; i < Count(); ++i) {
        if (SameText(Strings(i), text))
            return i;
    }
    return -1;
}

int TStringList::IndexOfName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i) {
        std::string_view lineName;
        if (SplitName(Strings(i), lineName) && SameText(lineName, name))
            return i;
    }
    return -1;
}

int TStringList::FindName(std::string_view name, std::string_view& value) const
{
    const int index = IndexOfName(name);
    if (index >= 0)
        value = ValueOf(index);
    return index;
}

// ---------------------------------------------------------------------------
// TLineIndex

namespace {

// Buckets for an index of `lines` entries: twice as many, at least 16, at
// most 2048. Small lists keep small tables, so that the indexes of a file
// with hundreds of sections stay in the processor's caches.
std::uint32_t IndexBucketCount(int lines)
{
    std::uint32_t buckets = 16;
    while (buckets < 2048 && buckets < 2 * static_cast<std::uint32_t>(std::max(lines, 0)))
        buckets *= 2;
    return buckets;
}

} // namespace

// The chain hash of TStringHash and, in the same pass, a multiplicative
// hash of the same folded bytes taken eight at a time.
TLineIndex::TKeyHash TLineIndex::HashKey(std::string_view key)
{
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15u;
    std::uint32_t hash = 0;
    std::uint64_t check = key.size();
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        std::uint64_t word = AsciiLowerWord(LoadWord(key.data() + i));
        check = (check ^ word) * Multiplier;
        check ^= check >> 32;
        for (std::size_t k = 0; k < 8; ++k) {
            unsigned char byte;
            if constexpr (std::endian::native == std::endian::little) {
                byte = static_cast<unsigned char>(word);
                word >>= 8;
            } else {
                byte = static_cast<unsigned char>(AsciiLower(key[i + k]));
            }
            hash = ((hash << 2) | (hash >> 30)) ^ byte;
        }
    }
    std::uint64_t tail = 0;
    for (; i < key.size(); ++i) {
        const auto byte = static_cast<unsigned char>(AsciiLower(key[i]));
        hash = ((hash << 2) | (hash >> 30)) ^ byte;
        tail = (tail << 8) | byte;
    }
    check = (check ^ tail) * Multiplier;
    return {hash, static_cast<std::uint32_t>(check >> 32)};
}

bool TLineIndex::KeyOf(std::string_view line, std::string_view& key) const
{
    if (FKind == TKeyKind::Name)
        return SplitName(line, key);
    key = line;
    return true;
}

std::size_t TLineIndex::ItemSize(std::size_t lineLength) { return (sizeof(THeader) + lineLength + 7) & ~std::size_t{7}; }

TLineIndex::THeader TLineIndex::HeaderAt(std::uint32_t at) const
{
    THeader header;
    std::memcpy(&header, FItems.data() + at, sizeof header);
    return header;
}

void TLineIndex::SetNext(std::uint32_t at, std::uint32_t next)
{
    std::memcpy(FItems.data() + at + offsetof(THeader, Next), &next, sizeof next);
}

std::uint32_t TLineIndex::AddItem(const THeader& header, std::string_view line)
{
    const std::size_t at = FItems.size();
    if (line.size() > UINT32_MAX || ItemSize(line.size()) >= NoItem - at)
        throw std::length_error("Lines too long for an index");
    FItems.resize(at + ItemSize(line.size()));
    std::memcpy(FItems.data() + at, &header, sizeof header);
    std::memcpy(FItems.data() + at + sizeof header, line.data(), line.size());
    return static_cast<std::uint32_t>(at);
}

void TLineIndex::Build(const TStringList& list)
{
    SetValid(false);
    const int count = list.Count();
    const std::uint32_t buckets = IndexBucketCount(count);
    if (buckets != FBucketCount) {
        FBuckets = std::make_unique<std::uint32_t[]>(buckets);
        FBucketCount = buckets;
    }
    std::fill_n(FBuckets.get(), FBucketCount, NoItem);
    // Counting sort by bucket: each chain gets one run holding its lines from
    // the last to the first, the order in which head insertion links them.
    struct TKeyed {
        std::int32_t Line;
        std::uint32_t Bucket;
        std::uint32_t Check;
        std::uint32_t KeyLength;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(static_cast<std::size_t>(count));
    std::vector<std::uint32_t> start(FBucketCount + 1, 0);
    std::size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        std::string_view key;
        if (!KeyOf(list.Strings(i), key))
            continue;
        const TKeyHash hash = HashKey(key);
        keyed.push_back({i, TStringHash::BucketOf(hash.Hash, FBucketCount), hash.Check,
                         static_cast<std::uint32_t>(key.size())});
        ++start[keyed.back().Bucket + 1];
        bytes += ItemSize(list.Strings(i).size());
    }
    for (std::uint32_t b = 0; b < FBucketCount; ++b)
        start[b + 1] += start[b];
    std::vector<std::uint32_t> order(keyed.size());
    for (std::size_t k = keyed.size(); k-- > 0;)
        order[start[keyed[k].Bucket]++] = static_cast<std::uint32_t>(k);
    FItems.clear();
    FItems.reserve(bytes);
    FUnused = 0;
    std::uint32_t previous = NoItem;
    std::uint32_t previousBucket = FBucketCount;
    for (const std::uint32_t k : order) {
        const TKeyed& line = keyed[k];
        const std::string& text = list.Strings(line.Line);
        const std::uint32_t at =
            AddItem({NoItem, line.Line, line.Check, line.KeyLength, static_cast<std::uint32_t>(text.size())}, text);
        if (line.Bucket == previousBucket)
            SetNext(previous, at);
        else
            FBuckets[line.Bucket] = at;
        previous = at;
        previousBucket = line.Bucket;
    }
    FLineCount = count;
    SetValid(true);
}

// A new last line goes to the head of its chain, exactly where a rebuild
// would put it. An index that has outgrown its table is rebuilt larger at
// the next lookup; the table doubles, so rebuilding costs little per line.
void TLineIndex::Append(const TStringList& list, int index)
{
    // Invalid until the line is in, should storing it throw.
    SetValid(false);
    if (FBucketCount < IndexBucketCount(list.Count()) || index != FLineCount)
        return;
    const std::string& line = list.Strings(index);
    std::string_view key;
    if (KeyOf(line, key)) {
        const TKeyHash hash = HashKey(key);
        const std::uint32_t bucket = TStringHash::BucketOf(hash.Hash, FBucketCount);
        FBuckets[bucket] = AddItem({FBuckets[bucket], index, hash.Check, static_cast<std::uint32_t>(key.size()),
                                    static_cast<std::uint32_t>(line.size())},
                                   line);
    }
    FLineCount = index + 1;
    SetValid(true);
}

// The new item takes the old one's place in its chain. The old one stays
// unreachable until a rebuild, which comes once such leftovers outweigh the
// items in use, so that rewriting one key again and again stays cheap.
void TLineIndex::Replace(int index, std::string_view newText)
{
    std::string_view key;
    if (!KeyOf(newText, key))
        return; // a line without a key has no item
    // Invalid until the new item is linked, should storing it throw.
    SetValid(false);
    const TKeyHash hash = HashKey(key);
    const std::uint32_t bucket = TStringHash::BucketOf(hash.Hash, FBucketCount);
    std::uint32_t previous = NoItem;
    for (std::uint32_t at = FBuckets[bucket]; at != NoItem;) {
        const THeader header = HeaderAt(at);
        if (header.Line == index) {
            if (header.KeyLength != key.size() || header.Check != hash.Check)
                return;
            const std::uint32_t added = AddItem(
                {header.Next, index, hash.Check, header.KeyLength, static_cast<std::uint32_t>(newText.size())}, newText);
            if (previous == NoItem)
                FBuckets[bucket] = added;
            else
                SetNext(previous, added);
            FUnused += ItemSize(header.LineLength);
            SetValid(FUnused <= FItems.size() / 2);
            return;
        }
        previous = at;
        at = header.Next;
    }
}

int TLineIndex::Find(std::string_view key, std::string_view* value) const
{
    const TKeyHash hash = HashKey(key);
    for (std::uint32_t at = FBuckets[TStringHash::BucketOf(hash.Hash, FBucketCount)]; at != NoItem;) {
        const THeader header = HeaderAt(at);
        const char* line = FItems.data() + at + sizeof(THeader);
        if (header.Check == hash.Check && header.KeyLength == key.size() &&
            SameText(std::string_view(line, header.KeyLength), key)) {
            if (value)
                *value = header.KeyLength < header.LineLength
                             ? std::string_view(line + header.KeyLength + 1, header.LineLength - header.KeyLength - 1)
                             : std::string_view();
            return header.Line;
        }
        at = header.Next;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// THashedStringList

THashedStringList::THashedStringList() = default;
THashedStringList::~THashedStringList() = default;

// Lookups are const and may run on several threads at once (one definition
// serves the documents of every batch worker), so the first lookup after a
// change builds the index under a lock and the others wait for it. Builds
// are rare, so one lock serves every list.
void THashedStringList::EnsureIndex(TLineIndex& index) const
{
    if (index.Valid())
        return;
    static std::mutex buildLock;
    const std::lock_guard lock(buildLock);
    if (!index.Valid())
        index.Build(*this);
}

int THashedStringList::IndexOf(std::string_view text) const
{
    if (UpdateCount() > 0)
        return TStringList::IndexOf(text);
    EnsureIndex(FValueIndex);
    return FValueIndex.Find(text, nullptr);
}

int THashedStringList::IndexOfName(std::string_view name) const
{
    if (UpdateCount() > 0)
        return TStringList::IndexOfName(name);
    EnsureIndex(FNameIndex);
    return FNameIndex.Find(name, nullptr);
}

int THashedStringList::FindName(std::string_view name, std::string_view& value) const
{
    if (UpdateCount() > 0)
        return TStringList::FindName(name, value);
    EnsureIndex(FNameIndex);
    return FNameIndex.Find(name, &value);
}

void THashedStringList::LineAppended(int index)
{
    if (FValueIndex.Valid())
        FValueIndex.Append(*this, index);
    if (FNameIndex.Valid())
        FNameIndex.Append(*this, index);
}

// Rewriting the value of a key keeps its name, so the name index stays
// right and repeated writes of one key need no rebuild.
void THashedStringList::LineReplacing(int index, std::string_view newText)
{
    FValueIndex.Invalidate();
    if (!FNameIndex.Valid())
        return;
    std::string_view oldName;
    std::string_view newName;
    const bool oldHasName = SplitName(Strings(index), oldName);
    const bool newHasName = SplitName(newText, newName);
    if (oldHasName != newHasName || !SameText(oldName, newName))
        FNameIndex.Invalidate();
    else
        FNameIndex.Replace(index, newText);
}

void THashedStringList::LinesChanged()
{
    FValueIndex.Invalidate();
    FNameIndex.Invalidate();
}

} // namespace gs
