#include "engine/string_protection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/command_line.h"
#include "engine/byte_set.h"
#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/regexp.h"
#include "engine/scanners.h"
#include "engine/settings.h"
#include "engine/text_predicates.h"

RegExpProgram* StringLiteralRegexp = nullptr;
RegExpProgram* TextBeforeQuoteRegexp = nullptr;

// A quote, any bytes but a quote, a quote.
const char StringLiteralPattern[] = "\"[^\"]*\"";
// Text that runs on to a further quote without an operator or separator in
// between (inside the brackets the backslash is an ordinary byte).
const char TextBeforeQuotePattern[] = "([^\\(\\+\\*\\^/=,';:<>\xFA-]|:\\\\+)+\"";

StringSubstitutionList* CurrentStringList = nullptr;

void CompileStringRegexps() {
    if (!StringLiteralRegexp) StringLiteralRegexp = CompileRegExp(StringLiteralPattern);
    if (!TextBeforeQuoteRegexp) TextBeforeQuoteRegexp = CompileRegExp(TextBeforeQuotePattern);
}

void FreeStringRegexps() {
    if (StringLiteralRegexp) FreeRegExp(StringLiteralRegexp);
    if (TextBeforeQuoteRegexp) FreeRegExp(TextBeforeQuoteRegexp);
    StringLiteralRegexp = nullptr;
    TextBeforeQuoteRegexp = nullptr;
}

namespace {

size_t CountByte(const char* text, char byte) {
    size_t count = 0;
    for (; *text; ++text) {
        if (*text == byte) ++count;
    }
    return count;
}

// The bytes that end a run of TextBeforeQuotePattern (its bracket).
bool IsTextBeforeQuoteSeparator(char c) {
    static const ByteSet Separators("\\(+*^/=,';:<>\xFA-");
    return c == '\0' || Separators.Has(static_cast<unsigned char>(c));
}

// What StringLiteralPattern and TextBeforeQuotePattern say about a line, for
// every position at once, so that SubstituteStrings replaces the literals in
// one scan from the left (running the patterns from the line start again for
// every literal made a statement of many literals quadratic). The scan never
// changes the line behind the literal it works on, so what these tables say
// about the rest of the line holds for the whole scan.
//
// An "item" of TextBeforeQuotePattern is a byte that is no separator (a quote
// too), or ":" with all the backslashes behind it; a match is one or more
// items and a quote.
class LiteralScan {
public:
    explicit LiteralScan(const std::string& line) { Build(line); }
    LiteralScan(const LiteralScan&) = delete;
    LiteralScan& operator=(const LiteralScan&) = delete;
    void Build(const std::string& line) {
        text = &line;
        size = line.size();
        // The six position tables in one block: a block each was most of
        // the cost on a short line.
        const size_t rows = size + 2;
        storage.assign(6 * rows, size);
        nextQuote = storage.data();
        quotesFrom = nextQuote + rows;
        nextApostrophe = quotesFrom + rows;
        nextDoubleSlash = nextApostrophe + rows;
        nextMatch = nextDoubleSlash + rows;
        nextGoodQuote = nextMatch + rows;
        std::fill(quotesFrom, quotesFrom + rows, 0);
        matchAt.assign(rows, 0);
        for (size_t i = size; i-- > 0;) {
            const char c = line[i];
            nextQuote[i] = c == '"' ? i : nextQuote[i + 1];
            quotesFrom[i] = quotesFrom[i + 1] + (c == '"');
            nextApostrophe[i] = c == '\'' ? i : nextApostrophe[i + 1];
            nextDoubleSlash[i] = c == '/' && line[i + 1] == '/' ? i : nextDoubleSlash[i + 1];
            size_t itemEnd = i;
            if (!IsTextBeforeQuoteSeparator(c)) {
                itemEnd = i + 1;
            } else if (c == ':' && line[i + 1] == '\\') {
                itemEnd = i + 1;
                while (itemEnd < size && line[itemEnd] == '\\') ++itemEnd;
            }
            matchAt[i] = itemEnd > i && itemEnd < size && (line[itemEnd] == '"' || matchAt[itemEnd]);
            nextMatch[i] = matchAt[i] ? i : nextMatch[i + 1];
            nextGoodQuote[i] = c == '"' && ItemEndsAt(i) ? i : nextGoodQuote[i + 1];
        }
    }

