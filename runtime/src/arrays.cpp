// Arrays of generated programs. A declared array of size n holds the
// elements 0 to n in each dimension (DECLARE a%[10] has eleven), and an
// index outside them is a run-time error naming the array access; a dynamic array (DECLARE a%[])
// grows when an element past its end is written and reads as 0 or "" there.
// Elements live in a deque, so growing never moves an element whose address
// an expression still holds.
#include "parray.h"
#include "pbase.h"
#include "runtime_internal.h"

#include <deque>
#include <stdio.h>

namespace {
enum ElementKind { KIND_INT, KIND_LONG, KIND_FLOAT, KIND_STRING, KIND_POINTER };

struct ArrayStorage : p_array_data {
    ElementKind kind;
    bool dynamic;
    int dimensions;
    long extent[4];
    std::deque<int> ints;
    std::deque<long> longs;
    std::deque<double> floats;
    std::deque<p_string> strings;
    std::deque<p_ptr> pointers;
    // The value every element starts with, and a spare one that reads past
    // a dynamic array's end point to
    p_variant initial;
};

ArrayStorage* Storage(p_array_data* array) { return static_cast<ArrayStorage*>(array); }

long Count(const ArrayStorage* a) {
    switch (a->kind) {
    case KIND_INT: return (long)a->ints.size();
    case KIND_LONG: return (long)a->longs.size();
    case KIND_FLOAT: return (long)a->floats.size();
    case KIND_STRING: return (long)a->strings.size();
    default: return (long)a->pointers.size();
    }
}

void Resize(ArrayStorage* a, long count) {
    switch (a->kind) {
    case KIND_INT: a->ints.resize((size_t)count, (int)a->initial); break;
    case KIND_LONG: a->longs.resize((size_t)count, (long)a->initial); break;
    case KIND_FLOAT: a->floats.resize((size_t)count, a->initial.Double()); break;
    case KIND_STRING: a->strings.resize((size_t)count, (p_string)a->initial); break;
    default: a->pointers.resize((size_t)count, p_ptr((long)a->initial)); break;
    }
}

void* At(ArrayStorage* a, long index) {
    switch (a->kind) {
    case KIND_INT: return &a->ints[(size_t)index];
    case KIND_LONG: return &a->longs[(size_t)index];
    case KIND_FLOAT: return &a->floats[(size_t)index];
    case KIND_STRING: return &a->strings[(size_t)index];
    default: return &a->pointers[(size_t)index];
    }
}

[[noreturn]] void OutOfRange(long index, long extent) {
    char text[160];
    snprintf(text, sizeof text, "Feldindex %ld außerhalb des Bereichs (0 bis %ld)", index, extent - 1);
    p_RuntimeError("Feldzugriff", text);
}

void CheckArray(p_array_data* array) {
    if (!array) p_RuntimeError("Feldzugriff", "Das Feld ist nicht deklariert");
}

// The element number of an index tuple; a dynamic array has one dimension
long Flatten(ArrayStorage* a, int count, const long* index) {
    if (count != a->dimensions && !(a->dynamic && count == 1))
        p_RuntimeError("Feldzugriff", "Falsche Anzahl von Indizes");
    long flat = 0;
    for (int d = 0; d < count; ++d) {
        if (index[d] < 0 || (!a->dynamic && index[d] >= a->extent[d])) OutOfRange(index[d], a->extent[d]);
        flat = flat * a->extent[d] + index[d];
    }
    return flat;
}

void* Read(p_array_data* array, int count, const long* index) {
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    long flat = Flatten(a, count, index);
    if (flat >= Count(a)) {
        // Past a dynamic array's end: a fresh copy of the initial value, so
        // a read gives 0 or "" and nothing the array holds can be hit.
        static thread_local ArrayStorage spare;
        spare.kind = a->kind;
        spare.initial = a->initial;
        spare.ints.clear();
        spare.longs.clear();
        spare.floats.clear();
        spare.strings.clear();
        spare.pointers.clear();
        Resize(&spare, 1);
        return At(&spare, 0);
    }
    return At(a, flat);
}

void* Write(p_array_data* array, int count, const long* index) {
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    long flat = Flatten(a, count, index);
    if (flat >= Count(a)) {
        if (flat >= 0x10000000L) p_RuntimeError("Feldzugriff", "Das dynamische Feld würde zu groß");
        Resize(a, flat + 1);
        a->extent[0] = flat + 1;
    }
    return At(a, flat);
}

p_array Make(ElementKind kind, const p_variant& value, long d1, long d2, long d3, long d4) {
    ArrayStorage* a = new ArrayStorage;
    a->kind = kind;
    a->initial = value;
    a->dynamic = d1 < 0;
    long dims[4] = {d1, d2, d3, d4};
    a->dimensions = 0;
    long long total = 1;
    for (int d = 0; d < 4 && dims[d] >= 0; ++d) {
        a->extent[d] = dims[d] < 0x10000000L ? dims[d] + 1 : 0x10000000L;
        total *= a->extent[d];
        if (total > 0x10000000L || dims[d] >= 0x10000000L) {
            delete a;
            p_RuntimeError("Declare", "Das Feld ist zu groß");
        }
        a->dimensions = d + 1;
    }
    if (a->dynamic) {
        a->dimensions = 1;
        a->extent[0] = 0;
        total = 0;
    }
    Resize(a, (long)total);
    return a;
}
}  // namespace

