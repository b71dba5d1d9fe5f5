// The pages of the help file help\Quorvantix.chm in the program's folder
// (built from help/files), shown by HTML Help. When the file or HTML Help is
// missing the user is told which, and the program goes on.
#include <windows.h>

#include "app/app.h"
#include "engine/help_file.h"
#include "engine/settings.h"

void ShowHelpPage(const char* page) {
    // Owned by the dialog that asked, if any, so that it stays modal.
    HWND owner = GetActiveWindow();
    ShowHelpFile(owner ? owner : MainWindow, ProgramDirectory, page ? page : "");
}
