// Text output commands: PRINT, INPUT, LOCATE and how text is written.

#include "translators/commands/command_translators.h"

#include "translators/commands/command_arguments.h"

namespace {

// In the order the list tests them.
const CommandKeyword TextKeywords[] = {
    {"decimals ", TranslateDECIMALS},
    {"font ", TranslateFONT},
    {"locate ", TranslateLOCATE},
    {"color ", TranslateCOLOR},
    {"numwidth ", TranslateNUMWIDTH},
    {"strwidth ", TranslateSTRWIDTH},
    {"input ", TranslateINPUT_cmd},
    {"print", TranslatePRINT},
    {"tbox ", TranslateTBOX},
};

}  // namespace

char* DispatchTextCommands(const char* line) {
    return RunCommandKeywordList(line, TextKeywords, true);
}
