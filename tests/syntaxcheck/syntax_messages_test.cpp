// The message list: collapsing of repeats, counting, placeholders, rows,
// the report, the skipped check, and a check that cannot run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/syntax_check_harness.h"
#include "syntaxcheck/syntax_message_texts.h"

namespace syntax_messages_test {

namespace {

// Flattens the list to one line per row, so a single string comparison checks image, wording,
// order and row count together. The file name is left out and has to be checked separately.
std::string RowsOf(const SyntaxCheckEngine& engine) {
    std::string out;
    for (const SyntaxListRow& row : engine.Rows()) {
        out += std::to_string(row.image) + " " + row.word + " " + row.codeText + " " + row.linesText + " " + row.text +
               "\n";
    }
    return out;
}

// Reports straight to a harness's engine, between Initialize and CleanUp.
struct Report {
    // 'E' reports an error; any other letter goes out as a warning.
    char kind;
    int32_t code;
    // Equal first and last lines show as one number; a span such as 3 to 5 shows as "3 - 5".
    int32_t first;
    int32_t last;
};

}  // namespace

TEST(SyntaxMessages, RepeatsOfTheSameWarningCollapse) {
    struct Case {
        std::vector<Report> reports;
        const char* rows;
        int32_t errors;
        int32_t warnings;
    };
    // clang-format off
    const Case cases[] = {
        {{{'W', 3, 10, 10}, {'W', 3, 11, 11}, {'W', 3, 12, 12}, {'W', 3, 13, 13}, {'W', 3, 14, 14}},
         "1 Warnung W0003 10 Variable %1 m\xF6glicherweise nicht verf\xFC" "gbar.\n"
         "1 Warnung W0003 11 Variable %1 m\xF6glicherweise nicht verf\xFC" "gbar.\n"
         "4 Warnung W0003 12 ff Weitere W0003-Meldungen.\n",
         0, 5},
        {{{'W', 3, 1, 1}, {'W', 3, 2, 2}, {'E', 9, 3, 3}, {'W', 3, 4, 4}, {'W', 3, 5, 5}, {'W', 3, 6, 6}},
         "1 Warnung W0003 1 Variable %1 m\xF6glicherweise nicht verf\xFC" "gbar.\n"
         "1 Warnung W0003 2 Variable %1 m\xF6glicherweise nicht verf\xFC" "gbar.\n"
         "0 Fehler E0009 3 Variable %1 nicht deklariert.\n"
         "1 Warnung W0003 4 Variable %1 m\xF6glicherweise nicht verf\xFC" "gbar.\n"
         "1 Warnung W0003 5 Variable %1 m\xF6glicherweise nicht verf\xFC" "gbar.\n"
         "4 Warnung W0003 6 ff Weitere W0003-Meldungen.\n",
         1, 5},
        // Errors never collapse.
        {{{'E', 1, 1, 1}, {'E', 1, 2, 2}, {'E', 1, 3, 5}},
         "0 Fehler E0001 1 Klammern unausgewogen.\n0 Fehler E0001 2 Klammern unausgewogen.\n"
         "0 Fehler E0001 3 - 5 Klammern unausgewogen.\n",
         3, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        CheckHarness harness;
        // An empty source gives Initialize a file to open while adding no findings of its own, so
        // the list holds just the reports made below.
        harness.folder.Write("empty.tmp", "");
        // The copy stops one byte short of the buffer, so a path that fills it relies on the last
        // byte already being zero.
        std::strncpy(harness.job.tempPath, harness.folder.File("empty.tmp").c_str(), sizeof harness.job.tempPath - 1);
        harness.input.job = &harness.job;
        ASSERT_TRUE(harness.engine.Initialize(harness.input));
        for (const Report& r : c.reports) {
            if (r.kind == 'E') {
                ReportSyntaxError("a.prf", "  x", r.first, r.last, r.code, nullptr);
            } else {
                ReportSyntaxWarning("a.prf", "  x", r.first, r.last, r.code, nullptr);
            }
        }
        harness.engine.CleanUp();
        // The rows are read after CleanUp, so the list has to outlive the end of the check.
        EXPECT_EQ(RowsOf(harness.engine), c.rows);
        EXPECT_EQ(harness.engine.ErrorCount(), c.errors);
        EXPECT_EQ(harness.engine.WarningCount(), c.warnings);
        // The collapsed row has a message of its own, while swallowed repeats have neither row nor
        // message: the first case ends with three of each.
        EXPECT_EQ(harness.engine.Messages().size(), harness.engine.Rows().size());
    }
}

TEST(SyntaxMessages, PlaceholdersInfoAndSourceLine) {
    CheckHarness harness;
    // The empty run prepares harness.input, which the second Initialize reuses for the hand-made
    // reports.
    ASSERT_TRUE(harness.Run(""));
    ASSERT_TRUE(harness.engine.Initialize(harness.input));
    // Info belongs to the message reported last. None exists yet, so this text is dropped and must
    // not turn up on the first message.
    SetSyntaxMessageInfo("nothing to attach to");
    // Leading blanks, tabs and \xA0 are stripped from the source line, and \xFF ends the first
    // placeholder value, so %1 becomes "a%" without the "b". The literals are split because a hex
    // escape would otherwise take in the letter after it.
    ReportSyntaxError(nullptr,
                      " \t\xA0"
                      "a% = 1",
                      4, 4, 9,
                      "a%\xFF"
                      "b");
    // With no name given, %1 stays in the text as it is.
    ReportSyntaxError(nullptr, "x", 4, 4, 9, nullptr);
    const std::string longName(40000, 'n');
    ReportSyntaxError(nullptr, "x", 5, 5, 20, longName.c_str());
    SetSyntaxMessageInfo("Betrifft x");
    harness.engine.CleanUp();
    const auto& messages = harness.engine.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]->text, "Variable a% nicht deklariert.");
    EXPECT_EQ(messages[0]->sourceLine, "a% = 1");
    EXPECT_FALSE(messages[0]->hasInfo);
    EXPECT_EQ(messages[1]->text, "Variable %1 nicht deklariert.");
    // Texts are not cut: the name stands whole in the message.
    EXPECT_EQ(messages[2]->text, "Funktion " + longName + " nicht gefunden.");
    EXPECT_EQ(messages[2]->info, "Betrifft x");
}

