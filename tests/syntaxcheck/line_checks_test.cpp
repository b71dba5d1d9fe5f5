// The line checks, a table per family: a small program and the findings the
// check lists for it (code, line, text), in order.

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "engine/settings.h"
#include "engine/statement_reader.h"
#include "support/syntax_check_harness.h"

namespace line_checks_test {

namespace {

struct Case {
    const char* source;
    const char* findings;  // one per line
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

void RunCases(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        CheckHarness harness;
        ASSERT_TRUE(harness.Run(cases[i].source));
        EXPECT_EQ(Joined(harness.Findings()), cases[i].findings) << cases[i].source;
    }
}

template <size_t N>
void RunCases(const Case (&cases)[N]) {
    RunCases(cases, N);
}

}  // namespace

TEST(BlockChecks, NestingAndPlacement) {
    // clang-format off
    const Case cases[] = {
        {"declare a%, b%\na% = (b% + 1\n", "E0001 2 Klammern unausgewogen.\n"},
        {"declare x%, a%[2]\nx% = a%[1\n", "E0001 2 Klammern unausgewogen.\n"},
        // One stray end: the blocks after it are judged on their own.
        {"declare a%\nif a%\nwhile a%\nendif\nendwhile\nwhile a%\nbreak\nendwhile\n",
         "E0002 4 endif unerwartet. Fehler in Verschachtelung?\n"},
        {"endif\n", ""},
        {"declare a%\nif a%\nelse\nelseif a%\nendif\n", "E0028 4 elseif nach else gefunden.\n"},
        {"declare a%\nif a%\nwhile a%\nelse\nendwhile\nendif\n", ""},
        {"endproc\nreturn\n", "E0007 2 return au\xDF" "erhalb Prozedur gefunden.\n"},
        {"return\n", "E0007 1 return au\xDF" "erhalb Prozedur gefunden.\n"},
        {"declare a%\nproc p\nwhile a%\nreturn\nendwhile\nendproc\n",
         "E0038 4 return innerhalb Schleife gefunden.\n"},
        {"declare a%\nwhile a%\nreturn\nendwhile\n",
         "E0007 3 return au\xDF" "erhalb Prozedur gefunden.\nE0038 3 return innerhalb Schleife gefunden.\n"},
        {"declare a%\nif a% = 1:\nendif\n", "E0011 2 Doppelpunkt nach if/elseif/ifnot gefunden.\n"},
        {"while\nendwhile\n", "E0034 1 Bedingung erwartet.\n"},
        {"declare a%\nif a%\nelseif\nendif\n", "E0027 3 Keine Bedingung hinter elseif gefunden. else gemeint?\n"},
        {"declare a%\nselect a%\ncase 1: print 1\ncase 1,2,: print 1\nendselect\n",
         // The reader ends the case at its ":", so its list ends in ",".
         "E0013 4 Fehler in Ausdruck.\nE0014 4 Fehlerhafte case/casenot-Anweisung.\n"},
        {"declare a%\nif a%\nendif x\n",
         // endif takes no argument in the command table either.
         "E0015 3 Zeichen nach endif/-while/-proc/-with/-select gefunden.\n"
         "E0021 3 Falsche Anzahl \xFC" "bergebener Befehlsparameter.\n"},
        {"break\n", "E0029 1 break oder continue au\xDF" "erhalb Schleife gefunden.\n"},
        {"caseof 1\n", "E0032 1 caseof oder otherwise au\xDF" "erhalb select-Block gefunden.\n"},
        {"declare a%\nselect a%\ncaseof\nendselect\n", "W0011 3 Leere caseof-Anweisung gefunden.\n"},
        {"declare a%\nwhile a%\nendproc\nwend\n",
         "E0004 3 endproc unerwartet. Fehler in Verschachtelung?\n"},
        {"with x\nendselect\n", "E0031 2 endselect unerwartet. Fehler in Verschachtelung?\n"},
        // A nesting error is told once: the procedure and the loop around it
        // stay open for the lines behind it (return, a local, break).
        {"declare a%\nproc p\nif a%\nendwhile\nreturn\nendproc\n",
         "E0003 4 endwhile/wend unerwartet. Fehler in Verschachtelung?\n"},
        {"declare a%\nproc p\ndeclare x%\nif a%\nendwhile\nx% = 1\nendproc\n",
         "E0003 5 endwhile/wend unerwartet. Fehler in Verschachtelung?\n"},
        {"declare a%\nwhile a%\nif a%\nendproc\nbreak\nendwhile\n",
         "E0004 4 endproc unerwartet. Fehler in Verschachtelung?\n"},
        // Ends forgotten inside a procedure close with its endproc.
        {"declare a%\nproc p\nwhile a%\nif a%\nendproc\nreturn\n",
         "E0004 5 endproc unerwartet. Fehler in Verschachtelung?\n"
         "E0007 6 return au\xDF" "erhalb Prozedur gefunden.\n"},
        // An end that skips a loop: the loop stays open for its break and
        // its end, so the mismatch is the one message.
        {"declare a%\nif a%\nrepeat\nendif\nbreak\nuntil a%\n",
         "E0002 4 endif unerwartet. Fehler in Verschachtelung?\n"},
        {"declare a%\nproc p\nif a%\nwhile a%\nendif\nbreak\nendwhile\nendproc\n",
         "E0002 5 endif unerwartet. Fehler in Verschachtelung?\n"},
        // A block still open when the source ends is told at the last line,
        // innermost first; one a mismatch told of is not told again.
        {"declare a%\nif a%\nprint 1\n", "E0043 3 endif erwartet.\n"},
        {"declare a%\nproc p\nwhile a%\nprint 1\n",
         "E0043 4 endwhile erwartet.\nE0043 4 endproc erwartet.\n"},
        {"declare a%\nselect a%\nif a%\nendselect\n",
         "E0031 4 endselect unerwartet. Fehler in Verschachtelung?\n"},
    };
    // clang-format on
    RunCases(cases);
}

// The depths follow the open blocks however deep they nest (they were
// counted over the whole stack at every push and pop: 100,000 nested IF took
// 13.7 s).
TEST(BlockChecks, DeepNestingKeepsTheDepths) {
    const int depth = 3000;
    std::string source = "declare a%\nproc p\n";
    for (int i = 0; i < depth; ++i) source += i % 2 ? "while a%\n" : "if a%\n";
    source += "break\n";
    for (int i = depth; i-- > 0;) source += i % 2 ? "endwhile\n" : "endif\n";
    source += "break\nreturn\nendproc\nreturn\n";
    const std::string first = std::to_string(2 * depth + 4);
    const std::string findings = "E0029 " + first +
                                 " break oder continue au\xDF"
                                 "erhalb Schleife gefunden.\n" +
                                 "E0007 " + std::to_string(2 * depth + 7) +
                                 " return au\xDF"
                                 "erhalb Prozedur gefunden.\n";
    CheckHarness harness;
    ASSERT_TRUE(harness.Run(source.c_str()));
    EXPECT_EQ(Joined(harness.Findings()), findings);
}

TEST(BlockChecks, MismatchNamesTheBlockLeftOpen) {
    CheckHarness harness;
    ASSERT_TRUE(harness.Run("declare a%\nif a%\nwhile a%\nendif\n"));
    ASSERT_EQ(harness.engine.Messages().size(), 1u);
    EXPECT_EQ(harness.engine.Messages()[0]->info, "endwhile erwartet.");
}

TEST(BlockChecks, NestedProcedureIsPassedToTheProject) {
    CheckHarness harness;
    ASSERT_TRUE(harness.Run("proc a\nproc b\nendproc\nendproc\n"));
    EXPECT_EQ(harness.nestedProcedures, 1);
    CheckHarness flat;
    ASSERT_TRUE(flat.Run("endproc\nproc a\nendproc\n"));
    EXPECT_EQ(flat.nestedProcedures, 0);
}

TEST(CallChecks, FunctionsCommandsProcedures) {
    // clang-format off
    const Case cases[] = {
        {"declare a$, b$\na$ = mid$(b$,1)\n", ""},
        {"declare a$, b$\na$ = mid$(b$)\n", "E0005 2 Falsche Anzahl \xFC" "bergebener Funktionsparameter.\n"},
        {"declare x%, a$\nx% = len(mid$(a$,1,2,3))\n", "E0005 2 Falsche Anzahl \xFC" "bergebener Funktionsparameter.\n"},
        {"declare x%\nx% = abs(1; 2) + sin(1; 2)\n",
         "W0013 2 Falsches Parameter-Trennzeichen verwendet.\n"
         "E0005 2 Falsche Anzahl \xFC" "bergebener Funktionsparameter.\n"
         "E0005 2 Falsche Anzahl \xFC" "bergebener Funktionsparameter.\n"},
        {"declare a%\na% = foo(1)\n", "E0020 2 Funktion foo() nicht gefunden.\n"},
        {"declare a%\na% = foo (1)\n", "E0020 2 Funktion foo() nicht gefunden.\n"},
        {"declare a%, h&\nh& = importdll(\"x.dll\",\"\")\na% = foo(1)\n", ""},
        {"declare a%\nprint (a%)\n", ""},
        {"goto marke\n", "W0001 1 goto gefunden. Kann zu Problemen f\xFChren.\n"},
        {"gosub marke\n", "E0006 1 gosub gefunden.\n"},
        {"$l\n", "W0005 1 Unit kann nicht erzeugt werden.\n"},
        {"$u unit.pcu\n", "E0016 1 Unit-Einbindung gefunden.\n"},
        {"foo 1,2\n", "E0018 1 Prozedur foo nicht gefunden.\n"},
        // A rem line is a comment whatever it holds.
        {"REM // Kommentar\nrem 'x\nerrorproc 'Fehler\nendproc\n", ""},
        {"declare a%\na% = 1\n", ""},
        {"else 1\n", "E0008 1 Bedingung hinter else gefunden. elseif gemeint?\nE0021 1 Falsche Anzahl \xFC" "bergebener Befehlsparameter.\n"},
        {"locate\n", "E0021 1 Falsche Anzahl \xFC" "bergebener Befehlsparameter.\n"},
        {"execute \"x\"\n", "E0023 1 Execute gefunden.\n"},
        {"proc myproc\nendproc\nmyproc 1; 2\n", "W0013 3 Falsches Parameter-Trennzeichen verwendet.\n"},
        {"myproc 1; 2\nproc myproc\nendproc\n", ""},
        {"proc myproc\nendproc\nmyproc(1; 2)\n", "W0013 3 Falsches Parameter-Trennzeichen verwendet.\n"},
        {"def msg(4) ! \"user32.dll\",\"MessageBoxA\"\ndeclare r&, a$\nr& = msg(0,a$,\"x\",0)\n",
         "E0010 3 String direkt an externe Funktion \xFC" "bergeben.\n"
         "E0010 3 String direkt an externe Funktion \xFC" "bergeben.\n"},
        {"declare x&, p&, a$\nx& = call(p&)\nx& = call(p&, a$, 1)\n",
         "E0010 3 String direkt an externe Funktion \xFC" "bergeben.\n"},
        {"declare x&, a$\nx& = external(\"k.dll\",\"F\",a$)\n",
         "E0010 2 String direkt an externe Funktion \xFC" "bergeben.\n"},
        {"declare h&\nh& = importfunc(1,\"x\",\"Len\")\n", "W0012 2 Bezeichner len() bereits intern vergeben.\n"},
        {"proc p\nendproc\nproc p\nendproc\n", "W0007 3 Prozedur p erneut definiert.\n"},
        {"errorproc\nendproc\nerrorproc\nendproc\n", "W0007 3 Prozedur ErrorProc erneut definiert.\n"},
        {"subproc foo\nendproc\n", "E0037 1 Ung\xFCltige subproc-Deklaration.\n"},
        {"subproc foo.bar\nendproc\n", "E0036 1 subproc-Container foo unzul\xE4ssig.\n"},
        {"proc len\nendproc\n", "W0012 1 Bezeichner len bereits intern vergeben.\n"},
        {"proc add\nendproc\n", ""},
    };
    // clang-format on
    RunCases(cases);
}

TEST(CallChecks, CountRulesAndTheFirstArgumentOfAContainer) {
    // clang-format off
    const Case cases[] = {
        {"declare a%\na% = ogl(\"draw\", 1, 2)\n", ""},
        {"declare a%\na% = set(\"nosuchthing\")\n", ""},
        {"declare x%\nx% = rnd()\nx% = rnd(5)\nx% = rnd(1,2)\n",
         "E0005 4 Falsche Anzahl \xFC" "bergebener Funktionsparameter.\n"},
        {"declare x%\nx% = abs(1\n", "E0001 2 Klammern unausgewogen.\n"},
    };
    // clang-format on
    RunCases(cases);
}

// Calls nested thousands deep and left open: each call's arguments reach
// to the end of the line, which the walk must not read again for every call.
TEST(CallChecks, UnclosedNestedCalls) {
    const auto nested = [](const char* name, int depth, const char* inner) {
        std::string line = "x% = ";
        for (int i = 0; i < depth; ++i) line += std::string(name) + "(";
        line += inner;
        return line + std::string(depth * 3 / 4, ')') + "\n";
    };
    const std::string unbalanced = "E0001 3 Klammern unausgewogen.\n";
    const struct {
        std::string source;
        std::string findings;
    } cases[] = {
        {"declare x%\nproc f\nparameters a%\nreturn a%\nendproc\n" + nested("f", 8000, "1;2"),
         "E0001 6 Klammern unausgewogen.\nW0013 6 Falsches Parameter-Trennzeichen verwendet.\n"},
        {"declare x%\n\n" + nested("abs", 5000, "1,2"), unbalanced + "E0005 3 Falsche Anzahl \xFC"
                                                                     "bergebener Funktionsparameter.\n"},
        {"declare x%, p&, a$\n\n" + nested("call", 4000, "p&, a$"), unbalanced +
                                                                        "E0010 3 String direkt an externe Funktion \xFC"
                                                                        "bergeben.\n"},
    };
    for (const auto& c : cases) {
        CheckHarness harness;
        ASSERT_TRUE(harness.Run(c.source.c_str()));
        EXPECT_EQ(Joined(harness.Findings()), c.findings) << c.source.substr(0, 80);
    }
}

TEST(VariableChecks, DeclarationsAndUse) {
    // clang-format off
    const Case cases[] = {
        {"proc p\ndeclare a%[10], b%\nendproc\n", "W0002 2 Array lokal in Prozedur deklariert.\n"},
        {"declare a%[10], b%\n", ""},
        {"declare x%\nx% = y% + 1\n", "E0009 2 Variable y% nicht deklariert.\n"},
        {"proc p\ndeclare y%\nendproc\nproc q\ndeclare x%\nx% = y% + 1\nendproc\n",
         "W0003 6 Variable y% m\xF6glicherweise nicht verf\xFC" "gbar.\n"},
        {"declare x%, feld%[5]\nx% = feld%[1, 2]\n", "E0012 2 Falsche Anzahl verwendeter Array-Indizes.\n"},
        {"declare x%, feld%[5]\ndeclare feld%[2,3]\nx% = feld%[1, 2]\n", ""},
        // Each group is counted on its own: the commas inside its brackets
        // are the inner groups' and calls'.
        {"declare x%, m%[2,2]\nx% = m%[m%[1, and(1, 2)], 2]\n", ""},
        {"declare x%, feld%[5]\nx% = feld%[feld%[1, 2]]\n", "E0012 2 Falsche Anzahl verwendeter Array-Indizes.\n"},
        {"declare feld%[5]\nclear feld%[]\n", ""},
        // abs% is looked for as a function, not as a variable.
        {"declare x%, y%\nx% = abs%(y%)\n", "E0020 2 Funktion abs%() nicht gefunden.\n"},
        {"declare p#\nclass pt = x&, y&\np#.x& = 1\n", ""},
        {"declare p#\nclass pt = y&\np#.x& = 1\n", "E0009 3 Variable x& nicht deklariert.\n"},
        // A member behind an array element is the member, not "#[0].px%".
        {"declare o#[2]\nclass pt = px%\no#[0].px% = 1\n", ""},
        {"declare m#[2]\nclass pt = px%\nm#[1].px% = 5\n", ""},
        {"declare o#[2]\nclass pt = px%\no#[0].py% = 1\n", "E0009 3 Variable py% nicht deklariert.\n"},
        {"parameters a%, b$, a%\n", "W0010 1 Parameter a% mehrfach angegeben.\n"},
        {"declare x%\nx% = %hwnd\nx% = %foo\nx% = %1010\nx% = &17\nx% = &18\nx% = $ff\n",
         "E0033 3 Konstante/Systemvariable %foo unbekannt.\nE0033 6 Konstante/Systemvariable &18 unbekannt.\n"},
        {"declare a\n", "E0035 1 Variablenbezeichner a ung\xFCltig.\n"},
        {"declare %a\n",
         "E0033 1 Konstante/Systemvariable %a unbekannt.\nE0035 1 Variablenbezeichner %a ung\xFCltig.\n"},
        {"declare m#[]\n", "E0035 1 Variablenbezeichner m#[] ung\xFCltig.\n"},
        {"var a% = 1\n", ""},
        {"declare a%\nwhile a%\ndeclare b%\nendwhile\n",
         "W0014 3 Variablen-Deklaration innerhalb Schleife gefunden.\n"},
        {"declare feld%[5]\nfeld%[] = &index * 2\n", ""},
        {"declare x%\nx% = &index\n", "E0039 2 &Index au\xDF" "erhalb Array-Zuweisung gefunden.\n"},
        {"declare a%[5]\nmat a%[] = 1\n", ""},
        {"declare a$[5]\nmat a$[] * 2\n", "E0040 2 Matrix-Operation unzul\xE4ssig.\n"},
        {"declare a%\nmat a%\n", "E0040 2 Matrix-Operation unzul\xE4ssig.\n"},
        // A size that a long does not hold would be cut to its low bits.
        {"declare a%[4294967297], b%[2147483647], c&[2, $100000000]\n",
         "E0045 1 Array-Gr\xF6\xDF" "e 4294967297 zu gro\xDF.\nE0045 1 Array-Gr\xF6\xDF" "e $100000000 zu gro\xDF.\n"},
        // A number put into a string variable or element becomes its text,
        // as STR$ writes it: nothing to report.
        {"declare s$, t$[2], a%, f!\ns$ = a%\ns$ = -1 + f! * 2\nt$[1] = a% mod 3\nlet s$ = %hwnd\n", ""},
        {"declare s$, a%\ns$ = str$(a%)\ns$ = s$ + \"1\"\ns$ = $ff + s$\n", ""},
    };
    // clang-format on
    RunCases(cases);
}

TEST(VariableChecks, MakeAllGlobalSilencesTheScopeWarning) {
    const int saved = MakeAllGlobal;
    MakeAllGlobal = 1;
    CheckHarness harness;
    ASSERT_TRUE(harness.Run("proc p\ndeclare y%\nendproc\nproc q\ndeclare x%\nx% = y%\nendproc\n"));
    MakeAllGlobal = saved;
    EXPECT_EQ(Joined(harness.Findings()), "");
}

TEST(ExpressionChecks, SeparatorsOperatorsHeadersEscapes) {
    // clang-format off
    const Case cases[] = {
        {"locate 1,,2\n", "E0013 1 Fehler in Ausdruck.\n"},
        {"declare x%\nx% = abs(1,)\n", "E0013 2 Fehler in Ausdruck.\n"},
        {"declare a%\nprint a%;\nprint a%,\n", ""},
        {"locate 1,2;\n", "E0013 1 Fehler in Ausdruck.\n"},
        {"declare x%, y%\nx% = abs(1)y%\n", "E0013 2 Fehler in Ausdruck.\n"},
        {"declare a%\nif or a%\nendif\n", "E0013 2 Fehler in Ausdruck.\n"},
        {"declare a%\na% = abs(1), abs(2)\n", "E0013 2 Fehler in Ausdruck.\n"},
        {"declare a%\na% = abs(abs(2))\n", ""},
        {"declare a%, b%\na% = b% +\n", "E0013 2 Fehler in Ausdruck.\n"},
        {"declare a%\nprint a% a%\n", "E0019 2 Unbekannte Zeichenfolge gefunden.\n"},
        {"declare a%, b%\nif a% = 1 and b% > 2\nendif\n", ""},
        {"declare x%, y%\nx% = y% mod 2\n", ""},
        {"declare x%, a%, b%\nx% = a% mod (2) + 7 mod (b%)\n", ""},
        {"declare a%, b%\nif not a% = 1 or b% = 2\nendif\n", ""},
        {"setwindowpos %hwnd = 10, 10 - 200, 100, 1\n",
         "W0004 1 Falsches Trennzeichen bei SetWindowPos gefunden.\n"},
        {"setwindowpos %hwnd = 10, 10 - 200, 100; 1\n", ""},
        {"declare x%, a%\nx% = a% ++ 1\n", "E0024 2 Operator ++ unbekannt.\n"},
        {"declare x%, a%\nx% = a% =< 1\n", "E0024 2 Operator =< unbekannt.\n"},
        {"declare a%\nif a% == 0\nendif\ncase a% == 1: print 1\n",
         "E0024 2 Operator == unbekannt.\nE0024 4 Operator == unbekannt.\n"},
        {"declare x%\nx% = ~foo(1)\n", "E0026 2 Header-Element ~FOO( nicht gefunden.\n"},
        {"declare a$\na$ = \"a\\nb\"\n", ""},
        {"declare a$\na$ = \"a\\yb\"\n", "W0015 2 Unbekannte Escape-Sequenz gefunden.\n"},
    };
    // clang-format on
    RunCases(cases);
}

// Valid expressions that the checks once misread: "mod" behind a bracket
// (its blank went with the bracket's), a literal that ends a call before a
// word operator (read as one literal up to the next quote).
TEST(ExpressionChecks, ValidExpressionsGetNoMessage) {
    // clang-format off
    const Case cases[] = {
        {"declare a%\nprint str$(abs(a%) mod 2)\n", ""},
        {"declare s$\nif len(s$) MOD 2 = 0\nendif\n", ""},
        {"proc p\nparameters s$\nreturn len(s$) Mod 7\nendproc\n", ""},
        {"declare s$\nif s$ = upper$(\"a\") or \"B\" = s$\nendif\n", ""},
        {"declare s$\nif s$ = upper$(lower$(\"b\")) And \"B\" = s$\nendif\n", ""},
        // Three words stay unknown behind a bracket as well.
        {"declare a%\nprint abs(a%) mod 2 a%\n", "E0019 2 Unbekannte Zeichenfolge gefunden.\n"},
    };
    // clang-format on
    RunCases(cases);
}

TEST(ClassChecks, TypesAndDefinitions) {
    // clang-format off
    const Case cases[] = {
        {"declare buf#, size%\ndim buf#, 100\ndim buf#, size%\n", ""},
        {"declare buf#\ndim buf#, rect\n", "E0025 2 Klasse/Struktur rect nicht definiert.\n"},
        // A header reference is not a type name; whether it exists is the header check's.
        {"declare buf#\ndim buf#, ~rect\n", "E0026 2 Header-Element ~RECT nicht gefunden.\n"},
        {"declare p#\nstruct point = x%, y%\ndim p#, 16\ndim p#, point\n",
         "W0006 4 Verschiedene Typen f\xFCr Bereich p# verwendet.\n"},
        {"declare o#\nstruct point = x%, y%\no# = new(point, 1, 2)\n", ""},
        {"declare o#\no# = new(pnt)\n", "E0025 2 Klasse/Struktur pnt nicht definiert.\n"},
        {"declare o#\no# = new(tpoint)\n", ""},
        {"def\n", "E0021 1 Falsche Anzahl \xFC" "bergebener Befehlsparameter.\n"},
        {"def %max 10\ndef %max 10\n", "W0009 2 Konstante %MAX erneut definiert.\n"},
        {"def %hwnd 1\n", "W0012 1 Bezeichner %hwnd bereits intern vergeben.\n"},
        {"def f(2) 1\ndef f(2) 1\n", "W0008 2 Funktion f() erneut definiert.\n"},
        {"def abs(1) 1\n", "W0012 1 Bezeichner abs() bereits intern vergeben.\n"},
        {"def add(2) 1\n", ""},
        {"struct point = x%, y%\nstruct box = a!point, b!point\n", ""},
        {"struct box = a!pnt\n", "E0025 1 Klasse/Struktur pnt nicht definiert.\n"},
        {"struct s = name$\n", "E0025 1 Klasse/Struktur name$ nicht definiert.\n"},
        {"class a = x%\nclass b = a, y%\n", ""},
        {"class a = x%\nclass b = a, y$\n", "E0042 2 Struktur- oder Klassendefinition fehlerhaft.\n"},
        {"class b = x%(4)\n", "E0035 1 Variablenbezeichner x%(4) ung\xFCltig.\n"},
        {"class b = s$(20), m#(8)\n", ""},
        {"class pt = x%, draw@\n", "E0030 1 Methode pt.draw nicht implementiert.\n"},
        {"class pt = x%, draw@\nproc pt.draw\nendproc\n", ""},
        {"class a = x%, x%\n", "E0041 1 Element x% mehrfach deklariert.\n"},
        // The visibility marks go before the member names are compared.
        {"class a = +x%, -x%\n", "E0041 1 Element x% mehrfach deklariert.\n"},
    };
    // clang-format on
    RunCases(cases);
}

// A parent's members count as the child's, its parents' too; each line
// reports in the order the walk meets the names.
TEST(ClassChecks, MembersOfParentsCountForTheChild) {
    // clang-format off
    const Case cases[] = {
        // A parent's own duplicate is reported again for every child.
        {"struct a = x%, x%\nstruct b = a, y%\nstruct c = b, z%\n",
         "E0041 1 Element x% mehrfach deklariert.\nE0041 2 Element x% mehrfach deklariert.\n"
         "E0041 3 Element x% mehrfach deklariert.\n"},
        // c's x% is met again in a before a's second y% is.
        {"struct a = x%, y%, y%\nstruct c = x%, a\n",
         "E0041 1 Element y% mehrfach deklariert.\nE0041 2 Element x% mehrfach deklariert.\n"
         "E0041 2 Element y% mehrfach deklariert.\n"},
        // Two parents of one grandparent: its members and its name twice.
        {"struct g = x%\nstruct a = g, y%\nstruct b = g, z%\nstruct c = a, b\n",
         "E0041 4 Element x% mehrfach deklariert.\nE0041 4 Element g mehrfach deklariert.\n"},
        {"struct a = x%\nstruct b = y%\nstruct c = a, b, x%\n", "E0041 3 Element x% mehrfach deklariert.\n"},
        {"struct a = b$(8), n%\nstruct c = a, b$(4)\n", "E0041 2 Element b$ mehrfach deklariert.\n"},
        {"class a = x%, m@\nclass b = a, m@\nproc a.m\nendproc\nproc b.m\nendproc\n", ""},
        // Parents defined further down count as well.
        {"struct c = b, x%\nstruct b = a, x%\nstruct a = x%\n",
         "E0041 1 Element x% mehrfach deklariert.\nE0041 1 Element x% mehrfach deklariert.\n"
         "E0041 2 Element x% mehrfach deklariert.\n"},
        // A parent counts with the members of its last definition, as pass 1
        // collected them.
        {"struct a = x%\nstruct b = a, y%\nstruct a = y%\nstruct c = b\n",
         "E0041 2 Element y% mehrfach deklariert.\nE0041 4 Element y% mehrfach deklariert.\n"},
        // The walk stops where it meets a type that is open; c takes a in
        // without being part of the circle.
        {"struct a = b, x%\nstruct b = a, y%\nstruct c = a, x%\n",
         "E0042 1 Struktur- oder Klassendefinition fehlerhaft.\nE0041 1 Element x% mehrfach deklariert.\n"
         "E0042 2 Struktur- oder Klassendefinition fehlerhaft.\nE0041 2 Element y% mehrfach deklariert.\n"
         "E0042 3 Struktur- oder Klassendefinition fehlerhaft.\nE0041 3 Element x% mehrfach deklariert.\n"},
    };
    // clang-format on
    RunCases(cases);
}

// Each structure derived from the one before: every line walked its whole
// ancestry again (4,000 took 11 s in a release build).
TEST(ClassChecks, LongDerivationChain) {
    const int count = 4000;
    std::string chain = "struct s0 = x0%\n";
    for (int i = 1; i < count; ++i) {
        chain += "struct s" + std::to_string(i) + " = s" + std::to_string(i - 1) + ", x" + std::to_string(i) + "%\n";
    }
    const struct {
        std::string source;
        std::string findings;
    } cases[] = {
        {chain, ""},
        // The first structure's member declared again, in front of the chain.
        {chain + "struct t = x0%, s" + std::to_string(count - 1) + "\n",
         "E0041 " + std::to_string(count + 1) + " Element x0% mehrfach deklariert.\n"},
    };
    for (const auto& c : cases) {
        const std::clock_t start = std::clock();
        CheckHarness harness;
        ASSERT_TRUE(harness.Run(c.source));
        EXPECT_EQ(Joined(harness.Findings()), c.findings) << c.source.substr(c.source.size() - 40);
        // A hang guard only (the walk again for every line took minutes under
        // the sanitizers); the figures are bench/bounds_bench.sh's.
        EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 60.0);
    }
}

