#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// Base of the objects a string list can own beside its lines.
class TObject {
public:
    virtual ~TObject() = default;
};

// One entry of a TStringHash chain (Next is the index of the next entry, or
// -1). Filling a table allocates nothing per entry: keys of up to
// InlineKeySize bytes live in the entry itself, so that a lookup reads one
// cache line per entry, and longer ones in the table's key buffer.
struct THashItem {
    static constexpr std::size_t InlineKeySize = 16;
    std::int32_t Next = -1;
    std::int32_t Value = 0;
    std::uint32_t Bucket = 0; // lets Clear reset only the chains in use
    std::uint32_t KeyLength = 0;
    union {
        std::size_t KeyStart = 0;
        char InlineKey[InlineKeySize];
    };
};

// A chained hash table from text to a 32-bit number. New entries go to the
// head of their chain, so of several equal keys the one added last is found.
// With ignoreCase the keys are folded to ASCII lower case before hashing and
// comparing; otherwise they are compared byte for byte.
class TStringHash {
public:
    struct TEntry {
        std::string_view Key;
        std::int32_t Value;
    };

    explicit TStringHash(int bucketCount = 2048, bool ignoreCase = true);

    void Add(std::string_view key, std::int32_t value);
    // The same table as Clear and then Add of every entry in order, but with
    // every chain laid out in one run of memory, so that a lookup reads few
    // cache lines even when the hash puts several keys in one bucket.
    void Assign(const std::vector<TEntry>& entries);
    // The value of the most recently added equal key, or -1 when there is none.
    std::int32_t ValueOf(std::string_view key) const;
    // Removes every entry; the bucket count stays. Costs as much as the
    // entries, not the buckets, when the table is sparse.
    void Clear();
    std::uint32_t BucketCount() const { return FBucketCount; }
    // Starting from 0, for every byte: rotate left by 2 bits, exclusive-or the byte.
    static std::uint32_t HashOf(std::string_view key, bool ignoreCase);

    // Hash modulo the bucket count; a mask when the count is a power of two.
    static std::uint32_t BucketOf(std::uint32_t hash, std::uint32_t bucketCount)
    {
        return (bucketCount & (bucketCount - 1)) == 0 ? hash & (bucketCount - 1) : hash % bucketCount;
    }

private:
    std::uint32_t BucketOf(std::string_view key) const { return BucketOf(HashOf(key, FIgnoreCase), FBucketCount); }
    const char* KeyData(const THashItem& item) const;
    void StoreKey(THashItem& item, std::string_view key);

    // What a lookup reads comes first.
    std::unique_ptr<std::int32_t[]> FBuckets;
    std::uint32_t FBucketCount;
    bool FIgnoreCase;
    std::vector<THashItem> FItems;
    std::string FKeys;
};

// A list of text lines in insertion order, each with an optional owned object.
// Lookups ignore ASCII case and return the first matching line.
class TStringList : public TObject {
public:
    TStringList();
    ~TStringList() override;
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // The accessors take an index from 0 to Count() - 1; the changes below
    // throw std::out_of_range for any other.
    const std::string& Strings(int index) const { return FItems[static_cast<std::size_t>(index)].Text; }
    TObject* Objects(int index) const { return FItems[static_cast<std::size_t>(index)].Object.get(); }
    // The text before the first "=" of the line; empty when there is none.
    std::string_view NameOf(int index) const;
    // The text after the first "=" of the line; empty when there is none.
    std::string_view ValueOf(int index) const;
    std::vector<std::string> ToStrings() const;

    void Reserve(int capacity);
    // Appends a line and returns its index; the list takes the object.
    int Add(std::string text, std::unique_ptr<TObject> object = nullptr);
    void Insert(int index, std::string text, std::unique_ptr<TObject> object = nullptr);
    // Replaces the text of a line; its object stays.
    void Put(int index, std::string text);
    // Removes a line and frees its object.
    void Delete(int index);
    void Clear();
    // Replaces the content by the given lines, without objects.
    void Assign(const std::vector<std::string>& lines);

    // Index of the line equal to text, or -1.
    virtual int IndexOf(std::string_view text) const;
    // Index of the line whose name (text before the first "=") is name, or -1.
    virtual int IndexOfName(std::string_view name) const;
    // The line IndexOfName finds: its index, or -1 when there is none; value
    // then gets the text after its "=", a view that stays valid until the
    // list changes.
    virtual int FindName(std::string_view name, std::string_view& value) const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { if (FUpdateCount > 0) --FUpdateCount; }
    int UpdateCount() const { return FUpdateCount; }

protected:
    // Called after a line was appended as the last line.
    virtual void LineAppended(int /*index*/) {}
    // Called before the line at index gets newText.
    virtual void LineReplacing(int /*index*/, std::string_view /*newText*/) {}
    // Called after any other change (insert, delete, clear, assign).
    virtual void LinesChanged() {}

private:
    void CheckIndex(int index, int limit) const;

