// SQL databases of generated programs.
#ifndef QRVTX_PSQL_H
#define QRVTX_PSQL_H

#include "pbase.h"

// Connects to a data source ("DSN=..."); 0 when that fails
long SQL_Init(const p_string& connection);

// Text of the last SQL error
p_string SQL_Error();

// Start-up and clean-up, called by PrfMain.cpp when the program uses them
void psql_InitLib();
void psql_CleanUp();

#endif
