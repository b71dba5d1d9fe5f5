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

// Statements and the handling of empty and deleted values
void SQL_Done();
void SQL_Exec(const p_string& statement, long mode);
void SQL_SetNull(const p_string& text);
void SQL_SetDel(long on);
// A host variable's text as an SQL string literal: every single quote
// doubled, the whole enclosed in single quotes
p_string SQL_Quote(const p_string& text);

#endif
