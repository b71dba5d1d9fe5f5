// Embedded SQL host variables: the expression the binding writes is
// evaluated here as the run-time library would (_S, _SZ, SQL_Quote, "+"),
// with the host values of each row, and the SQL text it gives is compared.
// A value that could end a literal early or start one shows in that text.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "engine/heap_strings.h"
#include "translators/statements/statement_translators.h"

namespace embedded_sql_test {

namespace {

std::string CppName(const char* name) {
    char* decorated = DecorateVariableName(name, false, false, false);
    std::string out(decorated);
    FreeString(decorated);
    return out;
}

// Reads an expression made of _S("..."), _SZ("...",n), _S(number),
// SQL_Quote(...), string variables and "+"; an unknown form fails the read.
class SqlEvaluator {
public:
    SqlEvaluator(const std::string& expression, const std::map<std::string, std::string>& hostValues)
        : text(expression), values(hostValues) {}

    bool Evaluate(std::string& sql) {
        sql = Sum();
        Blanks();
        return ok && at == text.size();
    }

private:
    std::string Sum() {
        std::string value = Term();
        for (Blanks(); ok && at < text.size() && text[at] == '+'; Blanks()) {
            ++at;
            value += Term();
        }
        return value;
    }

    std::string Term() {
        Blanks();
        if (Take("SQL_Quote(")) {
            std::string inner = Sum();
            Expect(')');
            std::string quoted = "'";
            for (char c : inner) quoted += c == '\'' ? std::string("''") : std::string(1, c);
            return quoted + "'";
        }
        if (Take("_SZ(")) {
            std::string literal = Literal();
            Expect(',');
            size_t length = 0;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
                length = length * 10 + static_cast<size_t>(text[at++] - '0');
            }
            Expect(')');
            if (length != literal.size()) ok = false;
            return literal;
        }
        if (Take("_S(")) {
            std::string value = at < text.size() && text[at] == '"' ? Literal() : Variable();
            Expect(')');
            return value;
        }
        if (Take("(")) {
            std::string value = Sum();
            Expect(')');
            return value;
        }
        return Variable();
    }

    std::string Literal() {
        std::string value;
        if (!Expect('"')) return value;
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c == '\\' && at < text.size()) {
                const char escaped = text[at++];
                c = escaped == '0' ? '\0' : escaped;
            }
            value += c;
        }
        Expect('"');
        return value;
    }

    std::string Variable() {
        const size_t start = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
        const auto found = values.find(text.substr(start, at - start));
        if (found == values.end()) {
            ok = false;
            return std::string();
        }
        return found->second;
    }

    void Blanks() {
        while (at < text.size() && text[at] == ' ') ++at;
    }
    bool Take(const char* head) {
        if (text.compare(at, std::char_traits<char>::length(head), head) != 0) return false;
        at += std::char_traits<char>::length(head);
        return true;
    }
    bool Expect(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        ok = false;
        return false;
    }

    const std::string& text;
    const std::map<std::string, std::string>& values;
    size_t at = 0;
    bool ok = true;
};

TEST(EmbeddedSql, NoHostValueChangesTheStatement) {
    const std::string injection = "x' or 1=1 --";
    struct Case {
        const char* in;  // the SQL text as the literals come back
        std::string name, id, rest;
        std::string sql;
    };
    // clang-format off
    const Case cases[] = {
        // A bare host variable: a string value arrives as one quoted literal.
        {"_S(\"select * from t where name=:name$\")", injection, "7", "", "select * from t where name='x'' or 1=1 --'"},
        {"_S(\"select * from t where id=:id%\")", "", "7", "", "select * from t where id=7"},
        // Written inside the author's quotes: still one literal, no second pair.
        {"_S(\"where name=':name$'\")", injection, "", "", "where name='x'' or 1=1 --'"},
        {"_S(\"where name='a:name$b'\")", injection, "", "", "where name='ax'' or 1=1 --b'"},
        {"_S(\"where id=':id%'\")", "", "42", "", "where id='42'"},
        {"_S(\"where n='it''s :name$' and m='x'\")", "o'k", "", "", "where n='it''s o''k' and m='x'"},
        // Names do not depend on case.
        {"_S(\"where id=:ID% and name=':Name$'\")", "a", "3", "", "where id=3 and name='a'"},
        // A literal the author quoted without host variables stays as written.
        {"_S(\"where a='x:y' and t='10:30' and n=:name$\")", "b", "", "", "where a='x:y' and t='10:30' and n='b'"},
        // A literal that runs on behind a joined variable takes its text too.
        {"_S(\"where n=':name$\") + sRest + _S(\"z' and 1=1\")", "a", "", "' or '", "where n='a'' or ''z' and 1=1"},
        {"_S(\"where n='\") + sRest + _S(\"' and m=:name$\")", "b", "", "r", "where n='r' and m='b'"},
        // A quote left open runs to the end of the text.
        {"_S(\"where n=':name$\")", injection, "", "", "where n='x'' or 1=1 --'"},
        // A literal with a zero byte keeps its length in every piece.
        {"_SZ(\"a\\0b where id=:id% and n=':name$'\",29)", "c", "5", "", std::string("a") + '\0' + "b where id=5 and n='c'"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::map<std::string, std::string> values = {
            {CppName("name$"), c.name}, {CppName("id%"), c.id}, {"sRest", c.rest}};
        const std::string bound = BindSqlHostVariables(c.in);
        std::string sql;
        EXPECT_TRUE(SqlEvaluator(bound, values).Evaluate(sql)) << c.in << " -> " << bound;
        EXPECT_EQ(sql, c.sql) << c.in << " -> " << bound;
    }
}

}  // namespace

}  // namespace embedded_sql_test
