/*
 * Checks tables of control commands, each row naming its translator, a statement, the expected
 * text and the expected translated flag. ExpectCommandCases takes the whole table, so a new case
 * needs just a new row. Rows with flag 0 expect the statement back unchanged, and those ending in
 * true also expect a warning.
 */
#include <gtest/gtest.h>

#include "support/command_cases.h"
#include "translators/commands/command_translators.h"

namespace control_commands_test {

namespace {

TEST(ControlCommands, ListBoxesAndControls) {
    // A keyword counts only as a whole word, so "myclearlist" stays as it is. Separators vary:
    // LISTBOXITEM takes "=" or ",", and SETTEXT takes ";" as well as ",". In "addfiles *m" the
    // star is not copied but turns into a second argument, giving AddFiles(m,1).
    const CommandCase cases[] = {
        {TranslateADDFILES, "addfiles m", "AddFiles(m)", 1, nullptr},
        {TranslateADDFILES, "addfiles *m", "AddFiles(m,1)", 1, nullptr},
        {TranslateADDFONTS, "addfonts", "AddFonts()", 1, nullptr},
        {TranslateADDFONTS, "addfonts 1", "addfonts 1", 0, nullptr},
        {TranslateLISTBOXITEM_cmd, "listboxitem 3 = s", "SetListBoxItem(3,s)", 1, nullptr},
        {TranslateLISTBOXITEM_cmd, "listboxitem 3,s", "SetListBoxItem(3,s)", 1, nullptr},
        {TranslateCLEARLIST, "clearlist", "ClearList()", 1, nullptr},
        {TranslateCLEARLIST, "clearlist h", "ClearList(h)", 1, nullptr},
        {TranslateCLEARLIST, "myclearlist", "myclearlist", 0, nullptr},
        {TranslateSETSTYLE, "setstyle h,s", "SetStyle(h,s)", 1, nullptr},
        {TranslateSETSTYLE, "setstyle h,s,1", "SetStyle(h,s,1)", 1, nullptr},
        // More arguments than the three, empty ones too: told, and left as
        // written for the compiler to stop at.
        {TranslateSETSTYLE, "setstyle h,s,1,2", "setstyle h,s,1,2", 0, nullptr, true},
        {TranslateSETSTYLE, "setstyle h,s,,2", "setstyle h,s,,2", 0, nullptr, true},
        {TranslateSETSTYLE, "setstyle h,s,", "setstyle h,s,", 0, nullptr, true},
        {TranslateSETTEXT, "settext h,a,b", "SetText(h,a,b)", 1, nullptr},
        {TranslateSETTEXT, "settext h;a", "SetText(h,a)", 1, nullptr},
        // A closing bracket at depth 0 would be left behind the call.
        {TranslateSETTEXT, "settext h,f(a,b))", "settext h,f(a,b))", 0, nullptr, true},
        {TranslateSETTEXT, "settext h", "settext h", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

TEST(ControlCommands, WindowsCallsOnTheControlHandle) {
    // These commands map straight to Win32 calls, so the control handle needs the HWND cast and
    // the arguments missing from the statement are constants. For "setscrollrange h,0,100" the
    // three arguments land around SB_CTL, which says that h is itself a scroll bar control, and
    // the closing true asks for a redraw.
    const CommandCase cases[] = {
        {TranslateSETCHECK, "setcheck h,1", "SendMessage((HWND)h,BM_SETCHECK,1,0)", 1, nullptr},
        {TranslateSETFONT, "setfont h,f", "SendMessage((HWND)h,WM_SETFONT,(WPARAM)f,MAKELPARAM(TRUE,0))", 1, nullptr},
        {TranslateSETSCROLLRANGE, "setscrollrange h,0,100", "SetScrollRange((HWND)h,SB_CTL,0,100,true)", 1, nullptr},
        {TranslateSETSCROLLPOS, "setscrollpos h,5", "SetScrollPos((HWND)h,SB_CTL,5,true)", 1, nullptr},
        // Never a cast of nothing.
        {TranslateSETFONT, "setfont h", "setfont h", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

}  // namespace

}  // namespace control_commands_test
