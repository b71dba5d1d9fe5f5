// Start-up and clean-up of a family this run-time library does not
// contain: nothing to prepare. Its functions are stand-ins that say so when
// the program calls one (not_contained_*.cpp, generated).
#include "pbase.h"
#include "pftp.h"

void pftp_InitLib() {}
void pftp_CleanUp() {}
