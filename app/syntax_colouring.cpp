// The scan works on a copy of the visible text only: strings and comments are
// cut out first (so nothing inside them counts as a word), then the separator
// bytes, and what is left are the words. Each byte is visited a fixed number
// of times, so a paint costs time linear in the visible text.
#include "app/syntax_colouring.h"

#include <cstring>
#include <string>

#include "engine/cp1252.h"

KeywordEntry* KeywordTable[256] = {};

namespace {

constexpr RunColour Green = 0x00A000;
constexpr RunColour Blue = 0xFF0000;
constexpr RunColour Red = 0x0000FF;
constexpr RunColour Magenta = 0xFF00FF;

struct KeywordDefinition {
    const char* text;
    RunColour colour;
};

// In the order added: the order inside a bucket decides nothing today, but
// it is the order lookups walk.
// clang-format off
const KeywordDefinition Keywords[] = {
    {"$b", Green}, {"$d", Green}, {"$h", Green}, {"$i", Green}, {"$l", Green}, {"$o", Green}, {"$p", Green},
    {"$u", Green}, {"$dll", Green}, {"$define", Green}, {"$undef", Green}, {"$ifdef", Green},
    {"$ifndef", Green}, {"$else", Green}, {"$endif", Green},
    {"break", Blue}, {"if", Blue}, {"ifnot", Blue}, {"case", Blue}, {"casenot", Blue}, {"caseof", Blue},
    {"class", Red}, {"clear", Red}, {"continue", Blue}, {"declare", Red}, {"def", Blue}, {"dim", Red},
    {"dispose", Red}, {"dllproc", Blue}, {"end", Blue}, {"endif", Blue}, {"endwhile", Blue},
    {"endwith", Blue}, {"endproc", Blue}, {"endselect", Blue}, {"else", Blue}, {"elseif", Blue},
    {"errorproc", Blue}, {"getmessage", Magenta}, {"gosub", Blue}, {"goto", Blue}, {"let", Red},
    {"mat", Red}, {"new", Red}, {"otherwise", Blue}, {"parameters", Red}, {"proc", Blue},
    {"repeat", Blue}, {"return", Blue}, {"select", Blue}, {"struct", Red}, {"subclassproc", Blue},
    {"subproc", Blue}, {"until", Blue}, {"var", Red}, {"waitinput", Magenta}, {"waitkey", Magenta},
    {"waitmouse", Magenta}, {"waitscan", Magenta}, {"while", Blue}, {"whileloop", Blue},
    {"whilenot", Blue}, {"with", Blue}, {"wend", Blue},
};
// clang-format on

const char Separators[] = "\t \r\n\\/,;|+-*<>=(){}[]^:";
const char TypeSuffixes[] = "%&!$#";

unsigned char BucketOf(unsigned char first) { return first >= 'A' && first <= 'Z' ? first - 'A' + 'a' : first; }

bool IsSeparator(unsigned char c) { return c != '\0' && std::strchr(Separators, c) != nullptr; }

bool IsLineEnd(unsigned char c) { return c == '\r' || c == '\n'; }

bool IsTypeSuffix(unsigned char c) { return c != '\0' && std::strchr(TypeSuffixes, c) != nullptr; }

// The scan's two buffers: the text with the parts already handled zeroed,
// and the separators that were cut out of it, each at its place.
struct Scan {
    std::string work;
    std::string separators;
    std::vector<ColourRun> runs;
};

// Draws every stretch of non-zero bytes of [start, end) in colour, tabs
// excluded, then zeroes the range.
void ColourAndClear(Scan& scan, size_t start, size_t end, RunColour colour) {
    size_t i = start;
    while (i < end) {
        while (i < end && (scan.work[i] == '\0' || scan.work[i] == '\t')) ++i;
        const size_t from = i;
        while (i < end && scan.work[i] != '\0' && scan.work[i] != '\t') ++i;
        if (i > from) scan.runs.push_back({from, i - from, colour});
    }
    for (size_t k = start; k < end; ++k) scan.work[k] = '\0';
}

size_t LineEndFrom(const std::string& text, size_t at) {
    while (at < text.size() && !IsLineEnd(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// Where a string or comment starts at i, the end of its range; 0 when none
// starts there.
size_t QuotedOrCommentEnd(const std::string& work, size_t i) {
    const unsigned char c = static_cast<unsigned char>(work[i]);
    if (c == '"') {
        size_t k = i + 1;
        while (k < work.size() && work[k] != '"' && !IsLineEnd(static_cast<unsigned char>(work[k]))) ++k;
        return k < work.size() && work[k] == '"' ? k + 1 : k;
    }
    const bool comment = c == '\'' || (c == '/' && i + 1 < work.size() && work[i + 1] == '/') ||
                         (i + 4 <= work.size() && StartsWithNoCase(std::string_view(work).substr(i, 4), "rem "));
    return comment ? LineEndFrom(work, i) : 0;
}

void ColourStringsAndComments(Scan& scan) {
    for (size_t i = 0; i < scan.work.size();) {
        const size_t end = QuotedOrCommentEnd(scan.work, i);
        if (end == 0) {
            ++i;
            continue;
        }
        ColourAndClear(scan, i, end, scan.work[i] == '"' ? StringColour : CommentColour);
        i = end;
    }
}

void CutSeparators(Scan& scan) {
    for (size_t i = 0; i < scan.work.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(scan.work[i]);
        const bool dotAfterHash = c == '.' && i > 0 && scan.work[i - 1] == '#';
        if (!IsSeparator(c) && !dotAfterHash) continue;
        scan.separators[i] = static_cast<char>(c);
        scan.work[i] = '\0';
    }
}

// A type suffix at either end, and not a function call: the next separator
// after the word is no "(".
bool IsTypedIdentifier(const Scan& scan, size_t start, size_t length) {
    if (length < 2) return false;
    if (!IsTypeSuffix(static_cast<unsigned char>(scan.work[start])) &&
        !IsTypeSuffix(static_cast<unsigned char>(scan.work[start + length - 1]))) {
        return false;
    }
    for (size_t k = start + length; k < scan.separators.size(); ++k) {
        if (scan.separators[k] != '\0') return scan.separators[k] != '(';
    }
    return true;
}

void ColourWords(Scan& scan) {
    for (size_t i = 0; i < scan.work.size();) {
        if (scan.work[i] == '\0') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < scan.work.size() && scan.work[end] != '\0') ++end;
        const size_t length = end - i;
        const char* word = scan.work.data() + i;
        if (const KeywordEntry* keyword = FindKeyword(word, length)) {
            scan.runs.push_back({i, length, keyword->colour});
        } else if (IsNumberStart(word, length)) {
            scan.runs.push_back({i, length, NumberColour});
        } else if (IsTypedIdentifier(scan, i, length)) {
            scan.runs.push_back({i, length, TypedIdentifierColour});
        }
        i = end;
    }
}

}  // namespace

void AddKeyword(const char* text, RunColour colour) {
    KeywordEntry* entry = new KeywordEntry{static_cast<int32_t>(std::strlen(text)), text, colour, nullptr};
    KeywordEntry** tail = &KeywordTable[BucketOf(static_cast<unsigned char>(text[0]))];
    while (*tail) tail = &(*tail)->next;
    *tail = entry;
}

void BuildKeywordTable() {
    FreeKeywordTable();
    for (const KeywordDefinition& keyword : Keywords) AddKeyword(keyword.text, keyword.colour);
}

void FreeKeywordTable() {
    for (KeywordEntry*& head : KeywordTable) {
        while (head) {
            KeywordEntry* next = head->next;
            delete head;
            head = next;
        }
    }
}

const KeywordEntry* FindKeyword(const char* word, size_t length) {
    if (length == 0) return nullptr;
    const std::string_view text(word, length);
    for (const KeywordEntry* entry = KeywordTable[BucketOf(static_cast<unsigned char>(word[0]))]; entry;
         entry = entry->next) {
        if (static_cast<size_t>(entry->length) == length && StartsWithNoCase(text, entry->text)) return entry;
    }
    return nullptr;
}

bool IsNumberStart(const char* word, size_t length) {
    if (length == 0) return false;
    const char* allowed = nullptr;
    switch (word[0]) {
    case '$': allowed = "$0123456789ABCDEF"; break;
    case '%': allowed = "%01"; break;
    case '&': allowed = "&01234567"; break;
    }
    // A prefix alone is no number.
    if (allowed && length < 2) return false;
    if (!allowed) allowed = ".0123456789+-";
    for (size_t i = 0; i < length; ++i) {
        if (word[i] == '\0' || !std::strchr(allowed, word[i])) return false;
    }
    return true;
}

std::vector<ColourRun> FindColourRuns(const char* text, size_t length, long selectionStart, long selectionEnd) {
    Scan scan;
    scan.work.assign(text, length);
    scan.separators.assign(length, '\0');
    // The selection may reach outside the visible text, or come reversed.
    const long size = static_cast<long>(length);
    const long from = selectionStart < 0 ? 0 : selectionStart > size ? size : selectionStart;
    const long to = selectionEnd < 0 ? 0 : selectionEnd > size ? size : selectionEnd;
    for (long i = from; i < to; ++i) scan.work[static_cast<size_t>(i)] = '\0';
    ColourStringsAndComments(scan);
    CutSeparators(scan);
    ColourWords(scan);
    return scan.runs;
}
