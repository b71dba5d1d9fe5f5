// Procedure calls: each argument arrives as a pointer to a value in the
// caller's full expression (PV and its kin); BuildStack moves the n values
// into the next frame of this thread's parameter stack, RestoreStack drops
// the frame. The arguments are thus never matched by their order of
// evaluation, which C++ leaves open, and a call inside an argument list
// builds its own frame. Frames keep their room: a call allocates nothing
// once its depth has been reached before.
#include "pbase.h"
#include "parray.h"
#include "pstring.h"
#include "runtime_internal.h"
#include "thread_value.h"

#include <stdint.h>
#include <memory>
#include <vector>

namespace {
// Its parameters are params[0, count); the vector of each depth stays, so
// a reference to a parameter stays valid while deeper calls come and go
struct Frame {
    std::vector<p_variant> params;
    // params.size(), kept as a count: the vector's divides by the size of a value
    int room = 0;
    int count = 0;
    // Whether a parameter is a string, whose bytes RestoreStack lets go of
    bool texts = false;
    // The loops and blocks open at the call: a RETURN from inside the
    // procedure's own skips their ends, so RestoreStack cuts back to these
    // and gives the caller its loop counter again
    p_block_depths blocks = {0, 0};
    size_t whiles = 0;
    long loop = 0;
};

// What the procedures running on one thread share; result, depth and the
// running frame's params and count are the registers generated code reads
struct CallState : p_call_registers {
    CallState() : p_call_registers{p_variant(), nullptr, 0, 0} {}
    std::vector<Frame> frames;
    // frames.size()
    int frameCount = 0;
    // frames[depth - 1], the running procedure's frame, NULL at depth 0
    Frame* top = nullptr;
    std::vector<int> intVars;
    std::vector<long> longVars;
    std::vector<double> doubleVars;
    std::vector<p_string> stringVars;
    std::vector<p_ptr> pointerVars;
    std::vector<p_array> arrays;
};

// The thread value is the registers' address
void FreeCallState(void* state) { delete static_cast<CallState*>((p_call_registers*)state); }

// This thread's state, made at its first call
inline CallState& Calls() { return *static_cast<CallState*>(p_CallRegisters()); }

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
int g_nPCount = 0;
int g_nParCount = 0;

p_variant* p_Param(p_param_position, const p_string& value, p_param_slot&& slot) {
    slot.value = p_variant(value);
    return slot.Address();
}

p_variant* p_Param(p_param_position, p_string&& value, p_param_slot&& slot) {
    slot.value = p_variant(static_cast<p_string&&>(value));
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
    Frame* frame = calls.top;
    if (!frame || index < 0 || index > frame->count)
        p_RuntimeError("Parameter", "Parameternummer außerhalb des Bereichs");
    return frame->params[(size_t)index - 1];
}

namespace {
// Room for n parameters at a depth not reached before, or for more of them
// than it had: out of the way of every other call
[[gnu::noinline]] void Grow(CallState& calls, int n) {
    if (calls.depth == calls.frameCount) {
        calls.frames.emplace_back();
        ++calls.frameCount;
    }
    Frame& frame = calls.frames.data()[calls.depth];
    if (frame.room < n) {
        frame.params.resize((size_t)n);
        frame.room = n;
    }
}

[[gnu::noinline]] void MoveText(p_variant& param, p_variant& text) { param = static_cast<p_variant&&>(text); }
}  // namespace

void p_BuildStack(int n, va_list arguments) {
    CallState& calls = Calls();
    if (n < 0) n = 0;
    if (calls.depth == calls.frameCount || calls.frames.data()[calls.depth].room < n) Grow(calls, n);
    Frame& frame = calls.frames.data()[calls.depth];
    // The room of a frame gone holds no text (RestoreStack), so a number
    // moves in with two stores
    p_variant* params = frame.params.data();
    bool texts = false;
    for (int i = 0; i < n; ++i) {
        p_variant* argument = va_arg(arguments, p_variant*);
        if (!argument) {
            params[i] = p_variant();
        } else if (argument->Type() == QRVTX_VARIANT_STRING) {
            MoveText(params[i], *argument);
            texts = true;
        } else {
            params[i] = static_cast<p_variant&&>(*argument);
        }
    }
    frame.count = n;
    frame.texts = texts;
    frame.blocks = p_OpenBlocks;
    frame.whiles = calls.longVars.size();
    frame.loop = g_lLoop;
    ++calls.depth;
    calls.top = &frame;
    calls.params = params;
    calls.count = n;
    g_nPCount = n;
    g_nParCount = n;
}

void RestoreStack() {
    CallState& calls = Calls();
    Frame* frame = calls.top;
    int count = 0;
    if (frame) {
        // Strings let go of their bytes now, as when the frame was freed
        if (frame->texts)
            for (int i = 0; i < frame->count; ++i)
                if (frame->params[(size_t)i].Type() == QRVTX_VARIANT_STRING) frame->params[(size_t)i] = p_variant();
        frame->count = 0;
        frame->texts = false;
        if (p_OpenBlocks.whileLoops > frame->blocks.whileLoops || p_OpenBlocks.selects > frame->blocks.selects ||
            calls.longVars.size() > frame->whiles) {
            p_CutBlocks(frame->blocks);
            calls.longVars.resize(frame->whiles);
            g_lLoop = frame->loop;
        }
        frame = --calls.depth > 0 ? frame - 1 : nullptr;
        calls.top = frame;
        if (frame) count = frame->count;
        calls.params = frame ? frame->params.data() : nullptr;
        calls.count = count;
    }
    g_nPCount = count;
    g_nParCount = count;
}

void PushParam(const p_string& result) { Calls().result = p_variant(result); }

void PushParam(p_string&& result) { Calls().result = p_variant(static_cast<p_string&&>(result)); }

void PushParam(p_array* array, int typeCode) {
    (void)typeCode;
    Calls().result = p_variant(p_ptr((void*)(array ? *array : NULL)));
}

// Not "0": a string parameter the call left out is empty
p_string StringParam(int position) {
    const p_variant* value = Passed(position);
    return value ? (p_string)*value : p_string();
}
p_ptr PointerParam(int position) { return (p_ptr)ParamAt(position); }

p_array ArrayParam(int position) {
    const p_variant& value = ParamAt(position);
    if (value.Type() != QRVTX_VARIANT_POINTER)
        p_RuntimeError("Parameters", "Als Feld erwarteter Parameter ist kein Feld");
    return (p_array)((p_ptr)value).Address();
}

// The arguments of the callbacks running now on this thread, innermost last
static thread_local std::vector<std::vector<long>> t_CallbackFrames;

void p_PushCallbackFrame(const long* arguments, int count) {
    t_CallbackFrames.push_back(std::vector<long>(arguments, arguments + count));
}

void p_PopCallbackFrame() {
    if (!t_CallbackFrames.empty()) t_CallbackFrames.pop_back();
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
void PushVar(long& variable) { Calls().longVars.push_back(variable); }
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
