/*
 * Translates a statement by running the rows of dispatch tables whose keywords occur in it, and
 * holds the text tests that translators share. KeywordIndex finds those rows in one scan.
 * DispatchFamily joins several tables under one such index and keeps the last line's result, so
 * its FindsNothing and Run can share a scan. Rows are always chosen from the line as it came in,
 * while each translator works on the result of the one before. The rest cuts call arguments into
 * views of the text, recognizes member accessors and decides whether an operand may be a float.
 */
#include "translators/translator_helpers.h"

#include <algorithm>
#include <cstring>

#include "engine/byte_set.h"
#include "engine/regexp.h"
#include "engine/scanners.h"

// With rows 0 and 2 matching, the result is translate2(translate0(copy)). The translator returns
// before Reset replaces the string it was reading, and Release hands the last string to the
// caller, who then owns it.
char* RunDispatchTable(const char* line, const DispatchEntry* entries, size_t count) {
    HeapString work(CopyString(line, 4));
    for (size_t i = 0; i < count && entries[i].test; ++i) {
        if (std::strstr(line, entries[i].test)) work.Reset(entries[i].translate(work.get()));
    }
    return work.Release();
}

// Sorts the keywords by length into three stores: empty, one byte, and longer. The row numbers
// stored are positions in keywords_, which is filled first because the searches without the index
// need it even when the list is too long and nothing else is built.
void KeywordIndex::Build(std::vector<const char*> keywords) {
    keywords_ = std::move(keywords);
    if (keywords_.size() > MaxIndexedRows) return;
    std::vector<std::vector<PairRow>> buckets(Buckets);
    for (size_t row = 0; row < keywords_.size(); ++row) {
        const char* keyword = keywords_[row];
        const size_t length = std::strlen(keyword);
        const auto id = static_cast<uint16_t>(row);
        const auto first = static_cast<unsigned char>(keyword[0]);
        if (length == 0) {
            emptyRows_.push_back(id);
        } else if (length == 1) {
            oneByteRows_.emplace_back(first, id);
        } else {
            const auto second = static_cast<unsigned char>(keyword[1]);
            const size_t hash = PairHashOf(first, second);
            // The filter has one bit for each hash. "ab" gives (97 * 64 + 98) % 4096 = 2210, so
            // bit 34 of word 34. Other pairs share that bit, such as b followed by a double quote
            // (98 * 64 + 34), so a set bit only makes a position worth a closer look.
            pairHashes_[hash / 64] |= uint64_t{1} << (hash % 64);
            buckets[hash % Buckets].push_back({id, first, second, static_cast<uint32_t>(length), keyword});
        }
    }
    // Lays the buckets end to end in one array: bucket b is pairRows_[bucketStart_[b]] up to, but
    // without, bucketStart_[b + 1]. The extra last entry closes the last bucket. The offsets fit
    // 16 bits because at most MaxIndexedRows rows get this far.
    for (size_t bucket = 0; bucket < Buckets; ++bucket) {
        bucketStart_[bucket] = static_cast<uint16_t>(pairRows_.size());
        pairRows_.insert(pairRows_.end(), buckets[bucket].begin(), buckets[bucket].end());
    }
    bucketStart_[Buckets] = static_cast<uint16_t>(pairRows_.size());
}

