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

// The functions of the language on the open table; a field is given by its
// name or its number, records are counted from 1
long dbUse(const p_string& file);
long dbOpen(const p_string& file, long mode = 0);
long dbClose(long table = 0);
long dbAppendBlank();
long dbBrowse(long first = 1, long count = 0);
long dbDelete(long record = 0);
long dbUndelete(long record = 0);
long dbEdit(long record = 0);
long dbFind(const p_variant& field, const p_variant& value);
p_string dbGet(const p_variant& field);
p_string dbGetField(long number);
p_string dbGetMemo(const p_variant& field);
long dbGo(long record);
long dbIndex(const p_string& file, const p_variant& field);
long dbPack();
long dbPut(const p_variant& field, const p_variant& value);
long dbPutField(long number, const p_variant& value);
long dbPutMemo(const p_variant& field, const p_string& text);
long dbPutRec();
long dbSeek(const p_variant& value);

// db() of the language: an operation and count further values
p_variant DB(const p_variant& what, int count, ...);

// The current field
p_string dbName();
p_string dbType();
int dbCount();
int dbDecs();
int dbLen();
int dbNumber();

// Rows of the last SQL statement
extern long g_lSQLCount;

// Start-up and clean-up, called by PrfMain.cpp when the program uses them
void pdb_InitLib();
void pdb_CleanUp();

// Creating tables and indexes
void dbSetMemoWidth(long width);
void dbCreate(const p_string& file, const p_string& fields);
void dbCreateIndex(const p_string& file, const p_string& expression);

#endif
