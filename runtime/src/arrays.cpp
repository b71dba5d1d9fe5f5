// Arrays of generated programs. A declared array of size n holds the
// elements 0 to n in each dimension (DECLARE a%[10] has eleven), and an
// index outside them is a run-time error naming the array access; a dynamic
// array (DECLARE a%[]) grows when an element past its end is written and
// reads as 0 or "" there.
// The elements lie one after the other, so that parray.h finds one inline.
// A dynamic array grows into a new buffer of twice the room; the old one is
// kept (its strings as copies) until the array goes, so an element address
// an expression still holds stays readable while another part of the same
// expression makes the array grow.
#include "parray.h"
#include "pbase.h"
#include "runtime_internal.h"

#include <new>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace {
enum ElementKind { KIND_INT, KIND_LONG, KIND_FLOAT, KIND_STRING, KIND_POINTER };

const long MaxElements = 0x10000000L;

struct RetiredBuffer {
    char* elements;
    long count;
};

struct ArrayStorage : p_array_data {
    ElementKind kind;
    bool dynamic;
    // Elements the buffer has room for
    long capacity;
    // The value every element starts with
    p_variant initial;
    std::vector<RetiredBuffer> retired;
    // A read past a dynamic array's end gets this copy of the initial
    // value: the array's own, so that its distance from the elements holds
    // while they stay where they are (the array's generation)
    alignas(p_string) unsigned char spare[sizeof(p_string)];
};

ArrayStorage* Storage(p_array_data* array) { return static_cast<ArrayStorage*>(array); }

long Count(const ArrayStorage* a) { return (long)a->m_nCount; }

int SizeOfKind(ElementKind kind) {
    switch (kind) {
    case KIND_INT: return (int)sizeof(int);
    case KIND_LONG: return (int)sizeof(long);
    case KIND_FLOAT: return (int)sizeof(double);
    case KIND_STRING: return (int)sizeof(p_string);
    default: return (int)sizeof(p_ptr);
    }
}

char* At(ArrayStorage* a, long index) { return a->m_pElements + index * (long)a->m_nElementSize; }

// The distance of one address from another, negative where it lies below
// (so also in a 32-bit program, whose addresses are 32 bits wide)
long long Distance(const void* address, const void* from) {
    return (long long)(intptr_t)((uintptr_t)address - (uintptr_t)from);
}

// The elements' distance from p_ElementOrigin, where the inline paths of
// parray.h find them
long long OffsetOf(const void* address) { return Distance(address, p_ElementOrigin); }

void PlaceElements(ArrayStorage* a, char* buffer) {
    a->m_pElements = buffer;
    a->m_nElementOffset = OffsetOf(buffer);
    a->m_nGrowingOffset = a->m_nElementOffset;
}

// An element made with the initial value
void Construct(ArrayStorage* a, void* e) {
    switch (a->kind) {
    case KIND_INT: *(int*)e = (int)a->initial; break;
    case KIND_LONG: *(long*)e = (long)a->initial; break;
    case KIND_FLOAT: *(double*)e = a->initial.Double(); break;
    case KIND_STRING: new (e) p_string((p_string)a->initial); break;
    default: new (e) p_ptr((long)a->initial); break;
    }
}

// Elements from up to to of the buffer get the initial value
void Fill(ArrayStorage* a, long from, long to) {
    for (long i = from; i < to; ++i) Construct(a, At(a, i));
}

void DestroyStrings(ElementKind kind, char* elements, long from, long to) {
    if (kind != KIND_STRING) return;
    for (long i = from; i < to; ++i) ((p_string*)elements)[i].~p_string();
}

char* NewBuffer(long count, int elementSize) {
    char* buffer = (char*)malloc((size_t)(count > 0 ? count : 1) * (size_t)elementSize);
    if (!buffer) p_RuntimeError("Feldzugriff", "Nicht genug Speicher");
    return buffer;
}

