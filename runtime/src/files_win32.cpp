// Files of generated programs: start-up and clean-up.
#include <windows.h>

#include "pbase.h"
#include "pfile.h"

void pfile_InitLib() {}
void pfile_CleanUp() {}
