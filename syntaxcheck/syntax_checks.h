// The line checks of pass 2, by family. Each takes one normalised statement,
// never changes it, and reports only through ReportCurrentError,
// ReportCurrentWarning and SetSyntaxMessageInfo. Pass 2 calls them in the
// order of its table (pass_two.cpp).
#pragma once

// block_checks.cpp: brackets, block nesting and the statements that belong
// inside a block.
void CheckBracketBalance(const char* line);
void CheckBlockNesting(const char* line);
void CheckReturn(const char* line);
void CheckElseCondition(const char* line);
void CheckConditions(const char* line);
void CheckCase(const char* line);
void CheckTextAfterBlockEnd(const char* line);
void CheckElseifCondition(const char* line);
void CheckBreakContinue(const char* line);
void CheckCaseofOtherwise(const char* line);
// The info text of a nesting error for the open block kind, or null.
const char* BlockEndExpectedText(int kind);
// After the last statement: each block still open, innermost first, unless
// a nesting error already told of it.
void CheckBlocksLeftOpen();

// call_checks.cpp: functions, commands and procedures called.
void CheckFunctionCalls(const char* line);
void CheckGoto(const char* line);
void CheckGosub(const char* line);
void CheckCallStringArgument(const char* line);
void CheckExternalStringArgument(const char* line);
void CheckUnitInclusion(const char* line);
void CheckCommands(const char* line);
void CheckExecute(const char* line);
void CheckParameterSeparator(const char* line);
void CheckParameterSeparator2(const char* line);
void CheckImportFunctionNames(const char* line);

// variable_checks.cpp: variables, arrays, constants and declarations.
void CheckLocalArrayDeclare(const char* line);
void CheckVariables(const char* line);
void CheckParameterNames(const char* line);
void CheckConstants(const char* line);
void CheckDeclarationNames(const char* line);
void CheckIndexOutsideArray(const char* line);
void CheckMatrixOperation(const char* line);

// expression_checks.cpp: separators, operators, header elements, escapes.
void CheckExpressions(const char* line);
void CheckSetWindowPosSeparator(const char* line);
void CheckOperators(const char* line);
void CheckHeaderElements(const char* line);
void CheckEscapeSequences(const char* line);

// class_checks.cpp: DIM and NEW types, DEF definitions, class definitions.
void CheckDimClass(const char* line);
void CheckNewClass(const char* line);
void CheckDefinitions(const char* line);
void CheckClassDefinitions(const char* line);
