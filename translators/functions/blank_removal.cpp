// Removal of the blanks between a function name and its "(": XProfan allows
// 'len (a$)', but every translator finds its calls by the exact "len(". Names
// that are also statement keywords or operators keep their blank where they
// are used as such.

#include "translators/functions/function_translators.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/regexp.h"
#include "engine/scanners.h"
#include "engine/symbol_tables.h"
#include "translators/translator_helpers.h"

namespace {

// Applied in this order. Every name of the function group tables is here
// (function_dispatch.cpp), except those handled by a special form below and
// the parameter accessors "%(" "&(" "!(" "$(", whose "name" is an operator
// character: "a % (b)" must keep its blank.
// clang-format off
const char* const BuiltinFunctionNames[] = {
    "abs", "add$", "add", "addr", "addchoice", "addstring", "ansitooem$", "arctan",
    "between", "blockread", "bin$", "call", "char$", "choosecolor", "choosedir$", "chr$",
    "classof", "clicked", "closecom", "closemetafile", "comerror", "control", "cos", "cot",
    "create", "createbutton", "createcheckbox", "createchoicebox", "createdefbutton",
    "createdialog", "createfont", "createextdialog", "createedit", "creategroupbox",
    "createicon", "createhscroll", "createlistbox", "createmultiedit", "createradiobutton",
    "createtext", "createsortedlistbox", "createvscroll", "createwindow", "ctod$", "date$",
    "db", "dbappendblank", "dbclose", "dbbrowse", "dbdelete", "dbedit", "dbfind", "dbget$",
    "dbgetfield$", "dbgetmemo", "dbgo", "dbindex", "dbopen", "dbpack", "dbput",
    "dbputfield", "dbputmemo", "dbputrec", "dbseek", "dbundelete", "dbuse", "decode64",
    "del$", "deletechoice", "deletestring", "destroywindow", "direxists", "diskfree",
    "disksize", "div&", "div", "double", "downloadfile", "dtoc$", "editbox", "encode64",
    "eof", "equ$", "equ", "exp", "explode", "external", "extstring$", "fileexists",
    "filepos", "filesearch$", "filesize", "filename$", "filestatus$", "findfirst$",
    "findnext$", "findwindow", "format$", "ftp", "get", "getactivetab", "getactivewindow",
    "getrvalue", "getgvalue", "getbvalue", "getbyte", "getchar", "getchar$", "getcheck",
    "getclip$", "getcount", "getcursel", "getdir$", "getenv$", "getexitcode", "getfattr",
    "getfdate$", "getfilesize", "getfocus", "getftime$", "gethandle", "getkey$",
    "getlinecount", "getline$", "getlong", "getpixel", "getscrollpos", "getselcount",
    "getstate", "getstring$", "getstyle", "gettext$", "getusage", "getword", "gt", "gt$",
    "height", "hex$", "hiword", "htmlwin", "iconcount", "imagelist", "importdll",
    "importfunc", "inkey$", "inp", "inpb", "input$", "ins$", "insertstring", "inserttab",
    "instr", "int", "intersect", "iskey", "isusermessage", "itemid", "joy", "keyin",
    "left$", "len", "lg", "list!", "list%", "list$", "list&", "listbox$", "listboxitem$",
    "ln", "loadfile$", "longname$", "lower$", "loword", "lt", "lt$", "makelong", "match$",
    "mcisend$", "mempos", "menuitem", "messagebox", "mid$", "mkstr$", "mod", "mouse",
    "movearrtolist", "movehandletolist", "movelisttoarr", "movelisttochoice",
    "movelisttoedit", "movelisttohandle", "movelisttolist", "movelisttomem",
    "movelisttostr$", "movestrtolist", "mul", "neq", "nearly", "neq$", "new", "newmetafile",
    "not", "oct$", "oemtoansi$", "ogl", "ord", "opencom", "par$", "pi", "pow",
    "postmessage", "procaddr", "ptype$", "pwd$", "range", "readcom$", "readini$", "right$",
    "rgb", "rnd", "round", "rtf", "savefile$", "scankey", "selectstring", "sendkey",
    "sendmessage", "sendstring", "set", "setactivewindow", "setbit", "setcom", "setcomext",
    "setuanswer", "setfocus", "shellexec", "shortname$", "showwindow", "sin", "single",
    "sizeof", "smtp", "space$", "sqlinit", "sqr", "sqrt", "str$", "string$", "stringw$",
    "sub", "subclassmessage", "substr$", "tab", "tabchanged", "tan", "testbit", "time$",
    "tmouse", "toolbar", "translate$", "trayicon", "treeview", "trim$", "typeof", "upper$",
    "usedll", "val", "width", "winerror$", "winexec", "winexecwait", "writecom", "xor",
};
// clang-format on

using Byte = unsigned char;

// Whether the occurrence at found is the tail of a longer name. An occurrence
// exactly at the search position has no character before it.
bool IsNameTail(const std::string& text, size_t found, size_t searchPosition) {
    return found != searchPosition && IsIdentifierByte(static_cast<Byte>(text[found - 1]), NameKind::Function);
}

// Removes the blanks between the name ending at nameEnd and a "(" behind
// them; anything else behind the name stays. Reports whether it joined.
bool JoinParenthesis(std::string& text, size_t nameEnd) {
    const size_t paren = SkipBlanks(text, nameEnd);
    if (paren >= text.size() || text[paren] != '(') return false;
    text.erase(nameEnd, paren - nameEnd);
    return true;
}

// The common walk over the occurrences of name. decide returns how to treat
// one occurrence; it sees the text, the occurrence and the search position.
enum class Occurrence {
    Join,       // as a plain name: joined unless it is a name tail
    Keep,       // unchanged; the search goes on behind the name
    KeepShort,  // unchanged; the search goes on one byte behind its start
};

template <typename Decide>
char* WalkOccurrences(char* input, const char* name, Decide decide) {
    if (!name[0] || !std::strstr(input, name)) return input;
    const size_t nameLength = std::strlen(name);
    std::string text = TakeString(input);
    size_t search = 0;
    for (size_t found = text.find(name, search); found != std::string::npos; found = text.find(name, search)) {
        switch (decide(text, found, search)) {
        case Occurrence::Join:
            if (!IsNameTail(text, found, search)) JoinParenthesis(text, found + nameLength);
            search = found + nameLength;
            break;
        case Occurrence::Keep: search = found + nameLength; break;
        case Occurrence::KeepShort: search = found + 1; break;
        }
    }
    return MakeHeapString(text);
}

// The leftmost match of a compiled pattern from a search position, kept
// while the text stays as it was: a match found from an earlier position is
// also the leftmost from any later position up to its start.
class LeftmostMatch {
public:
    explicit LeftmostMatch(const char* pattern) : program_(CompileRegExp(pattern)) {}
    ~LeftmostMatch() { FreeRegExp(program_); }
    LeftmostMatch(const LeftmostMatch&) = delete;
    LeftmostMatch& operator=(const LeftmostMatch&) = delete;

