// Database commands.

#include "translators/commands/command_translators.h"

#include "translators/commands/command_arguments.h"

namespace {

// In the order the list tests them.
const CommandKeyword DatabaseKeywords[] = {
    {"sqldone", TranslateSQLDONE},
    {"sqlexec", TranslateSQLEXEC},
    {"sqlsetnull", TranslateSQLSETNULL},
    {"sqlsetdel", TranslateSQLSETDEL},
    {"dbsetmemowidth ", TranslateDBSETMEMOWIDTH},
    {"dbcreate ", TranslateDBCREATE},
    {"dbcreateindex ", TranslateDBCREATEINDEX},
};

}  // namespace

const CommandKeywordList DatabaseKeywordList = {"DispatchDatabaseCommands", DatabaseKeywords,
                                         sizeof DatabaseKeywords / sizeof DatabaseKeywords[0]};

char* DispatchDatabaseCommands(const char* line) {
    return RunCommandKeywordList(line, DatabaseKeywords, true);
}
