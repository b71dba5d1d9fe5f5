// DDE conversations of generated programs.
#ifndef QRVTX_PDDE_H
#define QRVTX_PDDE_H

#include "pbase.h"

// The window of the DDE partner
extern int g_hDDEWin;

// A conversation with a DDE server on a topic, a command sent to it, its end
void DDE_Link(const p_string& server, const p_string& topic);
void DDE_Execute(const p_string& command);
void DDE_Terminate();

// Start-up and clean-up, called by PrfMain.cpp when the program uses them
void pdde_InitLib();
void pdde_CleanUp();

#endif
