// Text output of generated programs: the cursor position.
#ifndef QRVTX_PTEXT_H
#define QRVTX_PTEXT_H

#include "pbase.h"

// Text cursor, counted from 0 (the program reads them from 1)
extern int g_nRow;
extern int g_nColumn;

// The text column for PRINT; whether the mouse is pressed inside the text
// rectangle x1,y1 - x2,y2 (in characters)
p_string Tab(long column);
int TMouse(long x1, long y1, long x2, long y2);

#endif