void* p_array_data::elem(long i) { return Read(this, 1, &i); }
void* p_array_data::elem(long i, long j) {
    long x[] = {i, j};
    return Read(this, 2, x);
}
void* p_array_data::elem(long i, long j, long k) {
    long x[] = {i, j, k};
    return Read(this, 3, x);
}
void* p_array_data::elem(long i, long j, long k, long l) {
    long x[] = {i, j, k, l};
    return Read(this, 4, x);
}
void* p_array_data::elem_set(long i) { return Write(this, 1, &i); }
void* p_array_data::elem_set(long i, long j) {
    long x[] = {i, j};
    return Write(this, 2, x);
}
void* p_array_data::elem_set(long i, long j, long k) {
    long x[] = {i, j, k};
    return Write(this, 3, x);
}
void* p_array_data::elem_set(long i, long j, long k, long l) {
    long x[] = {i, j, k, l};
    return Write(this, 4, x);
}

long p_array_data::Size() const { return Count(static_cast<const ArrayStorage*>(this)); }

// SIZEOF of a whole array: the number of its elements, so that a program
// runs through it with "whileloop 0, sizeof(a[]) - 1"
long SizeOf(p_array array) {
    CheckArray(array);
    return Count(Storage(array));
}

// SETSIZE: a one-dimensional or dynamic array gets size elements; new ones
// hold the initial value, the ones past size are gone
void ResizeArray(p_array array, long size) {
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    if (a->dimensions > 1) p_RuntimeError("SetSize", "Nur eindimensionale Felder ändern ihre Größe");
    if (size < 0 || size >= 0x10000000L) p_RuntimeError("SetSize", "Ungültige Feldgröße");
    Resize(a, size);
    a->extent[0] = size;
}

p_array IntArray(long value, long d1, long d2, long d3, long d4) {
    return Make(KIND_INT, p_variant(value), d1, d2, d3, d4);
}
p_array LongArray(long value, long d1, long d2, long d3, long d4) {
    return Make(KIND_LONG, p_variant(value), d1, d2, d3, d4);
}
p_array FloatArray(double value, long d1, long d2, long d3, long d4) {
    return Make(KIND_FLOAT, p_variant(value), d1, d2, d3, d4);
}
p_array StringArray(const p_string& value, long d1, long d2, long d3, long d4) {
    return Make(KIND_STRING, p_variant(value), d1, d2, d3, d4);
}
p_array PointerArray(long value, long d1, long d2, long d3, long d4) {
    return Make(KIND_POINTER, p_variant(value), d1, d2, d3, d4);
}
p_array DynamicIntArray(long value) { return IntArray(value); }
p_array DynamicLongArray(long value) { return LongArray(value); }
p_array DynamicFloatArray(double value) { return FloatArray(value); }
p_array DynamicStringArray(const p_string& value) { return StringArray(value); }
// The procedure's own arrays are made the same way; PushArray has kept the
// global one of the same name before.
p_array LocalIntArray(long value, long d1, long d2, long d3, long d4) { return IntArray(value, d1, d2, d3, d4); }
p_array LocalLongArray(long value, long d1, long d2, long d3, long d4) { return LongArray(value, d1, d2, d3, d4); }
p_array LocalFloatArray(double value, long d1, long d2, long d3, long d4) { return FloatArray(value, d1, d2, d3, d4); }
p_array LocalStringArray(const p_string& value, long d1, long d2, long d3, long d4) {
    return StringArray(value, d1, d2, d3, d4);
}
p_array LocalPointerArray(long value, long d1, long d2, long d3, long d4) {
    return PointerArray(value, d1, d2, d3, d4);
}
p_array LocalDynamicIntArray(long value) { return IntArray(value); }
p_array LocalDynamicLongArray(long value) { return LongArray(value); }
p_array LocalDynamicFloatArray(double value) { return FloatArray(value); }
p_array LocalDynamicStringArray(const p_string& value) { return StringArray(value); }

void FreeArray(p_array& array, bool flag) {
    (void)flag;
    delete Storage(array);
    array = NULL;
}

void ClearArray(p_array array) {
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    long count = Count(a);
    for (long i = 0; i < count; ++i) {
        switch (a->kind) {
        case KIND_INT: a->ints[(size_t)i] = 0; break;
        case KIND_LONG: a->longs[(size_t)i] = 0; break;
        case KIND_FLOAT: a->floats[(size_t)i] = 0; break;
        case KIND_STRING: a->strings[(size_t)i].empty(); break;
        default: a->pointers[(size_t)i] = p_ptr(); break;
        }
    }
}

