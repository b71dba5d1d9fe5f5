// The statement translators, listed by the file that holds them. Each takes one
// normalised statement and returns a new heap string; the caller frees the
// line it passed in.
#pragma once

#include <cstdint>

// procedure_definitions.cpp
// The C++ spelling of a procedure name's suffix and separator characters;
// takes over name (ReplaceAll's ownership).
char* ReplaceTypeSuffixes(char* name);
char* DispatchProcedureCommands(const char* line);
char* TranslatePROC(const char* line);
char* TranslateENDPROC(const char* line);

// variable_names.cpp
// The generated C++ name of a variable; name is kept.
char* DecorateVariableName(const char* name, bool declaring, bool indexed, bool noPointerWrap);

// variable_passes.cpp
// The variables of a line as C++; line is kept.
char* TranslateVariables(const char* line);

// system_variables.cpp
// The system variables of a line as run-time calls; line is kept.
char* TranslateSysVars(const char* line);

// procedure_calls.cpp
char* TranslateProcedureCalls(const char* line);
char* TranslateProcFnCalls(const char* line);
char* TranslateMethodCalls(const char* line);

// declarations.cpp
// emit 0 in pass 1 (names are only collected), 1 in pass 2.
char* TranslateDECLARE(const char* line, int emit);
char* TranslateVAR(const char* line, int emit);

// structures.cpp
char* TranslateSTRUCT(const char* line);
char* TranslateCLASS(const char* line);

// let_dim_dispose.cpp
char* TranslateLET(const char* line);
char* TranslateDIM(const char* line);
char* TranslateDISPOSE(const char* line);

// memory_writes.cpp
char* TranslateLONG_cmd(const char* line);
char* TranslateWORD_cmd(const char* line);
char* TranslateBYTE_cmd(const char* line);
char* TranslateFLOAT_cmd(const char* line);
char* TranslateSTRING_cmd(const char* line);
char* TranslateSTRINGW_cmd(const char* line);
char* TranslateCHAR_cmd(const char* line);
char* TranslateADD_cmd(const char* line);
char* TranslateSUB_cmd(const char* line);
char* TranslateINC(const char* line);
char* TranslateDEC(const char* line);

// typed_lists.cpp
char* TranslateDIM_dbl(const char* line);
char* TranslateDIM_str(const char* line);
char* TranslateDIM_int(const char* line);
char* TranslateDIM_lng(const char* line);
char* TranslateLIST_dbl_cmd(const char* line);
char* TranslateLIST_str_cmd(const char* line);
char* TranslateLIST_int_cmd(const char* line);
char* TranslateLIST_lng_cmd(const char* line);
char* TranslateCLEAR(const char* line);

// procedure_parameters.cpp
char* TranslatePARAMETERS(const char* line);

// def_statements.cpp
char* ClassifyDEF(const char* line);

// operators.cpp
char* TranslateOperators(const char* line);

// string_concatenation.cpp
char* AddOperatorBlanks(const char* line);

// control_flow.cpp
char* DispatchControlFlowCommands(const char* line);

// loops.cpp
char* DispatchLoopCommands(const char* line);
