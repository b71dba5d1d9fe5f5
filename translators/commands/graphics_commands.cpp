// Drawing commands: pixels, lines and shapes, pens, brushes, fonts, text
// colours, filling, clearing, freeing graphics objects; and the keyword list
// of every graphics command (drawing, pictures, printing and painting).

#include "translators/commands/command_translators.h"

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "translators/commands/command_arguments.h"
#include "translators/statements/statement_translators.h"

namespace {

// Turns drawing commands into calls of the graphics run-time library and holds the keyword table
// for all graphics commands, including pictures, printing and painting. DispatchGraphicsCommands
// runs a statement against that table, and the translators defined here, CLS apart, pass the line
// with a constant record to TranslateTracedCall. The record's pattern splits the arguments and its
// template places them. CLS has two forms, with and without a colour, and so chooses its path by
// looking at the line.
const CommandCall DeleteObjectCall = {"deleteobject ", "a", "DeleteObject_prf(%1)", Gdi, GdiLib};
const CommandCall OrientationCall = {"orientation ", "a", "Orientation(%1)", Gdi, GdiLib};
// This and the Cls record name no header or library; the other records in this file bring in the
// graphics module.
const CommandCall SetTrueColorCall = {"settruecolor ", "a", "SetTrueColor(%1)", nullptr, nullptr};
// The Windows SetPixel wants a device context as its first argument, which the command does not
// supply. The _prf function takes just the three values written, so the suffix cannot be dropped.
const CommandCall SetPixelCall = {"setpixel ", "aaa", "SetPixel_prf(%1,%2,%3)", Gdi, GdiLib};
const CommandCall CharSetCall = {"charset ", "a", "CharSet(%1)", Gdi, GdiLib};
const CommandCall MoveToCall = {"moveto ", "aa", "MoveTo_prf(%1,%2)", Gdi, GdiLib};
const CommandCall LineToCall = {"lineto ", "aa", "LineTo_prf(%1,%2)", Gdi, GdiLib};
const CommandCall TextColorCall = {"textcolor ", "aa", "TextColor(%1,%2)", Gdi, GdiLib};
const CommandCall UseBrushCall = {"usebrush ", "aa", "UseBrush(%1,%2)", Gdi, GdiLib};
const CommandCall UsePenCall = {"usepen ", "aaa", "UsePen(%1,%2,%3)", Gdi, GdiLib};
// Six arguments fill six placeholders in the order written; adding one means extending both the
// pattern and the template.
const CommandCall UseFontCall = {"usefont ", "aaaaaa", "UseFont(%1,%2,%3,%4,%5,%6)", Gdi, GdiLib};
const CommandCall FillCall = {"fill ", "aaa", "Fill_prf(%1,%2,%3)", Gdi, GdiLib};
const CommandCall ScreenCall = {"screen ", "aa", "Screen(%1,%2)", Gdi, GdiLib};
const CommandCall DrawTextCall = {"drawtext ", "aaa", "DrawText_prf(%1,%2,%3)", Gdi, GdiLib};
// The third pattern letter is "o", not "a", as in the SetStyle record, yet it still fills a
// placeholder of its own, %3.
const CommandCall MClsCall = {"mcls ", "aao", "MCls(%1,%2,%3)", Gdi, GdiLib};
const CommandCall LineCall = {"line ", "a-aa", "Line_prf(%1,%2,%3,%4)", Gdi, GdiLib};
// Two corners, written as for LINE. Windows has a Rectangle too, but it takes a device context in
// front of the four coordinates, so the suffix keeps the two calls distinct.
const CommandCall RectangleCall = {"rectangle ", "a-aa", "Rectangle_prf(%1,%2,%3,%4)", Gdi, GdiLib};
const CommandCall EllipseCall = {"ellipse ", "a-aa", "Ellipse_prf(%1,%2,%3,%4)", Gdi, GdiLib};
// Only the two corners are parted by the minus sign; the last two values follow as ordinary
// arguments and become %5 and %6.
const CommandCall RoundRectCall = {"roundrect ", "a-aaaa", "RoundRect_prf(%1,%2,%3,%4,%5,%6)", Gdi, GdiLib};
// Eight pattern characters for eight placeholders: two corners, then four more values. "arc 10,20
// - 110,80,110,50,60,20" gives Arc_prf(10,20,110,80,110,50,60,20). PIE and CHORD share this
// pattern, so a change to how one is split probably concerns all three.
const CommandCall ArcCall = {"arc ", "a-aaaaaa", "Arc_prf(%1,%2,%3,%4,%5,%6,%7,%8)", Gdi, GdiLib};
const CommandCall PieCall = {"pie ", "a-aaaaaa", "Pie_prf(%1,%2,%3,%4,%5,%6,%7,%8)", Gdi, GdiLib};
const CommandCall ChordCall = {"chord ", "a-aaaaaa", "Chord_prf(%1,%2,%3,%4,%5,%6,%7,%8)", Gdi, GdiLib};
// Serves only the form with a colour; the blank in the keyword keeps a bare "cls" from matching
// it.
const CommandCall ClsCall = {"cls ", "a", "Cls(%1)", nullptr, nullptr};

// The list tests the statement as it came in; several translators may run.
const CommandKeyword GraphicsKeywords[] = {
    {"deleteobject ", TranslateDELETEOBJECT},
    {"startpaint ", TranslateSTARTPAINT},
    {"endpaint", TranslateENDPAINT},
    {"repaint", TranslateREPAINT},
    {"orientation ", TranslateORIENTATION},
    {"settruecolor ", TranslateSETTRUECOLOR},
    {"setautopaint ", TranslateSETAUTOPAINT},
    {"setpixel ", TranslateSETPIXEL},
    {"charset ", TranslateCHARSET},
    {"moveto ", TranslateMOVETO},
    {"line ", TranslateLINE},
    {"lineto ", TranslateLINETO},
    {"textcolor ", TranslateTEXTCOLOR},
    {"drawicon ", TranslateDRAWICON},
    {"drawsysicon ", TranslateDRAWSYSICON},
    {"drawexticon ", TranslateDRAWEXTICON},
    {"drawlibicon ", TranslateDRAWLIBICON},
    {"usebrush ", TranslateUSEBRUSH},
    {"usepen ", TranslateUSEPEN},
    {"usefont ", TranslateUSEFONT},
    {"fill ", TranslateFILL},
    {"screen ", TranslateSCREEN},
    {"cls", TranslateCLS},
    {"mcls ", TranslateMCLS},
    {"startprint", TranslateSTARTPRINT},
    {"nextpage", TranslateNEXTPAGE},
    {"endprint", TranslateENDPRINT},
    {"drawtext ", TranslateDRAWTEXT},
    {"cliploadbmp ", TranslateCLIPLOADBMP},
    {"mloadbmp ", TranslateMLOADBMP},
    {"loadbmp ", TranslateLOADBMP},
    {"loadsizedbmp ", TranslateLOADSIZEDBMP},
    {"drawpic ", TranslateDRAWPIC},
    {"drawsizedpic ", TranslateDRAWSIZEDPIC},
    {"rectangle ", TranslateRECTANGLE},
    {"roundrect ", TranslateROUNDRECT},
    {"ellipse ", TranslateELLIPSE},
    {"arc ", TranslateARC},
    {"pie ", TranslatePIE},
    {"chord ", TranslateCHORD},
    {"wincopy ", TranslateWINCOPY},
    {"savebmp ", TranslateSAVEBMP},
    {"savebmptoclip ", TranslateSAVEBMPTOCLIP},
    {"mcopybmp ", TranslateMCOPYBMP},
    {"mcopysizedbmp ", TranslateMCOPYSIZEDBMP},
    {"copybmp ", TranslateCOPYBMP},
    {"copysizedbmp ", TranslateCOPYSIZEDBMP},
    {"copybmptomem ", TranslateCOPYBMPTOMEM},
    {"drawextbmp ", TranslateDRAWEXTBMP},
    {"drawsizedextbmp ", TranslateDRAWSIZEDEXTBMP},
    {"screencopy", TranslateSCREENCOPY},
    {"copypic ", TranslateCOPYPIC},
    {"copysizedpic ", TranslateCOPYSIZEDPIC},
    {"savepic ", TranslateSAVEPIC},
    {"playmetafile ", TranslatePLAYMETAFILE},
};

}  // namespace

