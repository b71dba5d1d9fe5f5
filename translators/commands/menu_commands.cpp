// Menu commands: the menu bar and pop-up menus built, their items changed,
// a pop-up menu shown, hot keys. Check, remove and separator call Windows on
// the run-time library's menu handles.

#include "translators/commands/command_translators.h"

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "translators/commands/command_arguments.h"
#include "translators/statements/statement_translators.h"

namespace {

// Turns a source line holding a menu statement into the text of the matching run-time or Windows
// call. An entry pairs a keyword with an argument pattern and a call text whose places %1, %2 and
// so on take the arguments in order; the two nulls at its end ask for no extra header or library.
// The keyword table leads from the dispatcher to one translator per keyword, which passes the line
// and its entry, or a fixed call text, to a shared builder. Menu handles such as g_hMenu occur
// only inside the generated text, so no live menu is touched here.
const CommandCall EnableMenuCall = {"enablemenu ", "aa", "EnableMenuItem_prf(%1,%2)", nullptr, nullptr};
// Checked when the state is not zero.
const CommandCall CheckMenuCall = {"checkmenu ", "aa",
                                   "CheckMenuItem((HMENU)g_hMenu,%1,MF_BYCOMMAND|(%2 ? MF_CHECKED : MF_UNCHECKED))",
                                   nullptr, nullptr};
// MF_BYCOMMAND makes Windows read %1 as the item's identifier, not its position. RemoveMenu only
// detaches a submenu and keeps its handle alive, where DeleteMenu would destroy it.
const CommandCall RemoveMenuCall = {"removemenu ", "a", "RemoveMenu((HMENU)g_hMenu,%1,MF_BYCOMMAND)", nullptr, nullptr};
const CommandCall InsertMenuCall = {"insertmenu ", "aaao", "InsertMenu_prf(%1,%2,%3,%4)", nullptr, nullptr};
const CommandCall SetMenuItemCall = {"setmenuitem ", "a", "SetMenuItem(%1)", nullptr, nullptr};
// "popup " is also the tail of "subpopup ", so telling the two apart takes a search that respects
// the start of a word; a plain substring search would hit both.
const CommandCall PopUpCall = {"popup ", "a", "PopUp(%1)", nullptr, nullptr};
const CommandCall SubPopUpCall = {"subpopup ", "ao", "SubPopUp(%1,%2)", nullptr, nullptr};
const CommandCall AppendMenuCall = {"appendmenu ", "aao", "AppendMenu_prf(%1,%2,%3)", nullptr, nullptr};
const CommandCall AppendMenuBarCall = {"appendmenubar ", "aa", "AppendMenuBar(%1,%2)", nullptr, nullptr};
const CommandCall TrackMenuCall = {"trackmenu ", "aa", "TrackMenu(%1,%2)", nullptr, nullptr};
const CommandCall AddHotKeyCall = {"addhotkey ", "aaa", "AddHotKey(%1,%2,%3)", nullptr, nullptr};

// clang-format off
const CommandKeyword MenuKeywords[] = {
    {"enablemenu ", TranslateENABLEMENU},
    {"checkmenu ", TranslateCHECKMENU},
    {"removemenu ", TranslateREMOVEMENU},
    {"insertmenu ", TranslateINSERTMENU},
    {"setmenuitem ", TranslateSETMENUITEM},
    {"popup ", TranslatePOPUP},
    {"subpopup ", TranslateSUBPOPUP},
    {"endsub", TranslateENDSUB},
    {"createmenu", TranslateCREATEMENU},
    {"appendmenu ", TranslateAPPENDMENU},
    {"appendmenubar ", TranslateAPPENDMENUBAR},
    {"trackmenu ", TranslateTRACKMENU_cmd},
    {"separator", TranslateSEPARATOR},
    {"addhotkey ", TranslateADDHOTKEY},
};
// clang-format on

}  // namespace

// The count is computed from the array, so a new row needs no second edit. Keywords ending in a
// blank take arguments; endsub, createmenu and separator stand alone.
const CommandKeywordList MenuKeywordList = {"DispatchMenuCommands", MenuKeywords,
                                            sizeof MenuKeywords / sizeof MenuKeywords[0]};

char* DispatchMenuCommands(const char* line) { return RunCommandKeywordList(line, MenuKeywords, true); }

char* TranslateENABLEMENU(const char* line) {
    return TranslateTracedCall("TranslateENABLEMENU()", line, EnableMenuCall);
}
char* TranslateCHECKMENU(const char* line) { return TranslateTracedCall("TranslateCHECKMENU()", line, CheckMenuCall); }
char* TranslateREMOVEMENU(const char* line) {
    return TranslateTracedCall("TranslateREMOVEMENU()", line, RemoveMenuCall);
}
char* TranslateINSERTMENU(const char* line) {
    return TranslateTracedCall("TranslateINSERTMENU()", line, InsertMenuCall);
}
char* TranslateSETMENUITEM(const char* line) {
    return TranslateTracedCall("TranslateSETMENUITEM()", line, SetMenuItemCall);
}
char* TranslatePOPUP(const char* line) { return TranslateTracedCall("TranslatePOPUP()", line, PopUpCall); }
char* TranslateSUBPOPUP(const char* line) { return TranslateTracedCall("TranslateSUBPOPUP()", line, SubPopUpCall); }
char* TranslateAPPENDMENU(const char* line) {
    return TranslateTracedCall("TranslateAPPENDMENU()", line, AppendMenuCall);
}
char* TranslateAPPENDMENUBAR(const char* line) {
    return TranslateTracedCall("TranslateAPPENDMENUBAR()", line, AppendMenuBarCall);
}
char* TranslateTRACKMENU_cmd(const char* line) {
    return TranslateTracedCall("TranslateTRACKMENU_cmd()", line, TrackMenuCall);
}
char* TranslateADDHOTKEY(const char* line) { return TranslateTracedCall("TranslateADDHOTKEY()", line, AddHotKeyCall); }

char* TranslateENDSUB(const char* line) {
    TraceFunction("TranslateENDSUB()");
    // There is nothing to cut into arguments, so the keyword and its fixed replacement are passed
    // directly instead of through an entry.
    return TranslateWholeCommand(line, "endsub", "EndSub()", nullptr, nullptr);
}

char* TranslateCREATEMENU(const char* line) {
    TraceFunction("TranslateCREATEMENU()");
    return TranslateWholeCommand(line, "createmenu", "CreateMenu_prf()", nullptr, nullptr);
}

char* TranslateSEPARATOR(const char* line) {
    TraceFunction("TranslateSEPARATOR()");
    // MF_SEPARATOR makes Windows ignore the identifier and the text, hence 0 and NULL. The line
    // goes to g_hCurrentMenu, not g_hMenu, so where it lands depends on the menu that handle holds
    // when the generated statement runs.
    return TranslateWholeCommand(line, "separator", "AppendMenu(g_hCurrentMenu,MF_SEPARATOR,0,NULL)", nullptr, nullptr);
}
