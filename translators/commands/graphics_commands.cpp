// Drawing, picture, printing and painting commands share one keyword list;
// their translators live in the files of their families.

#include "translators/commands/command_translators.h"

#include "translators/commands/command_arguments.h"

namespace {

// In the order the list tests them.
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

const CommandKeywordList GraphicsKeywordList = {"DispatchGraphicsCommands", GraphicsKeywords,
                                         sizeof GraphicsKeywords / sizeof GraphicsKeywords[0]};

char* DispatchGraphicsCommands(const char* line) {
    return RunCommandKeywordList(line, GraphicsKeywords, true);
}
