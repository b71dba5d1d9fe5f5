/*
 * Translates database calls and checks two effects together: the renamed text, and the header and
 * library that the generated program then needs. Both lists are global and keep their entries
 * between translations, so they are emptied before each row and after the last one. Calls starting
 * with db lead to one header and library pair, sqlinit to another.
 */
#include <gtest/gtest.h>

#include "engine/needed_files.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace database_functions_test {

namespace {

struct Case {
    const char* in;
    const char* out;
    // The quotation marks are part of the registered header name, so a lookup without them would
    // be a different key.
    const char* header;  // registered with its library, or null for none
    const char* library;
};

TEST(DatabaseFunctions, RenamesAndRegistersTheirPart) {
    // clang-format off
    const Case cases[] = {
        {"h = dbopen(f,0)", "h = dbOpen(f,0)", "\"pdb.h\"", "plibdb.lib"},
        // "dbput(" is no part of "dbputrec(": each renames its own call.
        {"n = dbput(h,1) + dbputrec(h)", "n = dbPut(h,1) + dbPutRec(h)", "\"pdb.h\"", "plibdb.lib"},
        {"x = mydbgo(3)", "x = mydbgo(3)", "\"pdb.h\"", "plibdb.lib"},
        {"ok = sqlinit(c)", "ok = SQL_Init(c)", "\"psql.h\"", "plibsql.lib"},
        {"s = dbget$(1) + dbgetfield$(2) + dbgetmemo(3)", "s = dbGet(1) + dbGetField(2) + dbGetMemo(3)",
         "\"pdb.h\"", "plibdb.lib"},
        {"n = dbuse(f) + dbgo(1) + dbappendblank() + dbdelete(2) + dbundelete(2)",
         "n = dbUse(f) + dbGo(1) + dbAppendBlank() + dbDelete(2) + dbUndelete(2)", "\"pdb.h\"",
         "plibdb.lib"},
        {"n = dbfind(1,s) + dbseek(s) + dbindex(f,1) + dbpack() + dbclose()",
         "n = dbFind(1,s) + dbSeek(s) + dbIndex(f,1) + dbPack() + dbClose()", "\"pdb.h\"", "plibdb.lib"},
        {"n = dbputfield(1,s) + dbputmemo(2,s) + dbedit(1) + dbbrowse(1,9)",
         "n = dbPutField(1,s) + dbPutMemo(2,s) + dbEdit(1) + dbBrowse(1,9)", "\"pdb.h\"", "plibdb.lib"},
        {"x = 1", "x = 1", nullptr, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Without this reset an entry from an earlier row would satisfy the lookups below, and the
        // row "x = 1" would see a header it never asked for.
        ClearNeededHeaders();
        ClearNeededLibs();
        EXPECT_EQ(TranslatedText(DispatchDatabaseFunctions, c.in), c.out) << c.in;
        for (const char* header : {"\"pdb.h\"", "\"psql.h\""}) {
            // Both headers are looked up for every row, so a row also proves that the other one
            // stays out: sqlinit must register psql.h and not pdb.h. A null header makes this
            // false both times. The mydbgo row still expects pdb.h, because registration follows
            // the call text "dbgo(" even where it is only the tail of a longer name.
            const bool wanted = c.header && std::string(c.header) == header;
            EXPECT_EQ(FindNeededHeader(header) != nullptr, wanted) << c.in << ' ' << header;
        }
        if (c.library) {
            EXPECT_NE(FindNeededLib(c.library), nullptr) << c.in;
        }
    }
    ClearNeededHeaders();
    ClearNeededLibs();
}

}  // namespace

}  // namespace database_functions_test
