// The calling convention of every function that crosses between the program
// and a plug-in DLL (the exports, the host functions, what plug-ins
// register), and the line hook: the syntax checker calls it and the host API
// hands it out, so its one type lies here, below both. __stdcall on Windows
// (it decides who clears the arguments from the stack on i686; x86_64 has
// one convention), nothing in native builds.
#pragma once

#if defined(_WIN32)
#define QVX_STDCALL __stdcall
#else
#define QVX_STDCALL
#endif

// A plug-in's syntax-check line hook, called with each logical source line;
// a non-zero result skips the hooks after it.
using LineHookFunction = int(QVX_STDCALL*)(char* line);
