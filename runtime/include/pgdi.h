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

// Drawing: pixels, lines and shapes in the current pen and brush
void DeleteObject_prf(long object);
void Orientation(long mode);
void SetPixel_prf(long x, long y, long colour);
void CharSet(long charSet);
void MoveTo_prf(long x, long y);
void LineTo_prf(long x, long y);
void TextColor(long foreground, long background);
void UseBrush(long style, long colour);
void UsePen(long style, long width, long colour);
void UseFont(const p_string& name, long height, long width, long bold, long italic, long underline);
void Fill_prf(long x, long y, long colour);
void Screen(long mode, long colour);
void MCls(long width, long height, long colour = -1);
void DrawText_prf(long x, long y, const p_string& text);
void Line_prf(long x1, long y1, long x2, long y2);
void Rectangle_prf(long x1, long y1, long x2, long y2);
void Ellipse_prf(long x1, long y1, long x2, long y2);
void RoundRect_prf(long x1, long y1, long x2, long y2, long width, long height);
void Arc_prf(long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4);
void Pie_prf(long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4);
void Chord_prf(long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4);

// Pictures: icons, bitmaps from files, resources or handles, and metafiles
void DrawIcon_prf(const p_variant& icon, const p_variant& a, const p_variant& b, long c = 0);
void MLoadBmp(const p_string& file);
void DrawPic(const p_variant& picture, const p_variant& a, const p_variant& b, const p_variant& c, long mode = 0,
             long extra = 0);
void DrawSizedPic(const p_variant& picture, const p_variant& a, const p_variant& b, long c, long d, long e,
                  long mode = 0);
void WinCopy(long window);
void SaveBmp(const p_string& file, long x1, long y1, long x2, long y2);
void SaveBmpToClip(long x1, long y1, long x2, long y2);
void ScreenCopy();
void ScreenCopy(long x1, long y1, long x2, long y2);
void CopyBmp(long x1, long y1, long x2, long y2, long x3, long y3, long mode, long extra = 0);
void MCopyBmp(long x1, long y1, long x2, long y2, long x3, long y3, long mode, long extra = 0);
void CopySizedBmp(long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4, long mode);
void MCopySizedBmp(long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4, long mode);
void CopyBmpToMem(long x1, long y1, long x2, long y2, long memory, long mode);
void CopyPic(long picture, long x1, long y1, long x2, long y2, long x3, long y3, long mode, long extra = 0);
void CopySizedPic(long picture, long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4, long mode);
void SavePic(const p_string& file, long picture, long mode = 0);
void PlayMetaFile_prf(const p_string& file, long x, long y, long width, long height);

// Painting and printing
void StartPaint_prf(long window);
void EndPaint_prf();
void SetAutoPaint(long on);
void StartPrint();
void StartPrint(const p_string& title);
void NextPage();
void EndPrint();

// Metafiles: the device context drawn into while one is recorded
long NewMetaFile(const p_string& file, long width, long height);
long CloseMetaFile(long unused = 0);

#endif
