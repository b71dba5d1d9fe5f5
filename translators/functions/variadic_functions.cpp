// Functions whose first argument names an operation, followed by any number
// of values: one run-time call with the first argument, the count of the
// others and each of them wrapped, "PV(" for a value, "PVP(" for a memory
// variable (still ending in "#": the pointer pass did not know it), which
// keeps its pointer wrap off. ogl() picks one of three call forms.

#include "translators/functions/function_translators.h"

#include <cstring>
#include <string>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/string_protection.h"
#include "translators/statements/statement_translators.h"

namespace {

// ":" sub-command ";" run-time function, for each ogl() sub-command.
const char OglSubCommandTable[] =
    ":clear;oglClear:show;oglShow:move;oglMove:rotate;oglRotate:draw;oglDraw:drawlist;oglDrawList:"
    "drawxpgl;oglDrawXPGL:testmouse;oglTestMouse:";

// "," the count of the arguments behind the first, then each wrapped.
void AppendValues(std::string& out, const CallArguments& a) {
    // One past the last argument to pass on. Only one empty argument is dropped, and only at the
    // very end: one in the middle keeps its place, so "set(a,,b)" gives ",2,PV(),PV(b)".
    size_t end = a.size();
    // An empty argument at the end ("set(a,)") passes nothing.
    if (end > 1 && a.back().empty()) --end;
    out += ',';
    // The count is written even when no value follows: "set(a)" and "set(a,)" both become
    // "Set(a,0)". It must equal the number of wrappers the loop below writes, so both work from
    // end.
    out += std::to_string(end > 1 ? end - 1 : 0);
    for (size_t i = 1; i < end; ++i) {
        const std::string_view x = a[i];
        // The empty test comes first because back() on an empty view is undefined. Only the last
        // byte decides: "b#" is passed as a memory variable, while an element such as "b#[2]" ends
        // in "]" and goes through PV.
        if (!x.empty() && x.back() == '#') {
            out += ",PVP(";
            // The "#" is cut off and written again behind the marker, since the marker has to
            // stand between the name and its suffix.
            out += x.substr(0, x.size() - 1);
            out += NoPointerWrapMarker;
            out += "#)";
        } else {
            out += ",PV(";
            out += x;
            out += ')';
        }
    }
}

// The header and library are registered while a call is being built, so the need for them is
// recorded together with the code that uses them. Null means nothing extra is needed. The header
// name carries its own quotation marks.
void AppendVariadicCall(std::string& out, const char* open, const CallArguments& a, const char* header,
                        const char* library) {
    out += open;
    // The first argument goes out unwrapped and is not counted. Reading it needs at least one
    // argument, which the minimum of 1 in the Translate functions provides.
    out += a[0];
    AppendValues(out, a);
    out += ')';
    if (header) AddNeededHeader(header);
    if (library) AddNeededLib(library);
}

bool BuildSET(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "Set(", a, nullptr, nullptr);
    return true;
}

bool BuildGET(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "Get(", a, nullptr, nullptr);
    return true;
}

bool BuildFTP(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "FTP(", a, "\"pftp.h\"", "plibftp.lib");
    return true;
}

bool BuildSMTP(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "SMTP(", a, "\"psmtp.h\"", "plibsmtp.lib");
    return true;
}

bool BuildRTF(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "RTF(", a, nullptr, nullptr);
    return true;
}

bool BuildDB(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "DB(", a, "\"pdb.h\"", "plibdb.lib");
    return true;
}

bool BuildTOOLBAR(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "Toolbar(", a, nullptr, nullptr);
    return true;
}

bool BuildTREEVIEW(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "TreeView(", a, nullptr, nullptr);
    return true;
}

bool BuildIMAGELIST(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "ImageList(", a, nullptr, nullptr);
    return true;
}

bool BuildHTMLWIN(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "HtmlWin(", a, nullptr, nullptr);
    return true;
}

bool BuildTRAYICON(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "TrayIcon(", a, nullptr, nullptr);
    return true;
}

bool BuildCREATE(const CallArguments& a, std::string& out) {
    AppendVariadicCall(out, "Create(", a, nullptr, nullptr);
    return true;
}

