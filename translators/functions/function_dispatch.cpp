// The group dispatchers of the function translators, and the characters that
// may form a name, against which every word test is made.

#include "translators/functions/function_translators.h"

#include "engine/heap_strings.h"

// "$" stands twice in the function-call set; it changes nothing.
const char FunctionIdentifierCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_%&!$#$?";
// In commands and statements a dot belongs to the name ("obj.x").
const char CommandIdentifierCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_%&!$#?.";

// These pass lines through until their translators exist.
char* DispatchMathFunctions(const char* line) {
    return CopyString(line, 4);
}

char* DispatchStringFunctions(const char* line) {
    return CopyString(line, 4);
}

char* DispatchSystemFunctions(const char* line) {
    return CopyString(line, 4);
}

char* DispatchMemoryFunctions(const char* line) {
    return CopyString(line, 4);
}

char* DispatchParameterFunctions(const char* line) {
    return CopyString(line, 4);
}

char* DispatchWindowFunctions(const char* line) {
    return CopyString(line, 4);
}

char* DispatchControlFunctions(const char* line) {
    return CopyString(line, 4);
}

char* DispatchDialogFunctions(const char* line) {
    return CopyString(line, 4);
}

char* DispatchFileFunctions(const char* line) {
    return CopyString(line, 4);
}

char* DispatchDatabaseFunctions(const char* line) {
    return CopyString(line, 4);
}

char* DispatchCreateFunctions(const char* line) {
    return CopyString(line, 4);
}
