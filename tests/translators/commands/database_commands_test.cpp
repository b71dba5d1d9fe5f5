/*
 * Checks the SQL and dBase commands in two ways. Plain calls go through the shared case table,
 * which also names the header a translation needs. SQLEXEC gets a test of its own, because an SQL
 * text holding a string literal is wrapped in marker characters unless the noEmbeddedSql option is
 * set.
 */
#include <gtest/gtest.h>

#include "engine/command_line.h"
#include "engine/markers.h"
#include "support/command_cases.h"
#include "translators/commands/command_translators.h"

namespace database_commands_test {

namespace {

// The quotes belong to the value, since needed headers are registered with them.
constexpr const char* Sql = "\"psql.h\"";
constexpr const char* Db = "\"pdb.h\"";

// "{L}" stands for a string literal's placeholder, "[[" "]]" for the marks
// around an SQL text.
std::string Readable(const std::string& text) {
    return ReplacedAll(
        text, {{StringPlaceholderOpen, "{"}, {StringPlaceholderClose, "}"}, {SqlTextOpen, "[["}, {SqlTextClose, "]]"}});
}
// The reverse of Readable: it puts the real markers into a statement before translation, so the
// tables can be written in plain characters.
std::string Raw(const std::string& text) {
    return ReplacedAll(
        text, {{"[[", SqlTextOpen}, {"]]", SqlTextClose}, {"{", StringPlaceholderOpen}, {"}", StringPlaceholderClose}});
}

TEST(DatabaseCommands, SqlAndDbaseCalls) {
    const CommandCase cases[] = {
        {TranslateSQLDONE, "sqldone", "SQL_Done()", 1, Sql},
        {TranslateSQLDONE, "sqldone 1", "sqldone 1", 0, nullptr},
        {TranslateSQLSETNULL, "sqlsetnull a,b", "sqlsetnull a,b", 0, nullptr, true},
        {TranslateDBCREATE, "dbcreate a > b", "dbCreate(a,b)", 1, Db},
        {TranslateDBCREATEINDEX, "dbcreateindex a > b", "dbCreateIndex(a,b)", 1, Db},
        {TranslateDBCREATE, "dbcreate a", "dbcreate a", 0, nullptr, true},
        {TranslateSQLEXEC, "sqlexec q$,1", "SQL_Exec(q$,1)", 1, Sql},
        {TranslateSQLEXEC, "sqlexec q$", "sqlexec q$", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

TEST(DatabaseCommands, SqlTextWithALiteralIsMarkedForHostVariables) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The marks enclose the whole first argument, not just its literal, as {1}+w$ shows. A literal
    // in the second argument causes none.
    const Case cases[] = {
        {"sqlexec {1},1", "SQL_Exec([[{1}]],1)"},
        {"sqlexec {1}+w$,1", "SQL_Exec([[{1}+w$]],1)"},
        {"sqlexec q$,{1}", "SQL_Exec(q$,{1})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Readable(TranslatedText(TranslateSQLEXEC, Raw(c.in))), c.out) << c.in;
    }
    // The option is global, so it is set back to 0 below; otherwise later tests in the same
    // process would run without marks.
    TheCommandLineOptions.noEmbeddedSql = 1;
    EXPECT_EQ(Readable(TranslatedText(TranslateSQLEXEC, Raw("sqlexec {1},1"))), "SQL_Exec({1},1)");
    TheCommandLineOptions.noEmbeddedSql = 0;
    LineTranslatedFlag = 0;
}

}  // namespace

}  // namespace database_commands_test