    // Whether the leftmost match from search begins at found.
    bool BeginsAt(const std::string& text, size_t search, size_t found) {
        if (!program_) return false;
        if (text.size() != textSize_ || search < from_ || search > start_) {
            const char* subject = text.c_str() + search;
            const char* match = FindCompiledRegExpMatch(subject, program_);
            from_ = search;
            start_ = search + static_cast<size_t>(match - subject);
            textSize_ = text.size();
        }
        return start_ == found && start_ < text.size();
    }

private:
    RegExpProgram* program_;
    size_t textSize_ = static_cast<size_t>(-1);
    size_t from_ = 0;
    size_t start_ = 0;
};

// byte, word, long, float: a statement 'long a,4 = x' is passed over.
char* DeleteBlanksAfterTypedWord(char* text, const char* word) {
    if (!std::strstr(text, word)) return text;
    const std::string pattern = std::string(word) + "[ \t\xA0]*,.*=.*";
    LeftmostMatch statement(pattern.c_str());
    return WalkOccurrences(text, word, [&](const std::string& t, size_t found, size_t search) {
        return statement.BeginsAt(t, search, found) ? Occurrence::Keep : Occurrence::Join;
    });
}

// Whether an operand ends before the blanks in front of found: a closing
// bracket, a literal, a number, a variable with its type suffix, a system
// variable ('%hwnd', '$date', '&loop', '!input') or a hexadecimal constant.
// A plain word there is a keyword ('if and (a%,1)', 'return mod (a%,b%)').
bool FollowsOperand(const std::string& t, size_t found) {
    size_t end = found;
    while (end > 0 && IsBlank(t[end - 1])) --end;
    if (end == found || end == 0) return false;
    const Byte last = static_cast<Byte>(t[end - 1]);
    // The last byte of a literal's placeholder.
    if (last == ')' || last == ']' || last == static_cast<Byte>(StringPlaceholderClose[3])) return true;
    if (!IsIdentifierByte(last, NameKind::Function)) return false;
    if (std::strchr("%&!$#0123456789", static_cast<char>(last))) return true;
    size_t start = end - 1;
    while (start > 0 && IsIdentifierByte(static_cast<Byte>(t[start - 1]), NameKind::Function)) --start;
    return std::strchr("%$&!", t[start]) != nullptr;
}

// mod, xor: behind an operand the operator wins, '(a% + 1) mod (b% - 1)'
// joined would become a call of mod with one argument.
char* DeleteBlanksAfterBinaryWord(char* text, const char* word) {
    return WalkOccurrences(text, word, [](const std::string& t, size_t found, size_t search) {
        if (found != search && IsBlank(t[found - 1]) && FollowsOperand(t, found)) {
            return Occurrence::KeepShort;
        }
        return Occurrence::Join;
    });
}

// and, or: 'and (a,b)' is the function, 'a and (b or c)' the operator, and
// behind an operand always the operator.
char* DeleteBlanksAfterOperatorWord(char* text, const char* word) {
    if (!std::strstr(text, word)) return text;
    const std::string pattern = std::string(word) + "[ \t\xA0]*\\(.*,.*\\)";
    const size_t wordLength = std::strlen(word);
    LeftmostMatch function(pattern.c_str());
    return WalkOccurrences(text, word, [&](const std::string& t, size_t found, size_t search) {
        if (found != search && IsBlank(t[found - 1]) && FollowsOperand(t, found)) {
            return Occurrence::KeepShort;
        }
        bool functionForm = function.BeginsAt(t, search, found);
        if (functionForm) {
            const size_t paren = t.find('(', found);
            if (paren != std::string::npos && paren - found <= wordLength + 1 &&
                CountArguments(t.c_str() + paren + 1) != 2) {
                functionForm = false;
            }
        }
        if (!functionForm && found != search && IsBlank(t[found - 1])) {
            return Occurrence::KeepShort;
        }
        return Occurrence::Join;
    });
}

// assign, trackmenu: written with exactly one blank; the statement form with
// two arguments at the line start keeps it.
char* DeleteBlanksAfterStatementWord(char* input, const char* textWithBlank) {
    if (!std::strstr(input, textWithBlank)) return input;
    const size_t nameLength = std::strlen(textWithBlank) - 2;  // without " ("
    std::string text = TakeString(input);
    size_t search = 0;
    for (size_t found = text.find(textWithBlank, search); found != std::string::npos;
         found = text.find(textWithBlank, search)) {
        const size_t paren = found + nameLength + 1;
        const bool keep =
            IsNameTail(text, found, search) || (found == search && CountArguments(text.c_str() + paren) == 2);
        if (!keep) text.erase(found + nameLength, 1);
        search = found + nameLength;
    }
    return MakeHeapString(text);
}

// Every position in a run of blanks in front of a "(": a name ending there
// (one may end in a blank) stands in front of blanks to join.
std::vector<size_t> EndsBeforeGaps(const char* text) {
    std::vector<size_t> ends;
    for (const char* paren = std::strchr(text, '('); paren; paren = std::strchr(paren + 1, '(')) {
        const char* start = paren;
        while (start > text && IsBlank(start[-1])) --start;
        for (const char* p = start; p < paren; ++p) ends.push_back(static_cast<size_t>(p - text));
    }
    return ends;
}

// Only a name followed by blanks and "(" can lose blanks, so only the
// procedure names that stand in front of such a gap are tried, in the
// order of the names' list; a join changes the text, so the names still due
// are looked up again.
char* DeleteBlanksAfterProcNames(char* text) {
    int64_t lastOrder = -1;
    for (bool again = true; again;) {
        again = false;
        std::vector<size_t> gaps;
        for (const char* p = text; *p; ++p) {
            if (!IsBlank(*p) || (p > text && IsBlank(p[-1]))) continue;
            const char* q = p;
            while (IsBlank(*q)) ++q;
            if (*q == '(') gaps.push_back(static_cast<size_t>(p - text));
        }
        if (gaps.empty()) return text;
        const auto hits = FindProcedureNamesEndingAt(text, gaps, [](size_t) { return true; });
        for (const ProcedureNameHit& hit : hits) {
            if (hit.order <= lastOrder) continue;
            lastOrder = hit.order;
            const size_t before = std::strlen(text);
            text = DeleteBlanksAfterProcName(text, hit.name);
            if (std::strlen(text) != before) {
                again = true;
                break;
            }
        }
    }
    return text;
}

}  // namespace

