// Moves between the program's list and arrays, memory and windows:
// MOVELISTTOARR, MOVEARRTOLIST, MOVELISTTOMEM and ADDWINDOWS. Numbers go into
// the list as text and come back by their value.
#include <windows.h>

#include "parray.h"
#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <string.h>

namespace {
long ListCount() { return GetCount((long)(LONG_PTR)p_ProgramList()); }

BOOL CALLBACK AddWindowTitle(HWND window, LPARAM topLevel) {
    if (topLevel && !IsWindowVisible(window)) return TRUE;
    char title[512];
    int length = GetWindowTextA(window, title, sizeof title);
    if (length > 0) AddString(p_string(title, length));
    return TRUE;
}
}  // namespace

// MOVELISTTOARR: the array gets the list's entries, as many elements as the
// list has; the count
long MoveListToArray(p_array array, int typeCode) {
    (void)typeCode;  // the array knows its element type
    long count = ListCount();
    ResizeArray(array, count);
    for (long i = 0; i < count; ++i) p_SetArrayElement(array, i, p_variant(ListBoxItem(i)));
    return count;
}

// MOVEARRTOLIST: the list made from the array's elements; the count
long MoveArrayToList(p_array array, int typeCode) {
    (void)typeCode;
    if (!array) p_RuntimeError("MoveArrToList", "Das Feld ist nicht deklariert");
    ClearList();
    for (long i = 0, count = array->Size(); i < count; ++i) AddString((p_string)p_ArrayElement(array, i));
    return ListCount();
}

// MOVELISTTOMEM: the entries into the memory block, each ended by the
// separator (CR LF when none is given) and all by a NUL byte, as far as the
// block reaches; the bytes written without the NUL
long MoveListToMem(const p_ptr& memory, const p_string& separator) {
    unsigned char* at = (unsigned char*)memory.Address();
    unsigned char* start;
    long size;
    if (!at || !p_FindBlock(at, &start, &size, NULL))
        p_RuntimeError("MoveListToMem", "Der Speicherbereich ist nicht reserviert");
    long room = size - (long)(at - start) - 1;  // one byte stays for the NUL
    p_string end = separator.Length() ? separator : p_string("\r\n");
    long written = 0;
    for (long i = 0, count = ListCount(); i < count && written < room; ++i) {
        p_string entry = ListBoxItem(i) + end;
        long part = entry.Length() < room - written ? entry.Length() : room - written;
        memcpy(at + written, entry.Text(), (size_t)part);
        written += part;
    }
    if (room >= 0) at[written] = 0;
    return written;
}

// ADDWINDOWS: the titles of the visible top-level windows (window 0) or of
// the child windows of a window added to the list
void AddWindows(long window) {
    if (window)
        EnumChildWindows((HWND)(LONG_PTR)window, AddWindowTitle, 0);
    else
        EnumWindows(AddWindowTitle, 1);
}
