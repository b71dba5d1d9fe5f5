// Structures and classes of generated programs. The class data the
// generated file carries ("/shape;n1,n2,s3+20,l0;point;n5,n6;") is parsed
// once at start into a table of types: each member number with its byte
// offset, size and kind, laid out with the sizes the translator uses for
// its fixed offsets (integer 2, long 4, float 8, string n+1, memory n,
// method slot 4, an embedded structure or base class its own size), so that
// the "I" accessors and the by-number ones meet the same bytes. Objects are
// memory blocks that know their class (memory.cpp), which the by-number
// accessors and method calls read.
#include "pobject.h"
#include "parray.h"
#include "pbase.h"
#include "runtime_internal.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

p_ptr g_This;

namespace {
struct Member {
    int number;
    long offset;
    long size;
};
struct ClassType {
    bool isClass;
    int base;  // the base class, -1 for none
    long size;
    std::vector<Member> members;
    std::string name;  // as the class data writes it
};
std::vector<ClassType> s_Classes;

long ParseNumber(const std::string& text, size_t from, int radix) { return strtol(text.c_str() + from, NULL, radix); }

// Adds one item of a type's member list; an embedded type brings its
// members along at their offsets plus where it begins.
void AddItem(ClassType& type, std::string item, bool first) {
    while (!item.empty() && (item[0] == '-' || item[0] == '+' || item[0] == '#')) item.erase(0, 1);
    if (item.empty()) return;
    char code = item[0];
    if (code >= '0' && code <= '9') {
        int number = (int)ParseNumber(item, 0, 10);
        if (number < 0 || number >= (int)s_Classes.size()) return;
        const ClassType& embedded = s_Classes[(size_t)number];
        if (first && type.isClass && embedded.isClass) type.base = number;
        for (const Member& m : embedded.members) type.members.push_back(Member{m.number, type.size + m.offset, m.size});
        type.size += embedded.size;
        return;
    }
    long size = 0;
    size_t plus = item.find('+');
    bool sized = plus != std::string::npos;
    int number = (int)ParseNumber(item, 1, 16);
    switch (code) {
    case 'n': size = 2; break;
    case 'l': size = 4; break;
    case 'd': size = 8; break;
    case 's': size = sized ? ParseNumber(item, plus + 1, 10) + 1 : 1; break;
    case 'p': size = sized ? ParseNumber(item, plus + 1, 10) : 0; break;
    case 'o': size = 0; break;
    default: return;  // a method name: no bytes in the object
    }
    if (number > 0) type.members.push_back(Member{number, type.size, size});
    type.size += size;
}

const Member* FindMember(int classNumber, int number) {
    if (classNumber >= 0 && classNumber < (int)s_Classes.size())
        for (const Member& m : s_Classes[(size_t)classNumber].members)
            if (m.number == number) return &m;
    return NULL;
}

// The class of an object, or -1 for memory that is no object
int ClassOf(const p_ptr& object, const char* function) {
    if (!object.Address()) p_RuntimeError(function, "Das Objekt ist nicht reserviert (Adresse 0)");
    const p_block_bounds* block = p_BlockAt(object.Address());
    if (!block || block->start != (uintptr_t)object.Address()) return -1;
    return block->classNumber;
}

// The member of an object by number: in its own class, else in any type
// that has that member (a structure reached through a plain pointer)
const Member& MemberOf(const p_ptr& object, int number, const char* function) {
    const Member* m = FindMember(ClassOf(object, function), number);
    for (size_t c = 0; !m && c < s_Classes.size(); ++c) m = FindMember((int)c, number);
    if (!m) p_RuntimeError(function, "Unbekanntes Element der Struktur");
    return *m;
}

unsigned char* MemberBytes(const p_ptr& object, long offset, long size, const char* function) {
    if (!object.Address()) p_RuntimeError(function, "Das Objekt ist nicht reserviert (Adresse 0)");
    unsigned char* at = (unsigned char*)object.Address() + offset;
    p_CheckAccessFrom(object.Address(), at, size, function);
    return at;
}
}  // namespace

void p_ParseClassData(const char* classData, int classCount) {
    s_Classes.clear();
    // The dispatch stands for the classes it was made of, and what the call
    // sites found for the blocks there were
    g_MethodDispatch.table = NULL;
    ++g_nBlockGeneration;
    if (!classData) return;
    std::string data(classData);
    size_t at = 0;
    while (at < data.size() && (int)s_Classes.size() < classCount) {
        ClassType type{false, -1, 0, {}, std::string()};
        if (data[at] == '/') {
            type.isClass = true;
            ++at;
        }
        size_t nameEnd = data.find(';', at);
        if (nameEnd == std::string::npos) break;
        type.name = data.substr(at, nameEnd - at);
        size_t listEnd = data.find(';', nameEnd + 1);
        if (listEnd == std::string::npos) listEnd = data.size();
        std::string list = data.substr(nameEnd + 1, listEnd - nameEnd - 1);
        size_t from = 0;
        bool first = true;
        while (from <= list.size()) {
            size_t comma = list.find(',', from);
            if (comma == std::string::npos) comma = list.size();
            AddItem(type, list.substr(from, comma - from), first);
            first = false;
            from = comma + 1;
        }
        s_Classes.push_back(type);
        at = listEnd + 1;
    }
}

