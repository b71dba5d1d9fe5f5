// Picture and bitmap commands: icons, pictures loaded and drawn, rectangles
// of the window saved or copied, metafiles. Several keywords lead to one
// run-time call (DrawIcon_prf, DrawPic, DrawSizedPic).

#include "translators/commands/command_translators.h"

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/needed_files.h"
#include "translators/commands/command_arguments.h"

namespace {

// Rewrites picture statements as run-time calls, most of them straight from a constant entry
// giving keyword, argument pattern, call text, header and library. Some statements have more than
// one form: their translators first probe the line for a further argument, or for the keyword
// without arguments, and then pick the entry or fixed text that fits. Entries that name Gdi and
// GdiLib register that header and library along with the call. Because several keywords share one
// run-time function, a change to such a function's parameters has to be carried through all
// entries that name it.
const CommandCall DrawSysIconCall = {"drawsysicon ", "aaa", "DrawIcon_prf(_V(%1),%2,%3)", Gdi, GdiLib};
const CommandCall DrawExtIconCall = {"drawexticon ", "aaaa", "DrawIcon_prf(_V(%1),_V(%2),%3,%4)", Gdi, GdiLib};
const CommandCall DrawLibIconCall = {"drawlibicon ", "aaaa", "DrawIcon_prf(_V(%1),_V(%2),%3,%4)", Gdi, GdiLib};
const CommandCall ClipLoadBmpCall = {"cliploadbmp ", "aaao", "ClipLoadBmp(%1,%2,%3,%4)", nullptr, nullptr};
// "loadbmp " is the tail of both "mloadbmp " and "cliploadbmp ", so these keywords can only be
// told apart by where the word starts.
const CommandCall MLoadBmpCall = {"mloadbmp ", "a", "MLoadBmp(%1)", Gdi, GdiLib};
// DRAWPIC and LOADBMP write their mode arguments only when given, and
// DRAWPIC looks for a sixth only behind a fifth.
const CommandCall LoadBmpCall = {"loadbmp ", "aaaa", "DrawPic(_V(%1),_V(%2),%3,%4)", Gdi, GdiLib};
// A separate entry is needed because the mode sits inside _L(...): filling the longer text without
// a fifth argument would leave an empty _L() in the generated call.
const CommandCall LoadBmpModeCall = {"loadbmp ", "aaaaa", "DrawPic(_V(%1),_V(%2),%3,%4,_L(%5))", Gdi, GdiLib};
const CommandCall DrawPicCall = {"drawpic ", "aaaa", "DrawPic(_V(%1),_V(%2),%3,%4)", Gdi, GdiLib};
const CommandCall DrawPicModeCall = {"drawpic ", "aaaaa", "DrawPic(_V(%1),_V(%2),%3,%4,_L(%5))", Gdi, GdiLib};
const CommandCall DrawPicModesCall = {"drawpic ", "aaaaaa", "DrawPic(_V(%1),_V(%2),%3,%4,_L(%5),_L(%6))", Gdi, GdiLib};
// An icon file with its index when a fourth argument is given, else a handle.
const CommandCall DrawIconCall = {"drawicon ", "aaa", "DrawIcon_prf(_V(%1),%2,%3)", Gdi, GdiLib};
const CommandCall DrawIconFileCall = {"drawicon ", "aaaa", "DrawIcon_prf(_V(%1),_V(%2),%3,%4)", Gdi, GdiLib};
const CommandCall WinCopyCall = {"wincopy ", "a", "WinCopy(%1)", Gdi, GdiLib};
// Uses the same DrawPic as the entries above, but hands over all five arguments bare, without _V
// or _L.
const CommandCall DrawExtBmpCall = {"drawextbmp ", "aaaaa", "DrawPic(%1,%2,%3,%4,%5)", Gdi, GdiLib};
const CommandCall SavePicCall = {"savepic ", "aao", "SavePic(%1,%2,%3)", Gdi, GdiLib};
const CommandCall PlayMetaFileCall = {"playmetafile ", "aaaaa", "PlayMetaFile_prf(%1,%2,%3,%4,%5)", Gdi, GdiLib};

// Sized pictures: "a1,a2,a3 - a4,a5,...".
const CommandCall LoadSizedBmpCall = {"loadsizedbmp ", "aa-aaa", "DrawSizedPic(_V(%1),_V(%2),_V(%3),%4,%5,%6)", Gdi,
                                      GdiLib};
const CommandCall DrawSizedPicCall = {"drawsizedpic ", "aa-aaao", "DrawSizedPic(_V(%1),_V(%2),%3,%4,%5,%6,%7)", Gdi,
                                      GdiLib};
const CommandCall DrawSizedExtBmpCall = {"drawsizedextbmp ", "aaa-aaa", "DrawSizedPic(%1,%2,%3,%4,%5,%6,%7)", Gdi,
                                         GdiLib};

// Rectangles of the window: "x1,y1 - x2,y2", copies add "> x3,y3".
const CommandCall SaveBmpCall = {"savebmp ", "aa-aa", "SaveBmp(%1,%2,%3,%4,%5)", Gdi, GdiLib};
// Each pattern character stands for one place in the call, and '-' is the argument that ends at
// the minus sign. "a-aa" therefore has four places: in "savebmptoclip 1,2 - 30,40" they are 1, 2,
// 30 and 40.
const CommandCall SaveBmpToClipCall = {"savebmptoclip ", "a-aa", "SaveBmpToClip(%1,%2,%3,%4)", Gdi, GdiLib};
const CommandCall ScreenCopyCall = {"screencopy ", "a-aa", "ScreenCopy(%1,%2,%3,%4)", Gdi, GdiLib};
// '>' works like '-' for an argument that ends at the greater-than sign. In "copybmp 0,0 - 10,20 >
// 5,6,h" the places %1 to %4 are 0, 0, 10 and 20, and %5 to %7 are 5, 6 and h; the closing 'o'
// belongs to %8.
const CommandCall CopyBmpCall = {"copybmp ", "a-a>aaao", "CopyBmp(%1,%2,%3,%4,%5,%6,%7,%8)", Gdi, GdiLib};
const CommandCall MCopyBmpCall = {"mcopybmp ", "a-a>aaao", "MCopyBmp(%1,%2,%3,%4,%5,%6,%7,%8)", Gdi, GdiLib};
// Here the target has a size of its own, so a second '-' follows the '>'. The nine pattern
// characters match %1 to %9; pattern and call text must be changed together.
const CommandCall CopySizedBmpCall = {"copysizedbmp ", "a-a>a-aaa", "CopySizedBmp(%1,%2,%3,%4,%5,%6,%7,%8,%9)", Gdi,
                                      GdiLib};
const CommandCall MCopySizedBmpCall = {"mcopysizedbmp ", "a-a>a-aaa", "MCopySizedBmp(%1,%2,%3,%4,%5,%6,%7,%8,%9)", Gdi,
                                       GdiLib};
const CommandCall CopyBmpToMemCall = {"copybmptomem ", "a-a>aa", "CopyBmpToMem(%1,%2,%3,%4,%5,%6)", Gdi, GdiLib};
const CommandCall CopyPicCall = {"copypic ", "aa-a>aaao", "CopyPic(%1,%2,%3,%4,%5,%6,%7,%8,%9)", Gdi, GdiLib};
// Ten pattern characters, and so the place %10: whatever fills in the text must not read it as %1
// followed by a zero.
const CommandCall CopySizedPicCall = {"copysizedpic ", "aa-a>a-aaa", "CopySizedPic(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10)",
                                      Gdi, GdiLib};

}  // namespace

