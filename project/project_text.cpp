#include "project/project_text.h"

#include "engine/cp1252.h"
#include "engine/heap_strings.h"

std::string ReplaceEvery(std::string text, const std::string& token, const std::string& replacement) {
    if (token.empty()) return text;
    for (size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + replacement.size())) {
        text.replace(at, token.size(), replacement);
    }
    return text;
}

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(c)));
    return text;
}

std::string WithoutQuotes(const char* text) {
    std::string result;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c != '"') result += *c;
    }
    return result;
}

std::string CutAtApostrophe(const std::string& text) {
    size_t quote = text.find('\'');
    return quote == std::string::npos ? text : text.substr(0, quote);
}

std::string WithoutLeadingBlanks(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && IsBlank(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

std::string CollapseBackslashPairs(std::string path) {
    return ReplaceEvery(std::move(path), "\\\\", "\\");
}
