// Arrays of generated programs: element access, whole-array assignment and
// the arrays passed to and saved by procedures.
#ifndef QRVTX_PARRAY_H
#define QRVTX_PARRAY_H

#include "pbase.h"

// The storage behind a p_array. elem() gives the address of an element for
// reading, elem_set() for writing (a dynamic array grows to take it); the
// caller casts it to the element type: (*(int*)nA->elem(i)).
class p_array_data {
public:
    void* elem(long i);
    void* elem(long i, long j);
    void* elem(long i, long j, long k);
    void* elem(long i, long j, long k, long l);
    void* elem_set(long i);
    void* elem_set(long i, long j);
    void* elem_set(long i, long j, long k);
    void* elem_set(long i, long j, long k, long l);
    long Size() const;
};

// Whole-array assignment: "a[] = b[]" copies, "a[] = value" fills; the
// types are the element type codes (1 integer or long, 2 floating point,
// 3 string)
void AssignArray(p_array target, int targetType, p_array source, int sourceType = 0);
void AssignArray(p_array target, int targetType, const p_variant& value);
void AssignArray(p_array target, int targetType, const p_string& value);

// "a[] = f(&index)": every element gets the expression, with i the index
#define ArrayLoop(array, type, expression) \
    for (long i = 0, qrvtx_size = (array)->Size(); i < qrvtx_size; ++i) \
        (*(type*)(array)->elem_set(i)) = (expression)

// Arrays as procedure parameters and locals saved around a procedure
p_array ArrayParam(int position);
void PushArray(p_array& array, bool flag = true);
void PopArray(p_array* array);
void FreeArray(p_array& array, bool flag = true);

// The lists the list functions fill, by element type
extern p_array g_dList;
extern p_array g_sList;
extern p_array g_nList;
extern p_array g_lList;

#endif
