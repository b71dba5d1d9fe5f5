// The help file help\Quorvantix.chm of the program's folder, shown by HTML
// Help, for the program's own Help buttons and those of its plug-ins
// (help_file_win32.cpp). Windows handles are passed as void*.
#pragma once

#include <string>

// Opens the help file of folder at page (a page of its files/ folder; the
// start page when empty). When the file or HTML Help is missing the user is
// told which in a box owned by owner, and the caller goes on.
void ShowHelpFile(void* owner, const std::string& folder, const std::string& page);
