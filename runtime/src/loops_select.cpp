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
}  // namespace

p_block_depths p_OpenBlocks = {0, 0};
// The selectors lie in p_Selectors.values[0 .. p_OpenBlocks.selects)
p_select_stack p_Selectors = {NULL, 0};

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
    while (p_OpenBlocks.selects > depths.selects) p_Selectors.values[--p_OpenBlocks.selects].~p_variant();
}

// Room for twice the selectors (the open ones moved over), so that a
// block opening runs out of room rarely
void p_GrowSelectors() {
    size_t room = p_Selectors.room ? 2 * p_Selectors.room : 16;
    p_variant* values = static_cast<p_variant*>(::operator new(room * sizeof(p_variant)));
    for (size_t i = 0; i < p_OpenBlocks.selects; ++i) {
        new (values + i) p_variant(static_cast<p_variant&&>(p_Selectors.values[i]));
        p_Selectors.values[i].~p_variant();
    }
    ::operator delete(p_Selectors.values);
    p_Selectors.values = values;
    p_Selectors.room = room;
}

void p_NoSelect(const char* function) { p_RuntimeError(function, "Kein offener Select-Block"); }

bool p_SelectPassesSlowly(p_select_test test, const p_variant& selector, const p_variant& value) {
    switch (test) {
    case NotEqual: return p_Compare(QRVTX_NE, selector, value);
    case LessOrEqual: return p_Compare(QRVTX_LE, selector, value);
    case GreaterOrEqual: return p_Compare(QRVTX_GE, selector, value);
    case Less: return p_Compare(QRVTX_LT, selector, value);
    case Greater: return p_Compare(QRVTX_GT, selector, value);
    default: return p_Compare(QRVTX_EQ, selector, value);
    }
}