// Publishes the table under the dispatcher's name, with a count that follows the array when rows
// are added.
const CommandKeywordList GraphicsKeywordList = {"DispatchGraphicsCommands", GraphicsKeywords,
                                                sizeof GraphicsKeywords / sizeof GraphicsKeywords[0]};

// Keywords that are the start of longer ones, such as "line " and "lineto " or "copybmp " and
// "copybmptomem ", are told apart by their closing blank, so it must stay when a row is edited.
char* DispatchGraphicsCommands(const char* line) { return RunCommandKeywordList(line, GraphicsKeywords, true); }

char* TranslateDELETEOBJECT(const char* line) {
    return TranslateTracedCall("TranslateDELETEOBJECT()", line, DeleteObjectCall);
}
char* TranslateORIENTATION(const char* line) {
    return TranslateTracedCall("TranslateORIENTATION()", line, OrientationCall);
}
char* TranslateSETTRUECOLOR(const char* line) {
    return TranslateTracedCall("TranslateSETTRUECOLOR()", line, SetTrueColorCall);
}
char* TranslateSETPIXEL(const char* line) { return TranslateTracedCall("TranslateSETPIXEL()", line, SetPixelCall); }
char* TranslateCHARSET(const char* line) { return TranslateTracedCall("TranslateCHARSET()", line, CharSetCall); }
char* TranslateMOVETO(const char* line) { return TranslateTracedCall("TranslateMOVETO()", line, MoveToCall); }
// The hyphen handling lies wholly in the record's pattern, so this translator looks just like
// those with plain argument lists.
char* TranslateLINE(const char* line) { return TranslateTracedCall("TranslateLINE()", line, LineCall); }
char* TranslateLINETO(const char* line) { return TranslateTracedCall("TranslateLINETO()", line, LineToCall); }
char* TranslateTEXTCOLOR(const char* line) { return TranslateTracedCall("TranslateTEXTCOLOR()", line, TextColorCall); }
char* TranslateUSEBRUSH(const char* line) { return TranslateTracedCall("TranslateUSEBRUSH()", line, UseBrushCall); }
char* TranslateUSEPEN(const char* line) { return TranslateTracedCall("TranslateUSEPEN()", line, UsePenCall); }
char* TranslateUSEFONT(const char* line) { return TranslateTracedCall("TranslateUSEFONT()", line, UseFontCall); }
char* TranslateFILL(const char* line) { return TranslateTracedCall("TranslateFILL()", line, FillCall); }
char* TranslateSCREEN(const char* line) { return TranslateTracedCall("TranslateSCREEN()", line, ScreenCall); }
char* TranslateMCLS(const char* line) { return TranslateTracedCall("TranslateMCLS()", line, MClsCall); }
char* TranslateDRAWTEXT(const char* line) { return TranslateTracedCall("TranslateDRAWTEXT()", line, DrawTextCall); }
char* TranslateRECTANGLE(const char* line) { return TranslateTracedCall("TranslateRECTANGLE()", line, RectangleCall); }
char* TranslateROUNDRECT(const char* line) { return TranslateTracedCall("TranslateROUNDRECT()", line, RoundRectCall); }
char* TranslateELLIPSE(const char* line) { return TranslateTracedCall("TranslateELLIPSE()", line, EllipseCall); }
char* TranslateARC(const char* line) { return TranslateTracedCall("TranslateARC()", line, ArcCall); }
char* TranslatePIE(const char* line) { return TranslateTracedCall("TranslatePIE()", line, PieCall); }
char* TranslateCHORD(const char* line) { return TranslateTracedCall("TranslateCHORD()", line, ChordCall); }

// "cls 7" clears in a colour; a bare "cls" (also behind a "case 2:" head)
// becomes Cls() without marking the statement handled.
char* TranslateCLS(const char* line) {
    TraceFunction("TranslateCLS()");
    // The form with a colour goes first: "cls 7" gives Cls(7), and only a line without that form
    // is searched for a bare command.
    if (FindCommandKeyword(line, ClsCall.keyword)) return TranslateCommandCall(line, ClsCall);
    const char* found = FindBareCommand(line, "cls");
    // Neither form is present, so the text goes back unchanged, as a copy like the other results
    // and not as the caller's own pointer.
    if (!found) return CopyString(line, 4);
    // Passing the position found limits the change to the command itself, so a "case 2:" head in
    // front of it is kept.
    return ReplaceBareCommand(line, found, "cls", "Cls()", true);
}