int p_ClassCount() { return (int)s_Classes.size(); }

int p_ClassSize(int classNumber) {
    if (classNumber < 0 || classNumber >= (int)s_Classes.size())
        p_RuntimeError("Dim", "Unbekannte Struktur oder Klasse");
    return (int)s_Classes[(size_t)classNumber].size;
}

p_word_member p_IntMember(const p_ptr& object, int member) {
    const Member& m = MemberOf(object, member, "Strukturelement");
    return p_word_member(MemberBytes(object, m.offset, 2, "Strukturelement"));
}
p_long_member p_LongMember(const p_ptr& object, int member) {
    const Member& m = MemberOf(object, member, "Strukturelement");
    return p_long_member(MemberBytes(object, m.offset, 4, "Strukturelement"));
}
p_float_member p_DoubleMember(const p_ptr& object, int member) {
    const Member& m = MemberOf(object, member, "Strukturelement");
    return p_float_member(MemberBytes(object, m.offset, 8, "Strukturelement"));
}
char* p_BytesMember(const p_ptr& object, int member) {
    const Member& m = MemberOf(object, member, "Strukturelement");
    return (char*)MemberBytes(object, m.offset, m.size, "Strukturelement");
}
void p_MemberOutsideBlock(const void* pointer, long offset, long size) {
    MemberBytes(p_ptr((void*)pointer), offset, size, "Strukturelement");
    // Not reached: the same check turned the access away there
    p_RuntimeError("Strukturelement", "Zugriff außerhalb des Speicherbereichs");
}

long p_MemberSize(const p_ptr& object, int member) { return MemberOf(object, member, "Strukturelement").size; }

p_ptr p_MemberAddress(const p_ptr& object, int member) { return p_ptr((void*)p_BytesMember(object, member)); }

p_ptr& p_Object(p_ptr& variable) { return variable; }
p_ptr& p_AssignObject(p_ptr& variable) { return variable; }
p_ptr p_VariableAddress(p_ptr& variable) { return p_ptr((void*)&variable); }

void DimObject(p_ptr& variable, int classNumber) {
    variable = p_ptr(p_AllocateBlock(p_ClassSize(classNumber), classNumber));
}

void p_DimObjectElements(p_array& array, int classNumber) {
    if (!array) p_RuntimeError("Dim", "Das Feld ist nicht deklariert");
    for (long i = 0, count = array->Size(); i < count; ++i) DimObject(*(p_ptr*)array->elem_set(i), classNumber);
}

void DisposeObject(p_ptr& variable) { Dispose(variable); }

namespace {
const int kMostArguments = 16;

// g_This for the time of a method, put back however the method ends
struct ThisScope {
    p_ptr outer;
    explicit ThisScope(const p_ptr& object) : outer(g_This) { g_This = object; }
    ~ThisScope() { g_This = outer; }
};

// The arguments of a call, each a value of PV() and its kin that lives
// until the call has returned
void TakeArguments(va_list list, int n, p_variant** arguments) {
    for (int i = 0; i < n && i < kMostArguments; ++i) arguments[i] = va_arg(list, p_variant*);
}

// The procedure run with object as its "this"; it reads only its n
// arguments, the rest are never looked at
p_variant RunOn(const p_ptr& object, p_proc procedure, int n, p_variant** a) {
    ThisScope scope(object);
    return procedure(n, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14],
                     a[15]);
}
}  // namespace

namespace {
// The procedure of method in classNumber's row of the table, or NULL
p_proc FindMethod(const p_method* methods, int count, int method, int classNumber) {
    int low = 0, high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const p_method& row = methods[middle];
        if (row.method < method || (row.method == method && row.classNumber < classNumber))
            low = middle + 1;
        else
            high = middle;
    }
    if (low < count && methods[low].method == method && methods[low].classNumber == classNumber)
        return (p_proc)methods[low].procedure.Address();
    return NULL;
}

// A method the class does not define itself comes from its base classes
p_proc MethodOfClass(const p_method* methods, int count, int method, int classNumber) {
    p_proc procedure = NULL;
    for (int c = classNumber; c >= 0 && c < (int)s_Classes.size() && !procedure; c = s_Classes[(size_t)c].base)
        procedure = FindMethod(methods, count, method, c);
    return procedure;
}

