// WITH and ENDWITH: inside a WITH block a name written with a leading dot is
// a member of the block's object. The statements themselves produce no code.

#include "translators/commands/command_translators.h"

#include <cstring>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/line_translation.h"
#include "engine/markers.h"
#include "engine/scanners.h"
#include "engine/translation_state.h"
#include "translators/commands/command_arguments.h"
#include "translators/functions/function_translators.h"
#include "translators/statements/statement_translators.h"

namespace {

// Longer object texts are cut, never written past the buffer.
void SetWithPrefix(const char* text) {
    std::strncpy(CurrentWithPrefix, text, sizeof CurrentWithPrefix - 1);
    CurrentWithPrefix[sizeof CurrentWithPrefix - 1] = '\0';
}

// "arr#[i%]": the index is XProfan text that the variable pass translates
// here, because the prefix is read before that pass sees the member.
char* TranslateWithIndex(char* object) {
    char* bracket = std::strchr(object, '[');
    if (!bracket) return object;
    size_t nameLength = static_cast<size_t>(bracket - object);
    char* index = CopyString(bracket + 1, 4);
    size_t indexLength = std::strlen(index);
    // Only a closing "]" is dropped: "a[i" keeps its whole index.
    if (indexLength > 0 && index[indexLength - 1] == ']') index[indexLength - 1] = '\0';
    char* translated = TranslateVariables(index);
    FreeString(index);

    char* result = AllocateString(nameLength + std::strlen(translated) + 4);
    std::memcpy(result, object, nameLength);
    std::strcat(result, "[");
    std::strcat(result, translated);
    std::strcat(result, "]");
    FreeString(translated);
    FreeString(object);
    return result;
}

}  // namespace

char* TranslateWITH(const char* line) {
    TraceFunction("TranslateWITH()");
    const char* found = FindCommandKeyword(line, "with ");
    if (!found) return CopyString(line, 4);

    const char* argument = found + 5;
    int32_t length = GetArgumentLength(argument, 0);
    char* object = AllocateString(static_cast<size_t>(length) + 4);
    std::memcpy(object, argument, static_cast<size_t>(length));
    object = TranslateWithIndex(RemoveBlanks(object));

    // A slot beyond the stack's capacity (or below zero after a stray
    // ENDWITH) would lose the copy: push nothing there.
    bool slotStored = WithStack.Depth() >= 0 && WithStack.Depth() < WithStack.Capacity();
    WithStack.Push(slotStored ? CopyString(CurrentWithPrefix, 4) : nullptr);
    SetWithPrefix(object);
    FreeString(object);
    return DropCommandStatement(line, found);
}

char* TranslateENDWITH(const char* line) {
    TraceFunction("TranslateENDWITH()");
    const char* found = FindCommandWord(line, "endwith");
    if (!found) return CopyString(line, 4);

    // A stray ENDWITH leaves the stack alone: taking its count below zero
    // would stop every later outermost block from restoring the prefix.
    if (WithStack.Depth() > 0) {
        if (char* saved = WithStack.Pop()) {
            SetWithPrefix(saved);
            FreeString(saved);
        }
    }
    return DropCommandStatement(line, found);
}
