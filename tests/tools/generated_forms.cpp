/*
generated_forms.cpp

Generiert von Quorvantix aus generated_forms.prf
Tue Feb 10 18:45:00 2026
*/

#define g_sProfVer _S("11.0-QRVTX")

#define CLASS_DATA  "/point;x%;y%;"
#define NUM_CLASSES 1

#include <windows.h>
#include <math.h>
#include <stdarg.h>

#include "pbase.h"
#include "pstring.h"
#include "parray.h"
#include "pwin.h"
#include "pobject.h"
#include "ptext.h"
#include "pgdi.h"
#include "pfile.h"
#include "pdb.h"
#include "pdde.h"
#include "pftp.h"
#include "psql.h"
#include "pgl.h"

p_variant Proc_area(int n, ...);
p_variant Proc_point_point(int n, ...);

p_variant SubProc_create_ok(void);

p_variant Proc_ErrorProc(void);

LPVOID g_lpErrorProc = (LPVOID)Proc_ErrorProc;

LRESULT Proc_SubClassProc(void);

LPVOID g_lpSubClassProc = (LPVOID)Proc_SubClassProc;


p_method g_Methods[] =
{
    { 0,0,(p_ptr)Proc_area },
    { -1,-1,0L }
};

p_ptr g_Constructors[1] =
{
    (p_ptr)Proc_point_point
};


int      nA, nB, nC;
long     lA;
double   dA;
p_string sA, sB;
p_ptr    pA, pB, pS;
p_array  nAA, nAB, sAC;

long g_Externals[2];

DWORD WINAPI ProfanThreadProc(LPVOID lpParams)
{
    WAIT_FOR_MESSAGE_QUEUE();

    nA = nB + 1;
    sA = sB + _S(nC);
    sA = sB + _S(" ") + _S((_S("x"))) + (_SZ("a\0b",3));
    sA = _S("say \"hi\" now") + g_sProfVer + WinVer() + ProgDir();
    if (sA == sB)
    {
        nA = 0L;
    }
    else
    {
        nA = int((sA) != (sB)) + int((sA) < (sB)) + (sA >= sB);
    }
    lA = _L(nA) % _L(nB);
    nA = _L(nA) && _L(nB) || _L(dA) | _L(sA);
    dA = _D(nA) / _D(nB) + _D(_S(_SM(pS, 2)));
    nA = (int)(nA / nB) + ((int)(nA / nB));
    dA = pow(dA, 2) + Pow(Pow(dA, 2), 2);
    lA = Shr(lA, 2) + (lA << 2) + (nA ^ nB);
    nA = int((nA) == (nB));
    dA = Abs(_D(dA)) + Sqrt(dA) + Sin(dA) + Cos(dA) + (1 / Tan(dA)) + Arctan(dA);
    dA = Exp(dA) + Lg(dA) + Log(dA) + PI() + Round(dA, 2) + Random();
    lA = Random(10) + Not(lA) + RGB_prf(1, 2, 3) + (long)GetTickCount();
    nA = _IM(pS, 3) + _LM(pS, 4) + _IMI(pS, 3, 8) + _LMI(pS, 4, 12);
    _DM(pS, 5) = _DMI(pS, 5, 16);
    _IM(g_This, 3) = nA;
    strcpy_prf(_SMI(pS, 2, 4), sB, _SIZE(pS, 2));
    strcpy_prf(_MM(pS, 6), sB, _SIZE(pS, 6), false);
    sA = _S(_SM(pS, 1)) + sB + _S(_MM(pS, 6)) + _S(_SMI(pS, 1, 0));
    AssignPointer(pA, pB);
    AssignPointer(_OM(pS, 7), _SIZE(pS, 7), pB);
    AssignPointer(pA, _OM(pS, 7), _SIZE(pS, 7), 0L);
    AssignArray(nAA, 1, nAB, 1);
    AssignArray(nAA, 1, 0L);
    AssignArray(sAC, 3, _S("x"));
    AssignArray(sAC, 3, g_sList[_L(1)]);
    ArrayLoop(nAA, long, i * 2);
    nA = (*(int*)nAA->elem(nB)) + (*(int*)nAA->elem(nB, nC));
    (*(int*)nAA->elem_set(nB, nC)) = 5;
    sA = (*(p_string*)sAC->elem(1));
    Proc_area(2, PV_O(10), PVP(pA));
    nA = Proc_area(3, PV_N(sA), PVA(nAA, 1), PV(_S("x")));
    sA = Proc_area(1, PV_O(_IM(pS, 3)));
    dA = _D(Proc_area(0));
    lA = (p_ptr)(_A(pA));
    pA = _P(pB);
    _AO(pA) = pB;
    pA = pB + 4;
    CallMethod(pS, _M(3), 2, PV(1), PVP(pA));
    nA = g_hWnd + MouseX() + (g_nRow + 1) + (g_nColumn + 1) + g_nBmpX + IoResult() + dbEoF();
    lA = g_lLoop + g_lSQLCount + g_lBytesRead + g_hPrintDC + g_Dbc + g_Externals[1];
    sA = dbName() + FtpStatusText() + SQL_Error() + g_sDownload + g_sInput + g_sErrorString;
    nA = g_hDDEWin + g_bFTPConnected + OGLError() + GetSystemMetrics(SM_CYMENU) + g_nPCount;
    dA = g_dInput + g_dBmpFactor;
    lbl: 1;

    return !PostThreadMessage(g_dwMainThreadId, WM_QUIT, 0, 0);
}