// When it returns false, found is untouched and the caller has to search by itself. Bits are only
// ever set, so a keyword that occurs twice in the line marks its row once, and the order of the
// hits does not matter.
bool KeywordIndex::MarkRows(const char* line, uint64_t* found) const {
    if (keywords_.size() > MaxIndexedRows) return false;
    const auto mark = [found](size_t row) { found[row / 64] |= uint64_t{1} << (row % 64); };
    for (uint16_t row : emptyRows_) mark(row);
    const auto* text = reinterpret_cast<const unsigned char*>(line);
    const size_t length = std::strlen(line);
    if (!oneByteRows_.empty()) {
        ByteSet present;
        for (size_t at = 0; at < length; ++at) present.Add(text[at]);
        for (const auto& [byte, row] : oneByteRows_) {
            if (present.Has(byte)) mark(row);
        }
    }
    // Per 64 positions: first the positions whose start is in the filter,
    // without a branch per position (the filter's answer is too random to
    // predict), then the few it leaves.
    for (size_t base = 0; base < length; base += 64) {
        const size_t end = std::min(length, base + 64);
        uint64_t candidates = 0;
        for (size_t at = base; at < end; ++at) {
            // The pair at the last position ends in the NUL. It may hit the filter by a shared
            // hash, but the room test below then turns it down, since every key here is at least
            // two bytes long.
            const size_t hash = PairHashOf(text[at], text[at + 1]);  // text[length] is the NUL
            candidates |= ((pairHashes_[hash / 64] >> (hash % 64)) & 1) << (at - base);
        }
        // Takes the lowest set bit each time and clears it: 0b10100 gives base + 2, then base + 4.
        for (; candidates; candidates &= candidates - 1) {
            const size_t at = base + static_cast<size_t>(__builtin_ctzll(candidates));
            const unsigned char first = text[at];
            const unsigned char second = text[at + 1];
            const size_t bucket = PairHashOf(first, second) % Buckets;
            const size_t room = length - at;  // the keyword must end inside the line
            for (size_t k = bucketStart_[bucket]; k < bucketStart_[bucket + 1]; ++k) {
                const PairRow& key = pairRows_[k];
                // Both bytes are compared again because different pairs can share a bucket. The
                // length test comes before the byte loop so that the loop cannot read past the end
                // of the line: in "abc" at position 1 the room is 2, and a key of three bytes is
                // dropped.
                if (key.first != first || key.second != second || key.length > room) continue;
                size_t i = 2;
                while (i < key.length && text[at + i] == static_cast<unsigned char>(key.text[i])) ++i;
                if (i == key.length) mark(key.row);
            }
        }
    }
    return true;
}

// MarkRows is not called at all while DispatchWithoutIndex is set. Either way the bits are added
// to what found already holds, so a caller who reuses the array must clear it first.
void KeywordIndex::FindRows(const char* line, uint64_t* found) const {
    if (DispatchWithoutIndex || !MarkRows(line, found)) {
        for (size_t row = 0; row < keywords_.size(); ++row) {
            if (std::strstr(line, keywords_[row])) found[row / 64] |= uint64_t{1} << (row % 64);
        }
    }
}

bool DispatchWithoutIndex = false;

char* RunDispatchTable(const char* line, const DispatchIndex& index) {
    HeapString work(CopyString(line, 4));
    const DispatchEntry* entries = index.Entries();
    index.ForEachRowIn(line, [&](size_t row) { work.Reset(entries[row].translate(work.get())); });
    return work.Release();
}

namespace {

// Copies each table's rows up to its null test and notes where each begins, with the total as a
// closing entry: tables of 3 and 5 rows give starts 0, 3, 8. No null test gets into the joined
// list, so the index built over it does not stop early and its row numbers match rows_.
std::vector<DispatchEntry> RowsOf(const std::vector<DispatchFamily::Table>& tables, std::vector<size_t>& starts) {
    std::vector<DispatchEntry> rows;
    for (const DispatchFamily::Table& table : tables) {
        starts.push_back(rows.size());
        for (size_t row = 0; row < table.count && table.entries[row].test; ++row) rows.push_back(table.entries[row]);
    }
    starts.push_back(rows.size());
    return rows;
}

}  // namespace

// The order in which the class declares its members matters: RowsOf fills starts_ while rows_ is
// being initialized, so starts_ has to be declared before rows_, and rows_ before tests_, which
// reads it. keptRows_ gets one bit per row, rounded up to whole words: 70 rows take 2.
DispatchFamily::DispatchFamily(const std::vector<Table>& tables)
    : tables_(tables),
      rows_(RowsOf(tables, starts_)),
      tests_(rows_.data(), rows_.size(), &DispatchEntry::test),
      keptRows_((rows_.size() + 63) / 64) {}

