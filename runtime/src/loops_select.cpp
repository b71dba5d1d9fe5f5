// WHILELOOP counters and SELECT selectors, each saved on a stack of its own
// so that loops and blocks nest.
#include "pbase.h"
#include "runtime_internal.h"

#include <vector>

long g_lLoop = 0;
long g_lBound = 0;
long g_lOldLoop = 0;
int g_nDir = 0;

namespace {
struct LoopState {
    long loop, bound, oldLoop;
    int dir;
};
std::vector<LoopState> s_Loops;
std::vector<p_variant> s_Selectors;
}  // namespace

p_block_depths p_OpenBlocks = {0, 0};

// The counter of the enclosing loop stays readable as g_lOldLoop while the
// bounds of the new one are read.
void PushWhileLoop() {
    p_NoteOpenBlocks();
    s_Loops.push_back(LoopState{g_lLoop, g_lBound, g_lOldLoop, g_nDir});
    p_OpenBlocks.whileLoops = s_Loops.size();
    g_lOldLoop = g_lLoop;
}

void PopWhileLoop() {
    if (s_Loops.empty()) p_RuntimeError("EndWhile", "Keine offene WhileLoop-Schleife");
    const LoopState& state = s_Loops.back();
    g_lLoop = state.loop;
    g_lBound = state.bound;
    g_lOldLoop = state.oldLoop;
    g_nDir = state.dir;
    s_Loops.pop_back();
    p_OpenBlocks.whileLoops = s_Loops.size();
}

// The loops and blocks opened past depths left as by their ends, the
// outermost loop deciding the loop state
void p_CutBlocks(const p_block_depths& depths) {
    if (s_Loops.size() > depths.whileLoops) {
        s_Loops.resize(depths.whileLoops + 1);
        PopWhileLoop();
    }
    if (s_Selectors.size() > depths.selects) s_Selectors.resize(depths.selects);
    p_OpenBlocks.selects = s_Selectors.size();
}

void PushSelect(p_variant* selector) {
    p_NoteOpenBlocks();
    s_Selectors.push_back(selector ? static_cast<p_variant&&>(*selector) : p_variant());
    p_OpenBlocks.selects = s_Selectors.size();
}

void PopSelect() {
    if (s_Selectors.empty()) p_RuntimeError("EndSelect", "Kein offener Select-Block");
    s_Selectors.pop_back();
    p_OpenBlocks.selects = s_Selectors.size();
}

static bool Passes(p_select_test test, const p_variant& selector, const p_variant& value) {
    switch (test) {
    case NotEqual: return p_Compare(QRVTX_NE, selector, value);
    case LessOrEqual: return p_Compare(QRVTX_LE, selector, value);
    case GreaterOrEqual: return p_Compare(QRVTX_GE, selector, value);
    case Less: return p_Compare(QRVTX_LT, selector, value);
    case Greater: return p_Compare(QRVTX_GT, selector, value);
    default: return p_Compare(QRVTX_EQ, selector, value);
    }
}

// Every value is read, also after one has passed.
int Test(p_select_test test, int count, ...) {
    if (s_Selectors.empty()) p_RuntimeError("CaseOf", "Kein offener Select-Block");
    const p_variant selector = s_Selectors.back();
    bool passed = false;
    va_list values;
    va_start(values, count);
    for (int i = 0; i < count; ++i) {
        p_variant* value = va_arg(values, p_variant*);
        if (value && Passes(test, selector, *value)) passed = true;
    }
    va_end(values);
    return passed;
}
