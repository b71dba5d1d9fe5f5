// Window commands: showing, sizing, placing, titling and styling windows,
// the close message, the dialog font, user messages and subclassing. They
// rely on the run-time's base set and register nothing. The list runs
// before the operator passes, so "=" and "-" stand as the source wrote them.

#include "translators/commands/command_translators.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/translation_state.h"
#include "translators/commands/command_arguments.h"
#include "translators/functions/function_translators.h"

namespace {

// In the order the list tests them.
const CommandKeyword WindowKeywords[] = {
    {"showmax", TranslateSHOWMAX},
    {"showmin", TranslateSHOWMIN},
    {"shownormal", TranslateSHOWNORMAL},
    {"windowtitle ", TranslateWINDOWTITLE},
    {"windowstyle ", TranslateWINDOWSTYLE},
    {"enablewindow ", TranslateENABLEWINDOW},
    {"setclosemsg ", TranslateSETCLOSEMSG},
    {"setdialogfont ", TranslateSETDIALOGFONT},
    {"usermessages ", TranslateUSERMESSAGES},
    {"window ", TranslateWINDOW},
    {"setwindowpos ", TranslateSETWINDOWPOS},
    {"subclass ", TranslateSUBCLASS},
};

// In these calls the pattern holds one "a" for each argument and the template places them by
// number, so "enablewindow 5,1" becomes "EnableWindow_prf(5,1)". A change to one string needs the
// matching change in the other. The two null pointers stand where other command groups name a
// header and a library.
const CommandCall WindowTitleCall = {"windowtitle ", "a", "WindowTitle(%1)", nullptr, nullptr};
const CommandCall WindowStyleCall = {"windowstyle ", "a", "WindowStyle(%1)", nullptr, nullptr};
const CommandCall EnableWindowCall = {"enablewindow ", "aa", "EnableWindow_prf(%1,%2)", nullptr, nullptr};
const CommandCall SetCloseMsgCall = {"setclosemsg ", "aa", "SetCloseMsg(%1,%2)", nullptr, nullptr};
const CommandCall SetDialogFontCall = {"setdialogfont ", "a", "SetDialogFont(%1)", nullptr, nullptr};
const CommandCall SubClassCall = {"subclass ", "aa", "SubClass(%1,%2)", nullptr, nullptr};

// The arguments behind keyword with the blanks around each of operators
// removed, as a heap string the caller frees.
char* ArgumentsWithoutBlanksAround(const char* found, const char* keyword, const char* operators) {
    // The work is done on a copy because line must stay whole: the callers still need it for the
    // text before the keyword and as the result when they give up.
    char* arguments = CopyString(found + std::strlen(keyword), 4);
    for (const char* op = operators; *op; ++op) {
        const char token[] = {*op, '\0'};
        // Each round continues with the string returned here; the pointer passed in must not be
        // used again.
        arguments = RemoveBlanksAround(arguments, token);
    }
    return arguments;
}

// Builds the statement for commands whose argument count varies. head brings its own opening
// parenthesis, and rest goes behind the closing one. The views in arguments and rest may point
// into a temporary of the caller, which has to live until this returns.
char* JoinedCall(const char* line, const char* found, const char* head, const std::vector<std::string_view>& arguments,
                 std::string_view rest) {
    // found must point into line itself, not into the copy without blanks, or this length would be
    // meaningless.
    std::string out(line, static_cast<size_t>(found - line));
    out += head;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) out += ',';
        out += arguments[i];
    }
    out += ')';
    out += rest;
    // The paths that give up return a copy of line without coming through here, so they do not set
    // the flag.
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}

}  // namespace

// The row count is computed from the array, so a new keyword needs only its row there.
const CommandKeywordList WindowKeywordList = {"DispatchWindowCommands", WindowKeywords,
                                              sizeof WindowKeywords / sizeof WindowKeywords[0]};

char* DispatchWindowCommands(const char* line) { return RunCommandKeywordList(line, WindowKeywords, true); }

// The three show commands take no arguments: their keywords have no trailing blank, and a fixed
// call replaces the command.
char* TranslateSHOWMAX(const char* line) {
    TraceFunction("TranslateSHOWMAX()");
    return TranslateWholeCommand(line, "showmax", "ShowMax()", nullptr, nullptr);
}

char* TranslateSHOWMIN(const char* line) {
    TraceFunction("TranslateSHOWMIN()");
    return TranslateWholeCommand(line, "showmin", "ShowMin()", nullptr, nullptr);
}

char* TranslateSHOWNORMAL(const char* line) {
    TraceFunction("TranslateSHOWNORMAL()");
    return TranslateWholeCommand(line, "shownormal", "ShowNormal()", nullptr, nullptr);
}

// This wrapper and the next four differ only in the traced name and the call description, so a new
// argument count or target name belongs in the constants above.
char* TranslateWINDOWTITLE(const char* line) {
    return TranslateTracedCall("TranslateWINDOWTITLE()", line, WindowTitleCall);
}
char* TranslateWINDOWSTYLE(const char* line) {
    return TranslateTracedCall("TranslateWINDOWSTYLE()", line, WindowStyleCall);
}
char* TranslateENABLEWINDOW(const char* line) {
    return TranslateTracedCall("TranslateENABLEWINDOW()", line, EnableWindowCall);
}
char* TranslateSETCLOSEMSG(const char* line) {
    return TranslateTracedCall("TranslateSETCLOSEMSG()", line, SetCloseMsgCall);
}
char* TranslateSETDIALOGFONT(const char* line) {
    return TranslateTracedCall("TranslateSETDIALOGFONT()", line, SetDialogFontCall);
}

