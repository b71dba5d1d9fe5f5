// Text output of generated programs: the cursor position.
#ifndef QRVTX_PTEXT_H
#define QRVTX_PTEXT_H

#include "pbase.h"

// Text cursor, counted from 0 (the program reads them from 1)
extern int g_nRow;
extern int g_nColumn;

#endif
