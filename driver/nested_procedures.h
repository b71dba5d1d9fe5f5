// Procedures defined inside another procedure: both passes take them out of
// the statement flow into buffers of their own and hand them on after the
// "endproc" of the enclosing top-level procedure, so that every procedure is
// translated on its own. Also the name tags of the special procedure heads
// and, in pass 2, where each procedure is nested (the procedure-name state
// in translation_state.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/fixed_stack.h"
#include "engine/pointer_list.h"
#include "engine/translation_state.h"  // the procedure-name state

class SectionStream;

// The buffers of the nested procedures open now, innermost on top, above a
// null base slot that each pass pushes first (null on top: none open).
// Reset (buffers deleted) by TranslationEngine::Initialize, CleanUp and at the end of pass 1.
extern FixedStack<SectionStream*> ProcedureStreamStack;
constexpr int32_t ProcedureStreamStackCapacity = 24;

// The closed nested procedures in the order of their "endproc" (an inner one
// before the one that contains it); the list owns the streams.
// Emptied by Initialize, CleanUp, at the end of pass 1 and by each replay.
using NestedProcedureNode = PointerListNode<SectionStream>;
extern PointerList<SectionStream> NestedProcedureList;

// What one pass keeps about the nesting while it reads.
struct ProcedureNesting {
    bool translatePass = false;  // pass 2 keeps the procedure-name state
    int32_t nestingDepth = 0;    // procedures open at the current statement (pass 2)
    // Heads met while every buffer slot was taken: their statements stay in
    // the enclosing buffer.
    int32_t overflowDepth = 0;
    bool tooDeepReported = false;  // the user has been told of the first such head
    bool replayDue = false;        // a top-level "endproc" was met
};

// "subproc name", "errorproc" and "subclassproc" heads become "proc" heads
// carrying their name tag; other statements come back unchanged. Takes over
// statement (heap-string "takes" ownership).
char* RewriteProcedureNameTags(char* statement);

bool IsNestedProcedureOpen();
// Head, "endproc" and buffering steps for one statement (already tag-rewritten).
// True when the statement went into a nested procedure's buffer and goes
// nowhere else. currentSection is the engine's: 2 means a procedure is open.
bool HandleProcedureStatement(ProcedureNesting& nesting, const char* statement, uint32_t currentSection);

// The first closed nested procedure waiting for its replay, or null.
SectionStream* FirstNestedProcedure();
// Unlinks and deletes the first one after its replay.
void DropFirstNestedProcedure();

void ClearNestedProcedureList();
// Deletes the buffers still open and resets the stack.
void ResetProcedureStreamStack();
// No buffered procedure outlives a pass: both of the above, at every point.
void ResetNestedProcedures(ResetPoint point);