TEST(SyntaxMessages, NoFindingsGiveOneNoteRow) {
    CheckHarness harness;
    ASSERT_TRUE(harness.Run("declare a%\na% = 1\n"));
    // The note row has no message behind it, so Rows holds one entry while Messages is empty.
    EXPECT_EQ(RowsOf(harness.engine), "2 Meldung --- --- Keine Fehler oder Warnungen.\n");
    EXPECT_TRUE(harness.engine.Messages().empty());
}

TEST(SyntaxMessages, ANewCheckForgetsTheLastOne) {
    CheckHarness harness;
    ASSERT_TRUE(harness.Run("x% = 1\n"));
    EXPECT_FALSE(harness.engine.Messages().empty());
    // The checks below run before CleanUp, which shows that Initialize itself empties the list and
    // resets the count.
    ASSERT_TRUE(harness.engine.Initialize(harness.input));
    EXPECT_TRUE(harness.engine.Messages().empty());
    EXPECT_TRUE(harness.engine.Rows().empty());
    EXPECT_EQ(harness.engine.ErrorCount(), 0);
    harness.engine.CleanUp();
}

TEST(SyntaxMessages, ASkippedCheckClearsTheLastFindings) {
    CheckHarness harness;
    ASSERT_TRUE(harness.Run("x% = 1\n"));
    // Without an earlier error, the zero count expected after ShowSkipped would prove nothing.
    ASSERT_GT(harness.engine.ErrorCount(), 0);
    harness.engine.ShowSkipped();
    EXPECT_EQ(RowsOf(harness.engine),
              "5 Hinweis --- --- Syntax-Check wurde \xFC"
              "bersprungen!\n");
    EXPECT_TRUE(harness.engine.Messages().empty());
    EXPECT_EQ(harness.engine.ErrorCount(), 0);
}

TEST(SyntaxMessages, AnUnreadableSourceIsNoCleanCheck) {
    CheckHarness harness;
    std::strncpy(harness.job.tempPath, harness.folder.File("missing.tmp").c_str(), sizeof harness.job.tempPath - 1);
    harness.input.job = &harness.job;
    // The path names a file that was never written. CleanUp still follows the failed Initialize,
    // and afterwards the list holds one hint row.
    EXPECT_FALSE(harness.engine.Initialize(harness.input));
    harness.engine.CleanUp();
    ASSERT_EQ(harness.engine.Rows().size(), 1u);
    // The hint image keeps a failed check distinct from the note row of a check without findings.
    EXPECT_EQ(harness.engine.Rows()[0].image, RowHint);
    EXPECT_NE(harness.engine.Rows()[0].text.find("konnte nicht ausgef\xFChrt werden"), std::string::npos);
}

