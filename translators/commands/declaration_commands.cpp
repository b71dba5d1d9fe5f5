// The keyword list of the declarations and variable statements. Unlike the
// other command lists it never reads LineTranslatedFlag, so one statement
// may pass through several of its translators.

#include "translators/commands/command_translators.h"

#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "translators/commands/command_arguments.h"
#include "translators/statements/statement_translators.h"

namespace {

char* TranslateDECLARE_listed(const char* line) { return TranslateDECLARE(line, 1); }
char* TranslateVAR_listed(const char* line) { return TranslateVAR(line, 1); }

const CommandKeyword DeclarationKeywords[] = {
    {"declare ", TranslateDECLARE_listed},
    {"var ", TranslateVAR_listed},
    {"struct ", TranslateSTRUCT},
    {"class ", TranslateCLASS},
    {"with ", TranslateWITH},
    {"endwith", TranslateENDWITH},
    {"dim ", TranslateDIM},
    {"dim! ", TranslateDIM_dbl},
    {"dim$ ", TranslateDIM_str},
    {"dim% ", TranslateDIM_int},
    {"dim& ", TranslateDIM_lng},
    {"dispose ", TranslateDISPOSE},
    {"let ", TranslateLET},
    {"clear ", TranslateCLEAR},
    {"long ", TranslateLONG_cmd},
    {"word ", TranslateWORD_cmd},
    {"byte ", TranslateBYTE_cmd},
    {"string ", TranslateSTRING_cmd},
    {"stringw ", TranslateSTRINGW_cmd},
    {"char ", TranslateCHAR_cmd},
    {"float ", TranslateFLOAT_cmd},
    {"list! ", TranslateLIST_dbl_cmd},
    {"list$ ", TranslateLIST_str_cmd},
    {"list% ", TranslateLIST_int_cmd},
    {"list& ", TranslateLIST_lng_cmd},
    {"add ", TranslateADD_cmd},
    {"sub ", TranslateSUB_cmd},
    {"inc ", TranslateINC},
    {"dec ", TranslateDEC},
    {"parameters ", TranslatePARAMETERS},
    {"setsize ", TranslateSETSIZE},
    {"mat ", TranslateMAT},
};

}  // namespace

const CommandKeywordList DeclarationKeywordList = {"DispatchDeclarationCommands", DeclarationKeywords,
                                                   sizeof DeclarationKeywords / sizeof DeclarationKeywords[0]};

char* DispatchDeclarationCommands(const char* line) {
    char* text = RunCommandKeywordList(line, DeclarationKeywords, false);
    // DECLARE and VAR write "long" hidden, so that the LONG entry cannot
    // take their output for a LONG statement.
    return ReplaceAll(text, ProtectedLong, "long ");
}