// The run-time function of a sub-command named by a literal, or null.
std::string FindOglSubCommand(std::string_view first) {
    // Literals stand as placeholders in the line. Without a string list, or with a first argument
    // that holds no placeholder, the name can't be known now; the empty result makes BuildOGL
    // write the call by name.
    if (!CurrentStringList || first.find(StringPlaceholderOpen) == std::string_view::npos) return "";
    char* plain = ReSubstituteStrings(std::string(first).c_str(), CurrentStringList, false, true);
    if (!plain) return "";
    // Both delimiters are part of the key, so ":draw;" can't match the start of ":drawlist;". The
    // key is lower case, and so the names in the table must be too.
    const std::string key = ":" + TakeString(LowerCaseCp1252(RemoveAll(plain, "\""))) + ";";
    const char* found = std::strstr(OglSubCommandTable, key.c_str());
    if (!found) return "";
    const char* function = found + key.size();
    // The name runs up to the next ":": for "Draw" the key is ":draw;" and the result "oglDraw".
    // The last table entry needs its closing ":" as well, or strchr would return null here.
    return std::string(function, std::strchr(function, ':') - function);
}

// A gl or wgl function named by a literal is called by its slot; a
// sub-command through its run-time function; anything else by name.
bool BuildOGL(const CallArguments& a, std::string& out) {
    // The slot is looked up before the sub-commands, and 0 is a valid slot; only a negative result
    // means there is none. The view is copied because the lookup takes a terminated string.
    const int slot = GetDllFunctionIndex(nullptr, std::string(a[0]).c_str());
    if (slot >= 0) {
        out += "OGL_direct(GLFN(";
        out += std::to_string(slot);
        out += ',';
        out += a[0];
        out += ')';
    } else {
        const std::string function = FindOglSubCommand(a[0]);
        if (!function.empty()) {
            // The run-time function takes the place of the first argument, which is dropped:
            // ogl("move",x,y) becomes "OGL_fast(oglMove,2,PV(x),PV(y))".
            out += "OGL_fast(";
            out += function;
        } else {
            out += "OGL(";
            out += a[0];
        }
    }
    // All three forms leave their outer bracket open up to here, so they share the value list, the
    // closing bracket and the registered files.
    AppendValues(out, a);
    out += ')';
    AddNeededHeader("\"pgl.h\"");
    AddNeededLib("plibgl.lib");
    return true;
}

}  // namespace

char* TranslateSET(const char* line) {
    TraceFunction("TranslateSET()");
    // At least one argument, and -1 for no upper limit.
    return ExpandFunctionCallLists(line, "set(", 1, -1, BuildSET);
}

char* TranslateGET(const char* line) {
    TraceFunction("TranslateGET()");
    return ExpandFunctionCallLists(line, "get(", 1, -1, BuildGET);
}

char* TranslateFTP(const char* line) {
    TraceFunction("TranslateFTP()");
    return ExpandFunctionCallLists(line, "ftp(", 1, -1, BuildFTP);
}

char* TranslateSMTP(const char* line) {
    TraceFunction("TranslateSMTP()");
    return ExpandFunctionCallLists(line, "smtp(", 1, -1, BuildSMTP);
}

char* TranslateRTF(const char* line) {
    TraceFunction("TranslateRTF()");
    return ExpandFunctionCallLists(line, "rtf(", 1, -1, BuildRTF);
}

char* TranslateDB(const char* line) {
    TraceFunction("TranslateDB()");
    return ExpandFunctionCallLists(line, "db(", 1, -1, BuildDB);
}

char* TranslateTOOLBAR(const char* line) {
    TraceFunction("TranslateTOOLBAR()");
    return ExpandFunctionCallLists(line, "toolbar(", 1, -1, BuildTOOLBAR);
}

char* TranslateTREEVIEW(const char* line) {
    TraceFunction("TranslateTREEVIEW()");
    return ExpandFunctionCallLists(line, "treeview(", 1, -1, BuildTREEVIEW);
}

char* TranslateIMAGELIST(const char* line) {
    TraceFunction("TranslateIMAGELIST()");
    return ExpandFunctionCallLists(line, "imagelist(", 1, -1, BuildIMAGELIST);
}

char* TranslateHTMLWIN(const char* line) {
    TraceFunction("TranslateHTMLWIN()");
    return ExpandFunctionCallLists(line, "htmlwin(", 1, -1, BuildHTMLWIN);
}

char* TranslateTRAYICON(const char* line) {
    TraceFunction("TranslateTRAYICON()");
    return ExpandFunctionCallLists(line, "trayicon(", 1, -1, BuildTRAYICON);
}

char* TranslateCREATE(const char* line) {
    TraceFunction("TranslateCREATE()");
    return ExpandFunctionCallLists(line, "create(", 1, -1, BuildCREATE);
}

// The chosen form depends on CurrentStringList, so this has to run while that list still holds the
// literals behind the line's placeholders.
char* TranslateOGL(const char* line) {
    TraceFunction("TranslateOGL()");
    return ExpandFunctionCallLists(line, "ogl(", 1, -1, BuildOGL);
}
