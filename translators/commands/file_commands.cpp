// File and directory commands.

#include "translators/commands/command_translators.h"

#include "translators/commands/command_arguments.h"

namespace {

// In the order the list tests them.
const CommandKeyword FileKeywords[] = {
    {"assign ", TranslateASSIGN},
    {"append ", TranslateAPPEND},
    {"openrw ", TranslateOPENRW},
    {"closerw ", TranslateCLOSERW},
    {"reset ", TranslateRESET},
    {"rewrite ", TranslateREWRITE},
    {"close ", TranslateCLOSE},
    {"seek ", TranslateSEEK},
    {"filemode ", TranslateFILEMODE},
    {"setfattr ", TranslateSETFATTR},
    {"blockwrite ", TranslateBLOCKWRITE},
    {"putbyte ", TranslatePUTBYTE},
    {"putword ", TranslatePUTWORD},
    {"putlong ", TranslatePUTLONG},
    {"putchar ", TranslatePUTCHAR},
    {"erase ", TranslateERASE},
    {"rename ", TranslateRENAME},
    {"readtext ", TranslateREADTEXT},
    {"mkdir ", TranslateMKDIR},
    {"chdir ", TranslateCHDIR},
    {"rmdir ", TranslateRMDIR},
    {"outp ", TranslateOUTP},
    {"outpb ", TranslateOUTPB},
    {"writeini ", TranslateWRITEINI},
    {"copy ", TranslateCOPY},
};

}  // namespace

const CommandKeywordList FileKeywordList = {"DispatchFileCommands", FileKeywords,
                                         sizeof FileKeywords / sizeof FileKeywords[0]};

char* DispatchFileCommands(const char* line) {
    return RunCommandKeywordList(line, FileKeywords, true);
}
