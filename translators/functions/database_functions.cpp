// Database functions: the dBase family ("db...") renamed into the database
// part of the run-time library, and the SQL connection into the SQL part;
// each registers its part's header and library.

#include "translators/functions/function_translators.h"

#include "engine/diagnostic_hooks.h"

namespace {

char* RenameDatabaseCalls(const char* line, const char* callText, const char* replacement) {
    return RenameFunctionCalls(line, callText, replacement, "\"pdb.h\"", "plibdb.lib");
}

}  // namespace

char* TranslateSQLINIT(const char* line) {
    TraceFunction("TranslateSQLINIT()");
    return RenameFunctionCalls(line, "sqlinit(", "SQL_Init(", "\"psql.h\"", "plibsql.lib");
}

char* TranslateDBAPPENDBLANK(const char* line) {
    TraceFunction("TranslateDBAPPENDBLANK()");
    return RenameDatabaseCalls(line, "dbappendblank(", "dbAppendBlank(");
}

char* TranslateDBCLOSE(const char* line) {
    TraceFunction("TranslateDBCLOSE()");
    return RenameDatabaseCalls(line, "dbclose(", "dbClose(");
}

char* TranslateDBBROWSE(const char* line) {
    TraceFunction("TranslateDBBROWSE()");
    return RenameDatabaseCalls(line, "dbbrowse(", "dbBrowse(");
}

char* TranslateDBDELETE(const char* line) {
    TraceFunction("TranslateDBDELETE()");
    return RenameDatabaseCalls(line, "dbdelete(", "dbDelete(");
}

char* TranslateDBEDIT(const char* line) {
    TraceFunction("TranslateDBEDIT()");
    return RenameDatabaseCalls(line, "dbedit(", "dbEdit(");
}

char* TranslateDBFIND(const char* line) {
    TraceFunction("TranslateDBFIND()");
    return RenameDatabaseCalls(line, "dbfind(", "dbFind(");
}

char* TranslateDBGET(const char* line) {
    TraceFunction("TranslateDBGET()");
    return RenameDatabaseCalls(line, "dbget$(", "dbGet(");
}

char* TranslateDBGETFIELD(const char* line) {
    TraceFunction("TranslateDBGETFIELD()");
    return RenameDatabaseCalls(line, "dbgetfield$(", "dbGetField(");
}

char* TranslateDBGETMEMO(const char* line) {
    TraceFunction("TranslateDBGETMEMO()");
    return RenameDatabaseCalls(line, "dbgetmemo(", "dbGetMemo(");
}

char* TranslateDBGO(const char* line) {
    TraceFunction("TranslateDBGO()");
    return RenameDatabaseCalls(line, "dbgo(", "dbGo(");
}

char* TranslateDBINDEX(const char* line) {
    TraceFunction("TranslateDBINDEX()");
    return RenameDatabaseCalls(line, "dbindex(", "dbIndex(");
}

char* TranslateDBOPEN(const char* line) {
    TraceFunction("TranslateDBOPEN()");
    return RenameDatabaseCalls(line, "dbopen(", "dbOpen(");
}

char* TranslateDBPACK(const char* line) {
    TraceFunction("TranslateDBPACK()");
    return RenameDatabaseCalls(line, "dbpack(", "dbPack(");
}

char* TranslateDBPUT(const char* line) {
    TraceFunction("TranslateDBPUT()");
    return RenameDatabaseCalls(line, "dbput(", "dbPut(");
}

char* TranslateDBPUTFIELD(const char* line) {
    TraceFunction("TranslateDBPUTFIELD()");
    return RenameDatabaseCalls(line, "dbputfield(", "dbPutField(");
}

char* TranslateDBPUTMEMO(const char* line) {
    TraceFunction("TranslateDBPUTMEMO()");
    return RenameDatabaseCalls(line, "dbputmemo(", "dbPutMemo(");
}

char* TranslateDBPUTREC(const char* line) {
    TraceFunction("TranslateDBPUTREC()");
    return RenameDatabaseCalls(line, "dbputrec(", "dbPutRec(");
}

char* TranslateDBSEEK(const char* line) {
    TraceFunction("TranslateDBSEEK()");
    return RenameDatabaseCalls(line, "dbseek(", "dbSeek(");
}

char* TranslateDBUNDELETE(const char* line) {
    TraceFunction("TranslateDBUNDELETE()");
    return RenameDatabaseCalls(line, "dbundelete(", "dbUndelete(");
}

char* TranslateDBUSE(const char* line) {
    TraceFunction("TranslateDBUSE()");
    return RenameDatabaseCalls(line, "dbuse(", "dbUse(");
}
