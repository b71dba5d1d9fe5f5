#include <gtest/gtest.h>

#include "support/command_cases.h"
#include "translators/commands/command_translators.h"

namespace {

TEST(MenuCommands, BuildAndChangeMenus) {
    const CommandCase cases[] = {
        {TranslateCHECKMENU, "checkmenu 100,1",
         "CheckMenuItem((HMENU)g_hMenu,100,MF_BYCOMMAND|(1 ? MF_CHECKED : MF_UNCHECKED))", 1, nullptr},
        {TranslateREMOVEMENU, "removemenu 100,2", "RemoveMenu((HMENU)g_hMenu,100,MF_BYCOMMAND),2", 1, nullptr},
        {TranslatePOPUP, "popup s,t", "PopUp(s),t", 1, nullptr},
        {TranslateSUBPOPUP, "subpopup s,t", "SubPopUp(s,t)", 1, nullptr},
        {TranslateAPPENDMENU, "appendmenu 100,s", "AppendMenu_prf(100,s)", 1, nullptr},
        {TranslateAPPENDMENU, "appendmenu 100,s,1", "AppendMenu_prf(100,s,1)", 1, nullptr},
        {TranslateINSERTMENU, "insertmenu a,b,c", "InsertMenu_prf(a,b,c)", 1, nullptr},
        {TranslateINSERTMENU, "insertmenu a,b,c,d,e", "InsertMenu_prf(a,b,c,d),e", 1, nullptr},
        {TranslateSEPARATOR, "separator", "AppendMenu(g_hCurrentMenu,MF_SEPARATOR,0,NULL)", 1, nullptr},
        {TranslateSEPARATOR, "separator 1", "separator 1", 0, nullptr},
        {TranslateSEPARATOR, "x separator", "x separator", 0, nullptr},
        {TranslateENDSUB, "endsub", "EndSub()", 1, nullptr},
        {TranslateENDSUB, "endsub 1", "endsub 1", 0, nullptr},
        {TranslateCREATEMENU, "createmenu", "CreateMenu_prf()", 1, nullptr},
        // An empty optional argument keeps its place behind the call, which
        // is then no C++: translated, with a warning.
        {TranslateINSERTMENU, "insertmenu a,b,c,,e", "InsertMenu_prf(a,b,c),,e", 1, nullptr, true},
        {TranslateAPPENDMENU, "appendmenu 1,s,,x", "AppendMenu_prf(1,s),,x", 1, nullptr, true},
        {TranslateSUBPOPUP, "subpopup s,,x", "SubPopUp(s),,x", 1, nullptr, true},
        {TranslateSUBPOPUP, "subpopup s", "SubPopUp(s)", 1, nullptr},
        {TranslateADDHOTKEY, "addhotkey a,b", "addhotkey a,b", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

}  // namespace
