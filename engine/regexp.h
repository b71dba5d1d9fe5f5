// Byte-oriented regular expressions with the classic egrep-style syntax:
// alternation "|", grouping "()", "*" "+" "?", bracket expressions with
// ranges and negation (inside brackets a backslash is an ordinary byte and a
// "]" first is a member), anchors "^" "$", "." and backslash escapes outside
// brackets. No counted repetition, no character-class names.
//
// Matching never recurses per subject byte and runs in time linear in the
// subject for a given pattern; the match found is the one a backtracking
// matcher finds at the leftmost start (earlier alternatives first, greedy
// repetition). Pattern errors go to RegExpErrorHook.
#pragma once

struct RegExpProgram;

// Null (after RegExpErrorHook) when the pattern is bad.
RegExpProgram* CompileRegExp(const char* pattern);
void FreeRegExp(RegExpProgram* program);
// Tests subject; on a match the program keeps its span (see below).
bool ExecuteRegExp(RegExpProgram* program, const char* subject);
// Span of the whole match of the last successful ExecuteRegExp, as pointers
// into that subject: start of the match, and one past its last byte.
const char* RegExpMatchStart(const RegExpProgram* program);
const char* RegExpMatchEnd(const RegExpProgram* program);

// Operations over the matcher (heap-string ownership: all keep their inputs).
bool MatchRegExp(const char* text, const char* pattern);
bool MatchCompiledRegExp(const char* text, RegExpProgram* program);
// The matched span in a new buffer of its length + 16; no match: an empty
// string in a zero-filled buffer of L + 4. Never null.
char* GetRegExpMatch(const char* text, const char* pattern);
char* GetCompiledRegExpMatch(const char* text, RegExpProgram* program);
// Start of the leftmost match, or the terminating NUL of text.
const char* FindRegExpMatch(const char* text, const char* pattern);
const char* FindCompiledRegExpMatch(const char* text, RegExpProgram* program);
