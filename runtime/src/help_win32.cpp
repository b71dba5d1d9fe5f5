// WINHELP file, topic: the program's help file at a topic. The help viewer
// starts on a thread of its own, so the program never waits for it (it may
// take its time to come up, or never under Wine); a missing file is a German
// note, and the program goes on.
#include <windows.h>
#include <shellapi.h>

#include "pbase.h"
#include "pfile.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <string>

namespace {
struct HelpCall {
    HWND owner;
    std::string file;
    UINT command;
    std::string keyword;
    ULONG_PTR context;
};

DWORD WINAPI CallWinHelp(LPVOID data) {
    HelpCall* call = (HelpCall*)data;
    ULONG_PTR argument = call->command == HELP_PARTIALKEY ? (ULONG_PTR)call->keyword.c_str() : call->context;
    WinHelpA(call->owner, call->file.c_str(), call->command, argument);
    delete call;
    return 0;
}

bool EndsWith(const p_string& text, const char* end) {
    return !lstrcmpiA(RightString(text, lstrlenA(end)).Text(), end);
}
}  // namespace

// The topic: a number other than 0 is a context number, a text other than
// "" a keyword; otherwise the help's contents. A .chm file opens in the
// HTML help viewer, a text topic there naming a page inside it.
void WinHelp_prf(const p_string& file, const p_variant& topic) {
    if (!FileExists(file)) {
        p_string note = p_string("Die Hilfedatei \"") + file + "\" gibt es nicht.";
        p_MessageBox(note.Text(), "Hilfe", MB_OK | MB_ICONWARNING);
        return;
    }
    bool isText = topic.Type() == QRVTX_VARIANT_STRING;
    p_string keyword = isText ? (p_string)topic : p_string();
    if (EndsWith(file, ".chm")) {
        p_string page = keyword.Length() ? file + "::/" + keyword : file;
        ShellExecuteA(g_hMainWindow, "open", "hh.exe", page.Text(), NULL, SW_SHOWNORMAL);
        return;
    }
    long context = isText ? 0 : p_ToLong(topic);
    UINT command = keyword.Length() ? HELP_PARTIALKEY : context ? HELP_CONTEXT : HELP_FINDER;
    HelpCall* call = new HelpCall{g_hMainWindow, file.Text(), command, keyword.Text(), (ULONG_PTR)context};
    HANDLE thread = CreateThread(NULL, 0, CallWinHelp, call, 0, NULL);
    if (thread)
        CloseHandle(thread);
    else
        delete call;
}
