// Control commands: list boxes filled and cleared, a control's style, check
// state, text and font, scroll bars. The check, font and scroll commands call
// Windows on the control's handle directly.

#include "translators/commands/command_translators.h"

#include <cstring>
#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "translators/commands/command_arguments.h"
#include "translators/statements/statement_translators.h"

namespace {

// Turns XProfan list-box, style, text, font and scroll-bar commands into C++ calls.
// DispatchControlCommands runs a statement against a table that pairs keywords with translators,
// and most translators pass the line on with a fixed CommandCall record. A record holds the
// keyword, the argument pattern, the output template, then the header and library the call needs,
// null for none. One pattern character yields one numbered placeholder, so pattern and template
// must change together. ADDFILES and CLEARLIST first look at the line to choose a form, and
// SETTEXT builds its record anew for each statement.
const CommandCall AddFilesCall = {"addfiles ", "a", "AddFiles(%1)", nullptr, nullptr};
// A "*" in front of the mask asks for the directories as well.
const CommandCall AddFilesStarCall = {"addfiles *", "a", "AddFiles(%1,1)", nullptr, nullptr};
const CommandCall AddWindowsCall = {"addwindows ", "a", "AddWindows(%1)", nullptr, nullptr};
const CommandCall AddStringCall = {"addstring ", "a", "AddString(%1)", nullptr, nullptr};
// "listboxitem n = text": the list runs before the operator passes.
const CommandCall ListBoxItemCall = {"listboxitem ", "=a", "SetListBoxItem(%1,%2)", nullptr, nullptr};
const CommandCall ClearListCall = {"clearlist ", "a", "ClearList(%1)", nullptr, nullptr};
const CommandCall SetStyleCall = {"setstyle ", "aao", "SetStyle(%1,%2,%3)", nullptr, nullptr};
// BM_SETCHECK takes the check state in wParam and wants zero in lParam: "setcheck h,1" gives
// SendMessage((HWND)h,BM_SETCHECK,1,0).
const CommandCall SetCheckCall = {"setcheck ", "aa", "SendMessage((HWND)%1,BM_SETCHECK,%2,0)", nullptr, nullptr};
// The TRUE in the low word of lParam makes the control redraw at once with the new font.
const CommandCall SetFontCall = {"setfont ", "aa", "SendMessage((HWND)%1,WM_SETFONT,(WPARAM)%2,MAKELPARAM(TRUE,0))",
                                 nullptr, nullptr};
// SB_CTL says that the handle is itself a scroll bar control, not a window with a standard bar;
// the closing true redraws it.
const CommandCall SetScrollRangeCall = {"setscrollrange ", "aaa", "SetScrollRange((HWND)%1,SB_CTL,%2,%3,true)", nullptr,
                                        nullptr};
const CommandCall SetScrollPosCall = {"setscrollpos ", "aa", "SetScrollPos((HWND)%1,SB_CTL,%2,true)", nullptr, nullptr};

// "addfonts" and "clearlist" carry no trailing blank because both can stand without an argument.
const CommandKeyword ControlKeywords[] = {
    {"addfiles", TranslateADDFILES},
    {"addfonts", TranslateADDFONTS},
    {"addwindows", TranslateADDWINDOWS},
    {"addstring ", TranslateADDSTRING_cmd},
    {"listboxitem ", TranslateLISTBOXITEM_cmd},
    {"clearlist", TranslateCLEARLIST},
    {"setstyle ", TranslateSETSTYLE},
    {"setcheck ", TranslateSETCHECK},
    {"settext ", TranslateSETTEXT},
    {"setfont ", TranslateSETFONT},
    {"setscrollrange ", TranslateSETSCROLLRANGE},
    {"setscrollpos ", TranslateSETSCROLLPOS},
};

}  // namespace

const CommandKeywordList ControlKeywordList = {"DispatchControlCommands", ControlKeywords,
                                               sizeof ControlKeywords / sizeof ControlKeywords[0]};

char* DispatchControlCommands(const char* line) { return RunCommandKeywordList(line, ControlKeywords, true); }

char* TranslateADDFILES(const char* line) {
    TraceFunction("TranslateADDFILES()");
    const char* found = FindCommandKeyword(line, AddFilesCall.keyword);
    // The character right behind the keyword decides: "addfiles *m" gives AddFiles(m,1), since the
    // star record's keyword swallows the "*". Without a match found is null and the plain record
    // is used.
    const bool star = found && found[std::strlen(AddFilesCall.keyword)] == '*';
    return TranslateCommandCall(line, star ? AddFilesStarCall : AddFilesCall);
}

char* TranslateADDFONTS(const char* line) {
    TraceFunction("TranslateADDFONTS()");
    return TranslateWholeCommand(line, "addfonts", "AddFonts()", nullptr, nullptr);
}

char* TranslateADDWINDOWS(const char* line) {
    return TranslateTracedCall("TranslateADDWINDOWS()", line, AddWindowsCall);
}
char* TranslateADDSTRING_cmd(const char* line) {
    return TranslateTracedCall("TranslateADDSTRING_cmd()", line, AddStringCall);
}
char* TranslateLISTBOXITEM_cmd(const char* line) {
    return TranslateTracedCall("TranslateLISTBOXITEM_cmd()", line, ListBoxItemCall);
}
char* TranslateSETSTYLE(const char* line) { return TranslateTracedCall("TranslateSETSTYLE()", line, SetStyleCall); }
char* TranslateSETCHECK(const char* line) { return TranslateTracedCall("TranslateSETCHECK()", line, SetCheckCall); }
char* TranslateSETFONT(const char* line) { return TranslateTracedCall("TranslateSETFONT()", line, SetFontCall); }
char* TranslateSETSCROLLRANGE(const char* line) {
    return TranslateTracedCall("TranslateSETSCROLLRANGE()", line, SetScrollRangeCall);
}
char* TranslateSETSCROLLPOS(const char* line) {
    return TranslateTracedCall("TranslateSETSCROLLPOS()", line, SetScrollPosCall);
}

char* TranslateCLEARLIST(const char* line) {
    TraceFunction("TranslateCLEARLIST()");
    // The blank in the keyword separates "clearlist h" from the bare command, which becomes
    // ClearList().
    if (std::strstr(line, ClearListCall.keyword)) return TranslateCommandCall(line, ClearListCall);
    return TranslateWholeCommand(line, "clearlist", "ClearList()", nullptr, nullptr);
}

// Every argument up to the first empty one goes into the call; a handle
// and at least one text are needed.
char* TranslateSETTEXT(const char* line) {
    TraceFunction("TranslateSETTEXT()");
    std::string spec = "aa";
    std::string output = "SetText(%1,%2";
    // Argument indexes count from 0 and placeholders from 1, so the old spec size is the index to
    // test and the new size the number to write. "settext h,a,b" finds "b" at index 2 and ends as
    // SetText(%1,%2,%3).
    while (!CommandArgument(line, "settext ", spec.size()).empty()) {
        spec += 'a';
        output += ",%" + std::to_string(spec.size());
    }
    output += ")";
    // The record only points into spec and output, so both strings must stay alive and unchanged
    // until the translation returns.
    const CommandCall call = {"settext ", spec.c_str(), output.c_str(), nullptr, nullptr};
    return TranslateCommandCall(line, call);
}
