// String concatenation and the blanks around operators.

#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// Passes lines through until its translators exist.
char* AddOperatorBlanks(const char* line) {
    return CopyString(line, 4);
}
