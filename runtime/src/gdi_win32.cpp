// Graphics beyond the main window's text: start-up and clean-up.
#include <windows.h>

#include "pbase.h"
#include "pgdi.h"

void pgdi_InitLib() {}
void pgdi_CleanUp() {}
