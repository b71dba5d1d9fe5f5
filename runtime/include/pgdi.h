// Graphics of generated programs: bitmaps, fonts, printing and metafiles.
#ifndef QRVTX_PGDI_H
#define QRVTX_PGDI_H

#include "pbase.h"

// Bitmaps: size, colour depth, scale and the colour read last
extern int g_nBmpX;
extern int g_nBmpY;
extern int g_nBmpBits;
extern double g_dBmpFactor;
extern long g_lBmpCol;
int BitsPixel();

// Fonts, the memory bitmap's device context and printing
extern int g_hFont;
extern HDC g_hMemDC;
extern long g_hPrintDC;
extern int g_bPrinting;

// Size of the metafile being drawn
extern int g_nMetaX;
extern int g_nMetaY;

// Start-up and clean-up, called by PrfMain.cpp when the program uses them
void pgdi_InitLib();
void pgdi_CleanUp();

#endif