// A table is known by its address and by the count it was registered with, not by the rows in
// front of its null test. The same array with another count is not found.
int32_t DispatchFamily::Find(const DispatchEntry* entries, size_t count) const {
    for (size_t t = 0; t < tables_.size(); ++t) {
        if (tables_[t].entries == entries && tables_[t].count == count) return static_cast<int32_t>(t);
    }
    return -1;
}

// The pointer stays the same, but its contents change as soon as a different line is asked for, so
// a caller must finish reading the bits before anything else can search this family.
const uint64_t* DispatchFamily::RowsIn(const char* line) const {
    // kept_ is needed beside the comparison: before the first scan keptLine_ is empty and would
    // pass for an empty line already searched.
    if (!kept_ || keptLine_ != line) {
        std::fill(keptRows_.begin(), keptRows_.end(), 0);
        tests_.FindRows(line, keptRows_.data());
        keptLine_ = line;
        kept_ = true;
    }
    return keptRows_.data();
}

// Cuts the table's range out of the shared bit array by masking its first and last word. For rows
// 60 to 69, word 0 keeps bits 60 to 63 and word 1 keeps its low 6 bits. When end is a multiple of
// 64 the second mask is not applied, as end % 64 would be 0 and would clear the whole word. Rows
// come in ascending order, which is table order.
template <typename Visit>
void DispatchFamily::ForEachTableRow(const uint64_t* rows, size_t table, Visit visit) const {
    const size_t first = starts_[table];
    const size_t end = starts_[table + 1];
    for (size_t word = first / 64; word * 64 < end; ++word) {
        uint64_t bits = rows[word];
        if (word == first / 64) bits &= ~uint64_t{0} << (first % 64);
        if ((word + 1) * 64 > end) bits &= (uint64_t{1} << (end % 64)) - 1;
        for (; bits; bits &= bits - 1) visit(word * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
    }
}

// The scan made here is kept, so a Run on the same line right after it does not search again.
bool DispatchFamily::FindsNothing(const char* line, size_t table) const {
    // FindRows searches row by row itself while DispatchWithoutIndex is set.
    bool nothing = true;
    ForEachTableRow(RowsIn(line), table, [&](size_t) { nothing = false; });
    return nothing;
}

// Row numbers count over the whole family, so they index rows_ directly. Only the search without
// the index goes back to the table as it was registered.
char* DispatchFamily::Run(const char* line, size_t table) const {
    if (DispatchWithoutIndex) return RunDispatchTable(line, tables_[table].entries, tables_[table].count);
    // The rows are taken before any runs: a translator may translate a
    // line of its own through the chain, which keeps that line's rows.
    // Most lines hold a few of a table's keywords at most: their rows stay
    // on the stack, more go to the heap.
    constexpr size_t StackFound = 16;
    size_t stackFound[StackFound];
    std::vector<size_t> heapFound;
    size_t foundCount = 0;
    ForEachTableRow(RowsIn(line), table, [&](size_t row) {
        if (foundCount < StackFound) {
            stackFound[foundCount] = row;
        } else {
            // The 17th row moves the 16 on the stack to the heap, which from then on holds the
            // full list in order; the stack copy is no longer read.
            if (heapFound.empty()) heapFound.assign(stackFound, stackFound + StackFound);
            heapFound.push_back(row);
        }
        ++foundCount;
    });
    const size_t* found = foundCount <= StackFound ? stackFound : heapFound.data();
    HeapString work(CopyString(line, 4));
    for (size_t i = 0; i < foundCount; ++i) work.Reset(rows_[found[i]].translate(work.get()));
    return work.Release();
}

bool IsArgumentSeparator(char c) { return c == ',' || c == ';' || c == '\n'; }

// In "f(a,b)" with call 0 and callLength 2, the views are "a" and "b" and the result is 6. Asked
// for three arguments, the third is empty and the result is still 6, because end stays on the ")".
// The views point into text, so text must not change while they are in use.
size_t CutCallArguments(const std::string& text, size_t call, size_t callLength, int32_t argumentCount,
                        std::string_view* arguments) {
    const char* start = text.c_str();
    size_t end = call + callLength;
    bool open = true;
    for (int32_t i = 0; i < argumentCount; ++i) {
        if (!open) {
            arguments[i] = std::string_view();
            continue;
        }
        size_t position = end;
        if (i > 0) ++position;  // over the separator
        const size_t length = static_cast<size_t>(GetArgumentLength(start + position, 0));
        arguments[i] = std::string_view(start + position, length);
        end = position + length;
        open = IsArgumentSeparator(start[end]);
    }
    // At the end of the line there is no bracket to step over, so the result never goes beyond
    // text.size().
    return start[end] == '\0' ? end : end + 1;
}

size_t CutCallArguments(const std::string& text, size_t call, size_t callLength, int32_t argumentCount,
                        std::vector<std::string_view>& arguments) {
    // The vector only grows, so one vector can serve many calls. Its size is therefore not the
    // argument count, and entries from argumentCount on may still hold views from an earlier call.
    if (arguments.size() < static_cast<size_t>(argumentCount)) arguments.resize(argumentCount);
    return CutCallArguments(text, call, callLength, argumentCount, arguments.data());
}

size_t SkipBlanks(const std::string& text, size_t position) {
    while (position < text.size() && IsBlank(static_cast<unsigned char>(text[position]))) ++position;
    return position;
}

// The test on at comes first, since at - 4 would otherwise point in front of the text.
bool FollowsDefKeyword(const std::string& text, size_t at) {
    return at >= 4 && StartsWithNoCase(text.c_str() + at - 4, "def ");
}

// The bracket belongs to each head, so "_SM(" does not cover "_SMI(" and both forms have to be
// listed.
bool StartsWithMemberAccessor(std::string_view text) {
    return StartsWith(text, "_SMI(") || StartsWith(text, "_MMI(") || StartsWith(text, "_SM(") ||
           StartsWith(text, "_MM(");
}

// Whatever the expression matches begins with "_SM" or "_MM", so the quick search cannot lose a
// match. A change to the expression's head has to be made in that search too.
bool ContainsMemberAccessor(const char* text) {
    // Compiled once: the test runs on most statements.
    static RegExpProgram* const Accessor = CompileRegExp("_[SM]M[I]?\\(.*\\)");
    // Most texts hold no accessor's head at all, and the expression costs
    // far more than a search for it: a long operand asked for each operator.
    if (!std::strstr(text, "_SM") && !std::strstr(text, "_MM")) return false;
    return MatchCompiledRegExp(text, Accessor);
}

namespace {

// The names that begin a float wherever they stand: the member accessors
// and conversions of the run-time library.
const char* const FloatAccessors[] = {"_DM(", "_DMI(", "_D(", "p_ToDouble(", "p_DoubleParam("};

// The calls that give a float, as the run-time library and as XProfan name
// them; compared without regard to case.
// clang-format off
const char* const FloatCalls[] = {
    "abs(",      "arctan(",    "cos(",   "cot(",   "diskfree(", "disksize(", "double(",  "exp(",
    "float(",    "lg(",        "ln(",    "log(",   "pi(",       "pow(",      "random()", "rnd()",
    "range(",    "readfloat(", "round(", "sin(",   "single(",   "sqr(",      "sqrt(",    "tan(",
    "val(",      "value(",     "div(",
};
// clang-format on

// The calls and casts whose value is an integer whatever they hold.
const char* const IntegerCalls[] = {"_L(", "Shr(", "int(", "(int)("};

bool IsPlainNameByte(char c) { return IsIdentifierByte(static_cast<unsigned char>(c), NameKind::Plain); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number that begins at at has decimals or an exponent; *end receives
// where it ends.
bool IsFloatLiteral(std::string_view text, size_t at, size_t* end) {
    size_t i = at;
    // Hexadecimal is settled first, or the e in "0x1e5" would be read as an exponent.
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        i += 2;
        while (i < text.size() && IsPlainNameByte(text[i])) ++i;
        *end = i;
        return false;
    }
    bool floating = false;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // A digit has to follow the point: "3.5" is a float, "3." is not.
    if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
        floating = true;
        for (++i; i < text.size() && IsDigit(text[i]);) ++i;
    }
    // The letter alone is not enough, a digit must follow it or its sign: "1e5" and "2e-3" are
    // floats, "12eggs" is not.
    if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t digits = i + 1;
        if (text[digits] == '-' || text[digits] == '+') ++digits;
        if (digits < text.size() && IsDigit(text[digits])) floating = true;
    }
    while (i < text.size() && IsPlainNameByte(text[i])) ++i;
    *end = i;
    return floating;
}

