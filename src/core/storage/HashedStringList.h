#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// Base of the objects a string list can own beside its lines.
class TObject {
public:
    virtual ~TObject() = default;
};

// ASCII-only case folding: the lists match names without regard to the case
// of A to Z and compare every other byte exactly.
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
bool SameTextAscii(std::string_view a, std::string_view b);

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

private:
    std::uint32_t BucketOf(std::string_view key) const { return HashOf(key, FIgnoreCase) % FBucketCount; }
    const char* KeyData(const THashItem& item) const;
    void StoreKey(THashItem& item, std::string_view key);

    // What a lookup reads comes first, next to the fields of a list holding the table.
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

// A string list whose lookups go through two hash indexes, one of whole
// lines and one of names, built lazily at the first lookup after a change.
// A hashed lookup finds the LAST line matching; inside a BeginUpdate bracket
// the lookups search linearly and find the first, as the plain list does.
// Aligned so that a lookup finds the list's own fields in one cache line.
class alignas(64) THashedStringList : public TStringList {
public:
    THashedStringList();
    ~THashedStringList() override;

    int IndexOf(std::string_view text) const override;
    int IndexOfName(std::string_view name) const override;

protected:
    void LineAppended(int index) override;
    void LineReplacing(int index, std::string_view newText) override;
    void LinesChanged() override;

private:
    void UpdateValueHash() const;
    void UpdateNameHash() const;

    // Held in the list itself: a lookup then follows one pointer less.
    mutable bool FValueHashValid = false;
    mutable bool FNameHashValid = false;
    mutable std::optional<TStringHash> FNameHash;
    mutable std::optional<TStringHash> FValueHash;
};

} // namespace gs