p_variant Proc_area(int n, ...)
{
    BuildStack();
    int nX = IntParam(1);
    p_string sY = StringParam(2);
    long lZ = LongParam(3) + GetCallbackParam(n, 3);
    double dW = DoubleParam(4);
    p_ptr pV = PointerParam(5);
    PushArray(nAB,false); nAB = ArrayParam(6);
    PushVar(nA);

    PushParam(nX + 1);
    PopVar(nA);
    PopArray(&nAB);
    RestoreStack();

    return *g_pResult;
    n = g_nPCount;
    RestoreStack();

    return _V(0);
}

p_variant Proc_point_point(int n, ...)
{
    g_nPCount = n;

    return _V(0);
}

p_variant SubProc_create_ok(void)
{
    int n = 0L;

    return _V(0);
}

p_variant Proc_ErrorProc(void)
{
    int n = 0L;

    return _V(0);
}

LRESULT Proc_SubClassProc(void)
{
    int n = 0L;

    return _L(nA);
}

p_subproc_data g_CreateProcs[] =
{
    p_subproc_data("ok", SubProc_create_ok)
};

int g_nCreateProcs = 1;

p_subproc_data g_ToolbarProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nToolbarProcs = 0;

p_subproc_data g_RtfProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nRtfProcs = 0;

p_subproc_data g_SetProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nSetProcs = 0;

p_subproc_data g_GetProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nGetProcs = 0;

p_subproc_data g_FtpProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nFtpProcs = 0;

p_subproc_data g_SmtpProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nSmtpProcs = 0;

p_subproc_data g_OglProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nOglProcs = 0;

p_subproc_data g_DbProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nDbProcs = 0;

p_subproc_data g_TreeviewProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nTreeviewProcs = 0;

p_subproc_data g_ImagelistProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nImagelistProcs = 0;

p_subproc_data g_HtmlwinProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nHtmlwinProcs = 0;

p_subproc_data g_TrayiconProcs[] =
{
    p_subproc_data("", NULL)
};

int g_nTrayiconProcs = 0;


extern "C" QRVTX_EXPORT long __stdcall area(long l1, long l2)
{
    Proc_area(2, PV(l1), PV(l2));
    return g_MainParamStack[0L];
}

extern "C" QRVTX_EXPORT long __stdcall none(void)
{
    Proc_area(0);
    return g_MainParamStack[0L];
}

/*
 *  Benötigte Bibliotheken:
 *  ------------------------
 *  plibbase.lib
 *  plibstr.lib
 *  plibwin.lib
 *
 */