// Behind the bracket that the call or cast beginning at at opens last, or
// the end of text when it is not closed.
size_t BehindCall(std::string_view text, size_t at, size_t headLength) {
    // Starts on the head's last byte, its "(", which brings depth to 1; for "(int)(" the cast's
    // own brackets are thus not counted. In "int(a(b))+1" depth goes 1, 2, 1, 0 and the result is
    // 9, the place of the "+".
    int depth = 0;
    for (size_t i = at + headLength - 1; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

}  // namespace

// Goes through the text name by name and stops at the first sign of a float. Integer calls are
// passed over with all they hold, so "_L(dX)+1" gives false while "dX+1" gives true. The arguments
// of other calls are searched as well.
bool MayHoldFloat(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        // Names are tested only where they begin, so the d inside another name does not count as a
        // float variable.
        const bool nameStart = i == 0 || !IsPlainNameByte(text[i - 1]);
        if (nameStart) {
            bool integer = false;
            for (const char* call : IntegerCalls) {
                if (StartsWith(rest, call)) {
                    i = BehindCall(text, i, std::strlen(call));
                    integer = true;
                    break;
                }
            }
            if (integer) continue;
        }
        const char c = text[i];
        if (!IsPlainNameByte(c)) {
            if (c == '(' && StartsWith(rest, "(double*)")) return true;
            // Catches ".5". The point in "3.5" is not met here, because the literal is read as a
            // whole from its first digit.
            if (c == '.' && nameStart && i + 1 < text.size() && IsDigit(text[i + 1])) return true;
            ++i;
            continue;
        }
        if (!nameStart) {
            ++i;
            continue;
        }
        if (IsDigit(c)) {
            size_t end = i;
            if (IsFloatLiteral(text, i, &end)) return true;
            i = end;
            continue;
        }
        // A float variable or array ("dValue", "dAValues", "d_x"), system
        // variable ("g_dInput") or DEF constant ("D_HALF").
        if (c == 'd' && rest.size() > 1 && ((rest[1] >= 'A' && rest[1] <= 'Z') || rest[1] == '_')) return true;
        if (StartsWith(rest, "g_d") || StartsWith(rest, "D_")) return true;
        for (const char* accessor : FloatAccessors) {
            if (StartsWith(rest, accessor)) return true;
        }
        for (const char* call : FloatCalls) {
            // The bracket is part of what is compared, so a variable that merely begins like a
            // function is not taken for one. "rnd()" counts only with empty brackets; for "rnd(6)"
            // the search goes on into the argument.
            if (StartsWithNoCase(rest, call)) return true;
        }
        while (i < text.size() && IsPlainNameByte(text[i])) ++i;
    }
    return false;
}
