/*
 * Edits and splits copies of a line: blank removal goes through a heap string handed to the engine
 * and taken back, while splitting and replacing build new strings.
 */
#include "syntaxcheck/check_text.h"

#include <cstring>

#include "engine/heap_strings.h"
#include "engine/scanners.h"

std::string WithoutBlanksAround(const std::string& text, const char* token) {
    return TakeString(RemoveBlanksAround(MakeHeapString(text, 4), token));
}

std::vector<std::string> ArgumentItems(const char* text, bool semicolons, const char** end) {
    std::vector<std::string> items;
    const char* p = text;
    for (;;) {
        // The list also ends when nothing follows a separator; that separator is already stepped
        // over, so end points behind it.
        const int32_t length = GetArgumentLength(p, 0);
        if (length <= 0) break;
        items.emplace_back(p, static_cast<size_t>(length));
        p += length;
        if (*p == ',' || (semicolons && *p == ';')) {
            ++p;
        } else {
            break;
        }
    }
    if (end) *end = p;
    return items;
}

std::string ReplacedAll(std::string text, std::string_view token, std::string_view replacement) {
    // An empty token would match without moving from, and the loop would not end.
    if (token.empty()) return text;
    std::string out;
    size_t from = 0;
    // The search goes on behind each match in the original text, so replacements are not searched
    // again: "aa" to "b" turns "aaa" into "ba".
    for (size_t at; (at = text.find(token, from)) != std::string::npos; from = at + token.size()) {
        out.append(text, from, at - from);
        out += replacement;
    }
    out.append(text, from, std::string::npos);
    return out;
}

bool Contains(const std::string& text, const char* token) { return text.find(token) != std::string::npos; }

size_t DeclarationKeywordLength(const char* line) {
    for (const char* keyword : {"declare ", "parameters ", "var "}) {
        if (StartsWith(line, keyword)) return std::strlen(keyword);
    }
    return 0;
}
