// OpenGL output of generated programs.
#ifndef QRVTX_PGL_H
#define QRVTX_PGL_H

#include "pbase.h"

// Error of the last OpenGL call
int OGLError();

// ogl() of the language, in three forms: a gl or wgl function by its slot
// (GLFN loads it on first use), a sub-command by its run-time function, or
// any other operation by name; count further values follow
long GLFN(long slot, const p_string& name);
long OGL_direct(long address, int count, ...);
typedef long (*p_ogl_command)(int count, va_list arguments);
long OGL_fast(p_ogl_command command, int count, ...);
long OGL(const p_variant& what, int count, ...);
long oglClear(int count, va_list arguments);
long oglShow(int count, va_list arguments);
long oglMove(int count, va_list arguments);
long oglRotate(int count, va_list arguments);
long oglDraw(int count, va_list arguments);
long oglDrawList(int count, va_list arguments);
long oglDrawXPGL(int count, va_list arguments);
long oglTestMouse(int count, va_list arguments);

// Start-up and clean-up, called by PrfMain.cpp when the program uses them
void pgl_InitLib();
void pgl_CleanUp();

// intersect(): the rectangle shared by two rectangles, written to result
long Intersect(const p_ptr& result, const p_ptr& first, const p_ptr& second);

#endif