    const std::string* text = nullptr;
    size_t size = 0;
    size_t* nextQuote = nullptr;   // first quote at or behind i, or size
    size_t* quotesFrom = nullptr;  // quotes at or behind i
    size_t* nextApostrophe = nullptr;
    size_t* nextDoubleSlash = nullptr;
    std::vector<char> matchAt;        // a TextBeforeQuotePattern match starts at i
    size_t* nextMatch = nullptr;      // leftmost such start at or behind i, or size
    size_t* nextGoodQuote = nullptr;  // first quote at or behind i that an item ends at

private:
    bool ItemEndsAt(size_t quote) const {
        if (quote == 0) return false;
        const std::string& line = *text;
        if (!IsTextBeforeQuoteSeparator(line[quote - 1])) return true;
        size_t at = quote;
        while (at > 0 && line[at - 1] == '\\') --at;
        return at < quote && at > 0 && line[at - 1] == ':';
    }

    std::vector<size_t> storage;
};

// Whether the lone quote behind a literal stands in a comment (an apostrophe
// or "//" comment whose text does not end like code), so that the literal
// ends where it seemed to instead of running on to that quote.
bool LoneQuoteIsInComment(const LiteralScan& scan, size_t after) {
    if (scan.nextMatch[after] <= after) return false;
    size_t comment = scan.nextApostrophe[after];
    size_t commentLength = 1;
    if (comment == scan.size) {
        comment = scan.nextDoubleSlash[after];
        commentLength = 2;
    }
    if (comment == scan.size) return false;
    if (scan.nextApostrophe[comment + commentLength] != scan.size) return false;
    const size_t quote = scan.nextQuote[after];
    if (quote == scan.size || quote <= comment) return false;

    size_t tailEnd = scan.size;
    const std::string& text = *scan.text;
    while (tailEnd > comment + commentLength && IsBlank(text[tailEnd - 1])) --tailEnd;
    if (tailEnd <= comment + commentLength) return false;
    const char last = text[tailEnd - 1];
    return last != '"' && last != ')';
}

// Whether the text from after up to the next quote is a word operator with
// blanks around it ('"a" And "b"'), also behind the brackets of the calls
// the literal ends ('Upper$("a") Or "b"'): the quote at after - 1 then
// closes its literal and the next one opens another, though no separator
// stands between.
bool WordOperatorRunsToQuote(const LiteralScan& scan, size_t after) {
    static const char* const WordOperators[] = {"and", "or", "xor", "mod"};
    const std::string& text = *scan.text;
    const size_t quote = scan.nextQuote[after];
    if (quote == scan.size) return false;
    size_t start = after;
    while (start < quote && (IsBlank(text[start]) || text[start] == ')')) ++start;
    if (start > after && !IsBlank(text[start - 1])) return false;
    size_t end = quote;
    while (end > start && IsBlank(text[end - 1])) --end;
    if (start == after || end == quote || start == end) return false;
    const std::string_view word(text.data() + start, end - start);
    for (const char* op : WordOperators) {
        if (word.size() == std::strlen(op) && StartsWithNoCase(word, op)) return true;
    }
    return false;
}

std::string Placeholder(int number) {
    return std::string(StringPlaceholderOpen) + std::to_string(number) + StringPlaceholderClose;
}

}  // namespace

