/*
 * Sorts the rows of a message list by one column and builds the relative path of a code's help
 * page. SyntaxListOrder turns the column into one comparison and sorts row indexes with it, so the
 * rows and their messages stay where they are. The comparisons settle rows without a message
 * through CompareMissing before they read a field. No state is kept between calls.
 */
#include "syntaxcheck/message_order.h"

#include <algorithm>
#include <numeric>

#include "engine/cp1252.h"

namespace {

// The rows without a message first; 2 when both have one.
int CompareMissing(const SyntaxMessage* a, const SyntaxMessage* b) {
    // 2 lies outside the -1, 0 and 1 that decide an order, so callers can test for it before they
    // dereference either pointer.
    if (a && b) return 2;
    if (!a && !b) return 0;
    return a ? 1 : -1;
}

int CompareNoCase(const std::string& a, const std::string& b) {
    const size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        // The cast keeps bytes from 0x80 up positive where char is signed; umlauts would otherwise
        // arrive as negative codes.
        const int left = ToLowerCp1252(static_cast<unsigned char>(a[i]));
        const int right = ToLowerCp1252(static_cast<unsigned char>(b[i]));
        if (left != right) return left - right;
    }
    // With an equal common part the shorter text comes first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int Sign(int64_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

int CompareMessagesByKind(const SyntaxMessage* a, const SyntaxMessage* b) {
    const int missing = CompareMissing(a, b);
    if (missing != 2) return missing;
    if (a->kind == b->kind) return 0;
    return a->kind != 0 ? -1 : 1;
}

int CompareMessagesByCode(const SyntaxMessage* a, const SyntaxMessage* b) {
    const int byKind = CompareMessagesByKind(a, b);
    // byKind is also 0 when both rows lack a message, so the pointers are tested again before the
    // codes are read.
    if (byKind != 0 || !a || !b) return byKind;
    // Widened before subtracting, since the difference of two large 32-bit numbers with opposite
    // signs would overflow; Sign brings it back into int.
    return Sign(static_cast<int64_t>(a->code) - b->code);
}

int CompareMessagesByText(const SyntaxMessage* a, const SyntaxMessage* b, int which) {
    const int missing = CompareMissing(a, b);
    if (missing != 2) return missing;
    return which == 1 ? CompareNoCase(a->file, b->file) : CompareNoCase(a->text, b->text);
}

int CompareMessagesByLine(const SyntaxMessage* a, const SyntaxMessage* b) {
    const int missing = CompareMissing(a, b);
    if (missing != 2) return missing;
    return Sign(static_cast<int64_t>(a->firstLine) - b->firstLine);
}

std::vector<size_t> SyntaxListOrder(const std::vector<const SyntaxMessage*>& rows, int column) {
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    int (*compare)(const SyntaxMessage*, const SyntaxMessage*, int) = nullptr;
    switch (column) {
    case 0:
        compare = [](const SyntaxMessage* a, const SyntaxMessage* b, int) { return CompareMessagesByKind(a, b); };
        break;
    case 1:
        compare = [](const SyntaxMessage* a, const SyntaxMessage* b, int) { return CompareMessagesByCode(a, b); };
        break;
    case 2:
    case 4: compare = CompareMessagesByText; break;
    case 3:
        compare = [](const SyntaxMessage* a, const SyntaxMessage* b, int) { return CompareMessagesByLine(a, b); };
        break;
    default: return order;
    }
    // Column 2 compares file names and column 4 texts; the other comparisons ignore this value.
    const int which = column == 2 ? 1 : 2;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return compare(rows[a], rows[b], which) < 0; });
    return order;
}

std::string SyntaxHelpPage(const std::string& codeText) {
    if (codeText.empty()) return "";
    if (codeText[0] == 'E') return "errors/error" + codeText.substr(1) + ".html";
    if (codeText[0] == 'W') return "warnings/warning" + codeText.substr(1) + ".html";
    return "";
}
