// dBase databases of generated programs: the open table and its fields.
#ifndef QRVTX_PDB_H
#define QRVTX_PDB_H

#include "pbase.h"

// The open table: header data and the current record
p_string dbLUpdate4();
p_string dbLUpdate();
int dbVersion();
int dbHeader();
int dbRecSize();
long dbRecCount();
long dbRecNo();
int dbDeleted();
int dbEoF();
int dbMemo();

// The current field
p_string dbName();
p_string dbType();
int dbCount();
int dbDecs();
int dbLen();
int dbNumber();

// Rows of the last SQL statement
extern long g_lSQLCount;

#endif
