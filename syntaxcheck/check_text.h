// Text helpers of the checker's passes and line checks, over std::string
// copies of a normalised line (the checks never change the line they get).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text_predicates.h"

// A name byte of a function call: letters, digits, "_" and the type suffixes.
inline bool IsCallNameByte(char c) { return IsIdentifierByte(static_cast<unsigned char>(c), NameKind::Function); }
// The same, with "~" and "." (a header element or a member in front).
inline bool IsCallChainByte(char c) { return IsCallNameByte(c) || c == '~' || c == '.'; }

// The blanks on both sides of every occurrence of token removed.
std::string WithoutBlanksAround(const std::string& text, const char* token);
// The items of text up to its end: each GetArgumentLength(stopChar 0) long,
// one "," (and with semicolons also one ";") stepped over after each; an
// item of length 0 ends the list. Where a list ended is given through end.
std::vector<std::string> ArgumentItems(const char* text, bool semicolons, const char** end = nullptr);
// Every occurrence of token replaced.
std::string ReplacedAll(std::string text, std::string_view token, std::string_view replacement);
bool Contains(const std::string& text, const char* token);
// The length of "declare ", "parameters " or "var " at the start of line, or
// 0 when it is no declaration.
size_t DeclarationKeywordLength(const char* line);
