// Database commands: the SQL module (SQLDONE, SQLEXEC, SQLSETNULL,
// SQLSETDEL) and the dBase module (DBSETMEMOWIDTH, DBCREATE,
// DBCREATEINDEX). SQLEXEC marks its SQL text for the host-variable binding
// that happens when the line's literals are put back.

#include "translators/commands/command_translators.h"

#include <cstring>
#include <string>

#include "engine/command_line.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "translators/commands/command_arguments.h"
#include "translators/statements/statement_translators.h"

namespace {

constexpr const char* Sql = "\"psql.h\"";
constexpr const char* SqlLib = "plibsql.lib";
constexpr const char* Db = "\"pdb.h\"";
constexpr const char* DbLib = "plibdb.lib";

const CommandCall SqlSetNullCall = {"sqlsetnull ", "a", "SQL_SetNull(%1)", Sql, SqlLib};
const CommandCall SqlSetDelCall = {"sqlsetdel ", "a", "SQL_SetDel(%1)", Sql, SqlLib};
const CommandCall DbSetMemoWidthCall = {"dbsetmemowidth ", "a", "dbSetMemoWidth(%1)", Db, DbLib};
// "dbcreate a > b": the ">" that the operator passes leave in the text.
const CommandCall DbCreateCall = {"dbcreate ", ">a", "dbCreate(%1,%2)", Db, DbLib};
const CommandCall DbCreateIndexCall = {"dbcreateindex ", ">a", "dbCreateIndex(%1,%2)", Db, DbLib};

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

char* DispatchDatabaseCommands(const char* line) { return RunCommandKeywordList(line, DatabaseKeywords, true); }

char* TranslateSQLDONE(const char* line) {
    TraceFunction("TranslateSQLDONE()");
    return TranslateWholeCommand(line, "sqldone", "SQL_Done()", Sql, SqlLib);
}

// An SQL text that holds a string literal is embedded SQL: its host
// variables are bound when the literals are put back, unless -noemsql.
char* TranslateSQLEXEC(const char* line) {
    TraceFunction("TranslateSQLEXEC()");
    const bool embedded = CommandArgument(line, "sqlexec ", 0).find(StringPlaceholderOpen) != std::string::npos &&
                          !TheCommandLineOptions.noEmbeddedSql;
    const std::string output = embedded ? std::string("SQL_Exec(") + SqlTextOpen + "%1" + SqlTextClose + ",%2)"
                                        : std::string("SQL_Exec(%1,%2)");
    const CommandCall call = {"sqlexec ", "aa", output.c_str(), Sql, SqlLib};
    return TranslateCommandCall(line, call);
}

char* TranslateSQLSETNULL(const char* line) {
    return TranslateTracedCall("TranslateSQLSETNULL()", line, SqlSetNullCall);
}
char* TranslateSQLSETDEL(const char* line) { return TranslateTracedCall("TranslateSQLSETDEL()", line, SqlSetDelCall); }
char* TranslateDBSETMEMOWIDTH(const char* line) {
    return TranslateTracedCall("TranslateDBSETMEMOWIDTH()", line, DbSetMemoWidthCall);
}
char* TranslateDBCREATE(const char* line) { return TranslateTracedCall("TranslateDBCREATE()", line, DbCreateCall); }
char* TranslateDBCREATEINDEX(const char* line) {
    return TranslateTracedCall("TranslateDBCREATEINDEX()", line, DbCreateIndexCall);
}