TEST(SyntaxMessages, ReportListsEveryMessage) {
    CheckHarness harness;
    ASSERT_TRUE(harness.Run("declare a%\nwhile a%\nreturn\nendwhile\n"));
    const std::string path = harness.folder.File("syntax.txt");
    ASSERT_TRUE(harness.engine.WriteReport(path.c_str()));
    // Binary mode keeps each \r\n as written, so the comparison covers the line endings too.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    const std::string dashes(58, '-');
    EXPECT_EQ(report.rfind("Ergebnis des Quorvantix-Syntax-Check f\xFCr test.prf\r\n", 0), 0u);
    // The body starts at the first dashed line; of the text before it, only the opening title line
    // is checked.
    const std::string body = report.substr(report.find(dashes));
    EXPECT_EQ(body, dashes +
                        "\r\nFehler E0007\r\nin , Zeile 3:\r\nreturn au\xDF"
                        "erhalb Prozedur gefunden.\r\n" +
                        dashes + "\r\nFehler E0038\r\nin , Zeile 3:\r\nreturn innerhalb Schleife gefunden.\r\n" +
                        dashes + "\r\n\r\nAlle Meldungen sind in der Quorvantix-Hilfe beschrieben.");
    // The parent folder does not exist, so the report cannot be created and the call has to return
    // false.
    EXPECT_FALSE(harness.engine.WriteReport(harness.folder.File("no/such/folder/syntax.txt").c_str()));
}

TEST(SyntaxMessages, IncludeMarkersNameFileAndLines) {
    CheckHarness harness;
    ASSERT_TRUE(
        harness.Run("'CODE:0xFA65_QRVTXINC_C:\\src\\inc.inc|20\nx% = 1\na% = 1 + \\\n 2 + \\\n 3\n"
                    "declare b%:b% = c%\n"));
    EXPECT_EQ(harness.Findings(), (std::vector<std::string>{"E0009 21 Variable x% nicht deklariert.",
                                                            "E0009 22-24 Variable a% nicht deklariert.",
                                                            "E0009 25 Variable c% nicht deklariert."}));
    EXPECT_EQ(harness.engine.Messages()[0]->file, "C:\\src\\inc.inc");
    // The message keeps the full path, while the row shows just the last part.
    EXPECT_EQ(harness.engine.Rows()[0].fileName, "inc.inc");
}

TEST(SyntaxMessages, ResourceFragmentMatchesTheTable) {
    std::ifstream in(RepositoryFolder() + "/syntaxcheck/syntax_messages.rc", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The comparison is byte for byte, so a changed line ending fails as well. A file that cannot
    // be opened reads as empty text.
    EXPECT_EQ(text.str(), FormatSyntaxMessageResources())
        << "rewrite syntaxcheck/syntax_messages.rc with qvx-syntax-messages-rc";
}

// Thousands of findings in one statement kept a copy of the statement each
// (half a gigabyte for one line of 32 KB): a statement lists its first
// messages, which share its text, and one row counts the rest.
TEST(SyntaxMessages, OneStatementListsItsFirstMessagesAndCountsTheRest) {
    std::string calls = "declare x%\nx% = 0";
    for (int i = 0; i < 3000; ++i) calls += "+q" + std::to_string(i) + "(1)";
    // An error in the next statement shows that the limit applies per statement and does not
    // silence the rest of the check.
    calls += "\ny% = 1\n";
    CheckHarness harness;
    ASSERT_TRUE(harness.Run(calls));
    const auto& messages = harness.engine.Messages();
    // The two extra messages are the row counting the rest and the one for y%.
    ASSERT_EQ(messages.size(), static_cast<size_t>(MaxMessagesPerStatement) + 2);
    EXPECT_EQ(harness.engine.ErrorCount(), 3001);
    for (size_t i = 0; i < static_cast<size_t>(MaxMessagesPerStatement); ++i) {
        EXPECT_EQ(messages[i]->firstLine, 2);
        // Comparing the c_str() pointers tests for the same buffer, not merely equal text, so a
        // copy per message would fail here.
        EXPECT_EQ(messages[i]->sourceLine.c_str(), messages[0]->sourceLine.c_str());
    }
    const SyntaxMessage& rest = *messages[MaxMessagesPerStatement];
    // The 2900 is 3000 errors less the listed ones, so this text fixes MaxMessagesPerStatement at
    // 100 and must change with it.
    EXPECT_EQ(rest.text, "\x85 und 2900 weitere Meldungen zu dieser Anweisung.");
    EXPECT_EQ(rest.firstLine, 2);
    EXPECT_EQ(rest.sourceLine.c_str(), messages[0]->sourceLine.c_str());
    EXPECT_EQ(messages.back()->firstLine, 3);
    EXPECT_EQ(harness.engine.Rows().size(), messages.size());
    EXPECT_EQ(harness.engine.Rows()[MaxMessagesPerStatement].image, RowCollapsedError);
}

}  // namespace syntax_messages_test
