// Database functions: the dBase family ("db...") renamed into the database
// part of the run-time library, and the SQL connection into the SQL part;
// each registers its part's header and library.

#include "translators/functions/function_translators.h"

#include "engine/diagnostic_hooks.h"

namespace {

constexpr const char* Db = "\"pdb.h\"";
constexpr const char* DbLib = "plibdb.lib";

}  // namespace

FUNCTION_RENAME(TranslateSQLINIT, "sqlinit(", "SQL_Init(", "\"psql.h\"", "plibsql.lib")
FUNCTION_RENAME(TranslateDBAPPENDBLANK, "dbappendblank(", "dbAppendBlank(", Db, DbLib)
FUNCTION_RENAME(TranslateDBCLOSE, "dbclose(", "dbClose(", Db, DbLib)
FUNCTION_RENAME(TranslateDBBROWSE, "dbbrowse(", "dbBrowse(", Db, DbLib)
FUNCTION_RENAME(TranslateDBDELETE, "dbdelete(", "dbDelete(", Db, DbLib)
FUNCTION_RENAME(TranslateDBEDIT, "dbedit(", "dbEdit(", Db, DbLib)
FUNCTION_RENAME(TranslateDBFIND, "dbfind(", "dbFind(", Db, DbLib)
FUNCTION_RENAME(TranslateDBGET, "dbget$(", "dbGet(", Db, DbLib)
FUNCTION_RENAME(TranslateDBGETFIELD, "dbgetfield$(", "dbGetField(", Db, DbLib)
FUNCTION_RENAME(TranslateDBGETMEMO, "dbgetmemo(", "dbGetMemo(", Db, DbLib)
FUNCTION_RENAME(TranslateDBGO, "dbgo(", "dbGo(", Db, DbLib)
FUNCTION_RENAME(TranslateDBINDEX, "dbindex(", "dbIndex(", Db, DbLib)
FUNCTION_RENAME(TranslateDBOPEN, "dbopen(", "dbOpen(", Db, DbLib)
FUNCTION_RENAME(TranslateDBPACK, "dbpack(", "dbPack(", Db, DbLib)
FUNCTION_RENAME(TranslateDBPUT, "dbput(", "dbPut(", Db, DbLib)
FUNCTION_RENAME(TranslateDBPUTFIELD, "dbputfield(", "dbPutField(", Db, DbLib)
FUNCTION_RENAME(TranslateDBPUTMEMO, "dbputmemo(", "dbPutMemo(", Db, DbLib)
FUNCTION_RENAME(TranslateDBPUTREC, "dbputrec(", "dbPutRec(", Db, DbLib)
FUNCTION_RENAME(TranslateDBSEEK, "dbseek(", "dbSeek(", Db, DbLib)
FUNCTION_RENAME(TranslateDBUNDELETE, "dbundelete(", "dbUndelete(", Db, DbLib)
FUNCTION_RENAME(TranslateDBUSE, "dbuse(", "dbUse(", Db, DbLib)