char* TranslateDRAWICON(const char* line) {
    TraceFunction("TranslateDRAWICON()");
    // The argument index counts from 0, so 3 asks for the fourth. "drawicon h,10,20" has none and
    // gives DrawIcon_prf(_V(h),10,20); "drawicon f,0,10,20" gives DrawIcon_prf(_V(f),_V(0),10,20).
    const bool file = !CommandArgument(line, "drawicon ", 3).empty();
    return TranslateCommandCall(line, file ? DrawIconFileCall : DrawIconCall);
}

char* TranslateLOADBMP(const char* line) {
    TraceFunction("TranslateLOADBMP()");
    // Index 4 is the fifth argument. An argument left empty counts as not given, so it selects the
    // four-argument entry.
    const bool mode = !CommandArgument(line, "loadbmp ", 4).empty();
    return TranslateCommandCall(line, mode ? LoadBmpModeCall : LoadBmpCall);
}

char* TranslateDRAWPIC(const char* line) {
    TraceFunction("TranslateDRAWPIC()");
    // Leaving here on an empty fifth argument keeps a sixth from being used alone, since the
    // longest entry needs both modes filled.
    if (CommandArgument(line, "drawpic ", 4).empty()) return TranslateCommandCall(line, DrawPicCall);
    const bool second = !CommandArgument(line, "drawpic ", 5).empty();
    return TranslateCommandCall(line, second ? DrawPicModesCall : DrawPicModeCall);
}