static void SetElement(ArrayStorage* a, long i, const p_variant& value) {
    switch (a->kind) {
    case KIND_INT: a->ints[(size_t)i] = (int)value; break;
    case KIND_LONG: a->longs[(size_t)i] = (long)value; break;
    case KIND_FLOAT: a->floats[(size_t)i] = value.Double(); break;
    case KIND_STRING: a->strings[(size_t)i] = (p_string)value; break;
    default: a->pointers[(size_t)i] = (p_ptr)value; break;
    }
}

static p_variant GetElement(ArrayStorage* a, long i) {
    switch (a->kind) {
    case KIND_INT: return p_variant(a->ints[(size_t)i]);
    case KIND_LONG: return p_variant(a->longs[(size_t)i]);
    case KIND_FLOAT: return p_variant(a->floats[(size_t)i]);
    case KIND_STRING: return p_variant(a->strings[(size_t)i]);
    default: return p_variant(a->pointers[(size_t)i]);
    }
}

p_variant p_ArrayElement(p_array array, long index) {
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    if (index < 0 || index >= Count(a)) OutOfRange(index, Count(a));
    return GetElement(a, index);
}

void p_SetArrayElement(p_array array, long index, const p_variant& value) {
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    if (index < 0 || index >= Count(a)) OutOfRange(index, Count(a));
    SetElement(a, index, value);
}

// "a[] = b[]": element by element as far as both reach; a dynamic target
// takes the source's length
void AssignArray(p_array target, int targetType, p_array source, int sourceType) {
    (void)targetType;
    (void)sourceType;
    CheckArray(target);
    CheckArray(source);
    ArrayStorage* t = Storage(target);
    ArrayStorage* s = Storage(source);
    long count = Count(s);
    if (t->dynamic && Count(t) < count) {
        Resize(t, count);
        t->extent[0] = count;
    }
    if (Count(t) < count) count = Count(t);
    for (long i = 0; i < count; ++i) SetElement(t, i, GetElement(s, i));
}

void AssignArray(p_array target, int targetType, const p_variant& value) {
    (void)targetType;
    CheckArray(target);
    ArrayStorage* t = Storage(target);
    long count = Count(t);
    for (long i = 0; i < count; ++i) SetElement(t, i, value);
}

void AssignArray(p_array target, int targetType, const p_string& value) {
    AssignArray(target, targetType, p_variant(value));
}

double* g_dList = NULL;
p_string* g_sList = NULL;
int* g_nList = NULL;
long* g_lList = NULL;

// MAT a[] op b[] and MAT a[] op value: element by element, as far as both
// arrays reach; a string array only adds (appends). Integer elements keep
// their type: 7 / 2 gives 3 there, 3.5 in a float array.
static p_variant Operate(ArrayStorage* target, long i, p_matrix_operation operation, const p_variant& operand) {
    p_variant element = GetElement(target, i);
    if (target->kind == KIND_STRING) {
        if (operation != Add) p_RuntimeError("Mat", "Ein String-Feld kann nur addiert werden");
        return p_variant((p_string)element + (p_string)operand);
    }
    double a = element.Double(), b = operand.Double();
    if (target->kind == KIND_FLOAT) {
        if (operation == Divide && b == 0) p_RuntimeError("Mat", "Division durch 0");
        return p_variant(operation == Add        ? a + b
                         : operation == Subtract ? a - b
                         : operation == Multiply ? a * b
                                                 : a / b);
    }
    // Whole numbers wrap around as the machine's do, without overflow
    unsigned long x = (unsigned long)(long)element, y = (unsigned long)(long)operand;
    switch (operation) {
    case Add: return p_variant((long)(x + y));
    case Subtract: return p_variant((long)(x - y));
    case Multiply: return p_variant((long)(x * y));
    default:
        if (y == 0) p_RuntimeError("Mat", "Division durch 0");
        if ((long)y == -1) return p_variant((long)(0UL - x));
        return p_variant((long)element / (long)operand);
    }
}

void MatrixOperation(p_array target, int targetType, p_matrix_operation operation, p_array source) {
    (void)targetType;
    CheckArray(target);
    CheckArray(source);
    ArrayStorage* t = Storage(target);
    ArrayStorage* s = Storage(source);
    long count = Count(t) < Count(s) ? Count(t) : Count(s);
    for (long i = 0; i < count; ++i) SetElement(t, i, Operate(t, i, operation, GetElement(s, i)));
}

void MatrixOperation(p_array target, int targetType, p_matrix_operation operation, const p_variant& value) {
    (void)targetType;
    CheckArray(target);
    ArrayStorage* t = Storage(target);
    for (long i = 0, count = Count(t); i < count; ++i) SetElement(t, i, Operate(t, i, operation, value));
}
