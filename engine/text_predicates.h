// Tests on text that every layer shares: prefixes, and which bytes make up a
// name. All keep their inputs.
#pragma once

#include <cstddef>
#include <string_view>

bool StartsWith(std::string_view text, std::string_view prefix);
// The same without measuring text first
bool StartsWith(const char* text, const char* prefix);
// Letters compared without regard to case (CP1252). The const char* form
// stops at the end of text without measuring it first.
bool StartsWithNoCase(const char* text, const char* prefix);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// The bytes that may form a name. Plain names are letters, digits and "_".
// In function calls the type suffixes belong to the name too and a dot ends
// it ("obj.len(" is a call of len); in commands and statements the dot
// belongs to the name ("obj.x").
enum class NameKind { Plain, Function, Command };
extern const char FunctionIdentifierCharacters[];
extern const char CommandIdentifierCharacters[];

// Never true for the NUL byte.
bool IsIdentifierByte(unsigned char c, NameKind kind);
// Whether the length bytes at offset at of text stand as a word of their own:
// no name byte right before them nor right after them.
bool IsWholeWord(const char* text, size_t at, size_t length, NameKind kind);
