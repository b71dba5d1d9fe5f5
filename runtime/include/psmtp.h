// Mail of generated programs: SMTP and the Base64 coding of attachments.
#ifndef QRVTX_PSMTP_H
#define QRVTX_PSMTP_H

#include "pbase.h"

// Base64 coding
p_string Encode64(const p_string& text);
p_string Decode64(const p_string& text);

// smtp() of the language: an operation and count further values
long SMTP(const p_variant& what, int count, ...);

// Start-up and clean-up, called by PrfMain.cpp when the program uses them
void psmtp_InitLib();
void psmtp_CleanUp();

#endif