TEST(ClassChecks, ClassesDerivingInACircleEndTheWalk) {
    // a and b name each other as their parents: the member check must end.
    CheckHarness harness;
    ASSERT_TRUE(harness.Run("class a = b, x%\nclass b = a, y%\n"));
    EXPECT_NE(harness.Codes().find("E0042"), std::string::npos) << harness.Codes();
}

TEST(PassOne, PluginDeclarationLines) {
    struct PluginCase {
        const char* extraText;  // as plug-ins append it, each line with its end
        const char* source;
        const char* findings;
    } const cases[] = {
        {"", "declare x%\nx% = myfunc(1)\n", "E0020 2 Funktion myfunc() nicht gefunden.\n"},
        {"f;myfunc;2\n", "declare x%\nx% = myfunc(1, 2)\nx% = myfunc(1)\n",
         "E0005 3 Falsche Anzahl \xFC"
         "bergebener Funktionsparameter.\n"},
        {"f;myfunc\n", "declare x%\nx% = myfunc(1)\nx% = myfunc(1, 2, 3)\n", ""},
        {"f;myfunc;999\n", "declare x%\nx% = myfunc()\nx% = myfunc(1, 2, 3)\n", ""},
        {"", "myproc 1\n", "E0018 1 Prozedur myproc nicht gefunden.\n"},
        {"p;myproc\n", "myproc 1\n", ""},
        {"v;g%\n", "g% = 1\n", ""},
        {"V;G%\r\nv;h$\r\n", "g% = 1\nh$ = \"a\"\n", ""},
        // Another kind letter, or no ";": ignored.
        {"x;g%\nv g%\n\n", "g% = 1\n", "E0009 1 Variable g% nicht deklariert.\n"},
        {"", "declare o#\no# = new(pt)\n", "E0025 2 Klasse/Struktur pt nicht definiert.\n"},
        {"c;pt\n", "declare o#\no# = new(pt)\n", ""},
        {"s;pt\n", "declare o#\ndim o#, pt\n", ""},
        // With a value: the members too, as the class line of the source.
        {"c;pt;x&, y&\n", "declare o#\no# = new(pt)\no#.x& = 1\n", ""},
        {"s;pt;y&\n", "declare o#\ndim o#, pt\no#.x& = 1\n", "E0009 3 Variable x& nicht deklariert.\n"},
        {"s;pt;y&\n", "declare o#\ndim o#, pt\no#.y& = 1\n", ""},
    };
    for (const PluginCase& c : cases) {
        CheckHarness harness;
        harness.input.extraText = c.extraText;
        ASSERT_TRUE(harness.Run(c.source));
        EXPECT_EQ(Joined(harness.Findings()), c.findings) << c.extraText << " | " << c.source;
    }
}

