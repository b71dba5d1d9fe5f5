#include "translators/translator_helpers.h"

#include <cstring>

#include "engine/regexp.h"
#include "engine/scanners.h"

char* RunDispatchTable(const char* line, const DispatchEntry* entries, size_t count) {
    HeapString work(CopyString(line, 4));
    for (size_t i = 0; i < count && entries[i].test; ++i) {
        if (std::strstr(line, entries[i].test)) work.Reset(entries[i].translate(work.get()));
    }
    return work.Release();
}

bool IsArgumentSeparator(char c) { return c == ',' || c == ';' || c == '\n'; }

size_t CutCallArguments(const std::string& text, size_t call, size_t callLength, int32_t argumentCount,
                        std::string_view* arguments) {
    const char* start = text.c_str();
    size_t end = call + callLength;
    bool open = true;
    for (int32_t i = 0; i < argumentCount; ++i) {
        if (!open) {
            arguments[i] = std::string_view();
            continue;
        }
        size_t position = end;
        if (i > 0) ++position;  // over the separator
        const size_t length = static_cast<size_t>(GetArgumentLength(start + position, 0));
        arguments[i] = std::string_view(start + position, length);
        end = position + length;
        open = IsArgumentSeparator(start[end]);
    }
    return start[end] == '\0' ? end : end + 1;
}

size_t CutCallArguments(const std::string& text, size_t call, size_t callLength, int32_t argumentCount,
                        std::vector<std::string_view>& arguments) {
    if (arguments.size() < static_cast<size_t>(argumentCount)) arguments.resize(argumentCount);
    return CutCallArguments(text, call, callLength, argumentCount, arguments.data());
}

bool FollowsDefKeyword(const std::string& text, size_t at) {
    return at >= 4 && StartsWithNoCase(text.c_str() + at - 4, "def ");
}

bool StartsWithMemberAccessor(std::string_view text) {
    return StartsWith(text, "_SMI(") || StartsWith(text, "_MMI(") || StartsWith(text, "_SM(") ||
           StartsWith(text, "_MM(");
}

bool ContainsMemberAccessor(const char* text) {
    // Compiled once: the test runs on most statements.
    static RegExpProgram* const Accessor = CompileRegExp("_[SM]M[I]?\\(.*\\)");
    return MatchCompiledRegExp(text, Accessor);
}