    struct TItem {
        std::string Text;
        std::unique_ptr<TObject> Object;
    };
    std::vector<TItem> FItems;
    int FUpdateCount = 0;
};

// A chained hash index over the lines of one list, keyed by whole lines or
// by names (the text before the first "="), with the hash and the chaining
// of TStringHash: ASCII case folded, bucket = hash modulo the bucket count,
// each line entered at the head of its chain in list order, so that of equal
// keys the last line is found. Each item holds a copy of its whole line
// right after its chain link, and a rebuild lays every chain out in one run
// of memory: a lookup reads a bucket and then, usually in one or two
// neighbouring cache lines, the keys it compares and the value it returns.
class TLineIndex {
public:
    enum class TKeyKind : std::uint8_t { Line, Name };

    explicit TLineIndex(TKeyKind kind) : FKind(kind) {}

    // Acquire and release, so that a thread that sees the index valid also
    // sees the build that made it so.
    bool Valid() const { return FValid.load(std::memory_order_acquire); }
    void Invalidate() { SetValid(false); }
    // Enters every line of list, in order, into a table sized for it.
    // Throws std::length_error when the lines do not fit in 4 GB.
    void Build(const TStringList& list);
    // Enters the new last line at index; the index becomes invalid instead
    // when its table is too small for the list now.
    void Append(const TStringList& list, int index);
    // The line at index gets newText, whose key equals its key.
    void Replace(int index, std::string_view newText);
    // Index of the last line whose key equals key ignoring ASCII case, or -1.
    // For a name index, value (when given) gets the text after the line's
    // "=", a view that stays valid until the list changes.
    int Find(std::string_view key, std::string_view* value) const;

private:
    // An item is this header followed by its line, padded to 8 bytes. Check
    // is a second, well-mixed hash of the folded key: the chain hash gives
    // equal values to many similar short keys ("Key04" and "Key10"), and
    // comparing Check first skips their texts.
    struct THeader {
        std::uint32_t Next;
        std::int32_t Line;
        std::uint32_t Check;
        std::uint32_t KeyLength;
        std::uint32_t LineLength;
    };
    struct TKeyHash {
        std::uint32_t Hash;
        std::uint32_t Check;
    };
    static constexpr std::uint32_t NoItem = UINT32_MAX;

    static TKeyHash HashKey(std::string_view key);
    // The key of line; false for a line without one.
    bool KeyOf(std::string_view line, std::string_view& key) const;
    static std::size_t ItemSize(std::size_t lineLength);
    THeader HeaderAt(std::uint32_t at) const;
    void SetNext(std::uint32_t at, std::uint32_t next);
    // Stores an item at the end and returns where it starts.
    std::uint32_t AddItem(const THeader& header, std::string_view line);
    void SetValid(bool valid) { FValid.store(valid, std::memory_order_release); }

    // A lookup reads these first: held in a list, they share the cache line
    // of the list's own fields.
    std::unique_ptr<std::uint32_t[]> FBuckets;
    std::uint32_t FBucketCount = 0;
    std::atomic<bool> FValid = false;
    TKeyKind FKind;
    std::vector<char> FItems;
    // Bytes of items that replacements left unreachable.
    std::size_t FUnused = 0;
    int FLineCount = 0;
};

// A string list whose lookups go through two hash indexes, one of whole
// lines and one of names, built lazily at the first lookup after a change.
// A hashed lookup finds the LAST line matching; inside a BeginUpdate bracket
// the lookups search linearly and find the first, as the plain list does.
// As with the standard containers, lookups may run on several threads at
// once, changes only while nothing else uses the list.
// Aligned so that a lookup finds the list's own fields in few cache lines.
class alignas(64) THashedStringList : public TStringList {
public:
    THashedStringList();
    ~THashedStringList() override;

    int IndexOf(std::string_view text) const override;
    int IndexOfName(std::string_view name) const override;
    int FindName(std::string_view name, std::string_view& value) const override;

protected:
    void LineAppended(int index) override;
    void LineReplacing(int index, std::string_view newText) override;
    void LinesChanged() override;

private:
    // Builds `index` when a change has made it invalid; safe from any thread.
    void EnsureIndex(TLineIndex& index) const;

    // Held in the list itself: a lookup then follows one pointer less.
    mutable TLineIndex FNameIndex{TLineIndex::TKeyKind::Name};
    mutable TLineIndex FValueIndex{TLineIndex::TKeyKind::Line};
};

} // namespace gs
