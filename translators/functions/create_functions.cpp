// Control creation: windows, dialogs, controls, icons and fonts map one to
// one onto run-time functions. Names that Windows uses itself carry "_prf"
// or another word.

#include "translators/functions/function_translators.h"

#include "engine/diagnostic_hooks.h"

char* TranslateCONTROL(const char* line) {
    TraceFunction("TranslateCONTROL()");
    return RenameFunctionCalls(line, "control(", "Control(", nullptr, nullptr);
}

char* TranslateCREATEBUTTON(const char* line) {
    TraceFunction("TranslateCREATEBUTTON()");
    return RenameFunctionCalls(line, "createbutton(", "CreateButton(", nullptr, nullptr);
}

char* TranslateCREATEDEFBUTTON(const char* line) {
    TraceFunction("TranslateCREATEDEFBUTTON()");
    return RenameFunctionCalls(line, "createdefbutton(", "CreateDefButton(", nullptr, nullptr);
}

char* TranslateCREATERADIOBUTTON(const char* line) {
    TraceFunction("TranslateCREATERADIOBUTTON()");
    return RenameFunctionCalls(line, "createradiobutton(", "CreateRadioButton(", nullptr, nullptr);
}

char* TranslateCREATECHECKBOX(const char* line) {
    TraceFunction("TranslateCREATECHECKBOX()");
    return RenameFunctionCalls(line, "createcheckbox(", "CreateCheckBox(", nullptr, nullptr);
}

char* TranslateCREATEGROUPBOX(const char* line) {
    TraceFunction("TranslateCREATEGROUPBOX()");
    return RenameFunctionCalls(line, "creategroupbox(", "CreateGroupBox(", nullptr, nullptr);
}

char* TranslateCREATELISTBOX(const char* line) {
    TraceFunction("TranslateCREATELISTBOX()");
    return RenameFunctionCalls(line, "createlistbox(", "CreateListBox(", nullptr, nullptr);
}

char* TranslateCREATESORTEDLISTBOX(const char* line) {
    TraceFunction("TranslateCREATESORTEDLISTBOX()");
    return RenameFunctionCalls(line, "createsortedlistbox(", "CreateSortedListBox(", nullptr, nullptr);
}

char* TranslateCREATECHOICEBOX(const char* line) {
    TraceFunction("TranslateCREATECHOICEBOX()");
    return RenameFunctionCalls(line, "createchoicebox(", "CreateChoiceBox(", nullptr, nullptr);
}

char* TranslateCREATEEDIT(const char* line) {
    TraceFunction("TranslateCREATEEDIT()");
    return RenameFunctionCalls(line, "createedit(", "CreateEdit(", nullptr, nullptr);
}

char* TranslateCREATEMULTIEDIT(const char* line) {
    TraceFunction("TranslateCREATEMULTIEDIT()");
    return RenameFunctionCalls(line, "createmultiedit(", "CreateMultiEdit(", nullptr, nullptr);
}

char* TranslateCREATETEXT(const char* line) {
    TraceFunction("TranslateCREATETEXT()");
    return RenameFunctionCalls(line, "createtext(", "CreateText(", nullptr, nullptr);
}

char* TranslateCREATEHSCROLL(const char* line) {
    TraceFunction("TranslateCREATEHSCROLL()");
    return RenameFunctionCalls(line, "createhscroll(", "CreateHScroll(", nullptr, nullptr);
}

char* TranslateCREATEVSCROLL(const char* line) {
    TraceFunction("TranslateCREATEVSCROLL()");
    return RenameFunctionCalls(line, "createvscroll(", "CreateVScroll(", nullptr, nullptr);
}

char* TranslateCREATEDIALOG(const char* line) {
    TraceFunction("TranslateCREATEDIALOG()");
    return RenameFunctionCalls(line, "createdialog(", "CreateDialog_prf(", nullptr, nullptr);
}

char* TranslateCREATEEXTDIALOG(const char* line) {
    TraceFunction("TranslateCREATEEXTDIALOG()");
    return RenameFunctionCalls(line, "createextdialog(", "CreateExtDialog(", nullptr, nullptr);
}

char* TranslateCREATEWINDOW(const char* line) {
    TraceFunction("TranslateCREATEWINDOW()");
    return RenameFunctionCalls(line, "createwindow(", "CreateWindow_prf(", nullptr, nullptr);
}

char* TranslateCREATEICON(const char* line) {
    TraceFunction("TranslateCREATEICON()");
    return RenameFunctionCalls(line, "createicon(", "CreateIconStatic(", nullptr, nullptr);
}

char* TranslateCREATEFONT(const char* line) {
    TraceFunction("TranslateCREATEFONT()");
    return RenameFunctionCalls(line, "createfont(", "CreateFont_prf(", nullptr, nullptr);
}
