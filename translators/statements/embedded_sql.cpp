// Embedded SQL: the host variables (":name" with its type byte) of the SQL
// text that SQLEXEC bracketed become pieces of the C++ string expression
// that builds the statement, so that the statement carries their values.
//
// A value must never change what the statement says. A string variable's
// value therefore goes through SQL_Quote, which doubles its single quotes
// and encloses it in them. A host variable that the author wrote inside an
// SQL string literal (name = ':name$', 'a:name$b') must not get a second
// pair of quotes, which would end the author's literal right before the
// value: the whole literal becomes one SQL_Quote of its text with the
// values in place, the author's quotes dropped (a doubled quote inside it
// stands for one). Only C++ string literals of the bracketed text are read;
// the code between them (a variable joined with "+") neither holds host
// variables nor opens or closes an SQL literal.
//
// The text is read once, literal by literal; each is cut into its
// characters (a C++ escape is one), so the work grows with the text.

#include "translators/statements/statement_translators.h"

#include <string>
#include <vector>

#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/scanners.h"
#include "engine/string_protection.h"

namespace {

// One piece of the bracketed text: a C++ string literal, _S("...") or
// _SZ("...",n), by its text between the quotes, or the code between two.
struct SqlPiece {
    bool literal = false;
    bool zeroForm = false;  // _SZ: the text holds a "\0"
    std::string text;       // the literal's text, or the code
};

// A literal form starts at text[at]: its text and where the form ends.
bool CutLiteralForm(const std::string& text, size_t at, SqlPiece& piece, size_t& end) {
    const bool zero = text.compare(at, 5, "_SZ(\"") == 0;
    if (!zero && text.compare(at, 4, "_S(\"") != 0) return false;
    size_t p = at + (zero ? 5 : 4);
    const size_t start = p;
    while (p < text.size() && text[p] != '"') p += text[p] == '\\' && p + 1 < text.size() ? 2 : 1;
    if (p >= text.size()) return false;
    size_t close = p + 1;
    if (zero) {
        if (close >= text.size() || text[close] != ',') return false;
        ++close;
        while (close < text.size() && text[close] >= '0' && text[close] <= '9') ++close;
    }
    if (close >= text.size() || text[close] != ')') return false;
    piece.literal = true;
    piece.zeroForm = zero;
    piece.text.assign(text, start, p - start);
    end = close + 1;
    return true;
}

std::vector<SqlPiece> CutSqlPieces(const std::string& text) {
    std::vector<SqlPiece> pieces;
    std::string code;
    for (size_t at = 0; at < text.size();) {
        SqlPiece literal;
        size_t end = 0;
        const bool nameBefore = at > 0 && IsIdentifierByte(static_cast<unsigned char>(text[at - 1]), NameKind::Plain);
        if (!nameBefore && CutLiteralForm(text, at, literal, end)) {
            if (!code.empty()) pieces.push_back({false, false, code});
            code.clear();
            pieces.push_back(literal);
            at = end;
        } else {
            code += text[at++];
        }
    }
    if (!code.empty()) pieces.push_back({false, false, code});
    return pieces;
}

// One character of a literal's text: where it starts, how long it is
// written, and the character it stands for (0 for an escape other than \').
struct SqlChar {
    size_t piece;
    size_t at;
    size_t length;
    char c;
};

bool IsTypeByte(char c) { return c == '%' || c == '&' || c == '!' || c == '$'; }

bool IsNameStartByte(char c) {
    return IsIdentifierByte(static_cast<unsigned char>(c), NameKind::Plain) && !(c >= '0' && c <= '9');
}

// A host variable starts at the ":" chars[i]: the number of characters it
// takes (":" and type byte included), or 0. A ":" not followed by a name
// with its type byte (a time as in '10:30') is text.
size_t HostVariableLength(const std::vector<SqlChar>& chars, size_t i) {
    if (chars[i].c != ':' || i + 1 >= chars.size() || chars[i + 1].piece != chars[i].piece) return 0;
    if (!IsNameStartByte(chars[i + 1].c)) return 0;
    size_t j = i + 1;
    while (j < chars.size() && chars[j].piece == chars[i].piece &&
           IsIdentifierByte(static_cast<unsigned char>(chars[j].c), NameKind::Plain)) {
        ++j;
    }
    if (j >= chars.size() || chars[j].piece != chars[i].piece || !IsTypeByte(chars[j].c)) return 0;
    return j + 1 - i;
}

// The C++ name of the host variable ":name" + type: XProfan names do not
// depend on case, so it is looked up as the line pass writes names.
std::string HostVariableName(const std::string& written) {
    std::string name = written;
    for (char& c : name) c = static_cast<char>(ToLowerCp1252(static_cast<unsigned char>(c)));
    return TakeString(DecorateVariableName(name.c_str(), false, false, false));
}

// Writes the expression: literal pieces, values and SQL_Quote calls joined
// with "+". Text is gathered until something else must be written.
class SqlExpression {
public:
    std::string out;

