// Where the drawing commands draw. Normally that is the main window's back
// bitmap; STARTPAINT sends them into another window or device context until
// ENDPAINT, NEWMETAFILE records them into an enhanced metafile until
// CLOSEMETAFILE. The target opened last wins; closing it goes back to the
// other one or to the back bitmap. %hDC (and so GETPIXEL) follows the
// target. STARTPAINT -1 and SETAUTOPAINT 0 keep drawing into the back
// bitmap but hold the window's updates back until they end or REPAINT.
#include <windows.h>

#include "pbase.h"
#include "pgdi.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <stdio.h>

int g_nMetaX = 0;
int g_nMetaY = 0;

namespace {
// An open STARTPAINT: a window's device context (released at its end) or a
// device context of the program's; both NULL for the back bitmap
HDC s_hPaintDC = NULL;
HWND s_hPaintWindow = NULL;
bool s_bPainting = false;
HDC s_hMetaDC = NULL;
// Which of the two was opened last
bool s_bPaintOverMeta = false;

void UpdateCurrentDC() { g_hCurrentDC = (int)(INT_PTR)p_DrawingDC(); }

void EndPainting() {
    if (!s_bPainting) return;
    if (s_hPaintWindow) ReleaseDC(s_hPaintWindow, s_hPaintDC);
    s_hPaintDC = NULL;
    s_hPaintWindow = NULL;
    s_bPainting = false;
    UpdateCurrentDC();
    p_HoldWindowUpdates(QRVTX_HOLD_PAINT, false);
}

// Writes the metafile; false when none was being recorded or Windows could
// not finish it
bool EndRecording() {
    if (!s_hMetaDC) return false;
    HENHMETAFILE done = CloseEnhMetaFile(s_hMetaDC);
    s_hMetaDC = NULL;
    UpdateCurrentDC();
    if (!done) return false;
    DeleteEnhMetaFile(done);
    return true;
}

bool IsDeviceContext(HGDIOBJ handle) {
    DWORD type = GetObjectType(handle);
    return type == OBJ_DC || type == OBJ_MEMDC || type == OBJ_ENHMETADC || type == OBJ_METADC;
}
}  // namespace

HDC p_DrawingDC() {
    if (s_hPaintDC && (s_bPaintOverMeta || !s_hMetaDC)) return s_hPaintDC;
    if (s_hMetaDC && !(s_bPainting && s_bPaintOverMeta)) return s_hMetaDC;
    return g_hBackDC;
}

// STARTPAINT handle: -1 the back bitmap without showing it, the main window
// (or 0) the back bitmap, another window its client area, a device context
// (%hDC2, one made by the program) that one. A second STARTPAINT ends the
// first.
void StartPaint_prf(long handle) {
    EndPainting();
    HWND window = (HWND)(LONG_PTR)handle;
    if (handle == -1) {
        p_HoldWindowUpdates(QRVTX_HOLD_PAINT, true);
    } else if (handle == 0 || window == g_hMainWindow) {
    } else if (IsWindow(window)) {
        s_hPaintDC = GetDC(window);
        if (!s_hPaintDC) p_RuntimeError("StartPaint", "In das Fenster kann nicht gezeichnet werden.");
        s_hPaintWindow = window;
    } else if (IsDeviceContext((HGDIOBJ)(LONG_PTR)handle)) {
        s_hPaintDC = (HDC)(LONG_PTR)handle;
    } else {
        char text[120];
        snprintf(text, sizeof text, "%ld ist weder ein Fenster noch ein Gerätekontext.", handle);
        p_RuntimeError("StartPaint", text);
    }
    s_bPainting = true;
    s_bPaintOverMeta = true;
    UpdateCurrentDC();
}

void EndPaint_prf() { EndPainting(); }

// SETAUTOPAINT 0: drawing and text stay in the back bitmap until REPAINT
// or SETAUTOPAINT 1 shows them
void SetAutoPaint(long on) { p_HoldWindowUpdates(QRVTX_HOLD_AUTOPAINT, on == 0); }

// NEWMETAFILE(file, width, height): the drawing commands go into an enhanced
// metafile of width x height pixels (without a size, as large as what is
// drawn) until CLOSEMETAFILE writes it; the result is its device context
// (also %hDC). A recording still open is written first.
long NewMetaFile(const p_string& file, long width, long height) {
    if (file.Length() == 0) p_RuntimeError("NewMetaFile", "Die Metadatei braucht einen Dateinamen.");
    EndRecording();
    HDC reference = GetDC(NULL);
    // The frame is in hundredths of a millimetre of the screen
    RECT frame = {0, 0, 0, 0};
    if (width > 0 && height > 0) {
        frame.right = MulDiv((int)width, GetDeviceCaps(reference, HORZSIZE) * 100, GetDeviceCaps(reference, HORZRES));
        frame.bottom = MulDiv((int)height, GetDeviceCaps(reference, VERTSIZE) * 100, GetDeviceCaps(reference, VERTRES));
    }
    HDC dc = CreateEnhMetaFileA(reference, file.Text(), width > 0 && height > 0 ? &frame : NULL, NULL);
    ReleaseDC(NULL, reference);
    if (!dc) {
        char text[400];
        snprintf(text, sizeof text, "Die Metadatei \"%.300s\" kann nicht angelegt werden.", file.Text());
        p_RuntimeError("NewMetaFile", text);
    }
    s_hMetaDC = dc;
    s_bPaintOverMeta = false;
    g_nMetaX = (int)width;
    g_nMetaY = (int)height;
    UpdateCurrentDC();
    return (long)(LONG_PTR)dc;
}

// 1 when the recording was written, 0 when none was open or it failed
long CloseMetaFile(long) { return EndRecording() ? 1 : 0; }

void p_EndDrawingTargets() {
    EndPainting();
    EndRecording();
}
