// Control creation: windows, dialogs, controls, icons and fonts map one to
// one onto run-time functions. Names that Windows uses itself carry "_prf"
// or another word.

#include "translators/functions/function_translators.h"

#include "engine/diagnostic_hooks.h"

// Defines one translator per row for control( and the create...( calls: the translator's name, the
// call text in source spelling with its opening bracket, the text that replaces it, and two
// nullptr where other files name a header and a library. The CreateFunctions table in
// function_dispatch.cpp pairs these translators with the same call texts, so a text changed here
// must be changed there as well. Only name and bracket are exchanged and the arguments stay where
// they are: createwindow(a,b) becomes CreateWindow_prf(a,b). The bracket in the text keeps
// createedit( and createtext( from matching longer names that merely begin alike.
FUNCTION_RENAME(TranslateCONTROL, "control(", "Control(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEBUTTON, "createbutton(", "CreateButton(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEDEFBUTTON, "createdefbutton(", "CreateDefButton(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATERADIOBUTTON, "createradiobutton(", "CreateRadioButton(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATECHECKBOX, "createcheckbox(", "CreateCheckBox(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEGROUPBOX, "creategroupbox(", "CreateGroupBox(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATELISTBOX, "createlistbox(", "CreateListBox(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATESORTEDLISTBOX, "createsortedlistbox(", "CreateSortedListBox(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATECHOICEBOX, "createchoicebox(", "CreateChoiceBox(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEEDIT, "createedit(", "CreateEdit(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEMULTIEDIT, "createmultiedit(", "CreateMultiEdit(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATETEXT, "createtext(", "CreateText(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEHSCROLL, "createhscroll(", "CreateHScroll(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEVSCROLL, "createvscroll(", "CreateVScroll(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEDIALOG, "createdialog(", "CreateDialog_prf(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEEXTDIALOG, "createextdialog(", "CreateExtDialog(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEWINDOW, "createwindow(", "CreateWindow_prf(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEICON, "createicon(", "CreateIconStatic(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCREATEFONT, "createfont(", "CreateFont_prf(", nullptr, nullptr)
