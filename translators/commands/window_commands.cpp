// Window commands: showing, sizing, placing, titling and styling windows.

#include "translators/commands/command_translators.h"

#include "translators/commands/command_arguments.h"

namespace {

// In the order the list tests them.
const CommandKeyword WindowKeywords[] = {
    {"showmax", TranslateSHOWMAX},
    {"showmin", TranslateSHOWMIN},
    {"shownormal", TranslateSHOWNORMAL},
    {"windowtitle ", TranslateWINDOWTITLE},
    {"windowstyle ", TranslateWINDOWSTYLE},
    {"enablewindow ", TranslateENABLEWINDOW},
    {"setclosemsg ", TranslateSETCLOSEMSG},
    {"setdialogfont ", TranslateSETDIALOGFONT},
    {"usermessages ", TranslateUSERMESSAGES},
    {"window ", TranslateWINDOW},
    {"setwindowpos ", TranslateSETWINDOWPOS},
    {"subclass ", TranslateSUBCLASS},
};

}  // namespace

char* DispatchWindowCommands(const char* line) {
    return RunCommandKeywordList(line, WindowKeywords, true);
}