// The work text is always done + pending + text from rest on: done holds the
// text in front of the literal being read, with placeholders and without
// quotes; pending the literal read so far, its inner quote hidden, once the
// quote that seemed to close it turned out to be an inner one. A pending
// literal that took in a touching one keeps that one's quotes, and the next
// round matches up to them: then text becomes the whole work text and is
// scanned afresh (done stays its prefix).
char* SubstituteStrings(const char* line, StringSubstitutionList* list, bool checkComment) {
    if (!StringLiteralRegexp || !TextBeforeQuoteRegexp) CompileStringRegexps();
    const size_t plannedSize = std::strlen(line) + 8 * CountByte(line, '"') + 24;
    std::string text(line);
    if (!std::strchr(line, '"')) return MakeHeapString(text, plannedSize - text.size());

    LiteralScan scan(text);
    size_t size = text.size();
    std::string done;
    std::string pending;
    bool pendingOpen = false;
    size_t pendingStart = 0;  // the opening quote of the pending literal
    size_t rest = 0;
    int counter = 0;
    for (;;) {
        // The leftmost literal: from the first quote of the work text to the next.
        size_t close;
        bool anyTextBeforeQuote;
        if (pendingOpen) {
            close = scan.nextQuote[rest];
            if (close == size) break;
            // The pending literal's opening quote, or a quote of the rest
            // whose byte in front is unchanged: the one right at rest follows
            // the hidden quote, which no item ends at.
            anyTextBeforeQuote =
                scan.nextGoodQuote[pendingStart] == pendingStart || scan.nextGoodQuote[rest + 1] < size;
        } else {
            const size_t open = scan.nextQuote[rest];
            if (open == size) break;
            close = scan.nextQuote[open + 1];
            if (close == size) break;
            // A quote right at rest follows a placeholder, which ends an
            // item just as the quote it replaced did.
            anyTextBeforeQuote = scan.nextGoodQuote[rest] < size;
            done.append(text, rest, open - rest);
            pending.clear();
            pendingStart = open;
            rest = open;
        }
        size_t after = close + 1;

        bool embedded = false;
        if (anyTextBeforeQuote) {
            while (after < size) {
                if (!scan.matchAt[after] && scan.quotesFrom[after] != 1) break;
                if (text[after] == '"') {
                    // Two literals touch ('"ab""cd"'): they form one.
                    const size_t next = scan.nextQuote[after + 1];
                    if (next < size) {
                        after = next + 1;
                        continue;
                    }
                    embedded = true;
                } else if (text[after] != '\'' && !WordOperatorRunsToQuote(scan, after)) {
                    embedded = true;
                }
                break;
            }
        }
        if (embedded && checkComment && LoneQuoteIsInComment(scan, after)) embedded = false;

        if (embedded) {
            // The closing quote is an inner one: hide it, and the next round
            // reads the literal on up to the following quote.
            pending.append(text, rest, after - 1 - rest);
            pending += EmbeddedQuoteMarker;
            pendingOpen = true;
            if (pending.find('"', 1) != std::string::npos) {
                std::string work = done + pending;
                work.append(text, after, std::string::npos);
                text.swap(work);
                scan.Build(text);
                size = text.size();
                rest = done.size();
                pending.clear();
                pendingOpen = false;
                continue;
            }
        } else {
            pending.append(text, rest, after - rest);
            const std::string placeholder = Placeholder(++counter);
            if (list) list->Append(MakeHeapString(placeholder + "\xFF" + pending, 4));
            done += placeholder;
            pending.clear();
            pendingOpen = false;
        }
        rest = after;
    }
    std::string work = done + pending;
    work.append(text, rest, std::string::npos);
    size_t spare = plannedSize > work.size() + 24 ? plannedSize : work.size() + 24;
    return MakeHeapString(work, spare - work.size());
}

