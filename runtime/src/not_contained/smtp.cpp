// Start-up and clean-up of a family this run-time library does not
// contain: nothing to prepare. Its functions are stand-ins that say so when
// the program calls one (not_contained_*.cpp, generated).
#include "pbase.h"
#include "psmtp.h"

void psmtp_InitLib() {}
void psmtp_CleanUp() {}
