// Procedure calls: each argument arrives as a pointer to a value in the
// caller's full expression (PV and its kin), which lives until the call has
// returned; BuildStack (inline in pbase.h) makes a frame on the procedure's
// own stack hold the n addresses and puts it on top of this thread's
// frames, RestoreStack puts back the caller's. The arguments are thus never
// matched by their order of evaluation, which C++ leaves open, and a call
// inside an argument list builds its own frame. A call allocates nothing.
#include "pbase.h"
#include "parray.h"
#include "pstring.h"
#include "runtime_internal.h"
#include "thread_value.h"

#include <stdint.h>
#include <memory>
#include <vector>

namespace {
// A frame made out of line, with room for its argument addresses natively
struct LooseFrame {
    p_call_frame frame;
    std::vector<p_variant*> room;
};

// What the procedures running on one thread share; result, top and bottom
// are the registers generated code reads
struct CallState : p_call_registers {
    CallState() : p_call_registers{p_variant(), nullptr, p_call_frame()} {
        bottom.flags = QRVTX_FRAME_BOTTOM;
        top = &bottom;
    }
    // First, so that it goes last: the strings below let their blocks go
    // as the state is freed (to the heap itself, as the thread's slot is
    // empty by then)
    p_thread_strings strings;
    // The frames of sub-procedures and callbacks, the first used of them
    // in use, innermost last
    std::vector<std::unique_ptr<LooseFrame>> loose;
    size_t looseUsed = 0;
    std::vector<int> intVars;
    std::vector<long> longVars;
    std::vector<double> doubleVars;
    std::vector<p_string> stringVars;
    std::vector<p_ptr> pointerVars;
    std::vector<p_array> arrays;
};

// The thread value is the registers' address
void FreeCallState(void* state) { delete static_cast<CallState*>((p_call_registers*)state); }

CallState& StateOf(p_call_registers* calls) { return *static_cast<CallState*>(calls); }

// This thread's state, made at its first call
inline CallState& Calls() { return StateOf(p_CallRegisters()); }

// The parameter at position (from 1) of the running procedure, NULL for a
// position the call did not pass
inline const p_variant* Passed(long position) { return p_Passed(position); }

// A position the call did not pass reads as 0 (or "", StringParam), as
// PARAMETERS leaves it
inline const p_variant& ParamAt(int position) {
    static const p_variant none;
    const p_variant* value = Passed(position);
    return value ? *value : none;
}

template <class T>
T PopFrom(std::vector<T>& stack) {
    if (stack.empty()) p_RuntimeError("PopVar", "Der Variablenstapel ist leer");
    T value = stack.back();
    stack.pop_back();
    return value;
}
}  // namespace

p_call_registers* p_NewCallRegisters() {
    CallState* state = new CallState;
    p_call_registers* registers = state;
    p_SetThreadValue(registers, FreeCallState);
    return registers;
}

p_param_stack g_ParamStack;
p_param_stack g_MainParamStack;

p_thread_strings* p_ThreadStrings(bool make) {
    void* state = p_ThreadValue();
    if (!state) {
        if (!make) return nullptr;
        state = p_NewCallRegisters();
    }
    return &StateOf((p_call_registers*)state).strings;
}

// A long string passed shares its block with the caller's string: the slot
// lives on this thread until the call is over, and neither side's change
// writes into bytes the other sees. Only a pinned block, whose bytes the
// program may write through a pointer, is copied, so that the parameter
// keeps the value it was passed.
p_variant* p_LongStringParam(const p_string& value, p_param_slot& slot) {
    if (value.Block() && value.Block()->pinned)
        slot.value = p_variant(value);
    else
        slot.value = p_variant(value.Shared());
    return slot.Address();
}

p_variant* p_PointerParam(p_param_position, p_ptr& variable, p_param_slot&& slot) {
    slot.value = p_variant(variable);
    return slot.Address();
}

