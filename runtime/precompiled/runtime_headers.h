// The headers every generated program and its PrfMain.cpp include first, in
// their order: precompiled into each Dev-C++ 5 compiler folder, the build
// tree's by its build, any other by the first build with it
// (qvx/stdarg.h.gch and qvx/windows.h.gch, the names of the first include
// of the program and of PrfMain.cpp; project/precompiled_headers.h), from
// the program folder's include, where it lies with the run-time headers.
// The Makefile template puts qvx/ on the include path; g++ takes a .gch
// there only when it was made with the same flags and none of the macros
// defined before the include (CLASS_DATA) are used in it, and reads the
// headers themselves otherwise.
#include <stdarg.h>
#include <windows.h>

#include "pbase.h"
#include "pstring.h"
#include "parray.h"
#include "pwin.h"
