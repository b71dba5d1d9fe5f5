#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

char* ReplaceTypeSuffixes(char* name) {
    struct Spelling { const char* character; const char* cpp; };
    static const Spelling Spellings[] = {
        {"%", "_Int_"}, {"&", "_Lng_"}, {"$", "_Str_"}, {"!", "_Dbl_"}, {"#", "_Ptr_"},
        {"?", "_Qst_"}, {".", "_"},     {"-", "_"},     {"+", "_"},
    };
    for (const Spelling& s : Spellings) name = ReplaceAll(name, s.character, s.cpp);
    return name;
}

// These pass lines through until their translators exist.
char* DispatchProcedureCommands(const char* line) {
    return CopyString(line, 4);
}

char* TranslatePROC(const char* line) {
    return CopyString(line, 4);
}

char* TranslateENDPROC(const char* line) {
    return CopyString(line, 4);
}