    void Text(const std::string& piece) { text += piece; }
    // The gathered text as a literal; force writes an empty one as well.
    void Flush(bool force) {
        if (text.empty() && !force) return;
        Join();
        if (text.find("\\0") != std::string::npos) {
            out += "_SZ(\"" + text + "\"," + std::to_string(CppLiteralLength(text)) + ")";
        } else {
            out += "_S(\"" + text + "\")";
        }
        text.clear();
    }
    void Value(const std::string& expression) {
        Flush(false);
        Join();
        out += expression;
    }
    void OpenQuote() {
        Join();
        out += "SQL_Quote(";
        joined = false;
    }
    void CloseQuote() {
        Flush(false);
        if (!joined) Flush(true);
        out += ')';
        joined = true;
    }
    // Code brings its own operators: behind one ("+", "(", ",") the next
    // piece needs none, behind an operand it does.
    void Code(const std::string& code) {
        out += code;
        const size_t last = code.find_last_not_of(' ');
        joined = last != std::string::npos && code[last] != '+' && code[last] != '(' && code[last] != ',';
    }
    // Something stands in front of what comes next.
    bool Joined() const { return joined; }

private:
    void Join() {
        if (joined) out += '+';
        joined = true;
    }
    std::string text;
    bool joined = false;
};

// The SQL literals (from an opening to its closing quote, as positions in
// chars) that hold a host variable; a literal left open runs to the end.
std::vector<std::pair<size_t, size_t>> QuotedSpansWithHosts(const std::vector<SqlChar>& chars) {
    std::vector<std::pair<size_t, size_t>> spans;
    bool quoted = false;
    bool host = false;
    size_t open = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].c == '\'') {
            if (!quoted) {
                quoted = true;
                host = false;
                open = i;
            } else if (i + 1 < chars.size() && chars[i + 1].c == '\'' && chars[i + 1].piece == chars[i].piece) {
                ++i;
            } else {
                quoted = false;
                if (host) spans.emplace_back(open, i);
            }
        } else if (quoted && HostVariableLength(chars, i)) {
            host = true;
        }
    }
    if (quoted && host) spans.emplace_back(open, chars.size());
    return spans;
}

}  // namespace

std::string BindSqlHostVariables(const std::string& sql) {
    const std::vector<SqlPiece> pieces = CutSqlPieces(sql);
    std::vector<SqlChar> chars;
    for (size_t p = 0; p < pieces.size(); ++p) {
        if (!pieces[p].literal) continue;
        const std::string& text = pieces[p].text;
        for (size_t at = 0; at < text.size();) {
            size_t length = text[at] == '\\' && at + 1 < text.size() ? 2 : 1;
            char c = text[at];
            if (length == 2) c = text[at + 1] == '\'' ? '\'' : '\0';
            chars.push_back({p, at, length, c});
            at += length;
        }
    }
    const std::vector<std::pair<size_t, size_t>> spans = QuotedSpansWithHosts(chars);

    // A literal without host variables and outside the quoted ones stays
    // as written.
    std::vector<bool> touched(pieces.size(), false);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (HostVariableLength(chars, i)) touched[chars[i].piece] = true;
    }
    for (const auto& span : spans) {
        const size_t last = span.second < chars.size() ? span.second : chars.size() - 1;
        for (size_t p = chars[span.first].piece; p <= chars[last].piece; ++p) touched[p] = true;
    }

    SqlExpression expression;
    size_t next = 0;  // the next character of chars
    size_t span = 0;  // the next quoted literal of spans
    bool inSpan = false;
    for (size_t p = 0; p < pieces.size(); ++p) {
        const SqlPiece& piece = pieces[p];
        if (!piece.literal) {
            expression.Code(piece.text);
            continue;
        }
        if (!touched[p]) {
            while (next < chars.size() && chars[next].piece == p) ++next;
            expression.Code(piece.zeroForm
                                ? "_SZ(\"" + piece.text + "\"," + std::to_string(CppLiteralLength(piece.text)) + ")"
                                : "_S(\"" + piece.text + "\")");
            continue;
        }
        while (next < chars.size() && chars[next].piece == p) {
            const SqlChar& ch = chars[next];
            if (!inSpan && span < spans.size() && spans[span].first == next) {
                expression.Flush(true);
                expression.OpenQuote();
                inSpan = true;
                ++next;
                continue;
            }
            if (inSpan && spans[span].second == next) {
                expression.CloseQuote();
                inSpan = false;
                ++span;
                ++next;
                continue;
            }
            if (inSpan && ch.c == '\'') {
                // A doubled quote inside the literal is one quote of its text.
                expression.Text("'");
                next += 2;
                continue;
            }
            if (const size_t length = HostVariableLength(chars, next)) {
                const SqlChar& type = chars[next + length - 1];
                const std::string written(piece.text, ch.at + 1, type.at + 1 - (ch.at + 1));
                const std::string name = HostVariableName(written);
                if (inSpan) {
                    expression.Value(type.c == '$' ? name : "_S(" + name + ")");
                } else {
                    expression.Flush(true);
                    expression.Value(type.c == '$' ? "SQL_Quote(" + name + ")" : "_S(" + name + ")");
                }
                next += length;
                continue;
            }
            expression.Text(piece.text.substr(ch.at, ch.length));
            ++next;
        }
        // The literal's last piece is written even when empty, so that
        // the code behind it has an operand in front.
        if (inSpan) {
            expression.Flush(false);
            if (!expression.Joined()) expression.Flush(true);
        } else {
            expression.Flush(true);
        }
    }
    if (inSpan) expression.CloseQuote();
    return expression.out;
}
