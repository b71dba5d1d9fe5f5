// Syntax colouring of XProfan source in rich-edit controls, the part without
// a window: the keyword table and the scan of the visible text into coloured
// runs. The control keeps plain black text; syntax_colouring_win32.cpp draws
// the runs over it after every paint, so loading and saving stay plain text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Colours as Windows COLORREF values (0x00BBGGRR).
using RunColour = uint32_t;

constexpr RunColour CommentColour = 0xA0A0A0;
constexpr RunColour StringColour = 0x5CC000;
constexpr RunColour NumberColour = 0x800000;
constexpr RunColour TypedIdentifierColour = 0x805C00;
// The background of a syntax message's lines in rich-text mode.
constexpr RunColour MarkedLineColour = 0x80FFFF;

// One keyword in its bucket; text is a constant string in lower case, not
// owned.
struct KeywordEntry {
    int32_t length;
    const char* text;
    RunColour colour;
    KeywordEntry* next;
};

// 256 buckets by the first byte of a keyword, each a chain in the order the
// keywords were added. Built once at start, freed at exit.
extern KeywordEntry* KeywordTable[256];

// Fills the table with the program's keywords (a table built before is
// freed first).
void BuildKeywordTable();
// Appends a keyword (constant text in lower case) to the tail of its bucket.
void AddKeyword(const char* text, RunColour colour);
void FreeKeywordTable();
// The entry of a word of length bytes, compared without regard to case; null
// when the word is no keyword.
const KeywordEntry* FindKeyword(const char* word, size_t length);

// Whether a word (no separators in it) is written as a number: "$" hex digits
// in upper case, "%" binary, "&" octal digits, else digits with ".", "+", "-".
bool IsNumberStart(const char* word, size_t length);

// A run of the visible text to draw in a colour: offset and length in bytes
// from the start of the scanned text.
struct ColourRun {
    size_t offset;
    size_t length;
    RunColour colour;
};

// The coloured runs of text (length bytes, the visible part of a control).
// The bytes from selectionStart to selectionEnd (offsets into text, clamped
// to it; an empty or reversed range masks nothing) are never coloured, so a
// selection keeps the control's own look. Runs come in drawing order:
// strings and comments first, then keywords, numbers and typed names.
std::vector<ColourRun> FindColourRuns(const char* text, size_t length, long selectionStart, long selectionEnd);
