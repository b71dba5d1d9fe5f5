// Printing and painting commands: the painting bracket, repainting, the
// automatic repaint switch and the print job.

#include "translators/commands/command_translators.h"

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/needed_files.h"
#include "translators/commands/command_arguments.h"

namespace {

const CommandCall StartPaintCall = {"startpaint ", "a", "StartPaint_prf(%1)", Gdi, GdiLib};
const CommandCall SetAutoPaintCall = {"setautopaint ", "a", "SetAutoPaint(%1)", Gdi, GdiLib};
const CommandCall RePaintCall = {"repaint ", "a", "RePaint(%1)", nullptr, nullptr};
const CommandCall StartPrintCall = {"startprint ", "a", "StartPrint(%1)", Gdi, GdiLib};

}  // namespace

char* TranslateSTARTPAINT(const char* line) {
    return TranslateTracedCall("TranslateSTARTPAINT()", line, StartPaintCall);
}

char* TranslateSETAUTOPAINT(const char* line) {
    return TranslateTracedCall("TranslateSETAUTOPAINT()", line, SetAutoPaintCall);
}

char* TranslateENDPAINT(const char* line) {
    TraceFunction("TranslateENDPAINT()");
    return TranslateWholeCommand(line, "endpaint", "EndPaint_prf()", Gdi, GdiLib);
}

char* TranslateNEXTPAGE(const char* line) {
    TraceFunction("TranslateNEXTPAGE()");
    return TranslateWholeCommand(line, "nextpage", "NextPage()", Gdi, GdiLib);
}

char* TranslateENDPRINT(const char* line) {
    TraceFunction("TranslateENDPRINT()");
    return TranslateWholeCommand(line, "endprint", "EndPrint()", Gdi, GdiLib);
}

// "repaint h" repaints one window; the bare keyword repaints the program's
// window and leaves the statement to the later lists.
char* TranslateREPAINT(const char* line) {
    TraceFunction("TranslateREPAINT()");
    if (FindCommandKeyword(line, RePaintCall.keyword)) return TranslateCommandCall(line, RePaintCall);
    const char* found = FindBareCommand(line, "repaint");
    if (!found) return CopyString(line, 4);
    return ReplaceBareCommand(line, found, "repaint", "RePaint()", true);
}

// "startprint t" names the print job; further arguments stay behind the
// call. The bare keyword drops what follows it.
char* TranslateSTARTPRINT(const char* line) {
    TraceFunction("TranslateSTARTPRINT()");
    if (FindCommandKeyword(line, StartPrintCall.keyword)) {
        const HeapString joined(RemoveBlanksAround(CopyString(line, 4), ","));
        return TranslateCommandCall(joined.get(), StartPrintCall);
    }
    const char* found = FindBareCommand(line, "startprint");
    if (!found) return CopyString(line, 4);
    AddNeededHeader(Gdi);
    AddNeededLib(GdiLib);
    return ReplaceBareCommand(line, found, "startprint", "StartPrint()", false);
}
