// Text output commands: PRINT, INPUT and TBOX, and how text is written
// (DECIMALS, FONT, LOCATE, COLOR, NUMWIDTH, STRWIDTH). PRINT and INPUT
// write to a file instead when their first argument is a channel, which the
// variable pass has marked with FileChannelMarker; the line pass removes the
// marker right after this list.

#include "translators/commands/command_translators.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/translation_state.h"
#include "translators/commands/command_arguments.h"
#include "translators/functions/function_translators.h"

namespace {

// In the order the list tests them.
// clang-format off
const CommandKeyword TextKeywords[] = {
    {"decimals ", TranslateDECIMALS},
    {"font ", TranslateFONT},
    {"locate ", TranslateLOCATE},
    {"color ", TranslateCOLOR},
    {"numwidth ", TranslateNUMWIDTH},
    {"strwidth ", TranslateSTRWIDTH},
    {"input ", TranslateINPUT_cmd},
    {"print", TranslatePRINT},
    {"tbox ", TranslateTBOX},
};
// clang-format on

const char TextHeader[] = "\"ptext.h\"";
const char TextLibrary[] = "plibtxt.lib";

const CommandCall DecimalsCall = {"decimals ", "a", "Decimals(%1)", nullptr, nullptr};
const CommandCall FontCall = {"font ", "a", "Font(%1)", TextHeader, TextLibrary};
const CommandCall LocateCall = {"locate ", "aa", "Locate(%1,%2)", TextHeader, TextLibrary};
const CommandCall ColorCall = {"color ", "aa", "Color(%1,%2)", TextHeader, TextLibrary};
const CommandCall NumWidthCall = {"numwidth ", "a", "NumWidth(%1)", nullptr, nullptr};
const CommandCall StrWidthCall = {"strwidth ", "a", "StrWidth(%1)", TextHeader, TextLibrary};
const CommandCall TBoxCall = {"tbox ", "a-aaa", "TextBox(%1,%2,%3,%4,%5)", TextHeader, TextLibrary};

const char FileHeader[] = "\"pfile.h\"";
const char FileLibrary[] = "plibfile.lib";

void RegisterModule(bool toFile) {
    AddNeededHeader(toFile ? FileHeader : TextHeader);
    AddNeededLib(toFile ? FileLibrary : TextLibrary);
}

bool StartsWithChannel(const char* text) {
    return std::strncmp(text, FileChannelMarker, sizeof FileChannelMarker - 1) == 0;
}

// What follows a printed item, for the run-time: 2 the end of the
// statement (a line break), 1 a ";" (none), 0 a "," or anything else.
char LineCode(char separator) {
    if (separator == '\0') return '2';
    return separator == ';' ? '1' : '0';
}

// "print a,b;c": one call per item, each a statement of its own.
char* TranslatePrintList(const char* line, const char* found) {
    std::string out(line, static_cast<size_t>(found - line));
    CommandArgumentCutter cutter(found + std::strlen("print "));
    std::string_view channel;
    const bool toFile = StartsWithChannel(cutter.Remaining());
    if (toFile) channel = cutter.Next();

    std::string calls;
    std::string_view rest = cutter.Rest();
    for (;;) {
        CommandArgumentCutter next = cutter;
        const std::string_view item = next.Next();
        if (item.empty()) break;
        if (next.Unclosed()) {
            ReportIncompleteCommand("print", line);
            return CopyString(line, 4);
        }
        cutter = next;
        rest = cutter.Rest();
        if (!calls.empty()) calls += '\n';
        if (toFile) {
            calls += "PrintToFile(";
            calls += channel;
            calls += ',';
        } else {
            calls += "Print(";
        }
        calls += item;
        calls += ',';
        calls += LineCode(cutter.LastSeparator());
        calls += ')';
    }
    // A lone separator at the end only keeps the output on the line; an
    // empty item between two others would be left behind the calls.
    if (StartsWithStrayClose(rest) || (rest.size() > 1 && RestHoldsEmptyArgument(rest.data()))) {
        ReportIncompleteCommand("print", line);
        return CopyString(line, 4);
    }
    // The string literal of an empty line is written as the line pass
    // writes literals, so that it is a run-time string like any other item.
    if (calls.empty() && toFile) calls = "PrintToFile(" + std::string(channel) + ",_S(\"\"),2)";
    out += calls;
    out += rest;
    if (!out.empty() && out.back() == ',') out.pop_back();
    RegisterModule(toFile);
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}

}  // namespace

const CommandKeywordList TextKeywordList = {"DispatchTextCommands", TextKeywords,
                                            sizeof TextKeywords / sizeof TextKeywords[0]};

char* DispatchTextCommands(const char* line) { return RunCommandKeywordList(line, TextKeywords, true); }

char* TranslateDECIMALS(const char* line) { return TranslateTracedCall("TranslateDECIMALS()", line, DecimalsCall); }
char* TranslateFONT(const char* line) { return TranslateTracedCall("TranslateFONT()", line, FontCall); }
char* TranslateLOCATE(const char* line) { return TranslateTracedCall("TranslateLOCATE()", line, LocateCall); }
char* TranslateCOLOR(const char* line) { return TranslateTracedCall("TranslateCOLOR()", line, ColorCall); }
char* TranslateNUMWIDTH(const char* line) { return TranslateTracedCall("TranslateNUMWIDTH()", line, NumWidthCall); }
char* TranslateSTRWIDTH(const char* line) { return TranslateTracedCall("TranslateSTRWIDTH()", line, StrWidthCall); }

// "input v" reads the console, "input #n,v" a file.
char* TranslateINPUT_cmd(const char* line) {
    TraceFunction("TranslateINPUT_cmd()");
    const char* found = FindCommandKeyword(line, "input ");
    if (!found) return CopyString(line, 4);
    if (StartsWithChannel(found + std::strlen("input "))) {
        return TranslateCommandCall(line, {"input ", "aa", "InputFromFile(%1,%2)", FileHeader, FileLibrary});
    }
    return TranslateCommandCall(line, {"input ", "a", "Input(%1)", TextHeader, TextLibrary});
}

// The list runs this for every statement holding "print": the list form
// "print ...", the bare word (an empty line) or a longer name.
char* TranslatePRINT(const char* line) {
    TraceFunction("TranslatePRINT()");
    if (std::strstr(line, "print ")) {
        const char* found = FindCommandKeyword(line, "print ");
        return found ? TranslatePrintList(line, found) : CopyString(line, 4);
    }
    const char* found = FindCommandWord(line, "print");
    if (!found) return CopyString(line, 4);
    // The bare form leaves the flag for the lists that still translate what
    // stands around it; nothing behind the word is carried over.
    std::string out(line, static_cast<size_t>(found - line));
    out += "Print(_S(\"\"),2)";
    RegisterModule(false);
    return MakeHeapString(out);
}

char* TranslateTBOX(const char* line) { return TranslateTracedCall("TranslateTBOX()", line, TBoxCall); }