// Any number of message numbers, up to the first empty argument; the count
// goes first, for the run-time's variable argument list.
char* TranslateUSERMESSAGES(const char* line) {
    TraceFunction("TranslateUSERMESSAGES()");
    const char* keyword = "usermessages ";
    const char* found = FindCommandKeyword(line, keyword);
    if (!found) return CopyString(line, 4);
    CommandArgumentCutter cutter(found + std::strlen(keyword));
    std::vector<std::string_view> messages = CutArgumentsUpToEmpty(cutter);
    // An empty argument ends the cutting, so the rest is searched for one too; otherwise it would
    // be left behind the finished call.
    if (messages.empty() || RestHoldsEmptyArgument(cutter.Rest().data())) {
        ReportIncompleteCommand(keyword, line);
        return CopyString(line, 4);
    }
    // Counted before the insertion, so the count does not include itself: "usermessages 1024,1025"
    // gives "AddUserMessages(2,1024,1025)". The vector holds only a view of this string, which
    // therefore needs a name and must outlive the joined call.
    const std::string count = std::to_string(messages.size());
    messages.insert(messages.begin(), count);
    return JoinedCall(line, found, "AddUserMessages(", messages, cutter.Rest());
}

// "window x,y - w,h" and "window x,y,w,h" place and size the main window,
// "window x,y" only places it.
char* TranslateWINDOW(const char* line) {
    TraceFunction("TranslateWINDOW()");
    const char* keyword = "window ";
    const char* found = FindCommandKeyword(line, keyword);
    if (!found) return CopyString(line, 4);
    // Owns the characters that arguments and rest point into, so it must live until JoinedCall has
    // copied them. "10,20 - 300,200" is cut as "10,20-300,200".
    const HeapString text(ArgumentsWithoutBlanksAround(found, keyword, "-"));
    CommandArgumentCutter cutter(text.get());
    std::vector<std::string_view> arguments;
    // Cuts x and y, where y may end at a "-"; the separator found there decides which form the
    // statement has.
    bool complete = CutCommandArguments(cutter, "a-", line, keyword, arguments);
    std::string_view rest = cutter.Rest();
    if (complete && cutter.LastSeparator() == '-') {
        complete = CutCommandArguments(cutter, "aa", line, keyword, arguments);
        rest = cutter.Rest();
    } else if (complete && !cutter.AtEnd()) {
        // Looks ahead on a copy, so that cutter still stands in front of the width when both sizes
        // are cut. In "window 10,20,300,200" the look-ahead finds 300; if it finds nothing, the
        // rest behind y goes to the surplus check as it is.
        CommandArgumentCutter size = cutter;
        if (!size.Next().empty()) {
            complete = CutCommandArguments(cutter, "aa", line, keyword, arguments);
            rest = cutter.Rest();
        }
    }
    // Testing complete first keeps a statement that has already failed from being checked again.
    if (complete && RefusesSurplusArguments(rest, keyword, line)) complete = false;
    return complete ? JoinedCall(line, found, "Window(", arguments, rest) : CopyString(line, 4);
}

// "setwindowpos h = x,y" moves a window, "setwindowpos h = x,y - w,hh" also
// sizes it and a sixth argument passes the flags; "," serves for "=".
char* TranslateSETWINDOWPOS(const char* line) {
    TraceFunction("TranslateSETWINDOWPOS()");
    const char* keyword = "setwindowpos ";
    const char* found = FindCommandKeyword(line, keyword);
    if (!found) return CopyString(line, 4);
    const HeapString text(ArgumentsWithoutBlanksAround(found, keyword, "=-"));
    CommandArgumentCutter cutter(text.get());
    std::vector<std::string_view> arguments;
    // Cuts the handle, x and y; the first may end at "=" and the last at "-".
    bool complete = CutCommandArguments(cutter, "=a-", line, keyword, arguments);
    std::string_view rest = cutter.Rest();
    // Unlike WINDOW, this command takes a size only behind "-"; further arguments after a comma
    // are left to the surplus check.
    if (complete && cutter.LastSeparator() == '-') {
        complete = CutCommandArguments(cutter, "aa", line, keyword, arguments);
        rest = cutter.Rest();
        // Flags are looked for only after a complete size: "setwindowpos h% = 5,6 - 70,80,4"
        // becomes "SetWindowPos_prf(h%,5,6,70,80,4)".
        if (complete && (cutter.LastSeparator() == ',' || cutter.LastSeparator() == ';')) {
            std::string_view flags = cutter.Next();
            // Empty flags are not added, which leaves the call with five arguments instead of a
            // trailing comma.
            if (!flags.empty()) arguments.push_back(flags);
            // Next has moved the cutter, so the rest is read again; the old one would repeat the
            // flags behind the call.
            rest = cutter.Rest();
        }
    }
    if (complete && RefusesSurplusArguments(rest, keyword, line)) complete = false;
    return complete ? JoinedCall(line, found, "SetWindowPos_prf(", arguments, rest) : CopyString(line, 4);
}

char* TranslateSUBCLASS(const char* line) { return TranslateTracedCall("TranslateSUBCLASS()", line, SubClassCall); }
