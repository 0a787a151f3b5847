/*
 * Keeps string lists with optional case-blind lookup indexes. TStringHash is a chained hash table:
 * FBuckets holds the index of each chain's head in FItems, and each item links to the next by
 * index. Keys up to InlineKeySize are stored in the item, zero-padded, and longer keys go into the
 * shared FKeys buffer at an offset. TStringList stores lines with owned objects and calls
 * LineAppended, LineReplacing and LinesChanged when its lines change. THashedStringList uses those
 * hooks to keep two lazily built indexes, one of whole lines and one of names before "=", either
 * up to date or marked stale for a rebuild at the next lookup.
 */
#include "core/storage/HashedStringList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace gs {

namespace {

// The text before the first "="; false for a line without one, which has no name.
bool SplitName(std::string_view line, std::string_view& name)
{
    // Splits at the first '=', so "a=b=c" has the name "a". "=x" has an empty name but still
    // counts as having one.
    const std::size_t equals = line.find('=');
    name = equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
    return equals != std::string_view::npos;
}

} // namespace

bool SameTextAscii(std::string_view a, std::string_view b)
{
    // Strings of different lengths never match, and this test skips the loop for them.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// TStringHash

TStringHash::TStringHash(int bucketCount, bool ignoreCase)
    : FBuckets(std::make_unique<std::int32_t[]>(static_cast<std::size_t>(std::max(bucketCount, 1)))),
      FBucketCount(static_cast<std::uint32_t>(std::max(bucketCount, 1))),
      FIgnoreCase(ignoreCase)
{
    // -1 marks an empty bucket. Because the count is at least 1, the modulo used in lookups never
    // divides by zero.
    std::fill_n(FBuckets.get(), FBucketCount, -1);
}

std::uint32_t TStringHash::HashOf(std::string_view key, bool ignoreCase)
{
    std::uint32_t hash = 0;
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(ignoreCase ? LowerAscii(c) : c);
        // Rotates left by 2 and XORs in each byte. For "ab": 0x61, then (0x61 << 2) ^ 0x62 =
        // 0x1E6. With ignoreCase, "AB" hashes the same.
        hash = ((hash << 2) | (hash >> 30)) ^ byte;
    }
    return hash;
}

void TStringHash::Add(std::string_view key, std::int32_t value)
{
    // The new item becomes the head of its bucket's chain, and the bucket now points at it.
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
    // The inline buffer is zeroed in full, even for long keys, so ValueOf can compare the whole
    // buffer in one memcmp.
    std::fill_n(item.InlineKey, THashItem::InlineKeySize, '\0');
    if (key.size() > THashItem::InlineKeySize) {
        // An offset is stored instead of a pointer, so later growth of FKeys leaves earlier keys
        // reachable.
        item.KeyStart = FKeys.size();
        FKeys.resize(FKeys.size() + key.size());
        stored = FKeys.data() + item.KeyStart;
    }
    // With ignoreCase, keys are stored folded to lower case, so lookups fold once and compare
    // bytes.
    for (std::size_t i = 0; i < key.size(); ++i)
        stored[i] = FIgnoreCase ? LowerAscii(key[i]) : key[i];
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
        // Every chain is a contiguous run of slots, so each item links to the next slot while the
        // bucket stays the same.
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
            folded[i] = FIgnoreCase ? LowerAscii(key[i]) : key[i];
        key = std::string_view(folded, key.size());
    }
    const bool inlineKey = key.size() <= THashItem::InlineKeySize;
    // The key is already folded here, so hashing it without ignoreCase gives the same bucket Add
    // used.
    const std::uint32_t bucket = HashOf(key, false) % FBucketCount;
    for (std::int32_t at = FBuckets[bucket]; at >= 0;) {
        const THashItem& item = FItems[static_cast<std::size_t>(at)];
        // The lengths are checked first, so equal zero-padded buffers mean the keys are equal.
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
    // With few items, only their own buckets are reset. For example, 10 items in 2048 buckets
    // touch 10 entries instead of all 2048.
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
    // A negative capacity is treated as 0.
    FItems.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
}

int TStringList::Add(std::string text, std::unique_ptr<TObject> object)
{
    FItems.push_back(TItem{std::move(text), std::move(object)});
    // The hook runs after the push, so Strings(index) is already the new line.
    const int index = Count() - 1;
    LineAppended(index);
    return index;
}

void TStringList::CheckIndex(int index, int limit) const
{
    // The limit is inclusive: Insert passes Count and so may append, while Put and Delete pass
    // Count - 1.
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
    // The hook runs before the text changes, so it can compare the old line with the new one.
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
    // A linear scan that returns the first line equal to `text`, ignoring ASCII case.
    for (int i = 0; i < Count(); ++i) {
        if (SameTextAscii(Strings(i), text))
            return i;
    }
    return -1;
}

