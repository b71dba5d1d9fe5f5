// OpenGL output of generated programs.
#ifndef QRVTX_PGL_H
#define QRVTX_PGL_H

#include "pbase.h"

// Error of the last OpenGL call
int OGLError();

#endif