char* DeleteBlanksAfterName(char* text, const char* name) {
    return WalkOccurrences(text, name, [](const std::string&, size_t, size_t) { return Occurrence::Join; });
}

char* DeleteBlanksAfterProcName(char* input, const char* name) {
    if (!name[0] || !std::strstr(input, name)) return input;
    const size_t nameLength = std::strlen(name);
    std::string text = TakeString(input);
    size_t search = 0;
    for (size_t found = text.find(name, search); found != std::string::npos; found = text.find(name, search)) {
        const size_t nameEnd = found + nameLength;
        if (found != search) {
            if (!IsNameTail(text, found, search)) JoinParenthesis(text, nameEnd);
        } else {
            // A statement call: joined only when its list reaches exactly to
            // the end of the line.
            const size_t paren = SkipBlanks(text, nameEnd);
            if (paren < text.size() && text[paren] == '(') {
                const char* position = text.c_str() + paren + 1;
                size_t sum = 0;
                for (int32_t n = GetArgumentLength(position, 0); n != 0; n = GetArgumentLength(position, 0)) {
                    sum += static_cast<size_t>(n) + 1;
                    position += n;
                    if (*position == ',' || *position == ';') ++position;
                }
                if (sum == text.size() - paren - 1) text.erase(nameEnd, paren - nameEnd);
            }
        }
        search = nameEnd;
    }
    return MakeHeapString(text);
}