// Room for count elements; the buffer given up stays until the array goes
void Reserve(ArrayStorage* a, long count, bool geometric) {
    if (count <= a->capacity) return;
    long room = count;
    if (geometric) {
        room = a->capacity < MaxElements / 2 ? 2 * a->capacity : MaxElements;
        if (room < count) room = count;
        if (room < 16) room = 16;
    }
    char* buffer = NewBuffer(room, a->m_nElementSize);
    if (a->kind == KIND_STRING) {
        for (long i = 0; i < a->m_nCount; ++i)
            new (buffer + i * (long)a->m_nElementSize) p_string(*(p_string*)At(a, i));
    } else if (a->m_nCount > 0) {
        memcpy(buffer, a->m_pElements, (size_t)a->m_nCount * (size_t)a->m_nElementSize);
    }
    a->retired.push_back(RetiredBuffer{a->m_pElements, Count(a)});
    PlaceElements(a, buffer);
    a->capacity = room;
}

// The limits the inline paths of parray.h compare an index with, kept with
// the count and the dimensions; a slot of a size other than the elements'
// gets none. The generation moves on: the elements' place or count changed.
void SetLimits(ArrayStorage* a) {
    const long long oneIndexLimit = a->m_nDimensions == 1 ? a->m_nCount : 0;
    const long long twoIndexRows = a->m_nDimensions == 2 ? a->m_nExtent[0] : 0;
    a->m_nColumns = a->m_nDimensions == 2 ? a->m_nExtent[1] : 0;
    const long long slotSizes[QRVTX_SLOTS] = {4, 8, (long long)sizeof(p_string)};
    for (int slot = 0; slot < QRVTX_SLOTS; ++slot) {
        const bool fits = slotSizes[slot] == a->m_nElementSize;
        a->m_nOneIndexLimitOf[slot] = fits && !a->dynamic ? oneIndexLimit : 0;
        a->m_nGrowingLimitOf[slot] = fits && a->dynamic ? oneIndexLimit : 0;
        a->m_nTwoIndexRowsOf[slot] = fits ? twoIndexRows : 0;
    }
    ++a->m_nGeneration;
}

void Resize(ArrayStorage* a, long count, bool geometric = false) {
    if (count < a->m_nCount) {
        DestroyStrings(a->kind, a->m_pElements, count, a->m_nCount);
    } else {
        Reserve(a, count, geometric);
        Fill(a, a->m_nCount, count);
    }
    a->m_nCount = count;
    SetLimits(a);
}

void FreeStorage(ArrayStorage* a) {
    DestroyStrings(a->kind, (char*)a->spare, 0, 1);
    DestroyStrings(a->kind, a->m_pElements, 0, a->m_nCount);
    free(a->m_pElements);
    for (const RetiredBuffer& r : a->retired) {
        DestroyStrings(a->kind, r.elements, 0, r.count);
        free(r.elements);
    }
    delete a;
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
    if (count != a->m_nDimensions) p_RuntimeError("Feldzugriff", "Falsche Anzahl von Indizes");
    long flat = 0;
    for (int d = 0; d < count; ++d) {
        if (index[d] < 0 || (!a->dynamic && index[d] >= a->m_nExtent[d])) OutOfRange(index[d], a->m_nExtent[d]);
        flat = flat * a->m_nExtent[d] + index[d];
    }
    return flat;
}

// Past a dynamic array's end: the array's spare, made with the initial
// value again, so a read gives 0 or "" and nothing the array holds can be hit
void* Spare(ArrayStorage* a) {
    DestroyStrings(a->kind, (char*)a->spare, 0, 1);
    Construct(a, a->spare);
    return a->spare;
}

p_array Make(ElementKind kind, const p_variant& value, long d1, long d2, long d3, long d4) {
    ArrayStorage* a = new ArrayStorage;
    a->kind = kind;
    a->initial = value;
    a->m_nGeneration = 0;
    a->dynamic = d1 < 0;
    a->m_nElementSize = SizeOfKind(kind);
    PlaceElements(a, NULL);
    a->m_nCount = 0;
    a->capacity = 0;
    long dims[4] = {d1, d2, d3, d4};
    a->m_nDimensions = 0;
    long long total = 1;
    for (int d = 0; d < 4 && dims[d] >= 0; ++d) {
        a->m_nExtent[d] = dims[d] < MaxElements ? dims[d] + 1 : MaxElements;
        total *= a->m_nExtent[d];
        if (total > MaxElements || dims[d] >= MaxElements) {
            delete a;
            p_RuntimeError("Declare", "Das Feld ist zu groß");
        }
        a->m_nDimensions = d + 1;
    }
    if (a->dynamic) {
        a->m_nDimensions = 1;
        a->m_nExtent[0] = 0;
        total = 0;
    }
    PlaceElements(a, NewBuffer((long)total, a->m_nElementSize));
    a->capacity = (long)total;
    // Also sets the limits
    Resize(a, (long)total);
    Construct(a, a->spare);
    return a;
}
}  // namespace

