/*
 * Checks the translators for icons, bitmaps and pictures, whose statements mix ",", "-", ">" and
 * ";" as separators while the resulting call has commas alone. Several statements share one
 * target: LOADBMP and DRAWPIC both give DrawPic, and the three sized forms give DrawSizedPic. The
 * tests differ in the shape of the operands, from plain lists over one rectangle to a source
 * rectangle with a target.
 */
#include <gtest/gtest.h>

#include "support/command_cases.h"
#include "translators/commands/command_translators.h"

namespace picture_commands_test {

namespace {

constexpr const char* Gdi = "\"pgdi.h\"";

// The number of arguments decides which are wrapped. With three, DRAWICON puts _V around the first
// alone; with four, the second is wrapped too and the coordinates move one place back. The
// optional fifth and sixth arguments of DRAWPIC get _L and are left out of the call when absent.
TEST(PictureCommands, WrapTheirPictureArguments) {
    const CommandCase cases[] = {
        {TranslateDRAWICON, "drawicon h,10,20", "DrawIcon_prf(_V(h),10,20)", 1, Gdi},
        {TranslateDRAWICON, "drawicon f,0,10,20", "DrawIcon_prf(_V(f),_V(0),10,20)", 1, Gdi},
        {TranslateDRAWSYSICON, "drawsysicon 1,2,3,4", "drawsysicon 1,2,3,4", 0, nullptr, true},
        {TranslateDRAWLIBICON, "drawlibicon l,1,2,3", "DrawIcon_prf(_V(l),_V(1),2,3)", 1, Gdi},
        {TranslateDRAWPIC, "drawpic p,0,0;0", "DrawPic(_V(p),_V(0),0,0)", 1, Gdi},
        {TranslateDRAWPIC, "drawpic p,0,0;0,1", "DrawPic(_V(p),_V(0),0,0,_L(1))", 1, Gdi},
        {TranslateDRAWPIC, "drawpic p,0,0;0,1,2", "DrawPic(_V(p),_V(0),0,0,_L(1),_L(2))", 1, Gdi},
        // An empty fifth argument before a sixth is named to the user.
        {TranslateDRAWPIC, "drawpic p,0,0;0,,2", "drawpic p,0,0;0,,2", 0, nullptr, true},
        {TranslateLOADBMP, "loadbmp f,x,y;1", "DrawPic(_V(f),_V(x),y,1)", 1, Gdi},
        {TranslateLOADBMP, "mloadbmp f", "mloadbmp f", 0, nullptr},
        {TranslateSAVEPIC, "savepic f,h", "SavePic(f,h)", 1, Gdi},
        {TranslateCLIPLOADBMP, "cliploadbmp 1,2,3", "ClipLoadBmp(1,2,3)", 1, nullptr},
        {TranslatePLAYMETAFILE, "playmetafile f,1,2", "playmetafile f,1,2", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

// The first minus behind y starts the size, so "y-w-1,h" is split into y and w-1. The wrapping
// differs although the call is the same: LOADSIZEDBMP wraps f, x and y, DRAWSIZEDPIC only f and x,
// DRAWSIZEDEXTBMP none. In "savebmptoclip - 1,0" the leading minus is a sign.
TEST(PictureCommands, SizedPicturesAndRectangles) {
    const CommandCase cases[] = {
        {TranslateDRAWSIZEDPIC, "drawsizedpic f,x,y - w,h;m", "DrawSizedPic(_V(f),_V(x),y,w,h,m)", 1, Gdi},
        {TranslateDRAWSIZEDPIC, "drawsizedpic f,x,y-w-1,h;m", "DrawSizedPic(_V(f),_V(x),y,w-1,h,m)", 1, Gdi},
        {TranslateLOADSIZEDBMP, "loadsizedbmp f,x,y-w,h;m", "DrawSizedPic(_V(f),_V(x),_V(y),w,h,m)", 1, Gdi},
        {TranslateDRAWSIZEDEXTBMP, "drawsizedextbmp a,b,x,y - w,h;m", "DrawSizedPic(a,b,x,y,w,h,m)", 1, Gdi},
        {TranslateSAVEBMP, "savebmp f,0,0 - 9,9", "SaveBmp(f,0,0,9,9)", 1, Gdi},
        {TranslateSAVEBMPTOCLIP, "savebmptoclip - 1,0 - 5,5", "SaveBmpToClip(-1,0,5,5)", 1, Gdi},
    };
    ExpectCommandCases(cases);
}

// The operands keep their written order: source rectangle, target behind ">", then what follows
// the ";". COPYBMP accepts one more value there, so "0,5" passes, but COPYSIZEDBMP refuses the
// same with "0,7". Without a ">" part the statement is warned about and stays.
TEST(PictureCommands, CopiesTakeASourceRectangleAndATarget) {
    const CommandCase cases[] = {
        {TranslateCOPYBMP, "copybmp 0,0 - 10,10 > 20,20;0", "CopyBmp(0,0,10,10,20,20,0)", 1, Gdi},
        {TranslateCOPYBMP, "copybmp 0,0 - 10,10 > 20,20;0,5", "CopyBmp(0,0,10,10,20,20,0,5)", 1, Gdi},
        {TranslateMCOPYBMP, "mcopybmp - 1,0 - 10,10 > 2,2;0", "MCopyBmp(-1,0,10,10,2,2,0)", 1, Gdi},
        {TranslateCOPYSIZEDBMP, "copysizedbmp 0,0 - 9,9 > 0,0 - 5,5;0,7", "copysizedbmp 0,0 - 9,9 > 0,0 - 5,5;0,7", 0,
         nullptr, true},
        {TranslateCOPYBMPTOMEM, "copybmptomem 0,0 - 9,9 > m,1", "CopyBmpToMem(0,0,9,9,m,1)", 1, Gdi},
        {TranslateCOPYPIC, "copypic p,0,0 - 9,9 > 1,1;0", "CopyPic(p,0,0,9,9,1,1,0)", 1, Gdi},
        {TranslateCOPYSIZEDPIC, "copysizedpic p,0,0 - 9,9 > 1,1 - 5,5;0", "CopySizedPic(p,0,0,9,9,1,1,5,5,0)", 1, Gdi},
        {TranslateCOPYBMP, "copybmp 0,0 - 10,10", "copybmp 0,0 - 10,10", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

// The bare form still registers the header although its flag stays 0, because the call it leaves
// in the text needs the declaration. In "a:screencopy" the part before the colon is kept.
TEST(PictureCommands, ScreenCopyWithAndWithoutRectangle) {
    const CommandCase cases[] = {
        {TranslateSCREENCOPY, "screencopy 0,0 - 5,5", "ScreenCopy(0,0,5,5)", 1, Gdi},
        {TranslateSCREENCOPY, "screencopy - 1,0 - 5,5", "ScreenCopy(-1,0,5,5)", 1, Gdi},
        {TranslateSCREENCOPY, "screencopy", "ScreenCopy()", 0, Gdi},
        {TranslateSCREENCOPY, "a:screencopy", "a:ScreenCopy()", 0, Gdi},
        {TranslateSCREENCOPY, "screencopyx = 1", "screencopyx = 1", 0, nullptr},
    };
    ExpectCommandCases(cases);
}

}  // namespace

}  // namespace picture_commands_test