p_variant* p_ArrayParam(p_param_position, p_array array, int typeCode, p_param_slot&& slot) {
    (void)typeCode;
    slot.value = p_variant(p_ptr((void*)array));
    return slot.Address();
}

// Index 0 is the result of the last procedure, 1 and up the parameters of
// the running one.
p_variant& p_param_stack::operator[](long index) {
    CallState& calls = Calls();
    if (index == 0) return calls.result;
    const p_call_frame* frame = calls.top;
    if (index < 0 || index > frame->count || !frame->params[index - 1])
        p_RuntimeError("Parameter", "Parameternummer außerhalb des Bereichs");
    return *frame->params[index - 1];
}

namespace {
// A frame out of line on top of the thread's frames, holding count
// arguments' room natively (the caller fills it) and given back by its end
p_call_frame* EnterLooseFrame(CallState& calls, int count) {
    if (calls.looseUsed == calls.loose.size()) calls.loose.emplace_back(new LooseFrame());
    LooseFrame& loose = *calls.loose[calls.looseUsed++];
    if (count < 0) count = 0;
    if (loose.room.size() < (size_t)count) loose.room.resize((size_t)count);
    p_call_frame& frame = loose.frame;
    frame.params = loose.room.data();
    frame.count = count;
    frame.flags = QRVTX_FRAME_LOOSE;
    frame.pcount = count;
    frame.caller = calls.top;
    calls.top = &frame;
    return &frame;
}
}  // namespace

void p_BuildStack(int n, va_list arguments) {
    CallState& calls = Calls();
    p_call_frame* frame = EnterLooseFrame(calls, n);
#ifdef _WIN32
    // The arguments stay where they are
    frame->params = (p_variant* const*)arguments;
#else
    p_variant** room = (p_variant**)frame->params;
    for (int i = 0; i < frame->count; ++i) room[i] = va_arg(arguments, p_variant*);
#endif
}

// Before a procedure's first WHILELOOP, WHILE or SELECT: where the loops
// and blocks stood, for the end of the procedure to cut back to
void p_NoteOpenBlocks() {
    CallState& calls = Calls();
    p_call_frame* frame = calls.top;
    if (frame->flags & (QRVTX_FRAME_BLOCKS | QRVTX_FRAME_BOTTOM)) return;
    frame->flags |= QRVTX_FRAME_BLOCKS;
    frame->openWhileLoops = p_OpenBlocks.whileLoops;
    frame->openSelects = p_OpenBlocks.selects;
    frame->openCounters = calls.longVars.size();
    frame->openLoop = g_lLoop;
}

// The end of a procedure that opened loops or whose frame is a loose one,
// and RestoreStack where no procedure runs
void p_LeaveSlowly(p_call_registers* registers, p_call_frame* frame) {
    CallState& calls = StateOf(registers);
    if (frame->flags & QRVTX_FRAME_BOTTOM) {
        frame->pcount = 0;
        return;
    }
    if (frame->flags & QRVTX_FRAME_BLOCKS) {
        const p_block_depths opened = {frame->openWhileLoops, frame->openSelects};
        if (p_OpenBlocks.whileLoops > opened.whileLoops || p_OpenBlocks.selects > opened.selects ||
            calls.longVars.size() > frame->openCounters) {
            p_CutBlocks(opened);
            calls.longVars.resize(frame->openCounters);
            g_lLoop = frame->openLoop;
        }
    }
    if ((frame->flags & QRVTX_FRAME_LOOSE) && calls.looseUsed > 0) --calls.looseUsed;
    frame->flags = 0;
    calls.top = frame->caller;
}

void p_DropFrames() {
    void* state = p_ThreadValue();
    if (!state) return;
    CallState& calls = StateOf((p_call_registers*)state);
    calls.top = &calls.bottom;
    calls.looseUsed = 0;
}

