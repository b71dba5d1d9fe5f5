// What every translator is built from, beside the heap strings and the text
// tests of the base layer (included here, so one include serves): the
// table-dispatch loop and its keyword index, the "rewrite until the count
// stops falling" loop, argument cutting and member-accessor recognition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/text_predicates.h"

// A translator: takes one statement, keeps it, returns a new heap string.
using LineTranslatorFunction = char* (*)(const char* line);

// One row of a dispatch table: the text that selects the row, its translator.
struct DispatchEntry {
    const char* test;
    LineTranslatorFunction translate;
};

// Keeps line. Each row whose test occurs in line as it came in, in table
// order, runs on the working copy, which it returns (L + 4 when no row ran):
// what an earlier row made never selects a later one. A row with a null
// test ends the table early. This form runs a strstr per row; the indexed
// form below finds the same rows in one scan of the line.
char* RunDispatchTable(const char* line, const DispatchEntry* entries, size_t count);
template <size_t N>
char* RunDispatchTable(const char* line, const DispatchEntry (&entries)[N]) {
    return RunDispatchTable(line, entries, N);
}

// While set, every KeywordIndex searches row by row with strstr, as the
// plain RunDispatchTable does: the reference the equivalence tests compare
// whole translations against. False unless a test sets it.
extern bool DispatchWithoutIndex;

// Keywords indexed by their first two bytes (a one-byte keyword by its
// byte): one scan of a line looks, at each of its positions, only at the
// keywords that begin with the two bytes there, so the rows found are
// exactly those whose keyword strstr finds anywhere in the line, inside
// other words and literals too. The rows and their keywords must outlive
// the index (the tables are static); a row with a null keyword ends them.
class KeywordIndex {
public:
    template <typename Row>
    KeywordIndex(const Row* rows, size_t count, const char* const Row::*keyword) {
        std::vector<const char*> keywords;
        for (size_t row = 0; row < count && rows[row].*keyword; ++row) keywords.push_back(rows[row].*keyword);
        Build(std::move(keywords));
    }
    KeywordIndex(const char* const* keywords, size_t count) {
        std::vector<const char*> list;
        for (size_t row = 0; row < count && keywords[row]; ++row) list.push_back(keywords[row]);
        Build(std::move(list));
    }

    // Runs visit(row) for each row whose keyword occurs in line, in row order.
    template <typename Visit>
    void ForEachRowIn(const char* line, Visit visit) const;
    // Sets in found, which comes zeroed with a bit for each row, the bits of
    // the rows whose keyword occurs in line.
    void FindRows(const char* line, uint64_t* found) const;

private:
    static constexpr size_t MaxIndexedRows = 4096;
    // Rows whose bits ForEachRowIn keeps on the stack.
    static constexpr size_t StackRows = 1024;
    // A two-byte start hashes to one of PairHashes bits; most positions of
    // a line meet a clear bit and are passed over.
    static constexpr size_t PairHashes = 4096;
    // A bucket per hash: a candidate start is compared with the keywords of
    // its own hash only.
    static constexpr size_t Buckets = PairHashes;
    static size_t PairHashOf(unsigned char first, unsigned char second) { return (first * 64u + second) % PairHashes; }
    // A keyword of two bytes or more, in its start's bucket.
    struct PairRow {
        uint16_t row;
        unsigned char first;
        unsigned char second;
        uint32_t length;
        const char* text;
    };
    void Build(std::vector<const char*> keywords);
    // Sets the bit of each row found in line in found, which comes zeroed;
    // false for a list too long to index, which is then searched row by row.
    bool MarkRows(const char* line, uint64_t* found) const;

    std::vector<const char*> keywords_;
    std::vector<uint16_t> emptyRows_;  // "" occurs in every line
    std::vector<std::pair<unsigned char, uint16_t>> oneByteRows_;
    uint64_t pairHashes_[PairHashes / 64] = {};  // the starts of the longer ones
    uint16_t bucketStart_[Buckets + 1] = {};     // pairRows_ by start, in row order
    std::vector<PairRow> pairRows_;
};

