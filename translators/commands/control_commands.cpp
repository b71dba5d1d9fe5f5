// Commands on dialog controls: list boxes, check marks, texts, fonts, styles and scroll bars.

#include "translators/commands/command_translators.h"

#include "translators/commands/command_arguments.h"

namespace {

// In the order the list tests them.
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

char* DispatchControlCommands(const char* line) {
    return RunCommandKeywordList(line, ControlKeywords, true);
}