p_variant p_ArrayResult(p_array* array, int typeCode) {
    (void)typeCode;
    return p_variant(p_ptr((void*)(array ? *array : NULL)));
}

// Not "0": a string parameter the call left out is empty
p_string p_OtherStringParam(const p_variant* value) { return value ? (p_string)*value : p_string(); }
p_ptr PointerParam(int position) { return (p_ptr)ParamAt(position); }

p_array ArrayParam(int position) {
    const p_variant& value = ParamAt(position);
    if (value.Type() != QRVTX_VARIANT_POINTER)
        p_RuntimeError("Parameters", "Als Feld erwarteter Parameter ist kein Feld");
    return (p_array)((p_ptr)value).Address();
}

// The arguments of the callbacks running now on this thread, innermost last
static thread_local std::vector<std::vector<long>> t_CallbackFrames;

// A callback also runs in a frame of its own: its %pcount is the count of
// its arguments and the procedure it interrupted keeps its own; the frame
// holds no parameters, GetCallbackParam reads them
void p_PushCallbackFrame(const long* arguments, int count) {
    t_CallbackFrames.push_back(std::vector<long>(arguments, arguments + count));
    CallState& calls = Calls();
    p_call_frame* frame = EnterLooseFrame(calls, 0);
    frame->pcount = count;
}

void p_PopCallbackFrame() {
    if (!t_CallbackFrames.empty()) t_CallbackFrames.pop_back();
    CallState& calls = Calls();
    p_LeaveSlowly(&calls, calls.top);
}

// PARAMETERS in a procedure given out by PROCADDR: the arguments Windows
// passed, by position from 1; called directly, the program's own ones
long GetCallbackParam(int n, int position) {
    (void)n;
    if (t_CallbackFrames.empty()) return (long)ParamAt(position);
    const std::vector<long>& frame = t_CallbackFrames.back();
    return position >= 1 && position <= (int)frame.size() ? frame[(size_t)position - 1] : 0;
}

void PushVar(int& variable) { Calls().intVars.push_back(variable); }
void PushVar(long& variable) {
    p_NoteOpenBlocks();
    Calls().longVars.push_back(variable);
}
void PushVar(double& variable) { Calls().doubleVars.push_back(variable); }
void PushVar(p_string& variable) { Calls().stringVars.push_back(variable); }
void PushVar(p_ptr& variable) { Calls().pointerVars.push_back(variable); }
void PopVar(int& variable) { variable = PopFrom(Calls().intVars); }
void PopVar(long& variable) { variable = PopFrom(Calls().longVars); }
void PopVar(double& variable) { variable = PopFrom(Calls().doubleVars); }
void PopVar(p_string& variable) { variable = PopFrom(Calls().stringVars); }
void PopVar(p_ptr& variable) { variable = PopFrom(Calls().pointerVars); }

// A local array hides the global one of its name: the global is kept here
// until the procedure ends.
void PushArray(p_array& array, bool flag) {
    (void)flag;
    Calls().arrays.push_back(array);
    array = NULL;
}

void PopArray(p_array* array) { PopArray(array, true); }

void PopArray(p_array* array, bool freeArray) {
    std::vector<p_array>& arrays = Calls().arrays;
    if (arrays.empty()) p_RuntimeError("PopArray", "Der Feldstapel ist leer");
    if (freeArray) FreeArray(*array);
    *array = arrays.back();
    arrays.pop_back();
}

// PTYPE$: the type letter of the running procedure's parameter at position,
// "%" for a whole number, "!" a float, "$" a string, "#" memory; "" where
// the call passed none
p_string ParamType(long position) {
    const p_variant* value = Passed(position);
    if (!value) return p_string();
    switch (value->Type()) {
    case QRVTX_VARIANT_INT: return p_string("%");
    case QRVTX_VARIANT_FLOAT: return p_string("!");
    case QRVTX_VARIANT_STRING: return p_string("$");
    default: return p_string("#");
    }
}
