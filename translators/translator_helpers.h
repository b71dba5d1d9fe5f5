// What every translator is built from, beside the heap strings and the text
// tests of the base layer (included here, so one include serves): the
// table-dispatch loop, the "rewrite until the count stops falling" loop,
// argument cutting and member-accessor recognition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
// test ends the table early.
char* RunDispatchTable(const char* line, const DispatchEntry* entries, size_t count);
template <size_t N>
char* RunDispatchTable(const char* line, const DispatchEntry (&entries)[N]) {
    return RunDispatchTable(line, entries, N);
}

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

// Whether the four bytes in front of at are "def " in any letter case: a DEF
// line defines the name behind it rather than calling it.
bool FollowsDefKeyword(const std::string& text, size_t at);

// Member accessors: "_SM(" and "_MM(" read a string or memory member of a
// structure, "_SMI(" and "_MMI(" one at a fixed offset.
bool StartsWithMemberAccessor(std::string_view text);
// Whether an accessor with a ")" behind it stands anywhere in text.
bool ContainsMemberAccessor(const char* text);
