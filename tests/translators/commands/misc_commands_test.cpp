/*
 * Checks the mixed statements that fit no other list: the trace switches, sound, timers,
 * clipboard, program end and the like. Most tests go through DispatchMiscCommands, so they cover
 * the choice of translator along with its result. The flag, the needed headers and libraries, and
 * the chosen compiler are global, so the tests reset them between cases and at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/settings.h"
#include "support/translator_test.h"
#include "translators/commands/command_translators.h"

namespace misc_commands_test {

namespace {

// The switch takes the rest of its statement with it, so "x traceon" and "traceon 1" vanish
// altogether. A "." or "_" before the word makes it part of another name, as in "a.traceon" and
// "my_traceoff".
TEST(TraceSwitches, DropTheWholeStatement) {
    struct Case {
        char* (*translate)(const char*);
        const char* in;
        const char* out;
        // LineTranslatedFlag after the call; 0 beside changed text means that later lists still
        // have work on the statement.
        int flag;
    };
    // clang-format off
    const Case cases[] = {
        {TranslateTRACEON, "traceon", DeletedLineMarker, 1},
        {TranslateTRACEON, "x traceon", DeletedLineMarker, 1},
        {TranslateTRACEON, "traceon 1", DeletedLineMarker, 1},
        {TranslateTRACEON, "case 1:traceon", "case 1:", 0},  // the head stays for CASE
        {TranslateTRACEON, "traceonx", "traceonx", 0},        // only the whole word
        {TranslateTRACEON, "mytraceon", "mytraceon", 0},
        {TranslateTRACEON, "a.traceon", "a.traceon", 0},
        {TranslateTRACEON, "traceoff", "traceoff", 0},
        {TranslateTRACEOFF, "traceoff", DeletedLineMarker, 1},
        {TranslateTRACEOFF, "x traceoff", DeletedLineMarker, 1},
        {TranslateTRACEOFF, "traceon", "traceon", 0},
        {TranslateTRACEOFF, "my_traceoff", "my_traceoff", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Translators set the flag but a row expecting 0 needs it clear beforehand, or the 1 of
        // the row before would remain.
        LineTranslatedFlag = 0;
        EXPECT_EQ(TranslatedText(c.translate, c.in), c.out) << c.in;
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
    }
    LineTranslatedFlag = 0;
}

// Some results do more than rename the keyword. PLAY moves its last two arguments to the front,
// then writes how many are left and those: "play a,b,c,d" gives Play(c,d,2,a,b). SOUND brackets
// its second operand before scaling it, so that a sum is multiplied as a whole; 100 becomes 280.
// CLEARCLIP yields three calls, one to a line.
TEST(MiscCommands, TranslateThroughTheirList) {
    struct Case {
        const char* in;
        const char* out;
        int flag;
    };
    // clang-format off
    const Case cases[] = {
        {"beep", "MessageBeep(MB_OK)", 1},
        {"beep 1", "beep 1", 0},
        {"sound 440,100", "Beep(440,(DWORD)(2.8 * (100)))", 1},
        {"music m$", "Music(m$)", 1},
        {"play a,b,c,d", "Play(c,d,2,a,b)", 1},
        {"play a;b;c", "Play(b,c,1,a)", 1},
        {"settimer 100", "SetTimer_prf(100)", 1},
        {"killtimer", "KillTimer_prf()", 1},
        {"end", "End()", 0},                 // bare: the flag stays for a CASE head
        {"end 3", "End(3)", 1},
        {"case 1: end", "case 1: End()", 0},
        {"end: x", "end: x", 0},             // searched behind the first ":"
        {"endif", "endif", 0},
        {"legend x", "legend x", 0},
        {"progend", "End()", 1},
        {"sleep 100", "Sleep_prf(100)", 1},
        {"randomize", "Randomize()", 1},
        {"freedll h", "FreeDll(h)", 1},
        {"traceon", DeletedLineMarker, 1},   // the list wires the trace switches
        {"messagebox a,b,c,d", "messagebox a,b,c,d", 0},  // a surplus argument: told, as written
        {"clearclip", "OpenClipboard(NULL)\nEmptyClipboard()\nCloseClipboard()", 1},
        {"clearclip 1", "clearclip 1", 0},
        {"showcursor 0", "ShowCursor(0)", 1},
        {"seterrorlevel 2", "SetErrorLevel(2)", 1},
        {"exitwindows 1", "ExitWindows_prf(1)", 1},
        {"putclip t$", "PutClip(t$)", 1},
        {"winhelp f$,1", "WinHelp_prf(f$,1)", 1},
        {"useicon i", "UseIcon(i)", 1},
        {"usecursor 2", "UseCursor(2)", 1},
        {"useextcursor f$,1", "UseExtCursor(f$,1)", 1},
        {"useextmenu h,1", "UseExtMenu(h,1)", 1},
        {"ddelink a$,b$", "DDE_Link(a$,b$)", 1},
        {"ddeexecute c$", "DDE_Execute(c$)", 1},
        {"ddeterminate", "DDE_Terminate()", 1},
        {"run p$", "Run_prf(p$)", 1},
        {"shell p$", "Shell_prf(p$)", 1},
        {"password p$", "PassWord(p$)", 1},
        {"setlfn 1", "SetLfn(1)", 1},
        {"debugout a$,1", "DebugOut(a$,1)", 1},
        {"logout a$", "LogOut(a$)", 1},
        {"error 5,t$", "RaiseError(5,t$)", 1},
        {"setenv a$,b$", "SetEnv(a$,b$)", 1},
    };
    // clang-format on
    EngineScope scope;
    for (const Case& c : cases) {
        LineTranslatedFlag = 0;
        EXPECT_EQ(TranslatedText(DispatchMiscCommands, c.in), c.out) << c.in;
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
    }
    // What the rows registered would otherwise still be there for tests that count headers or
    // libraries.
    LineTranslatedFlag = 0;
    ClearNeededHeaders();
    ClearNeededLibs();
}

TEST(MiscCommands, IncompleteStatementStaysWithAWarning) {
    // PLAY needs its two trailing arguments and at least one leading one,
    // and an empty one ends its list before the rest; a ")" behind them
    // would close the call.
    const char* lines[] = {"play a,b", "play a",    "play a,b,c,,d", "play a,b,c)",
                           "error 5",  "sound 440", "messagebox a,b"};
    // The last three lack an argument that their call cannot do without: "sound 440" has one
    // operand where "sound 440,100" has two.
    for (const char* line : lines) {
        LineTranslatedFlag = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(DispatchMiscCommands, line), line);
        // The warning goes to stderr. Only a fixed part of it is looked for, so the rest of the
        // message may change.
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("bleibt unübersetzt"), std::string::npos) << line;
        EXPECT_EQ(LineTranslatedFlag, 0) << line;
    }
}

// In DLL mode SLEEP calls the Windows function Sleep directly, where the list test above gets
// Sleep_prf. PLAYSOUND writes the same call for each compiler, but the two DEVCPP kinds also need
// <mmsystem.h>.
TEST(MiscCommands, SleepAndPlaysoundFollowTheBuild) {
    EngineScope scope;
    scope.engine.dllMode = 1;
    EXPECT_EQ(TranslatedText(TranslateSLEEP, "sleep 100"), "Sleep(100)");

    // The compiler choice is global, so it is kept here and put back after the loop.
    const CompilerKind saved = Compiler;
    const struct {
        CompilerKind kind;
        bool header;
    } kinds[] = {{MSVC, false}, {DEVCPP4, true}, {BCC, false}, {DEVCPP5, true}, {TRBCC, false}};
    for (const auto& k : kinds) {
        // Emptied for each kind, or the header from DEVCPP4 would still be found when BCC is
        // checked.
        ClearNeededHeaders();
        Compiler = k.kind;
        EXPECT_EQ(TranslatedText(TranslatePLAYSOUND, "playsound f,1"), "sndPlaySound((char*)(f),1)");
        EXPECT_EQ(FindNeededHeader("<mmsystem.h>") != nullptr, k.header) << k.kind;
        EXPECT_EQ(NeededLibsCount, 0) << k.kind;
    }
    Compiler = saved;
    ClearNeededHeaders();
    LineTranslatedFlag = 0;
}

}  // namespace

}  // namespace misc_commands_test
