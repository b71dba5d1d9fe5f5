// Resource ids of Zindrel's dialogs (zindrel.rc).
#pragma once

#define IDD_ZINDREL_SETTINGS 101
#define IDD_ZINDREL_PROGRESS 103

#define IDC_ZINDREL_BEFORE 1000
#define IDC_ZINDREL_AFTER 1001
#define IDC_ZINDREL_REMAINING 1003
#define IDC_ZINDREL_PLACEHOLDERS 3
