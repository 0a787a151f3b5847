/*
 * Keeps two process-wide tables of built-in texts. Each table is built from an include list of key
 * and English pairs, in the same order as the GeneralText or DocumentationText enumerators. A
 * function-local static table copies the English texts into its strings on first use. SetLocalText
 * overwrites those strings and the Reset functions copy the English back, while key and English
 * lookups read the constant rows. Every access turns the enumerator into an int and checks it
 * against the table size, and FillInText puts values into the %s and %d places of any text.
 */
#include "core/base/LocalStrings.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace gs {

namespace {

struct TTextRow {
    std::string_view Key;
    std::string_view English;
};

// Each list entry becomes a row whose key is the macro argument spelt as a string, so a key text
// and its enumerator name cannot differ.
constexpr TTextRow GeneralRows[] = {
#define GS_GENERAL_TEXT(key, english) {#key, english},
#include "core/base/LocalStringsGeneral.inc"
#undef GS_GENERAL_TEXT
};

constexpr TTextRow DocumentationRows[] = {
#define GS_DOCUMENTATION_TEXT(key, english) {#key, english},
#include "core/base/LocalStringsDocumentation.inc"
#undef GS_DOCUMENTATION_TEXT
};

// The build fails when an include list and its count constant disagree, since an enumerator would
// then have no row or a row would have no enumerator.
static_assert(std::size(GeneralRows) == GeneralTextCount, "the [GeneralLocale] list has 230 keys");
static_assert(std::size(DocumentationRows) == DocumentationTextCount, "the [DocumentationLocale] list has 61 keys");

// The current texts of one table, filled with the English texts on first use.
template <std::size_t N>
class TTextTable {
public:
    explicit TTextTable(const TTextRow (&rows)[N]) : FRows(rows) { Reset(); }

    void Reset()
    {
        for (std::size_t i = 0; i < N; ++i)
            FTexts[i] = std::string(FRows[i].English);
    }
    // The enumerators are 0 .. N-1; a value cast from another number is refused.
    std::string& Text(int index) { return FTexts[Checked(index)]; }
    const TTextRow& Row(int index) const { return FRows[Checked(index)]; }

private:
    static std::size_t Checked(int index)
    {
        // Any index outside 0 to N-1 throws std::out_of_range with the number in the message, so a
        // bad cast never reads outside the arrays.
        if (index < 0 || static_cast<std::size_t>(index) >= N)
            throw std::out_of_range("built-in text number " + std::to_string(index) + " does not exist");
        return static_cast<std::size_t>(index);
    }

    // A reference to a static row array, which outlives every table.
    const TTextRow (&FRows)[N];
    std::array<std::string, N> FTexts;
};

TTextTable<GeneralTextCount>& GeneralTable()
{
    static TTextTable<GeneralTextCount> table(GeneralRows);
    return table;
}

TTextTable<DocumentationTextCount>& DocumentationTable()
{
    static TTextTable<DocumentationTextCount> table(DocumentationRows);
    return table;
}

int Index(GeneralText key) { return static_cast<int>(key); }
int Index(DocumentationText key) { return static_cast<int>(key); }

// Where the next "%s" or "%d" starts at or after `from`; npos when none.
std::size_t NextPlace(std::string_view text, std::size_t from)
{
    // A '%' followed by any other character, or standing last in the text, is passed over and the
    // search goes on after it, so "100%" stays as it is.
    for (std::size_t at = text.find('%', from); at != std::string_view::npos; at = text.find('%', at + 1))
        if (at + 1 < text.size() && (text[at + 1] == 's' || text[at + 1] == 'd'))
            return at;
    return std::string_view::npos;
}

} // namespace

// The reference names the table slot, so a later SetLocalText or reset changes what it reads.
const std::string& LocalText(GeneralText key) { return GeneralTable().Text(Index(key)); }
const std::string& LocalText(DocumentationText key) { return DocumentationTable().Text(Index(key)); }

std::string_view LocalTextKey(GeneralText key) { return GeneralTable().Row(Index(key)).Key; }
std::string_view LocalTextKey(DocumentationText key) { return DocumentationTable().Row(Index(key)).Key; }

std::string_view EnglishText(GeneralText key) { return GeneralTable().Row(Index(key)).English; }
std::string_view EnglishText(DocumentationText key) { return DocumentationTable().Row(Index(key)).English; }

void SetLocalText(GeneralText key, std::string text) { GeneralTable().Text(Index(key)) = std::move(text); }
void SetLocalText(DocumentationText key, std::string text)
{
    DocumentationTable().Text(Index(key)) = std::move(text);
}

std::string FillInText(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string filled;
    std::size_t from = 0;
    for (const std::string_view value : values) {
        const std::size_t at = NextPlace(text, from);
        // Values beyond the last place are dropped here rather than appended.
        if (at == std::string_view::npos)
            break;
        // Example: "File %s has %d bytes" with "a.txt" and "12" appends "File ", "a.txt", then "
        // has ", "12", and the final append adds " bytes".
        filled.append(text.substr(from, at - from)).append(value);
        from = at + 2;
    }
    return filled.append(text.substr(from));
}

void ResetGeneralTexts() { GeneralTable().Reset(); }
void ResetDocumentationTexts() { DocumentationTable().Reset(); }

} // namespace gs
