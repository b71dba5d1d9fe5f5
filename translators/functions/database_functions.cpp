// Database functions: the dBase family ("db...") renamed into the database
// part of the run-time library, and the SQL connection into the SQL part;
// each registers its part's header and library.

#include "translators/functions/function_translators.h"

#include "engine/diagnostic_hooks.h"

namespace {

// Defines the translators that turn sqlinit( and the db...( calls into calls of run-time
// functions, each row naming the header and the library that its call makes necessary. The
// DatabaseFunctions table in function_dispatch.cpp leads a line to them by the same call texts, so
// both spellings must agree. The quotes are part of the header's text.
constexpr const char* DbHeader = "\"pdb.h\"";
// Unlike the header, the library is named without quotes inside the string.
constexpr const char* DbLibrary = "plibdb.lib";

}  // namespace

// The one row with the SQL pair. In the rows below, a "$" before the bracket belongs to the call
// text and goes with it: dbget$(f) becomes dbGet(f).
FUNCTION_RENAME(TranslateSQLINIT, "sqlinit(", "SQL_Init(", "\"psql.h\"", "plibsql.lib")
FUNCTION_RENAME(TranslateDBAPPENDBLANK, "dbappendblank(", "dbAppendBlank(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBCLOSE, "dbclose(", "dbClose(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBBROWSE, "dbbrowse(", "dbBrowse(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBDELETE, "dbdelete(", "dbDelete(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBEDIT, "dbedit(", "dbEdit(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBFIND, "dbfind(", "dbFind(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBGET, "dbget$(", "dbGet(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBGETFIELD, "dbgetfield$(", "dbGetField(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBGETMEMO, "dbgetmemo(", "dbGetMemo(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBGO, "dbgo(", "dbGo(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBINDEX, "dbindex(", "dbIndex(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBOPEN, "dbopen(", "dbOpen(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBPACK, "dbpack(", "dbPack(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBPUT, "dbput(", "dbPut(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBPUTFIELD, "dbputfield(", "dbPutField(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBPUTMEMO, "dbputmemo(", "dbPutMemo(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBPUTREC, "dbputrec(", "dbPutRec(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBSEEK, "dbseek(", "dbSeek(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBUNDELETE, "dbundelete(", "dbUndelete(", DbHeader, DbLibrary)
FUNCTION_RENAME(TranslateDBUSE, "dbuse(", "dbUse(", DbHeader, DbLibrary)