int TStringList::IndexOfName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i) {
        std::string_view lineName;
        // Lines without '=' have no name and are skipped.
        if (SplitName(Strings(i), lineName) && SameTextAscii(lineName, name))
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// THashedStringList

namespace {

// Buckets for an index of `lines` entries: twice as many, at least 16, at
// most 2048. Small lists keep small tables, so that the indexes of a file
// with hundreds of sections stay in the processor's caches.
int IndexBucketCount(int lines)
{
    // Example: 100 lines double the count from 16 up to 256, the first value of at least 200. 5000
    // lines stop at 2048.
    int buckets = 16;
    while (buckets < 2048 && buckets < 2 * lines)
        buckets *= 2;
    return buckets;
}

void PrepareIndex(std::optional<TStringHash>& index, int lines)
{
    const int buckets = IndexBucketCount(lines);
    // The existing table is reused when its size still fits; otherwise a new case-blind one
    // replaces it.
    if (!index || index->BucketCount() != static_cast<std::uint32_t>(buckets))
        index.emplace(buckets, true);
}

} // namespace

THashedStringList::THashedStringList() = default;
THashedStringList::~THashedStringList() = default;

void THashedStringList::UpdateValueHash() const
{
    if (FValueHashValid)
        return;
    std::vector<TStringHash::TEntry> entries;
    entries.reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        entries.push_back({Strings(i), i});
    PrepareIndex(FValueHash, Count());
    FValueHash->Assign(entries);
    FValueHashValid = true;
}

void THashedStringList::UpdateNameHash() const
{
    if (FNameHashValid)
        return;
    std::vector<TStringHash::TEntry> entries;
    entries.reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
        std::string_view name;
        // Only lines with '=' get an entry in the name index.
        if (SplitName(Strings(i), name))
            entries.push_back({name, i});
    }
    PrepareIndex(FNameHash, Count());
    FNameHash->Assign(entries);
    FNameHashValid = true;
}

int THashedStringList::IndexOf(std::string_view text) const
{
    // While UpdateCount() is above zero, the index is neither built nor used, and a linear scan
    // answers instead.
    if (UpdateCount() > 0)
        return TStringList::IndexOf(text);
    UpdateValueHash();
    return FValueHash->ValueOf(text);
}

int THashedStringList::IndexOfName(std::string_view name) const
{
    if (UpdateCount() > 0)
        return TStringList::IndexOfName(name);
    UpdateNameHash();
    return FNameHash->ValueOf(name);
}

// A new last line goes to the head of its chain, exactly where a rebuild
// would put it, so a valid index can take it without being rebuilt.
void THashedStringList::LineAppended(int index)
{
    // An index that has outgrown its table is rebuilt larger at the next
    // lookup; the table doubles, so rebuilding costs little per line.
    const auto wanted = static_cast<std::uint32_t>(IndexBucketCount(Count()));
    // `wanted` is computed from the count after the append, so the table grows once the line count
    // passes half of it.
    if (FValueHashValid && FValueHash->BucketCount() < wanted)
        FValueHashValid = false;
    if (FNameHashValid && FNameHash->BucketCount() < wanted)
        FNameHashValid = false;
    const std::string& line = Strings(index);
    // A stale index is skipped here; its next rebuild reads every line, this one included.
    if (FValueHashValid)
        FValueHash->Add(line, index);
    std::string_view name;
    if (FNameHashValid && SplitName(line, name))
        FNameHash->Add(name, index);
}

// Rewriting the value of a key keeps its name, so the name index stays
// right and repeated writes of one key need no rebuild.
void THashedStringList::LineReplacing(int index, std::string_view newText)
{
    // The whole line changes, so the index of whole lines is always stale after this.
    FValueHashValid = false;
    if (!FNameHashValid)
        return;
    std::string_view oldName;
    std::string_view newName;
    const bool oldHasName = SplitName(Strings(index), oldName);
    const bool newHasName = SplitName(newText, newName);
    // The name index stays valid only when both lines have names and those names match ignoring
    // case; "Size=1" becoming "size=2" keeps it.
    if (oldHasName != newHasName || !SameTextAscii(oldName, newName))
        FNameHashValid = false;
}

void THashedStringList::LinesChanged()
{
    // Inserts, deletes, clears and assignments shift or drop line indexes, so both indexes have to
    // be rebuilt.
    FValueHashValid = false;
    FNameHashValid = false;
}

} // namespace gs
