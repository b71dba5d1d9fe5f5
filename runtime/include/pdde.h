// DDE conversations of generated programs.
#ifndef QRVTX_PDDE_H
#define QRVTX_PDDE_H

#include "pbase.h"

// The window of the DDE partner
extern int g_hDDEWin;

#endif