namespace {

std::string EscapeMarker(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "\xFC#%03d\xFD", number);
    return text;
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The XProfan escapes of a literal's text written as C++ escapes.
void TranslateEscapes(std::string& inner) {
    // Every token below but the last holds a quote, a backslash or the
    // markers' lead byte; most literals hold none of them.
    if (inner.find_first_of("\"\\\xFC") == std::string::npos) {
        ReplaceEveryIn(inner, "//", ProtectedDoubleSlash);
        return;
    }
    const bool newEscapes = UseNewEscapes != 0;
    // A quote of the literal goes straight to its protected form, so that a
    // backslash written in front of it stays a backslash of its own and the
    // C++ string stays closed ('\"' would be taken apart by the '\\' rule).
    ReplaceEveryIn(inner, "\"", EscapeMarker(11));
    ReplaceEveryIn(inner, "\\\\", EscapeMarker(1));
    ReplaceEveryIn(inner, "\\a", EscapeMarker(2));
    ReplaceEveryIn(inner, "\\t", EscapeMarker(3));
    ReplaceEveryIn(inner, "\\z", EscapeMarker(4));
    ReplaceEveryIn(inner, "\\q", EscapeMarker(5));
    ReplaceEveryIn(inner, "\\n", EscapeMarker(6));
    if (newEscapes) {
        ReplaceEveryIn(inner, "\\r", EscapeMarker(7));
        ReplaceEveryIn(inner, "\\f", EscapeMarker(8));
        ReplaceEveryIn(inner, "\\b", EscapeMarker(9));
        ReplaceEveryIn(inner, "\\x", EscapeMarker(10));
    }
    ReplaceEveryIn(inner, "\\\"", EscapeMarker(11));
    // An unknown escape stays as written, its backslash literal.
    ReplaceEveryIn(inner, "\\", "\\\\");
    ReplaceEveryIn(inner, EscapeMarker(11).c_str(), "\\\"");
    if (newEscapes) {
        ReplaceEveryIn(inner, EscapeMarker(10).c_str(), "\\x");
        ReplaceEveryIn(inner, EscapeMarker(9).c_str(), "\\b");
        ReplaceEveryIn(inner, EscapeMarker(8).c_str(), "\\f");
        ReplaceEveryIn(inner, EscapeMarker(7).c_str(), "\\r");
    }
    ReplaceEveryIn(inner, EscapeMarker(5).c_str(), "\\\"");
    // A NUL before an octal digit is written in full, or C++ would read the
    // digit as part of the escape.
    const std::string nul = EscapeMarker(4);
    for (size_t at = inner.find(nul); at != std::string::npos; at = inner.find(nul, at)) {
        const bool digitFollows = at + nul.size() < inner.size() && IsOctalDigit(inner[at + nul.size()]);
        inner.replace(at, nul.size(), digitFollows ? "\\000" : "\\0");
    }
    ReplaceEveryIn(inner, EscapeMarker(3).c_str(), "\\t");
    ReplaceEveryIn(inner, EscapeMarker(1).c_str(), "\\\\");
    if (newEscapes) {
        ReplaceEveryIn(inner, EscapeMarker(6).c_str(), "\\r\\n");
        ReplaceEveryIn(inner, EscapeMarker(2).c_str(), "\\a");
    } else {
        ReplaceEveryIn(inner, EscapeMarker(6).c_str(), "\\r");
        ReplaceEveryIn(inner, EscapeMarker(2).c_str(), "\\b");
    }
    ReplaceEveryIn(inner, "//", ProtectedDoubleSlash);
}

}  // namespace

size_t CppLiteralLength(const std::string& inner) {
    const size_t slashLength = std::strlen(ProtectedDoubleSlash);
    const size_t quoteLength = std::strlen(EmbeddedQuoteMarker);
    size_t count = 0;
    size_t i = 0;
    while (i < inner.size()) {
        if (inner.compare(i, slashLength, ProtectedDoubleSlash) == 0) {
            count += 2;
            i += slashLength;
            continue;
        }
        if (inner.compare(i, quoteLength, EmbeddedQuoteMarker) == 0) {
            ++count;
            i += quoteLength;
            continue;
        }
        ++count;
        if (inner[i] != '\\' || i + 1 >= inner.size()) {
            ++i;
            continue;
        }
        char kind = inner[i + 1];
        i += 2;
        if (kind == 'x') {
            while (i < inner.size() && IsHexDigit(inner[i])) ++i;
        } else if (IsOctalDigit(kind)) {
            for (int more = 0; more < 2 && i < inner.size() && IsOctalDigit(inner[i]); ++more) ++i;
        }
    }
    return count;
}

