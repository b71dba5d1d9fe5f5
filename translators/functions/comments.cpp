// Comments: the three XProfan forms ("rem ", "'", "//") become C++ "//"
// comments, and directive comments switch translation options for the
// statements that follow.

#include "translators/functions/function_translators.h"

#include <cstring>
#include <string>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/translation_state.h"

namespace {

bool EqualsIgnoringCase(const char* a, const char* b) {
    return std::strlen(a) == std::strlen(b) && StartsWithNoCase(a, b);
}

// The openers of a directive comment; the option list follows them.
const char* const DirectiveOpeners[] = {"'qrvtx: <", "rem qrvtx: <", "//qrvtx: <"};

struct DirectiveOption {
    const char* name;
    uint8_t* flag;
    uint8_t value;
};

// clang-format off
const DirectiveOption DirectiveOptions[] = {
    {"use_external_st", &UseExternalStFlag, 1},
    {"/use_external_st", &UseExternalStFlag, 0},
    {"use_call_st", &UseCallStFlag, 1},
    {"/use_call_st", &UseCallStFlag, 0},
    {"inline_cpp", &InlineCppFlag, 1},
    {"/inline_cpp", &InlineCppFlag, 0},
};
// clang-format on

void ApplyDirectiveOption(const char* item) {
    for (const DirectiveOption& option : DirectiveOptions) {
        if (EqualsIgnoringCase(item, option.name)) *option.flag = option.value;
    }
}

// A private normalised copy, so that "QRVTX:   <a,  b>" reads like
// "qrvtx: <a,b>"; the line itself is left as written.
void ReadDirective(const char* line) {
    char* text = LowerCaseCp1252(CopyString(line, 4));
    text = ReplaceAll(text, "\t", " ");
    text = ReplaceAll(text, "\xA0", " ");
    text = RemoveBlanksAround(text, ",");
    while (std::strstr(text, "  ")) text = ReplaceAll(text, "  ", " ");
    const HeapString normalised(text);
    ParseCommentDirective(normalised.get());
}

}  // namespace

// Any blank ends the keyword: "rem<tab>note" is a comment as well.
bool StartsWithRemKeyword(const char* text) {
    return StartsWithNoCase(text, "rem") && IsBlank(static_cast<unsigned char>(text[3]));
}

char* TranslateComments(const char* line) {
    TraceFunction("TranslateComments()");
    if (!StartsWithRemKeyword(line) && !std::strchr(line, '\'') && !std::strstr(line, "//")) {
        return CopyString(line, 4);
    }
    // Only the capitals trigger the translator; the checker reads any case.
    if (std::strstr(line, "QRVTX") && std::strchr(line, '<')) ReadDirective(line);

    char* text = CopyString(line, 4);
    // Only the apostrophe that opens the comment: the comment's own text
    // stays as written ("Peter's"), as does all of a "//" comment.
    const char* apostrophe = std::strchr(text, '\'');
    const char* slashes = std::strstr(text, "//");
    if (apostrophe && (!slashes || apostrophe < slashes) && !StartsWithRemKeyword(text)) {
        const size_t at = static_cast<size_t>(apostrophe - text);
        std::string converted(text, at);
        converted += "//";
        converted += apostrophe + 1;
        FreeString(text);
        text = MakeHeapString(converted);
    }
    if (StartsWithRemKeyword(text)) {
        // "REM a REM b": the keyword as written, wherever it recurs.
        char keyword[5];
        std::memcpy(keyword, text, 4);
        keyword[4] = '\0';
        text = ReplaceAll(text, keyword, "// ");
    }
    return text;
}

void ParseCommentDirective(char* text) {
    if (char* close = std::strchr(text, '>')) *close = '\0';

    char* list = nullptr;
    for (const char* opener : DirectiveOpeners) {
        if (StartsWithNoCase(text, opener)) {
            list = text + std::strlen(opener);
            break;
        }
    }
    if (!list) return;  // a comment behind a statement is never a directive

    for (char* item = list;;) {
        char* comma = std::strchr(item, ',');
        if (comma) *comma = '\0';
        if (*item) ApplyDirectiveOption(item);
        if (!comma) break;
        item = comma + 1;
    }
}
