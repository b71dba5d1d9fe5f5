// Resource ids of the program: menus, accelerators, pictures, strings and the
// command ids of the menus, the tool bar and the context menus. One list, so
// that the resource script and the window procedures agree.
#pragma once

// String 1: the program version shown in the banner.
#define IDS_VERSION 1

// Menus.
#define IDM_MAIN 106
#define IDM_CONSOLE 112
#define IDM_LOG 128

// Accelerators, pictures and the icon.
#define IDA_MAIN 156
#define IDB_TOOLBAR 113
#define IDB_TOOLBAR_GREY 130
#define IDB_SYNTAX_LIST 125
#define IDB_LOGO 148
#define IDI_PROGRAM 158

// Commands of the menu bar and the tool bar (their tool tips are the string
// resources of the same number).
#define CMD_ABOUT 40001
#define CMD_NEW 40002
#define CMD_EXIT 40003
#define CMD_COMPILER_SETTINGS 40004
#define CMD_SAVE 40005
#define CMD_HELP 40008
#define CMD_PLUGINS 40010
#define CMD_INCLUDE_PATHS 40012
#define CMD_TRANSLATION_OPTIONS 40013
#define CMD_OPEN 40014
#define CMD_SHELL_REMOVE 40015
#define CMD_SAVE_AS 40016
#define CMD_SHELL_ADD 40017
#define CMD_REGISTER_TYPE 40018
#define CMD_TAB_PROJECT 40019
#define CMD_TAB_LOG 40020
#define CMD_TAB_SYNTAX 40021
#define CMD_SETUP_WIZARD 10012
#define CMD_CLEAR_RECENT 65431
#define CMD_MENU_BACK 65432
#define CMD_RECENT_FIRST 6000
#define CMD_RECENT_LAST 6004

// The log window's context menu.
#define CMD_LOG_COPY 10009
#define CMD_LOG_SAVE 10010
#define CMD_LOG_CLEAR 10011

// The make console's context menu.
#define CMD_CONSOLE_CLOSE 40003
#define CMD_CONSOLE_SAVE 40005
#define CMD_CONSOLE_COPY 40006

// Plug-in menu items: settings 1000+i, run 2000+i, about 3000+i.
#define CMD_PLUGIN_SETTINGS_FIRST 1000
#define CMD_PLUGIN_RUN_FIRST 2000
#define CMD_PLUGIN_ABOUT_FIRST 3000
#define CMD_PLUGIN_LAST 3999
// The greyed first item of each plug-in menu while no plug-in is loaded.
#define CMD_NO_PLUGINS 40007

// The syntax list: its context menu, its commands and the details dialog of a
// message with its controls.
#define IDD_SYNTAX_MESSAGE 126
#define IDM_SYNTAX_LIST 127
#define CMD_SYNTAX_HELP 10006
#define CMD_SYNTAX_DETAILS 10007
#define CMD_SYNTAX_SAVE 10008
#define CMD_SYNTAX_EDIT 10020
#define IDC_MESSAGE_HELP 9
#define IDC_MESSAGE_EDIT 10
#define IDC_MESSAGE_TEXT 1051
#define IDC_MESSAGE_TEXT_LABEL 1052
#define IDC_MESSAGE_FILE 1053
#define IDC_MESSAGE_FILE_LABEL 1054
#define IDC_MESSAGE_LINES 1055
#define IDC_MESSAGE_LINES_LABEL 1056
#define IDC_MESSAGE_SOURCE 1057
#define IDC_MESSAGE_SOURCE_LABEL 1058
#define IDC_MESSAGE_PROCEDURE_LABEL 1059
#define IDC_MESSAGE_PROCEDURE 1060
#define IDC_MESSAGE_INFO_LABEL 1061
#define IDC_MESSAGE_NEXT 1062
#define IDC_MESSAGE_PREVIOUS 1063
#define IDC_MESSAGE_INFO 1064

// The option dialogs, "Neues Projekt", the about box and the set-up wizard
// (their own .rc files); control ids are the numbers the templates give.
#define IDD_NEW_PROJECT 107
#define IDD_COMPILER_SETTINGS 108
#define IDD_ABOUT 116
#define IDD_INCLUDE_PATHS 117
#define IDD_TRANSLATION_OPTIONS 118
#define IDD_ADVANCED_COMPILER 119
#define IDD_WIZARD 131
#define IDD_WIZARD_WELCOME 132
#define IDD_WIZARD_COMPILER 133
#define IDD_WIZARD_INCLUDE_PATHS 134
#define IDD_WIZARD_COMPATIBILITY 135
#define IDD_XPROFAN_CHANGES 138
#define IDD_WIZARD_RESOURCES 139
#define IDD_EDIT_PATH 155
#define IDM_LANGUAGE_PRESETS 154
// The project page: dialog 121, and 157 with the copy-to folder; its icon
// and controls.
#define IDD_PROJECT_PAGE 121
#define IDD_PROJECT_PAGE_COPY_TO 157
#define IDI_PROJECT 120
#define IDC_START 1000
#define IDC_SOURCE_BROWSE 1003
#define IDC_OUTPUT_BROWSE 1004
#define IDC_COPY_TO_BROWSE 1005
#define IDC_AUTO_MAKE 1012
#define IDC_SCREEN_SAVER 1014
#define IDC_PROJECT_NAME 1016
#define IDC_ACTIVATE_PLUGIN 1023
#define IDC_DEACTIVATE_PLUGIN 1025
#define IDC_SOURCE 1034
#define IDC_OUTPUT 1035
#define IDC_COPY_TO 1036
#define IDC_SOURCE_LABEL 1037
#define IDC_PLUGINS_HEADING 1038
#define IDC_COPY_TO_LINK 1039
#define IDC_UPPER_RULE 1043
#define IDC_MIDDLE_RULE 1044
#define IDC_LOWER_RULE 1045
#define IDC_ACTIVE_PLUGINS 1046
#define IDC_AVAILABLE_PLUGINS 1047
#define IDC_OUTPUT_LINK 1086
// The source editor: dialog 140, its icon, its context menu, controls and
// commands (copy shares its number with the console's copy).
#define IDD_SOURCE_EDITOR 140
#define IDI_SOURCE_EDITOR 141
#define IDM_SOURCE_EDITOR 142
#define IDC_EDITOR_TEXT 1075
#define IDC_EDITOR_SAVE 1078
#define IDC_EDITOR_DISCARD 1080
#define IDC_EDITOR_HELP 9
#define CMD_EDITOR_UNDO 10021
#define CMD_EDITOR_CUT 10022
#define CMD_EDITOR_PASTE 10023
#define CMD_EDITOR_CLEAR 10024
#define CMD_EDITOR_SELECT_ALL 10025
#define CMD_EDITOR_REPLACE 10027
#define CMD_EDITOR_FIND 10028
#define CMD_EDITOR_COPY 40006