namespace {

// The form that stands for a literal of the list (the entry's text behind the FF).
std::string LiteralForm(const char* literalText, bool cppForm, bool escapes) {
    const std::string literal(literalText);
    std::string inner = literal.size() >= 2 ? literal.substr(1, literal.size() - 2) : std::string();

    if (escapes && TheCommandLineOptions.noEscape) {
        // Every backslash doubled, so that the escape translation below
        // writes each one as a literal backslash. The quotes are left to
        // it: escaping them here as well would put backslashes in front
        // of them that then get doubled, and the C++ string would end at
        // the quote.
        ReplaceEveryIn(inner, "\\", "\\\\");
        ReplaceEveryIn(inner, "//", ProtectedDoubleSlash);
    }
    if (escapes) TranslateEscapes(inner);

    if (!cppForm) return "\"" + inner + "\"";
    if (escapes && inner.find("\\0") != std::string::npos) {
        return "_SZ(\"" + inner + "\"," + std::to_string(CppLiteralLength(inner)) + ")";
    }
    return "_S(\"" + inner + "\")";
}

// The length of the placeholder at text[at], or 0 when none begins there.
size_t PlaceholderLength(std::string_view text, size_t at) {
    const std::string_view open(StringPlaceholderOpen), close(StringPlaceholderClose);
    if (text.compare(at, open.size(), open) != 0) return 0;
    size_t end = at + open.size();
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == at + open.size() || text.compare(end, close.size(), close) != 0) return 0;
    return end + close.size() - at;
}

}  // namespace

// The placeholders are replaced in one scan of the text, each by the form of
// the first entry with its key (one replacement run per literal made a
// statement of many literals quadratic); a form is not scanned again.
char* RestoreStringLiterals(const char* text, const StringSubstitutionList* list, bool cppForm, bool escapes) {
    if (!list) return CopyString(text, 32);

    std::unordered_map<std::string_view, const char*> literals;
    for (const PointerListNode<char>* node = list->first; node; node = node->next) {
        const char* entry = node->element;
        const char* separator = std::strchr(entry, '\xFF');
        if (separator) literals.emplace(std::string_view(entry, static_cast<size_t>(separator - entry)), separator + 1);
    }
    const std::string_view source(text);
    std::string out;
    out.reserve(source.size());
    size_t read = 0;
    for (size_t at = source.find(StringPlaceholderOpen); at != std::string_view::npos;
         at = source.find(StringPlaceholderOpen, at)) {
        const size_t length = PlaceholderLength(source, at);
        const auto found = length ? literals.find(source.substr(at, length)) : literals.end();
        if (found == literals.end()) {
            ++at;
            continue;
        }
        out.append(source, read, at - read);
        out += LiteralForm(found->second, cppForm, escapes);
        at += length;
        read = at;
    }
    out.append(source, read, std::string_view::npos);
    char* result = CopyString(out.c_str(), 32);
    // Every entry's round put the inner quotes back in the whole text.
    if (!literals.empty()) result = ReplaceAll(result, EmbeddedQuoteMarker, escapes ? "\\\"" : "\"");
    return result;
}

char* MergeStringCalls(char* result) {
    // Every pattern below holds "_S".
    if (!std::strstr(result, "_S")) return result;
    static const std::string LpString = std::string(LpStringMarker) + "_S(";
    static const std::string LpStringZ = std::string(LpStringMarker) + "_SZ(";
    result = ReplaceAll(result, "_S(_S(", "_S((");
    result = ReplaceAll(result, "_S(_SZ(", "(_SZ(");
    result = ReplaceAll(result, LpString.c_str(), "_LPS(");
    result = ReplaceAll(result, LpStringZ.c_str(), "_LPSZ(");
    return result;
}

