/*
 * Checks the translators that open and close painting and print jobs. Each row gives the expected
 * text, flag, header and warning for one statement, and the rows turn mainly on how a keyword
 * behaves with and without an operand.
 */
#include <gtest/gtest.h>

#include "support/command_cases.h"
#include "translators/commands/command_translators.h"

namespace printing_commands_test {

namespace {

constexpr const char* Gdi = "\"pgdi.h\"";

// Bare forms differ in the flag: ENDPAINT sets it, REPAINT and STARTPRINT rewrite the text but
// leave it 0. A refused statement may still lose blanks around its comma, so "startprint a , b"
// comes back as "startprint a,b".
TEST(PrintingCommands, PaintingAndPrintJobs) {
    const CommandCase cases[] = {
        {TranslateSTARTPAINT, "startpaint h", "StartPaint_prf(h)", 1, Gdi},
        {TranslateSETAUTOPAINT, "setautopaint 1,2", "setautopaint 1,2", 0, nullptr, true},
        {TranslateENDPAINT, "endpaint", "EndPaint_prf()", 1, Gdi},
        {TranslateENDPAINT, "endpaint 1", "endpaint 1", 0, nullptr},
        {TranslateNEXTPAGE, "nextpage x", "nextpage x", 0, nullptr},
        // A "case" head stays in front, for the control-flow list to translate.
        {TranslateENDPRINT, "case 1:endprint", "case 1:EndPrint()", 0, Gdi},
        {TranslateENDPRINT, "x endprint", "x endprint", 0, nullptr},
        {TranslateREPAINT, "repaint h", "RePaint(h)", 1, nullptr},
        {TranslateREPAINT, "repaint", "RePaint()", 0, nullptr},
        {TranslateREPAINT, "case 1:repaint", "case 1:RePaint()", 0, nullptr},
        {TranslateREPAINT, "repaint:x", "repaint:x", 0, nullptr},
        {TranslateSTARTPRINT, "startprint t", "StartPrint(t)", 1, Gdi},
        {TranslateSTARTPRINT, "startprint a , b", "startprint a,b", 0, nullptr, true},
        {TranslateSTARTPRINT, "startprint", "StartPrint()", 0, Gdi},
        {TranslateSTARTPAINT, "startpaint f(h", "startpaint f(h", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

}  // namespace

}  // namespace printing_commands_test
