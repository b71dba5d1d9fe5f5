// System variables: the read-only names with a leading type character
// ("%hwnd", "$winver", "&loop") become the run-time expressions that stand
// for them. This is the first pass of the line chain, so no later pass sees
// a type character of theirs (no replacement holds one).

#include "translators/statements/statement_translators.h"

#include <cstring>
#include <iterator>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/needed_files.h"
#include "engine/translation_state.h"

namespace {

// One row couples the text searched for in a source line with the expression put in its place and
// the files the generated program then needs. TranslateSysVars takes the rows found in a line and
// rewrites a heap copy of it row by row, registering headers and libraries on the way, while
// PCountReplacement may override the expression of "%pcount". The row order is part of the data,
// because each replacement works on the result of the one before it.
struct SystemVariable {
    // The type character belongs to the name, so "%input" and "$input" are separate rows with
    // separate targets. A name starting with some other character could be missed, since
    // TranslateSysVars leaves early when a line holds none of the four.
    const char* name;
    // Pasted into the surrounding expression as it stands, so a compound value needs its own
    // brackets. With g_nRow at 4, "%csrlin*2" becomes "(g_nRow+1)*2" and gives 10; without the
    // brackets it would give 6.
    const char* cpp;
    const char* header;   // include operand with its quotes, or null
    // A bare file name, without the quotes a header carries. It is independent of the header:
    // "&bmpcol" needs "pgdi.h" but no library, so the two are tested separately.
    const char* library;  // or null
};

// Names are matched as plain substrings, in this order: a name that is the
// start of another ("$dblupdate" of "$dblupdate4", "%error" of
// "%errorlevel", "%hdc" of "%hdc2") must come after it.
const SystemVariable SystemVariableTable[] = {
    {"!input", "g_dInput", nullptr, nullptr},
    {"%input", "g_nInput", nullptr, nullptr},
    {"&input", "g_lInput", nullptr, nullptr},
    {"$dblupdate4", "dbLUpdate4()", "\"pdb.h\"", "plibdb.lib"},
    {"$dblupdate", "dbLUpdate()", "\"pdb.h\"", "plibdb.lib"},
    {"$dbfname", "dbName()", "\"pdb.h\"", "plibdb.lib"},
    {"$dbftype", "dbType()", "\"pdb.h\"", "plibdb.lib"},
    {"$input", "g_sInput", nullptr, nullptr},
    {"$dosver", "DosVer()", nullptr, nullptr},
    {"$winver", "WinVer()", nullptr, nullptr},
    {"$profver", "g_sProfVer", nullptr, nullptr},
    {"$winpath", "GetWinPath()", nullptr, nullptr},
    {"$syspath", "GetSysPath()", nullptr, nullptr},
    {"$drive", "Drive()", nullptr, nullptr},
    {"$getinput", "g_sGetInput", nullptr, nullptr},
    {"$gettext", "g_sGetText", nullptr, nullptr},
    {"&bmpcol", "g_lBmpCol", "\"pgdi.h\"", nullptr},
    {"&dlgproc", "g_lDlgProc", nullptr, nullptr},
    {"&dlgwproc", "g_lDlgWProc", nullptr, nullptr},
    {"&gettickcount", "(long)GetTickCount()", nullptr, nullptr},
    {"&hmenu", "g_hMenu", nullptr, nullptr},
    {"&loop", "g_lLoop", nullptr, nullptr},
    {"&lparam", "g_lLParam", nullptr, nullptr},
    {"&wparam", "g_lWParam", nullptr, nullptr},
    {"&notifywnd", "g_hNotifyWnd", nullptr, nullptr},
    {"&sqlcount", "g_lSQLCount", "\"pdb.h\"", "plibdb.lib"},
    {"&ulparam", "g_lULParam", nullptr, nullptr},
    {"&uwparam", "g_lUWParam", nullptr, nullptr},
    {"&winproc", "(long)MainWindowProc", nullptr, nullptr},
    {"&windproc", "(long)MainWindowProc", nullptr, nullptr},
    {"&openrtf", "g_lOpenRTF", nullptr, nullptr},
    {"&savertf", "g_lSaveRTF", nullptr, nullptr},
    {"&opentext", "g_lOpenText", nullptr, nullptr},
    {"&savetext", "g_lSaveText", nullptr, nullptr},
    {"&dbreccount", "dbRecCount()", "\"pdb.h\"", "plibdb.lib"},
    {"&dbrecno", "dbRecNo()", "\"pdb.h\"", "plibdb.lib"},
    {"%bitspixel", "BitsPixel()", "\"pgdi.h\"", "plibgdi.lib"},
    {"%bmpx", "g_nBmpX", "\"pgdi.h\"", nullptr},
    {"%bmpy", "g_nBmpY", "\"pgdi.h\"", nullptr},
    {"%button", "g_nButton", nullptr, nullptr},
    {"%csrlin", "(g_nRow+1)", "\"ptext.h\"", "plibtxt.lib"},
    {"%dbdeleted", "dbDeleted()", "\"pdb.h\"", "plibdb.lib"},
    {"%dbeof", "dbEoF()", "\"pdb.h\"", "plibdb.lib"},
    {"%dbfcount", "dbCount()", "\"pdb.h\"", "plibdb.lib"},
    {"%dbfdecs", "dbDecs()", "\"pdb.h\"", "plibdb.lib"},
    {"%dbflen", "dbLen()", "\"pdb.h\"", "plibdb.lib"},
    {"%dbfnumber", "dbNumber()", "\"pdb.h\"", "plibdb.lib"},
    {"%dbheader", "dbHeader()", "\"pdb.h\"", "plibdb.lib"},
    {"%dbmemo", "dbMemo()", "\"pdb.h\"", "plibdb.lib"},
    {"%dbrecsize", "dbRecSize()", "\"pdb.h\"", "plibdb.lib"},
    {"%dbversion", "dbVersion()", "\"pdb.h\"", "plibdb.lib"},
    {"%winleft", "WinLeft()", nullptr, nullptr},
    {"%winright", "WinRight()", nullptr, nullptr},
    {"%wintop", "WinTop()", nullptr, nullptr},
    {"%winbottom", "WinBottom()", nullptr, nullptr},
    {"%win32", "g_bWin32", nullptr, nullptr},
    {"%win16", "g_bWin16", nullptr, nullptr},
    {"%wmtimer", "WmTimer()", nullptr, nullptr},
    {"%wmpaint", "WmPaint()", nullptr, nullptr},
    {"%wmnotify", "WmNotify()", nullptr, nullptr},
    {"%ddewin", "g_hDDEWin", "\"pdde.h\"", "plibdde.lib"},
    {"%desktop", "(long)GetDesktopWindow()", nullptr, nullptr},
    {"%errorlevel", "g_nErrorLevel", nullptr, nullptr},
    {"%error", "Error()", nullptr, nullptr},
    {"%errnumber", "ErrNumber()", nullptr, nullptr},
    {"%font", "g_hFont", "\"pgdi.h\"", "plibgdi.lib"},
    {"%umessage", "g_nUMessage", nullptr, nullptr},
    {"%key", "g_nKey", nullptr, nullptr},
    {"%scankey", "g_nScanKey", nullptr, nullptr},
    {"%pos", "(g_nColumn+1)", "\"ptext.h\"", "plibtxt.lib"},
    {"%peekmessage", "PeekMessage_prf()", nullptr, nullptr},
    {"%lastmessage", "g_nLastMessage", nullptr, nullptr},
    {"%hwnd", "g_hWnd", nullptr, nullptr},
    {"%mwnd", "g_hMWnd", nullptr, nullptr},
    // Inside a procedure the count is the generated function's parameter
    // "n"; see PCountReplacement.
    {"%pcount", "g_nPCount", nullptr, nullptr},
    {"%parcount", "g_nParCount", nullptr, nullptr},
    {"%notifycode", "g_nNotifyCode", nullptr, nullptr},
    {"%mousex", "MouseX()", nullptr, nullptr},
    {"%mousey", "MouseY()", nullptr, nullptr},
    {"%mousepressed", "g_nMousePressed", nullptr, nullptr},
    {"%mousekey", "MouseKey()", nullptr, nullptr},
    {"%message", "g_nMessage", nullptr, nullptr},
    {"%menuitem", "g_nMenuItem", nullptr, nullptr},
    {"%mcierror", "g_nMCIError", nullptr, nullptr},
    {"%maxx", "MaxX()", nullptr, nullptr},
    {"%maxy", "MaxY()", nullptr, nullptr},
    {"%getcount", "g_nGetCount", nullptr, nullptr},
    {"%getcursel", "g_nGetCurSel", nullptr, nullptr},
    {"%getfocus", "(long)GetFocus()", nullptr, nullptr},
    {"%getinputstate", "GetInputState_prf()", nullptr, nullptr},
    {"&pdc", "g_hPrintDC", "\"pgdi.h\"", "plibgdi.lib"},
    {"%hdc2", "g_hDC2", nullptr, nullptr},
    {"%hdc", "g_hCurrentDC", nullptr, nullptr},
    {"%hinstance", "g_hInstance", nullptr, nullptr},
    {"%ioresult", "IoResult()", "\"pfile.h\"", "plibfile.lib"},
    {"%itemid", "g_nItemID", nullptr, nullptr},
    {"%lfn", "g_bLFN", nullptr, nullptr},
    {"%ftpconnected", "g_bFTPConnected", "\"pftp.h\"", "plibftp.lib"},
    {"&sqldbc", "g_Dbc", nullptr, nullptr},
    {"&sqlenv", "g_Env", nullptr, nullptr},
    {"$progdir", "ProgDir()", nullptr, nullptr},
    {"$tempdir", "TempDir()", nullptr, nullptr},
    {"%printing", "g_bPrinting", "\"pgdi.h\"", "plibgdi.lib"},
    {"%ftpstatus", "FtpStatus()", "\"pftp.h\"", "plibftp.lib"},
    {"$ftpstatus", "FtpStatusText()", "\"pftp.h\"", "plibftp.lib"},
    {"&lastfocus", "g_nLastFocus", nullptr, nullptr},
    {"%cymenu", "GetSystemMetrics(SM_CYMENU)", nullptr, nullptr},
    {"%cycaption", "GetSystemMetrics(SM_CYCAPTION)", nullptr, nullptr},
    {"$sqlerror", "SQL_Error()", "\"psql.h\"", "plibsql.lib"},
    // "lpParams" is the parameter of the generated DLL entry.
    {"%dllinit", "int(lpParams)", nullptr, nullptr},
    {"&memdc", "long(g_hMemDC)", "\"pgdi.h\"", "plibgdi.lib"},
    {"%windowstyle", "g_nWindowStyle", nullptr, nullptr},
    {"%winerror", "WinError()", nullptr, nullptr},
    {"%errline", "g_nErrorLine", nullptr, nullptr},
    {"$errfile", "g_sErrorFile", nullptr, nullptr},
    {"$errstr", "g_sErrorString", nullptr, nullptr},
    {"%oglerror", "OGLError()", "\"pgl.h\"", "plibgl.lib"},
    {"!bmpf", "g_dBmpFactor", "\"pgdi.h\"", nullptr},
    {"$match", "g_sMatch", nullptr, nullptr},
    {"%matchpos", "g_nMatchPos", nullptr, nullptr},
    {"%matchlen", "g_nMatchLen", nullptr, nullptr},
    {"%progend", "GetProgEnd()", nullptr, nullptr},
    {"%childmessage", "g_nChildMessage", nullptr, nullptr},
    {"&pid", "(long)GetCurrentProcessId()", nullptr, nullptr},
    // The array assignment translator turns a right side holding it into
    // an ArrayLoop call.
    {"&index", "_INDEX_", nullptr, nullptr},
    {"%loading", "g_nLoading", "\"pfile.h\"", "plibfile.lib"},
    {"&bytesread", "g_lBytesRead", "\"pfile.h\"", "plibfile.lib"},
    {"$download", "g_sDownload", "\"pfile.h\"", "plibfile.lib"},
    {"%smessage", "g_nSMessage", nullptr, nullptr},
    {"&swnd", "g_hSWnd", nullptr, nullptr},
    {"&slparam", "g_lSLParam", nullptr, nullptr},
    {"&swparam", "g_lSWParam", nullptr, nullptr},
    {"%bmpb", "g_nBmpBits", "\"pgdi.h\"", nullptr},
    {"%mfx", "g_nMetaX", "\"pgdi.h\"", nullptr},
    {"%mfy", "g_nMetaY", "\"pgdi.h\"", nullptr},
    {"&uwnd", "g_hUWnd", nullptr, nullptr},
    {"&scproc", "(long)pwin_SubClassProc", nullptr, nullptr},
    {"$appdatadir", "AppDataDir()", nullptr, nullptr},
};

// Every generated procedure receives its argument count as "n"; sub-procedures
// and the main program read the run-time global.
const char* PCountReplacement(const char* tableText) {
    // May be null; the table text is then kept, just as it is for the main program.
    const TranslationEngineState* engine = TheTranslationEngine;
    bool inProcedure = engine && engine->currentSection == 2;
    // Both conditions are needed, because a sub-procedure is also written while section 2 is
    // current and only its key tells it apart. The comparison covers the first eight characters,
    // the length of "SubProc_"; a shorter or empty key differs from it and therefore yields "n".
    if (inProcedure && CurrentProcedureKey.compare(0, 8, "SubProc_") != 0) return "n";
    return tableText;
}

}  // namespace

