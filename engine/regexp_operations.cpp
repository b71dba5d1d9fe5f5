// The regular-expression operations over heap strings. All of them keep their
// inputs; a pattern that does not compile (after the error hook returned) and
// a null program count as no match.
#include <cstring>

#include "engine/heap_strings.h"
#include "engine/regexp.h"

namespace {

char* CopyMatchedSpan(const char* text, RegExpProgram* program) {
    if (ExecuteRegExp(program, text)) {
        const char* start = RegExpMatchStart(program);
        size_t length = static_cast<size_t>(RegExpMatchEnd(program) - start);
        char* result = AllocateString(length + 16);
        // Only the matched bytes are copied; the terminator comes from the zero-filled buffer.
        // Text "xaab" with pattern "a+" gives length 2 in an 18-byte buffer.
        std::memcpy(result, start, length);
        return result;
    }
    return AllocateString((text ? std::strlen(text) : 0) + 4);
}

const char* FindMatchStart(const char* text, RegExpProgram* program) {
    // A null text comes back as null, before strlen could touch it.
    if (!text) return text;
    if (ExecuteRegExp(program, text)) return RegExpMatchStart(program);
    return text + std::strlen(text);
}

}  // namespace

bool MatchRegExp(const char* text, const char* pattern) {
    RegExpProgram* program = CompileRegExp(pattern);
    // A bad pattern leaves program null: ExecuteRegExp then returns false, and deleting null does
    // nothing.
    bool matched = ExecuteRegExp(program, text);
    FreeRegExp(program);
    return matched;
}

bool MatchCompiledRegExp(const char* text, RegExpProgram* program) { return ExecuteRegExp(program, text); }

char* GetRegExpMatch(const char* text, const char* pattern) {
    RegExpProgram* program = CompileRegExp(pattern);
    // The span lives in program, so it must be copied out before the program is freed.
    char* result = CopyMatchedSpan(text, program);
    FreeRegExp(program);
    return result;
}

char* GetCompiledRegExpMatch(const char* text, RegExpProgram* program) { return CopyMatchedSpan(text, program); }

const char* FindRegExpMatch(const char* text, const char* pattern) {
    RegExpProgram* program = CompileRegExp(pattern);
    // The result points into text, not into the program, so it outlives FreeRegExp and stays valid
    // as long as text does.
    const char* start = FindMatchStart(text, program);
    FreeRegExp(program);
    return start;
}

const char* FindCompiledRegExpMatch(const char* text, RegExpProgram* program) { return FindMatchStart(text, program); }
