// What a generated program defines and the run-time library reads: empty
// tables and a thread that does nothing, so that the libraries link into a
// test.
#include "pbase.h"
#include "pobject.h"
#include "pwin.h"

LPVOID g_lpErrorProc = NULL;
LPVOID g_lpSubClassProc = NULL;
long g_Externals[1];
p_ptr g_Constructors[1];

DWORD WINAPI ProfanThreadProc(LPVOID) { return 0; }

#define QVX_EMPTY_PROCS(kind)                                      \
    p_subproc_data g_##kind##Procs[] = {p_subproc_data("", NULL)}; \
    int g_n##kind##Procs = 0;
QVX_EMPTY_PROCS(Create)
QVX_EMPTY_PROCS(Toolbar)
QVX_EMPTY_PROCS(Rtf)
QVX_EMPTY_PROCS(Set)
QVX_EMPTY_PROCS(Get)
QVX_EMPTY_PROCS(Ftp)
QVX_EMPTY_PROCS(Smtp)
QVX_EMPTY_PROCS(Ogl)
QVX_EMPTY_PROCS(Db)
QVX_EMPTY_PROCS(Treeview)
QVX_EMPTY_PROCS(Imagelist)
QVX_EMPTY_PROCS(Htmlwin)
QVX_EMPTY_PROCS(Trayicon)