// No elements and no dimensions: every inline access falls through to the
// checked one
p_array_data p_UndeclaredArray = {};
// Any fixed address will do: an element's address is this plus its offset
char* QRVTX_OWN_MEMORY p_ElementOrigin = (char*)&p_UndeclaredArray;

void* p_ArrayElementToRead(p_array_data* array, int count, const long* index) {
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    long flat = Flatten(a, count, index);
    return flat < Count(a) ? At(a, flat) : Spare(a);
}

long long p_ArrayElementOffsetOfOtherSize(p_array_data* array, long long i, long long j) {
    // Every index came from a long of the program
    long x[] = {(long)i, (long)j};
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    // Two indices inside a declared array: an element it has
    return OffsetOf(At(a, Flatten(a, 2, x)));
}

long long p_ArrayElementToReadAt(p_array_data* array, long i, long long generation) {
    (void)generation;
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    const long flat = Flatten(a, 1, &i);
    const char* e = flat < Count(a) ? At(a, flat) : (const char*)Spare(a);
    return OffsetOf(e);
}

const p_array_data* p_ArrayElementToWriteAt(p_array_data* array, long i, long long generation) {
    (void)generation;
    p_ArrayElementToWrite(array, 1, &i);
    return array;
}

void* p_ArrayElementToWrite(p_array_data* array, int count, const long* index) {
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    long flat = Flatten(a, count, index);
    if (flat < Count(a)) return At(a, flat);
    if (flat >= MaxElements) p_RuntimeError("Feldzugriff", "Das dynamische Feld würde zu groß");
    Resize(a, flat + 1, true);
    a->m_nExtent[0] = flat + 1;
    return At(a, flat);
}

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
    if (a->m_nDimensions > 1) p_RuntimeError("SetSize", "Nur eindimensionale Felder ändern ihre Größe");
    if (size < 0 || size >= 0x10000000L) p_RuntimeError("SetSize", "Ungültige Feldgröße");
    Resize(a, size);
    a->m_nExtent[0] = size;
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
    if (array) FreeStorage(Storage(array));
    array = NULL;
}

void ClearArray(p_array array) {
    CheckArray(array);
    ArrayStorage* a = Storage(array);
    long count = Count(a);
    for (long i = 0; i < count; ++i) {
        char* e = At(a, i);
        switch (a->kind) {
        case KIND_INT: *(int*)e = 0; break;
        case KIND_LONG: *(long*)e = 0; break;
        case KIND_FLOAT: *(double*)e = 0; break;
        case KIND_STRING: ((p_string*)e)->empty(); break;
        default: *(p_ptr*)e = p_ptr(); break;
        }
    }
}

static void SetElement(ArrayStorage* a, long i, const p_variant& value) {
    char* e = At(a, i);
    switch (a->kind) {
    case KIND_INT: *(int*)e = (int)value; break;
    case KIND_LONG: *(long*)e = (long)value; break;
    case KIND_FLOAT: *(double*)e = value.Double(); break;
    case KIND_STRING: *(p_string*)e = (p_string)value; break;
    default: *(p_ptr*)e = (p_ptr)value; break;
    }
}

static p_variant GetElement(ArrayStorage* a, long i) {
    char* e = At(a, i);
    switch (a->kind) {
    case KIND_INT: return p_variant(*(int*)e);
    case KIND_LONG: return p_variant(*(long*)e);
    case KIND_FLOAT: return p_variant(*(double*)e);
    case KIND_STRING: return p_variant(*(p_string*)e);
    default: return p_variant(*(p_ptr*)e);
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
        t->m_nExtent[0] = count;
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