char* DeleteBlanksAfterBYTE(char* text) { return DeleteBlanksAfterTypedWord(text, "byte"); }
char* DeleteBlanksAfterWORD(char* text) { return DeleteBlanksAfterTypedWord(text, "word"); }
char* DeleteBlanksAfterLONG(char* text) { return DeleteBlanksAfterTypedWord(text, "long"); }
char* DeleteBlanksAfterFLOAT(char* text) { return DeleteBlanksAfterTypedWord(text, "float"); }
char* DeleteBlanksAfterAND(char* text) { return DeleteBlanksAfterOperatorWord(text, "and"); }
char* DeleteBlanksAfterOR(char* text) { return DeleteBlanksAfterOperatorWord(text, "or"); }

char* DeleteBlanksAfterIF(char* text) {
    // 'if (a > b)' is the statement; only three arguments make the function.
    return WalkOccurrences(text, "if", [](const std::string& t, size_t found, size_t) {
        const size_t paren = SkipBlanks(t, found + 2);
        if (paren < t.size() && t[paren] == '(' && CountArguments(t.c_str() + paren + 1) != 3) {
            return Occurrence::KeepShort;
        }
        return Occurrence::Join;
    });
}

char* DeleteBlanksAfterASSIGN(char* text) { return DeleteBlanksAfterStatementWord(text, "assign ("); }
char* DeleteBlanksAfterTRACKMENU(char* text) { return DeleteBlanksAfterStatementWord(text, "trackmenu ("); }

char* DeleteBlanksAfterFunctions(const char* line) {
    TraceFunction("DeleteBlanksAfterFunctions()");
    char* text = CopyString(line, 4);
    if (!std::strchr(line, '(')) return text;
    // A join takes out only blanks in front of a "(", which no name holds:
    // a name the incoming line lacks never turns up, and one it holds stays.
    // So only the names the line holds are walked, in the list's order.
    static const KeywordIndex Names(BuiltinFunctionNames, std::size(BuiltinFunctionNames));
    Names.ForEachRowIn(line, [&](size_t row) {
        const char* name = BuiltinFunctionNames[row];
        const bool operatorWord = std::strcmp(name, "mod") == 0 || std::strcmp(name, "xor") == 0;
        text = operatorWord ? DeleteBlanksAfterBinaryWord(text, name) : DeleteBlanksAfterName(text, name);
    });
    text = DeleteBlanksAfterBYTE(text);
    text = DeleteBlanksAfterWORD(text);
    text = DeleteBlanksAfterLONG(text);
    text = DeleteBlanksAfterFLOAT(text);
    text = DeleteBlanksAfterAND(text);
    text = DeleteBlanksAfterOR(text);
    text = DeleteBlanksAfterIF(text);
    text = DeleteBlanksAfterASSIGN(text);
    text = DeleteBlanksAfterTRACKMENU(text);
    // Only names that end in front of blanks and a "(" can lose blanks; a
    // join makes no new such end. Macros are stored in capitals, the line is
    // lower case.
    if (MacroNamesCount > 0) {
        for (const NameHit& hit : FindMacroNamesEndingAt(text, EndsBeforeGaps(text))) {
            const HeapString lower(LowerCaseCp1252(CopyString(hit.name, 4)));
            text = DeleteBlanksAfterName(text, lower.get());
        }
    }
    if (ExternalFunctionNamesCount > 0) {
        for (const NameHit& hit : FindExternalFunctionNamesEndingAt(text, EndsBeforeGaps(text)))
            text = DeleteBlanksAfterName(text, hit.name);
    }
    return DeleteBlanksAfterProcNames(text);
}