std::vector<p_proc> s_Dispatch;

// The dispatch of every class and method of the table
void MakeDispatch(const p_method* methods, int count) {
    int most = -1;
    for (int i = 0; i < count; ++i)
        if (methods[i].method > most) most = methods[i].method;
    const int classes = (int)s_Classes.size(), methodCount = most + 1;
    g_MethodDispatch.table = NULL;
    s_Dispatch.assign((size_t)classes * (size_t)methodCount, (p_proc)NULL);
    for (int c = 0; c < classes; ++c)
        for (int m = 0; m < methodCount; ++m)
            s_Dispatch[(size_t)c * (size_t)methodCount + (size_t)m] = MethodOfClass(methods, count, m, c);
    g_MethodDispatch.classes = classes;
    g_MethodDispatch.methods = methodCount;
    g_MethodDispatch.procedures = s_Dispatch.data();
    g_MethodDispatch.table = methods;
}
}  // namespace

p_method_dispatch g_MethodDispatch = {NULL, 0, 0, NULL};

p_proc p_MethodProcedure(const p_method* methods, int count, const p_ptr& object, int method, int n) {
    const uintptr_t pointer = (uintptr_t)object.Address();
    const p_block_bounds* known = g_KnownBlocks[p_BlockSlot((const void*)pointer)];
    const p_method_dispatch& dispatch = g_MethodDispatch;
    if (known->start == pointer && dispatch.table == methods &&
        (unsigned)known->classNumber < (unsigned)dispatch.classes && (unsigned)method < (unsigned)dispatch.methods &&
        (unsigned)n <= (unsigned)kMostArguments) {
        p_proc procedure = dispatch.procedures[known->classNumber * dispatch.methods + method];
        if (procedure) return procedure;
    }
    return p_FindMethod(methods, count, object, method, n);
}

p_proc p_FindMethod(const p_method* methods, int count, const p_ptr& object, int method, int n) {
    const char* problem = NULL;
    int classNumber = object.Address() ? ClassOf(object, "Methodenaufruf") : -2;
    p_proc procedure = NULL;
    if (classNumber == -2) {
        problem = "Das Objekt ist nicht reserviert (Adresse 0)";
    } else if (classNumber < 0) {
        problem = "Das Objekt gehört zu keiner Klasse";
    } else if (n < 0 || n > kMostArguments) {
        problem = "Zu viele Parameter";
    } else {
        procedure = MethodOfClass(methods, count, method, classNumber);
        if (!procedure) problem = "Die Klasse hat diese Methode nicht";
    }
    if (problem) p_RuntimeError("Methodenaufruf", problem);
    if (g_MethodDispatch.table != methods) MakeDispatch(methods, count);
    return procedure;
}

int p_ClassNumber(int tag) { return tag; }

// NEW: the object made, then its class's constructor, if it has one, run
// on it with the count arguments
p_ptr New(int classNumber, p_ptr* constructors, int count, ...) {
    p_variant* arguments[kMostArguments] = {};
    va_list list;
    va_start(list, count);
    TakeArguments(list, count, arguments);
    va_end(list);
    if (count < 0 || count > kMostArguments || classNumber < 0 || classNumber >= (int)s_Classes.size()) {
        p_RuntimeError("New", count > kMostArguments ? "Zu viele Parameter" : "Unbekannte Klasse");
    }
    p_ptr object(p_AllocateBlock(p_ClassSize(classNumber), classNumber));
    p_proc constructor = constructors ? (p_proc)constructors[classNumber].Address() : NULL;
    if (constructor) RunOn(object, constructor, count, arguments);
    return object;
}

// CLASSOF: the class number of an object, -1 for memory that is no object
long ClassOf(const p_ptr& object) { return object.Address() ? ClassOf(object, "ClassOf") : -1; }

long ClassOf(const p_variant& value) { return value.Type() == QRVTX_VARIANT_POINTER ? ClassOf((p_ptr)value) : -1; }

// TYPEOF: the name of the structure or class an object was made of, ""
// for plain memory and for a value that is no object
p_string TypeOf(const p_ptr& object) {
    int classNumber = object.Address() ? ClassOf(object, "TypeOf") : -1;
    if (classNumber < 0 || classNumber >= (int)s_Classes.size()) return p_string();
    const std::string& name = s_Classes[(size_t)classNumber].name;
    return p_string(name.c_str(), (int)name.size());
}

p_string TypeOf(const p_variant& value) {
    return value.Type() == QRVTX_VARIANT_POINTER ? TypeOf((p_ptr)value) : p_string();
}