template <typename Visit>
void KeywordIndex::ForEachRowIn(const char* line, Visit visit) const {
    if (DispatchWithoutIndex || keywords_.size() > StackRows) {
        for (size_t row = 0; row < keywords_.size(); ++row) {
            if (std::strstr(line, keywords_[row])) visit(row);
        }
        return;
    }
    uint64_t found[StackRows / 64] = {};
    MarkRows(line, found);
    for (size_t word = 0; word * 64 < keywords_.size(); ++word) {
        for (uint64_t bits = found[word]; bits; bits &= bits - 1) {
            visit(word * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
        }
    }
}

// The tests of a dispatch table in a KeywordIndex.
class DispatchIndex {
public:
    DispatchIndex(const DispatchEntry* entries, size_t count)
        : entries_(entries), tests_(entries, count, &DispatchEntry::test) {}
    template <size_t N>
    explicit DispatchIndex(const DispatchEntry (&entries)[N]) : DispatchIndex(entries, N) {}

    const DispatchEntry* Entries() const { return entries_; }
    // Runs visit(row) for each row whose test occurs in line, in table order.
    template <typename Visit>
    void ForEachRowIn(const char* line, Visit visit) const {
        tests_.ForEachRowIn(line, visit);
    }

private:
    const DispatchEntry* entries_;
    KeywordIndex tests_;
};

// The same as RunDispatchTable over the index's table.
char* RunDispatchTable(const char* line, const DispatchIndex& index);

// Dispatch tables that the chain runs one after the other on what is mostly
// the same line (the command lists, the function groups), searched by one
// index: the rows found in a line are kept until another line comes
// (compared byte for byte), so a line that passes through unchanged is
// scanned once for all of them, not once per table. Run gives what
// RunDispatchTable gives over the table. The translation runs on one thread,
// so the kept rows are not guarded.
class DispatchFamily {
public:
    struct Table {
        const DispatchEntry* entries;
        size_t count;  // rows, or up to a null test
    };
    explicit DispatchFamily(const std::vector<Table>& tables);

    // The table's place in the family, or -1 for a table not in it.
    int32_t Find(const DispatchEntry* entries, size_t count) const;
    char* Run(const char* line, size_t table) const;
    // Whether Run would find none of the table's rows in line, and so give
    // back a copy of it.
    bool FindsNothing(const char* line, size_t table) const;

private:
    // The rows found in line, kept until another line comes.
    const uint64_t* RowsIn(const char* line) const;
    // Calls visit(row) for each row of the table whose bit is set in rows.
    template <typename Visit>
    void ForEachTableRow(const uint64_t* rows, size_t table, Visit visit) const;

    std::vector<Table> tables_;
    std::vector<size_t> starts_;       // table t: rows_[starts_[t], starts_[t + 1])
    std::vector<DispatchEntry> rows_;  // every table's rows, one after the other
    KeywordIndex tests_;
    mutable std::string keptLine_;
    mutable std::vector<uint64_t> keptRows_;
    mutable bool kept_ = false;
};

// Runs round on text again while each round lowers the number of token in
// it and some are left: a round that takes none away must not loop for ever.
// round (bool(HeapString&)) rewrites one occurrence and returns false when
// it found none to rewrite.
template <typename Round>
void RewriteUntilCountStopsFalling(HeapString& text, const char* token, Round round) {
    int remaining = CountOccurrences(text.get(), token);
    while (round(text)) {
        const int now = CountOccurrences(text.get(), token);
        if (now == 0 || now >= remaining) break;
        remaining = now;
    }
}

// "," and ";" separate the arguments of a call, and so does a line break.
bool IsArgumentSeparator(char c);

// Cuts the arguments of the call whose text starts at call (callLength bytes
// up to and including its "(") into arguments[0 .. argumentCount - 1]
// (views into text) and returns where the rest of the line starts, behind
// the call's ")". Once
// the ")" or the end of the line is reached the remaining arguments are
// empty: a call with too few arguments must not swallow the text behind it.
size_t CutCallArguments(const std::string& text, size_t call, size_t callLength, int32_t argumentCount,
                        std::vector<std::string_view>& arguments);
size_t CutCallArguments(const std::string& text, size_t call, size_t callLength, int32_t argumentCount,
                        std::string_view* arguments);

// The first position from position on that is no blank (text.size() when none)
size_t SkipBlanks(const std::string& text, size_t position);

// Whether the four bytes in front of at are "def " in any letter case: a DEF
// line defines the name behind it rather than calling it.
bool FollowsDefKeyword(const std::string& text, size_t at);

// Member accessors: "_SM(" and "_MM(" read a string or memory member of a
// structure, "_SMI(" and "_MMI(" one at a fixed offset.
bool StartsWithMemberAccessor(std::string_view text);
// Whether an accessor with a ")" behind it stands anywhere in text.
bool ContainsMemberAccessor(const char* text);

// Whether an operand may hold a floating-point number, by its C++ or by its
// XProfan text: a float variable, element, member, literal or system
// variable, a conversion to double, or a call of a function that gives one
// (as the run-time library or as the source names it). Where C++ takes only
// integers ("<<", "&", "|", "^") such an operand is converted with "_L(", as
// XProfan takes a float there as an integer.
bool MayHoldFloat(std::string_view text);
