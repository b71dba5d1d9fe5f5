// The headers every generated program and its PrfMain.cpp include first, in
// their order: precompiled into each x86_64 compiler folder of the build
// tree (qvx/stdarg.h.gch and qvx/windows.h.gch, the names of the first
// include of the program and of PrfMain.cpp). The Makefile template puts
// qvx/ on the include path; g++ takes a .gch there only when it was made
// with the same flags and none of the macros defined before the include
// (CLASS_DATA) are used in it, and reads the headers themselves otherwise.
#include <stdarg.h>
#include <windows.h>

#include "pbase.h"
#include "pstring.h"
#include "parray.h"
#include "pwin.h"
