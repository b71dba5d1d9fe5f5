// FTP connections of generated programs.
#ifndef QRVTX_PFTP_H
#define QRVTX_PFTP_H

#include "pbase.h"

// State of the connection and of the last transfer
extern int g_bFTPConnected;
int FtpStatus();
p_string FtpStatusText();

// ftp() of the language: an operation and count further values
long FTP(const p_variant& what, int count, ...);

// Start-up and clean-up, called by PrfMain.cpp when the program uses them
void pftp_InitLib();
void pftp_CleanUp();

#endif
