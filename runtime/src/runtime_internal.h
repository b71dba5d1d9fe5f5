// What the files of the run-time library share among themselves and never
// show the generated program: error reports, the registry of memory blocks
// and objects, the text log and the hooks between the portable core and
// the Win32 side.
#ifndef QRVTX_RUNTIME_INTERNAL_H
#define QRVTX_RUNTIME_INTERNAL_H

#include "pbase.h"
#include "pstring.h"

#include <stddef.h>

#include <vector>

// errors.cpp: a run-time error of the program. Shows XProfan's German error
// box naming the function (through p_ShowFatalError) and ends the program;
// it never returns to the caller.
[[noreturn]] void p_RuntimeError(const char* function, const char* message);
// A function of a family this library does not contain: one message box
// naming it, then the program ends cleanly
[[noreturn]] void p_NotContained(const char* function);
// The platform side of a fatal error: show title and text, end the process
// with exitCode. error_win32.cpp and error_console.cpp implement it; tests
// replace it through p_SetFatalErrorHandler (a handler may throw).
typedef void (*p_fatal_error_handler)(const char* title, const char* text, int exitCode);
void p_SetFatalErrorHandler(p_fatal_error_handler handler);
[[noreturn]] void p_ShowFatalError(const char* title, const char* text, int exitCode);
void p_PlatformFatalError(const char* title, const char* text, int exitCode);

// loops_select.cpp: the cut back to the depths of open loops and blocks
// (p_OpenBlocks, pbase.h) a procedure started at, when it returns from
// inside its own
void p_CutBlocks(const p_block_depths& depths);
// procedures.cpp: called before a loop or block opens, so that the running
// procedure's end knows where they stood
void p_NoteOpenBlocks();
// The thread's frames dropped down to the main program's, for a run-time
// error that goes on (the tests' handler): the frames of the procedures it
// leaves lie on their stacks, which are gone
void p_DropFrames();

// memory.cpp: blocks made by DIM and objects, so that reads, writes and
// DISPOSE can be checked. p_FindBlock gives the block holding address (its
// start and size) or false when address lies in no known block.
void* p_AllocateBlock(long size, int classNumber);
bool p_FindBlock(const void* address, unsigned char** start, long* size, int* classNumber);
void p_FreeBlock(void* address, const char* function);
// Checks that count bytes at address may be touched: inside one known block,
// or outside every known one (an address the program got elsewhere)
void p_CheckAccess(const void* address, long count, const char* function);
// The same for bytes reached through pointer (a member of the object it
// points to): the block is remembered in the pointer's slot
void p_CheckAccessFrom(const void* pointer, const void* address, long count, const char* function);
// The block pointer lies in, NULL for memory that is no block (pobject.h)
struct p_block_bounds;
const p_block_bounds* p_BlockAt(const void* pointer);

// text_log.cpp: the file QVX_TEXT_LOG names, opened at start; text output
// goes there too, one line per line, as CP1252 bytes
void p_OpenTextLog();
void p_CloseTextLog();
bool p_TextLogActive();
void p_TextLogWrite(const char* bytes, int length);
void p_TextLogNewLine();

// conversions.cpp: the number of decimals STR$ and PRINT write for floats
extern int g_nDecimals;

// files.cpp: closes every open file channel (at the program's end)
void p_CloseAllFiles();
// file_status.cpp: the letters of a file's attribute bits (FILESTATUS$)
p_string p_AttributeLetters(unsigned long attributes);

// math.cpp: a new start of the random numbers (RANDOMIZE)
void p_SeedRandom(unsigned int seed);

// arrays.cpp: the elements of a one-dimensional or dynamic array as
// values, for the moves between the program's list and arrays
p_variant p_ArrayElement(p_array array, long index);
void p_SetArrayElement(p_array array, long index, const p_variant& value);
// What each thread keeps for its strings, in its call state
// (procedures.cpp). strings.cpp: the blocks of long strings the thread let
// go, by size class, for its next ones; a block made on one thread may go
// back on another's (each is a block of the heap), and the lists of a
// thread that ends are freed with its state.
struct p_free_string_blocks {
    // Size classes of 32 bytes, from 64 to 512 bytes with the block's head
    enum { CLASSES = 15, GRAIN = 32, SMALLEST = 64, KEPT = 32 };
    p_string_block* first[CLASSES] = {};
    int count[CLASSES] = {};
    p_free_string_blocks() = default;
    p_free_string_blocks(const p_free_string_blocks&) = delete;
    p_free_string_blocks& operator=(const p_free_string_blocks&) = delete;
    ~p_free_string_blocks();
};
// string_functions.cpp: where SUBSTR$ stopped in the string it cut last,
// known by its block, the block's stamp, its place there and the
// separator: part number begins at byte start (from 0), or there is no
// such part when start is -1
struct p_field_memory {
    enum { SEPARATOR_ROOM = 16 };
    const p_string_block* block = nullptr;
    unsigned long long stamp = 0;
    int offset = 0;
    int length = 0;
    long number = 0;
    long start = 0;
    int separatorLength = 0;
    char separator[SEPARATOR_ROOM] = {};
};
struct p_thread_strings {
    p_free_string_blocks blocks;
    p_field_memory fields;
};
// This thread's; made with the call state when make is true, else NULL
// for a thread that has none (a string let go at the thread's end, after
// its state was freed)
p_thread_strings* p_ThreadStrings(bool make);
// procedures.cpp: the arguments of a callback that PROCADDR's thunks pass
// in, read by GetCallbackParam while the procedure runs
void p_PushCallbackFrame(const long* arguments, int count);
void p_PopCallbackFrame();
// dlls_win32.cpp: a function made callable by IMPORTDLL or IMPORTFUNC, by
// its name as the program calls it; NULL when there is none
void* p_FindImportedFunction(const char* name);
// objects.cpp: the class table parsed from the class data
int p_ClassSize(int classNumber);
int p_ClassCount();
// sound.cpp: the tones of a MUSIC melody text in their order; a pause has
// the frequency 0
struct p_tone {
    int frequency;
    int milliseconds;
};
std::vector<p_tone> p_MusicTones(const p_string& notes);
// screen_modes.cpp: the display mode SCREEN asks for, width and height 0
// for the mode the program found, bits 0 to keep the colour depth; false
// for a mode or colour value SCREEN does not know
struct p_screen_mode {
    int width;
    int height;
    int bits;
};
bool p_ScreenModeFor(long mode, long colours, p_screen_mode* wanted);
// screen_modes_win32.cpp: the mode the program found put back (at its end),
// and the character set and text angle USEFONT gives its fonts
void p_RestoreScreenMode();
int p_FontCharSet();
int p_FontAngle();

#endif
