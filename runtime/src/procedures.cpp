// Procedure calls: each argument arrives as a heap p_variant that p_Param
// made (PV and its kin); BuildStack copies the n values into a new frame of
// the parameter stack and frees them, RestoreStack drops the frame. The
// arguments are thus never matched by their order of evaluation, which C++
// leaves open, and a call inside an argument list builds its own frame.
#include "pbase.h"
#include "parray.h"
#include "pstring.h"
#include "runtime_internal.h"

#include <stdint.h>
#include <memory>
#include <vector>

namespace {
struct Frame {
    std::vector<p_variant> params;
};
std::vector<Frame> s_Frames;
p_variant s_Result;

std::vector<int> s_IntVars;
std::vector<long> s_LongVars;
std::vector<double> s_DoubleVars;
std::vector<p_string> s_StringVars;
std::vector<p_ptr> s_PointerVars;
std::vector<p_array> s_Arrays;

// The parameter at position (from 1) of the running procedure; a position
// the call did not pass reads as 0 or "", as PARAMETERS leaves it.
const p_variant& ParamAt(int position) {
    static const p_variant none;
    if (s_Frames.empty() || position < 1 || position > (int)s_Frames.back().params.size()) return none;
    return s_Frames.back().params[(size_t)position - 1];
}

template <class T>
T PopFrom(std::vector<T>& stack) {
    if (stack.empty()) p_RuntimeError("PopVar", "Der Variablenstapel ist leer");
    T value = stack.back();
    stack.pop_back();
    return value;
}
}  // namespace

p_param_stack g_ParamStack;
p_param_stack g_MainParamStack;
// std::addressof: parray.h gives strings an address-of of their own
p_variant* g_pResult = std::addressof(s_Result);
int g_nPCount = 0;
int g_nParCount = 0;

p_variant* p_Param(p_param_position position, const p_variant& value) {
    (void)position;
    return new p_variant(value);
}

p_variant* p_Param(p_param_position position, const p_string& value) {
    (void)position;
    return new p_variant(value);
}

p_variant* p_PointerParam(p_param_position position, p_ptr& variable) {
    (void)position;
    return new p_variant(variable);
}

p_variant* p_ArrayParam(p_param_position position, p_array array, int typeCode) {
    (void)position;
    (void)typeCode;
    return new p_variant(p_ptr((void*)array));
}

// Index 0 is the result of the last procedure, 1 and up the parameters of
// the running one.
p_variant& p_param_stack::operator[](long index) {
    if (index == 0) return s_Result;
    if (s_Frames.empty() || index < 0 || index > (long)s_Frames.back().params.size())
        p_RuntimeError("Parameter", "Parameternummer außerhalb des Bereichs");
    return s_Frames.back().params[(size_t)index - 1];
}

void p_BuildStack(int n, va_list arguments) {
    Frame frame;
    if (n > 0) frame.params.reserve((size_t)n);
    for (int i = 0; i < n; ++i) {
        p_variant* argument = va_arg(arguments, p_variant*);
        if (argument) {
            frame.params.push_back(*argument);
            delete argument;
        } else {
            frame.params.push_back(p_variant());
        }
    }
    s_Frames.push_back(frame);
    g_nPCount = n;
    g_nParCount = n;
}

void RestoreStack() {
    if (!s_Frames.empty()) s_Frames.pop_back();
    g_nPCount = s_Frames.empty() ? 0 : (int)s_Frames.back().params.size();
    g_nParCount = g_nPCount;
}

void PushParam(const p_variant& result) { s_Result = result; }

void PushParam(const p_string& result) { s_Result = p_variant(result); }

void PushParam(p_array* array, int typeCode) {
    (void)typeCode;
    s_Result = p_variant(p_ptr((void*)(array ? *array : NULL)));
}

int IntParam(int position) { return (int)ParamAt(position); }
long LongParam(int position) { return (long)ParamAt(position); }
double DoubleParam(int position) { return ParamAt(position).Double(); }
p_string StringParam(int position) { return (p_string)ParamAt(position); }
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

void PushVar(int& variable) { s_IntVars.push_back(variable); }
void PushVar(long& variable) { s_LongVars.push_back(variable); }
void PushVar(double& variable) { s_DoubleVars.push_back(variable); }
void PushVar(p_string& variable) { s_StringVars.push_back(variable); }
void PushVar(p_ptr& variable) { s_PointerVars.push_back(variable); }
void PopVar(int& variable) { variable = PopFrom(s_IntVars); }
void PopVar(long& variable) { variable = PopFrom(s_LongVars); }
void PopVar(double& variable) { variable = PopFrom(s_DoubleVars); }
void PopVar(p_string& variable) { variable = PopFrom(s_StringVars); }
void PopVar(p_ptr& variable) { variable = PopFrom(s_PointerVars); }

// A local array hides the global one of its name: the global is kept here
// until the procedure ends.
void PushArray(p_array& array, bool flag) {
    (void)flag;
    s_Arrays.push_back(array);
    array = NULL;
}

void PopArray(p_array* array) { PopArray(array, true); }

void PopArray(p_array* array, bool freeArray) {
    if (s_Arrays.empty()) p_RuntimeError("PopArray", "Der Feldstapel ist leer");
    if (freeArray) FreeArray(*array);
    *array = s_Arrays.back();
    s_Arrays.pop_back();
}

// PTYPE$: the type letter of the running procedure's parameter at position,
// "%" for a whole number, "!" a float, "$" a string, "#" memory; "" where
// the call passed none
p_string ParamType(long position) {
    if (s_Frames.empty() || position < 1 || position > (long)s_Frames.back().params.size()) return p_string();
    switch (s_Frames.back().params[(size_t)position - 1].Type()) {
    case QRVTX_VARIANT_INT: return p_string("%");
    case QRVTX_VARIANT_FLOAT: return p_string("!");
    case QRVTX_VARIANT_STRING: return p_string("$");
    default: return p_string("#");
    }
}