// Gives outside callers the names without exposing the table. Counting up from 0 until null comes
// back visits each row in matching order. The pointer refers to a string literal, so it stays
// valid and must not be freed.
const char* GetSystemVariableName(size_t index) {
    // The bound is computed from the table itself, so adding or removing a row needs no change
    // here.
    return index < sizeof SystemVariableTable / sizeof SystemVariableTable[0] ? SystemVariableTable[index].name
                                                                              : nullptr;
}

// The line must not be null. The caller gets a heap string of its own in either case, rewritten or
// not, and the incoming line stays untouched, which the search below relies on while the copy
// changes.
char* TranslateSysVars(const char* line) {
    TraceFunction("TranslateSysVars()");
    // Copied before the quick test so that the early return also hands out a heap string, not the
    // caller's pointer.
    char* text = CopyString(line, 4);
    // Every name starts with one of these; most lines hold none.
    if (!std::strpbrk(line, "!%&$")) return text;

    // Tested on the incoming line: a row whose name was already consumed by
    // a longer one still registers, which the unique registries absorb.
    static const KeywordIndex Names(SystemVariableTable, std::size(SystemVariableTable), &SystemVariable::name);
    // The rows have to arrive in table order. For "$dblupdate4" both that row and "$dblupdate" are
    // found in the line; the longer one runs first and leaves "dbLUpdate4()", in which the shorter
    // one finds nothing. The other way round the result would be "dbLUpdate()4".
    Names.ForEachRowIn(line, [&](size_t index) {
        const SystemVariable& row = SystemVariableTable[index];
        // A local pointer, so that the procedure-dependent choice below holds for this call only
        // and the constant table keeps its text.
        const char* cpp = row.cpp;
        // The row is recognised by its name and not by its index, so rows can be moved or inserted
        // without touching this test. The choice is made anew for each line, as the current
        // procedure changes between lines.
        if (std::strcmp(row.name, "%pcount") == 0) cpp = PCountReplacement(cpp);
        // The result must be assigned back, as the replacement hands over a new working string.
        // Since no replacement text holds a type character, inserted text does not itself contain
        // a name that a later row would replace.
        text = ReplaceAll(text, row.name, cpp);
        // Registration depends on use: a program that names none of the database variables does
        // not get "pdb.h" or "plibdb.lib" from here.
        if (row.header) AddNeededHeader(row.header);
        if (row.library) AddNeededLib(row.library);
    });
    // LineTranslatedFlag is not set here, unlike in the DIM, LIST and CLEAR translators: replacing
    // variables does not mark the line's statement as translated.
    return text;
}
