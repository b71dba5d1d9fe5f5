// WITH and ENDWITH: inside a WITH block a name written with a leading dot is
// a member of the block's object. The statements themselves produce no code.

#include "translators/commands/command_translators.h"

#include <cstring>
#include <string>
#include <string_view>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/scanners.h"
#include "engine/translation_state.h"
#include "translators/commands/command_arguments.h"
#include "translators/functions/function_translators.h"
#include "translators/statements/statement_translators.h"

namespace {

// The index of "arr#[i%]" is XProfan text that the variable pass translates
// here, because the prefix is read before that pass sees the member. Every
// bracket group is translated up to its matching "]"; what stands between
// and behind the groups stays. False when a "[" is never closed.
bool TranslateWithIndexes(std::string_view object, std::string& out) {
    size_t read = 0;
    for (size_t open = object.find('['); open != std::string_view::npos; open = object.find('[', read)) {
        int depth = 0;
        size_t close = open;
        for (; close < object.size(); ++close) {
            if (object[close] == '[') ++depth;
            if (object[close] == ']' && --depth == 0) break;
        }
        if (close >= object.size()) return false;
        out.append(object.substr(read, open + 1 - read));
        const HeapString index(MakeHeapString(object.substr(open + 1, close - open - 1)));
        out += TakeString(TranslateVariables(index.get()));
        out += ']';
        read = close + 1;
    }
    out.append(object.substr(read));
    return true;
}

}  // namespace

char* TranslateWITH(const char* line) {
    TraceFunction("TranslateWITH()");
    const char* found = FindCommandKeyword(line, "with ");
    if (!found) return CopyString(line, 4);

    const char* argument = found + std::strlen("with ");
    const std::string written(argument, static_cast<size_t>(GetArgumentLength(argument, 0)));
    std::string object;
    if (!TranslateWithIndexes(WithoutBlanks(written), object)) {
        ReportStatementWarning("Warnung: Im Objekt der WITH-Anweisung fehlt die schließende \"]\": ", line,
                               " bleibt unübersetzt.");
        return CopyString(line, 4);
    }

    // A slot beyond the stack's capacity (or below zero after a stray
    // ENDWITH) would lose the copy: push nothing there.
    bool slotStored = WithStack.Depth() >= 0 && WithStack.Depth() < WithStack.Capacity();
    WithStack.Push(slotStored ? CopyString(CurrentWithPrefix, 4) : nullptr);
    // A cut prefix would quietly name another object: the block gets none.
    if (object.size() >= sizeof CurrentWithPrefix) {
        const std::string lead = "Warnung: Das Objekt der WITH-Anweisung ist länger als " +
                                 std::to_string(sizeof CurrentWithPrefix - 1) + " Zeichen: ";
        ReportStatementWarning(lead.c_str(), line,
                               "; die Namen mit führendem Punkt in diesem Block bleiben ohne Objekt.");
        object.clear();
    }
    std::memcpy(CurrentWithPrefix, object.c_str(), object.size() + 1);
    return DropCommandStatement(line, found);
}

char* TranslateENDWITH(const char* line) {
    TraceFunction("TranslateENDWITH()");
    const char* found = FindCommandWord(line, "endwith");
    if (!found) return CopyString(line, 4);

    // A stray ENDWITH leaves the stack alone: taking its count below zero
    // would stop every later outermost block from restoring the prefix.
    if (WithStack.Depth() > 0) {
        const HeapString saved(WithStack.Pop());
        if (saved.get()) {
            // Every saved prefix was a prefix before, so it fits.
            std::strncpy(CurrentWithPrefix, saved.get(), sizeof CurrentWithPrefix - 1);
            CurrentWithPrefix[sizeof CurrentWithPrefix - 1] = '\0';
        }
    }
    return DropCommandStatement(line, found);
}
