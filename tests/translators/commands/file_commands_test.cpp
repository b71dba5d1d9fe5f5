/*
 * Runs single file statements through their translators and compares the resulting text, the
 * translated flag, the header asked for and whether the user is warned. A row holds these in that
 * order behind the translator and its input, with null for no header and a last true for a
 * warning. A refused statement keeps its text and leaves the flag at 0.
 */
#include <gtest/gtest.h>

#include "support/command_cases.h"
#include "translators/commands/command_translators.h"

namespace file_commands_test {

namespace {

constexpr const char* File = "\"pfile.h\"";

// A near miss of the keyword, such as "myclose 1", "closex 1" or a bare "close", passes in
// silence, while a real statement with a wrong argument count or an open bracket is warned about.
TEST(FileCommands, BecomeFileModuleCalls) {
    const CommandCase cases[] = {
        {TranslateASSIGN, "assign #1,f$", "Assign(#1,f$)", 1, File},
        {TranslateAPPEND, "append a", "Append(a)", 1, File},
        {TranslateAPPEND, "append a,b", "append a,b", 0, nullptr, true},
        {TranslateBLOCKWRITE, "blockwrite f,a,b,c", "BlockWrite(f,a,b,c)", 1, File},
        {TranslateBLOCKWRITE, "blockwrite f,a,b,c,d", "blockwrite f,a,b,c,d", 0, nullptr, true},
        {TranslateSETFATTR, "setfattr f,1", "SetFileAttributes_prf(f,1)", 1, File},
        // A closing bracket at depth 0 would be left behind the call.
        {TranslateCLOSE, "close 1)", "close 1)", 0, nullptr, true},
        {TranslateCLOSE, "myclose 1", "myclose 1", 0, nullptr},
        {TranslateCLOSE, "closex 1", "closex 1", 0, nullptr},
        {TranslateCLOSE, "close", "close", 0, nullptr},
        {TranslateOUTP, "outp 888,1", "Outp_prf(888,1)", 1, nullptr},
        {TranslateASSIGN, "assign a", "assign a", 0, nullptr, true},
        {TranslateRENAME, "rename a,f(b", "rename a,f(b", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

// Both spellings end in the same call: "k = v" and "k,v" give WriteIni(f,s,k,v), "a > b" and "a,b"
// give Copy(a,b).
TEST(FileCommands, IniValueAndCopyTargetHaveTheirOwnSeparators) {
    const CommandCase cases[] = {
        {TranslateWRITEINI, "writeini f,s,k = v", "WriteIni(f,s,k,v)", 1, File},
        {TranslateWRITEINI, "writeini f,s,k,v", "WriteIni(f,s,k,v)", 1, File},
        {TranslateCOPY, "copy a > b", "Copy(a,b)", 1, File},
        {TranslateCOPY, "copy a,b", "Copy(a,b)", 1, File},
        // A doubled separator or a third operand has no place in the call.
        {TranslateWRITEINI, "writeini f,s,k == v", "writeini f,s,k == v", 0, nullptr, true},
        {TranslateCOPY, "copy a,b>c", "copy a,b>c", 0, nullptr, true},
        {TranslateCOPY, "copy a>b>c", "copy a>b>c", 0, nullptr, true},
        {TranslateCOPY, "copy a", "copy a", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

}  // namespace

}  // namespace file_commands_test
