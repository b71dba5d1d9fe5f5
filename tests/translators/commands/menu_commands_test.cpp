/*
 * Checks that menu statements become calls on the menu handles or on the runtime's own menu
 * functions. CHECKMENU, REMOVEMENU and SEPARATOR are written out as Windows API calls, the others
 * keep their arguments in order inside a renamed call. None of the rows asks for a header.
 */
#include <gtest/gtest.h>

#include "support/command_cases.h"
#include "translators/commands/command_translators.h"

namespace menu_commands_test {

namespace {

// The second operand of CHECKMENU becomes a condition, so a nonzero value checks the item and 0
// unchecks it; MF_BYCOMMAND makes 100 a command id and not a position. SEPARATOR works on
// g_hCurrentMenu, the other two on g_hMenu. Keywords without operands, such as "endsub 1", pass in
// silence when something follows them, whereas a surplus argument of the others is warned about.
// APPENDMENU, INSERTMENU and SUBPOPUP each accept one optional last argument.
TEST(MenuCommands, BuildAndChangeMenus) {
    const CommandCase cases[] = {
        {TranslateCHECKMENU, "checkmenu 100,1",
         "CheckMenuItem((HMENU)g_hMenu,100,MF_BYCOMMAND|(1 ? MF_CHECKED : MF_UNCHECKED))", 1, nullptr},
        {TranslateREMOVEMENU, "removemenu 100", "RemoveMenu((HMENU)g_hMenu,100,MF_BYCOMMAND)", 1, nullptr},
        {TranslatePOPUP, "popup s", "PopUp(s)", 1, nullptr},
        {TranslateSUBPOPUP, "subpopup s,t", "SubPopUp(s,t)", 1, nullptr},
        {TranslateAPPENDMENU, "appendmenu 100,s", "AppendMenu_prf(100,s)", 1, nullptr},
        {TranslateAPPENDMENU, "appendmenu 100,s,1", "AppendMenu_prf(100,s,1)", 1, nullptr},
        {TranslateINSERTMENU, "insertmenu a,b,c", "InsertMenu_prf(a,b,c)", 1, nullptr},
        {TranslateINSERTMENU, "insertmenu a,b,c,d", "InsertMenu_prf(a,b,c,d)", 1, nullptr},
        {TranslateSEPARATOR, "separator", "AppendMenu(g_hCurrentMenu,MF_SEPARATOR,0,NULL)", 1, nullptr},
        {TranslateSEPARATOR, "separator 1", "separator 1", 0, nullptr},
        {TranslateSEPARATOR, "x separator", "x separator", 0, nullptr},
        {TranslateENDSUB, "endsub", "EndSub()", 1, nullptr},
        {TranslateENDSUB, "endsub 1", "endsub 1", 0, nullptr},
        {TranslateCREATEMENU, "createmenu", "CreateMenu_prf()", 1, nullptr},
        // More arguments than the command takes, behind an empty optional
        // one too: told, and left as written for the compiler to stop at.
        {TranslateREMOVEMENU, "removemenu 100,2", "removemenu 100,2", 0, nullptr, true},
        {TranslatePOPUP, "popup s,t", "popup s,t", 0, nullptr, true},
        {TranslateINSERTMENU, "insertmenu a,b,c,d,e", "insertmenu a,b,c,d,e", 0, nullptr, true},
        {TranslateINSERTMENU, "insertmenu a,b,c,,e", "insertmenu a,b,c,,e", 0, nullptr, true},
        {TranslateAPPENDMENU, "appendmenu 1,s,,x", "appendmenu 1,s,,x", 0, nullptr, true},
        {TranslateSUBPOPUP, "subpopup s,,x", "subpopup s,,x", 0, nullptr, true},
        {TranslateSUBPOPUP, "subpopup s", "SubPopUp(s)", 1, nullptr},
        {TranslateADDHOTKEY, "addhotkey a,b", "addhotkey a,b", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

}  // namespace

}  // namespace menu_commands_test