namespace {

// A plug-in's line hook that scribbles behind the line and counts the lines
// it was handed with anything but zeros behind them.
int SeenLines = 0;
int LinesWithBytesBehind = 0;

int QVX_STDCALL ScribblingHook(char* line) {
    ++SeenLines;
    const size_t length = std::strlen(line);
    for (size_t i = length; i < StatementBufferSize; ++i) {
        if (line[i] != 0) {
            ++LinesWithBytesBehind;
            break;
        }
    }
    std::memset(line + length + 1, 'J', 2000);
    return 0;
}

}  // namespace

// The reader clears only the bytes of the last line; what a hook leaves
// behind a line must not reach the hooks of the next.
TEST(LineHooks, EachLineComesWithZerosBehindIt) {
    SeenLines = 0;
    LinesWithBytesBehind = 0;
    CheckHarness harness;
    harness.input.lineHooks.push_back(&ScribblingHook);
    ASSERT_TRUE(harness.Run("declare x%\nx% = 1 : x% = 2\nprint x%\n"));
    EXPECT_EQ(harness.Findings(), std::vector<std::string>());
    EXPECT_EQ(SeenLines, 8);  // four statements, both passes
    EXPECT_EQ(LinesWithBytesBehind, 0);
}

// A nested procedure sees its own locals and those of the procedures around
// it, and the locals of others only possibly. Pass 1 once copied every
// procedure's locals into each procedure nested in it: 4,000 nested
// procedures with a parameter each took 50 s and 630 MB.
TEST(VariableChecks, NestedProceduresSeeTheLocalsAroundThem) {
    const std::string possibly =
        " m\xF6glicherweise nicht verf\xFC"
        "gbar.\n";
    const std::string z8 = "W0003 8 Variable z%" + possibly;
    const std::string xy8 = "W0003 8 Variable x%" + possibly + "W0003 8 Variable y%" + possibly;
    // The procedures left open are told when the source ends.
    const std::string twice =
        "W0007 7 Prozedur b erneut definiert.\nW0003 9 Variable z%" + possibly + "E0043 12 endproc erwartet.\n";
    const std::string open = "W0003 4 Variable x%" + possibly + "W0003 6 Variable z%" + possibly +
                             "E0043 8 endproc erwartet.\nE0043 8 endproc erwartet.\n";
    // clang-format off
    const Case cases[] = {
        {"proc a\ndeclare x%\nproc b\ndeclare y%\nproc c\ny% = x%\nendproc\nz% = y%\nendproc\nendproc\n"
         "proc d\ndeclare z%\nendproc\n",
         z8.c_str()},
        {"proc a\ndeclare x%\nproc b\ndeclare y%\nendproc\nendproc\nproc d\nz% = x% + y%\ndeclare z%\nendproc\n",
         xy8.c_str()},
        // A name opened twice, and a procedure left open: the copies as before.
        {"proc a\ndeclare x%\nproc b\nx% = 1\nendproc\nendproc\nproc b\nx% = 2\nz% = 1\nendproc\nproc e\ndeclare z%\n",
         twice.c_str()},
        {"proc a\ndeclare x%\nproc b\nx% = 1\nendproc\nz% = 1\nproc e\ndeclare z%\n", open.c_str()},
    };
    // clang-format on
    RunCases(cases);
    std::string deep = "proc a\n";
    for (int i = 0; i < 1500; ++i) deep += "proc p" + std::to_string(i) + "\nparameters a" + std::to_string(i) + "%\n";
    deep += "x% = a0% + a1499%\n";
    for (int i = 0; i <= 1500; ++i) deep += "endproc\n";
    CheckHarness harness;
    ASSERT_TRUE(harness.Run(deep));
    EXPECT_EQ(Joined(harness.Findings()), "E0009 3002 Variable x% nicht deklariert.\n");
}

}  // namespace line_checks_test
