// Menu commands.

#include "translators/commands/command_translators.h"

#include "translators/commands/command_arguments.h"

namespace {

// In the order the list tests them.
const CommandKeyword MenuKeywords[] = {
    {"enablemenu ", TranslateENABLEMENU},
    {"checkmenu ", TranslateCHECKMENU},
    {"removemenu ", TranslateREMOVEMENU},
    {"insertmenu ", TranslateINSERTMENU},
    {"setmenuitem ", TranslateSETMENUITEM},
    {"popup ", TranslatePOPUP},
    {"subpopup ", TranslateSUBPOPUP},
    {"endsub", TranslateENDSUB},
    {"createmenu", TranslateCREATEMENU},
    {"appendmenu ", TranslateAPPENDMENU},
    {"appendmenubar ", TranslateAPPENDMENUBAR},
    {"trackmenu ", TranslateTRACKMENU_cmd},
    {"separator", TranslateSEPARATOR},
    {"addhotkey ", TranslateADDHOTKEY},
};

}  // namespace

const CommandKeywordList MenuKeywordList = {"DispatchMenuCommands", MenuKeywords,
                                         sizeof MenuKeywords / sizeof MenuKeywords[0]};

char* DispatchMenuCommands(const char* line) {
    return RunCommandKeywordList(line, MenuKeywords, true);
}