namespace {

struct OperatorToken {
    const char* op;
    const char* token;
};

// Two-character operators hidden while the single ones are spaced.
// clang-format off
const OperatorToken TwoCharacterOperators[] = {
    {"||", "\xD4\xD8"}, {"&&", "\xD5\xD8"}, {"+=", "\xD6\xD8"}, {"-=", "\xD7\xD8"},
    {"==", "\xD8\xD8"}, {"<=", "\xD3\xD8"}, {">=", "\xD2\xD8"}, {"!=", "\xD9\xD8"},
    {"++", "\xDA\xD8"}, {"--", "\xDB\xD8"}, {"//", "\xDC\xD8"}, {"/*", "\xDD\xD8"},
    {"*/", "\xDE\xD8"}, {"->", "\xDF\xD8"},
};
// clang-format on

const char* const SpacedOperators[] = {"=", "+", "-", "/", "%", "|", "&", "^"};
const char* const SpacedTwoCharacterOperators[] = {"||", "&&", "+=", "-=", "==", "<=", ">=", "!="};

// Each of SpacedTwoCharacterOperators with a space on either side.
const std::vector<std::string>& SpacedTwoCharacterForms() {
    static const std::vector<std::string> forms = [] {
        std::vector<std::string> list;
        for (const char* op : SpacedTwoCharacterOperators) list.push_back(std::string(" ") + op + " ");
        return list;
    }();
    return forms;
}

// The markers of a run of two to six blanks and the blanks they stand for.
struct BlankRun {
    std::string marker;
    std::string blanks;
};

const std::vector<BlankRun>& BlankRuns() {
    static const std::vector<BlankRun> runs = [] {
        std::vector<BlankRun> list;
        for (char digit = '2'; digit <= '6'; ++digit) {
            list.push_back({std::string(BlankRunOpen) + digit + BlankRunClose, std::string(digit - '0', ' ')});
        }
        return list;
    }();
    return runs;
}

// The commas and SpacedOperators spaced in one pass: a comma gets a space
// behind it, an operator one on either side, and a run of blanks beside
// either goes. Removing such a run never puts another run beside one, so
// this is what removing the blanks around each in turn and then replacing
// each in turn gave, without a new string per operator.
char* SpaceSingleOperators(const char* text) {
    static const ByteSet spaced = [] {
        ByteSet set;
        for (const char* op : SpacedOperators) set.Add(static_cast<unsigned char>(op[0]));
        return set;
    }();
    static const ByteSet besideBlanks = [] {
        ByteSet set = spaced;
        set.Add(',');
        return set;
    }();
    const size_t length = std::strlen(text);
    char* result = AllocateString(3 * length + 32);
    char* out = result;
    size_t at = 0;
    while (at < length) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (IsBlank(c)) {
            size_t end = at;
            while (end < length && IsBlank(text[end])) ++end;
            const bool afterOne = at > 0 && besideBlanks.Has(static_cast<unsigned char>(text[at - 1]));
            const bool beforeOne = end < length && besideBlanks.Has(static_cast<unsigned char>(text[end]));
            if (!afterOne && !beforeOne) {
                std::memcpy(out, text + at, end - at);
                out += end - at;
            }
            at = end;
            continue;
        }
        if (c == ',') {
            *out++ = ',';
            *out++ = ' ';
        } else if (spaced.Has(c)) {
            *out++ = ' ';
            *out++ = static_cast<char>(c);
            *out++ = ' ';
        } else {
            *out++ = static_cast<char>(c);
        }
        ++at;
    }
    return result;
}

}  // namespace

char* AddBlanks(char* line) {
    // Every byte any step below reacts to: the operators, the comma, the
    // lead bytes of the address-of and blank-run markers, and the byte all
    // the hiding tokens share. A statement with none of them comes out as
    // it went in.
    static const ByteSet Reacting(",=+-/%|&^<>!*\xFF\x01\xD8");
    if (!ByteSet(line).SharesAny(Reacting)) return line;
    ReplacementRun run(CopyString(line, 4));
    for (const OperatorToken& t : TwoCharacterOperators) run.ReplaceAll(t.op, t.token);
    ReplacementRun spaced(SpaceSingleOperators(run.get()));
    for (const OperatorToken& t : TwoCharacterOperators) spaced.ReplaceAll(t.token, t.op);
    for (const char* op : SpacedTwoCharacterOperators) spaced.RemoveBlanksAround(op);
    for (size_t i = 0; i < std::size(SpacedTwoCharacterOperators); ++i) {
        const char* op = SpacedTwoCharacterOperators[i];
        if (spaced.MayHold(op)) spaced.ReplaceAll(op, SpacedTwoCharacterForms()[i].c_str());
    }
    spaced.ReplaceAll(AddressOfMarker, "&");
    for (const BlankRun& blankRun : BlankRuns()) spaced.ReplaceAll(blankRun.marker.c_str(), blankRun.blanks.c_str());
    char* work = spaced.Release();
    if (std::strcmp(work, line) == 0) {
        FreeString(work);
        return line;
    }
    FreeString(line);
    return work;
}