char* TranslateDRAWSYSICON(const char* line) {
    return TranslateTracedCall("TranslateDRAWSYSICON()", line, DrawSysIconCall);
}
char* TranslateDRAWEXTICON(const char* line) {
    return TranslateTracedCall("TranslateDRAWEXTICON()", line, DrawExtIconCall);
}
char* TranslateDRAWLIBICON(const char* line) {
    return TranslateTracedCall("TranslateDRAWLIBICON()", line, DrawLibIconCall);
}
char* TranslateCLIPLOADBMP(const char* line) {
    return TranslateTracedCall("TranslateCLIPLOADBMP()", line, ClipLoadBmpCall);
}
char* TranslateMLOADBMP(const char* line) { return TranslateTracedCall("TranslateMLOADBMP()", line, MLoadBmpCall); }
char* TranslateLOADSIZEDBMP(const char* line) {
    return TranslateTracedCall("TranslateLOADSIZEDBMP()", line, LoadSizedBmpCall);
}
char* TranslateDRAWSIZEDPIC(const char* line) {
    return TranslateTracedCall("TranslateDRAWSIZEDPIC()", line, DrawSizedPicCall);
}
char* TranslateWINCOPY(const char* line) { return TranslateTracedCall("TranslateWINCOPY()", line, WinCopyCall); }
char* TranslateSAVEBMP(const char* line) { return TranslateTracedCall("TranslateSAVEBMP()", line, SaveBmpCall); }
char* TranslateSAVEBMPTOCLIP(const char* line) {
    return TranslateTracedCall("TranslateSAVEBMPTOCLIP()", line, SaveBmpToClipCall);
}
char* TranslateMCOPYBMP(const char* line) { return TranslateTracedCall("TranslateMCOPYBMP()", line, MCopyBmpCall); }
char* TranslateMCOPYSIZEDBMP(const char* line) {
    return TranslateTracedCall("TranslateMCOPYSIZEDBMP()", line, MCopySizedBmpCall);
}
// The blank in the keyword keeps "copybmp " from matching "copybmptomem ", but it is also the tail
// of "mcopybmp ", where only the start of the word tells them apart.
char* TranslateCOPYBMP(const char* line) { return TranslateTracedCall("TranslateCOPYBMP()", line, CopyBmpCall); }
char* TranslateCOPYSIZEDBMP(const char* line) {
    return TranslateTracedCall("TranslateCOPYSIZEDBMP()", line, CopySizedBmpCall);
}
char* TranslateCOPYBMPTOMEM(const char* line) {
    return TranslateTracedCall("TranslateCOPYBMPTOMEM()", line, CopyBmpToMemCall);
}
char* TranslateDRAWEXTBMP(const char* line) {
    return TranslateTracedCall("TranslateDRAWEXTBMP()", line, DrawExtBmpCall);
}
char* TranslateDRAWSIZEDEXTBMP(const char* line) {
    return TranslateTracedCall("TranslateDRAWSIZEDEXTBMP()", line, DrawSizedExtBmpCall);
}
char* TranslateCOPYPIC(const char* line) { return TranslateTracedCall("TranslateCOPYPIC()", line, CopyPicCall); }
char* TranslateCOPYSIZEDPIC(const char* line) {
    return TranslateTracedCall("TranslateCOPYSIZEDPIC()", line, CopySizedPicCall);
}
char* TranslateSAVEPIC(const char* line) { return TranslateTracedCall("TranslateSAVEPIC()", line, SavePicCall); }
char* TranslatePLAYMETAFILE(const char* line) {
    return TranslateTracedCall("TranslatePLAYMETAFILE()", line, PlayMetaFileCall);
}

// Without arguments the whole window is copied; whatever follows the bare
// keyword is dropped, and the statement is not marked handled.
char* TranslateSCREENCOPY(const char* line) {
    TraceFunction("TranslateSCREENCOPY()");
    // The form with arguments is tried first, since its keyword includes the blank; only when that
    // fails is the bare word looked for.
    if (FindCommandKeyword(line, ScreenCopyCall.keyword)) return TranslateCommandCall(line, ScreenCopyCall);
    const char* found = FindBareCommand(line, "screencopy");
    if (!found) return CopyString(line, 4);
    // The fixed text below carries no header or library, so both are registered by hand. This
    // comes after the test for the keyword, so a line without the command adds nothing to the
    // lists.
    AddNeededHeader(Gdi);
    AddNeededLib(GdiLib);
    // The closing false is what drops the text behind the keyword; TranslateREPAINT passes true
    // for its own bare form.
    return ReplaceBareCommand(line, found, "screencopy", "ScreenCopy()", false);
}
