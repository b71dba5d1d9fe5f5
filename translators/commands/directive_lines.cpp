// Directive lines: "$" lines of the XProfan compiler that mean nothing to the
// C++ build become comments; "$dll" switches the translation to a DLL.

#include "translators/commands/command_translators.h"

#include <string>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/text_predicates.h"
#include "engine/translation_state.h"
#include "translators/functions/function_translators.h"

namespace {

// Compared on their first three characters, in any letter case.
const char* const CommentedDirectives[] = {"$b ", "$d ", "$o+", "$o-", "$p+", "$p*", "$u "};

bool IsCommentedDirective(const char* line) {
    for (const char* directive : CommentedDirectives) {
        if (StartsWithNoCase(line, directive)) return true;
    }
    if (StartsWithNoCase(line, "$l") && line[2] == '\0') return true;
    return line[0] == '{' && line[1] == '$';
}

// Pass 1 already runs here, so the DLL mode is known before pass 2 writes
// the head of the thread procedure.
void SwitchToDllTarget() {
    if (!TheTranslationEngine) return;
    TheTranslationEngine->dllMode = 1;
    if (TheTranslationEngine->project) TheTranslationEngine->project->dllTarget = 1;
}

}  // namespace

char* PreprocessDirectiveLine(const char* line) {
    TraceFunction("PreprocessDirectiveLine()");
    if (line[0] != '$' && line[0] != '{') return CopyString(line, 4);
    if (IsCommentedDirective(line)) {
        return MakeHeapString(std::string("' ") + line);
    }
    if (StartsWithNoCase(line, "$dll")) {
        SwitchToDllTarget();
        return CopyString(DeletedLineMarker, 4);
    }
    return CopyString(line, 4);
}
