// Memory blocks of generated programs (DIM of a "#" variable) and the
// typed reads and writes into them. Every block the program makes is kept
// in a map by its start, so a read or write that would cross the end of a
// block, a DISPOSE of something never made, a second DISPOSE and an access
// into a block freed not long ago are caught and reported instead of
// corrupting the heap. Addresses the program got elsewhere (from a DLL,
// addr() of a variable) are not known blocks and are used as they are.
#include "parray.h"
#include "pbase.h"
#include "pobject.h"
#include "runtime_internal.h"

#include <deque>
#include <map>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {
// The block's bounds are the value of its entry, which stays where it is
// until the block is freed, so a slot of g_KnownBlocks may point at it
typedef std::map<unsigned char*, p_block_bounds> BlockMap;
BlockMap& Blocks() {
    static BlockMap blocks;
    return blocks;
}

// Blocks freed by DISPOSE stay taken for a while, so that no later block,
// string or Windows buffer can lie where they lay, and an access through a
// pointer the program kept is known for one into a freed block: the latest
// ones, up to kHeldBlocks of them and kHeldBytes together. Each is its
// start and the end of its bytes (the spare byte included).
const size_t kHeldBlocks = 1024;
const size_t kHeldBytes = 1 << 20;
struct FreedBlocks {
    std::map<const unsigned char*, const unsigned char*> ends;
    std::deque<unsigned char*> order;
    size_t bytes = 0;
};
// Never destroyed: a DISPOSE in a destructor at the program's end still
// finds it, and the blocks it holds stay reachable to a leak check
FreedBlocks& Freed() {
    static FreedBlocks& freed = *new FreedBlocks;
    return freed;
}

// Whether address lies in a block freed not long ago
bool InFreedBlock(const void* address) {
    const FreedBlocks& freed = Freed();
    std::map<const unsigned char*, const unsigned char*>::const_iterator it =
        freed.ends.upper_bound((const unsigned char*)address);
    if (it == freed.ends.begin()) return false;
    --it;
    return (const unsigned char*)address < it->second;
}

// Keeps block (size bytes and the spare one) from the allocator, and hands
// back the oldest ones beyond the limits
void HoldFreedBlock(unsigned char* block, size_t size) {
    if (size + 1 > kHeldBytes) {
        free(block);
        return;
    }
    FreedBlocks& freed = Freed();
    freed.ends[block] = block + size + 1;
    freed.order.push_back(block);
    freed.bytes += size + 1;
    while (freed.order.size() > kHeldBlocks || freed.bytes > kHeldBytes) {
        unsigned char* oldest = freed.order.front();
        freed.order.pop_front();
        std::map<const unsigned char*, const unsigned char*>::iterator it = freed.ends.find(oldest);
        freed.bytes -= (size_t)(it->second - it->first);
        freed.ends.erase(it);
        free(oldest);
    }
}

// What an empty slot points at: no address lies in it
const p_block_bounds kNoBlock = {UINTPTR_MAX, 0, -1};

// The block holding address, tried first in the slot of key (the pointer
// the program reached it through) and remembered there; NULL for memory
// that is no block of the program
const p_block_bounds* BlockOf(const void* address, const void* key) {
    uintptr_t at = (uintptr_t)address;
    const p_block_bounds*& slot = g_KnownBlocks[p_BlockSlot(key)];
    if (at >= slot->start && (at < slot->end || at == slot->start)) return slot;
    BlockMap& blocks = Blocks();
    BlockMap::iterator it = blocks.upper_bound((unsigned char*)address);
    if (it == blocks.begin()) return NULL;
    --it;
    const p_block_bounds& bounds = it->second;
    if (at != bounds.start && at >= bounds.end) return NULL;
    slot = &bounds;
    return slot;
}

// The block an access through pointer to address is checked against: the
// one the pointer lies in (a member past its object's end lies in no block,
// or in another one), else the one address lies in; remembered in the
// pointer's slot
const p_block_bounds* BlockFor(const void* pointer, const void* address) {
    const p_block_bounds* block = BlockOf(pointer, pointer);
    return block ? block : BlockOf(address, pointer);
}

// Whether count bytes at address, reached through pointer, stay inside
// block (NULL: no block of the program, where anything goes but a block
// freed not long ago)
bool FitsInto(const p_block_bounds* block, const void* pointer, const void* address, long count) {
    if (!block) return !InFreedBlock(pointer) && !InFreedBlock(address);
    uintptr_t at = (uintptr_t)address;
    return count >= 0 && at >= block->start && at - block->start + (uintptr_t)count <= block->end - block->start;
}

void CheckBytes(const void* address, long count, const char* function, const void* pointer) {
    if (!address) p_RuntimeError(function, "Speicherbereich ist nicht reserviert (Adresse 0)");
    const p_block_bounds* block = BlockFor(pointer, address);
    if (!FitsInto(block, pointer, address, count)) {
        if (!block) p_RuntimeError(function, "Speicherbereich ist nicht (mehr) reserviert");
        long offset = (long)((uintptr_t)address - block->start), size = (long)(block->end - block->start);
        char text[160];
        snprintf(text, sizeof text, "Zugriff außerhalb des Speicherbereichs (Byte %ld bis %ld von %ld)", offset,
                 offset + count - 1, size);
        p_RuntimeError(function, text);
    }
}

unsigned char* Bytes(const p_ptr& address, long offset, long count, const char* function) {
    unsigned char* start = (unsigned char*)address.Address();
    if (!start) p_RuntimeError(function, "Speicherbereich ist nicht reserviert (Adresse 0)");
    p_CheckAccessFrom(start, start + offset, count, function);
    return start + offset;
}
}  // namespace

// Every slot empty from the start, before any constructor of the program
// makes a block: a constant initialisation, spelled out
#define QRVTX_NO_BLOCK_4 &kNoBlock, &kNoBlock, &kNoBlock, &kNoBlock
#define QRVTX_NO_BLOCK_32                                                                                       \
    QRVTX_NO_BLOCK_4, QRVTX_NO_BLOCK_4, QRVTX_NO_BLOCK_4, QRVTX_NO_BLOCK_4, QRVTX_NO_BLOCK_4, QRVTX_NO_BLOCK_4, \
        QRVTX_NO_BLOCK_4, QRVTX_NO_BLOCK_4
const p_block_bounds* g_KnownBlocks[QRVTX_BLOCK_SLOTS] = {QRVTX_NO_BLOCK_32, QRVTX_NO_BLOCK_32, QRVTX_NO_BLOCK_32,
                                                          QRVTX_NO_BLOCK_32, QRVTX_NO_BLOCK_32, QRVTX_NO_BLOCK_32,
                                                          QRVTX_NO_BLOCK_32, QRVTX_NO_BLOCK_32};
static_assert(QRVTX_BLOCK_SLOTS == 8 * 32, "one QRVTX_NO_BLOCK_32 for each 32 slots");
unsigned long long g_nBlockGeneration = 0;

// The generation stands for the blocks there are, which the search reads
bool p_MemberInBlock(const void* pointer, long offset, long size, unsigned long long) {
    if (!pointer) return false;
    const unsigned char* at = (const unsigned char*)pointer + offset;
    return FitsInto(BlockFor(pointer, at), pointer, at, size);
}

void* p_AllocateBlock(long size, int classNumber) {
    if (size < 0 || size > 0x40000000L) p_RuntimeError("Dim", "Ungültige Größe des Speicherbereichs");
    // One byte more than asked, so that a zero-sized block has an address of
    // its own; the block's known size stays the one asked for.
    unsigned char* block = (unsigned char*)calloc((size_t)size + 1, 1);
    if (!block) p_RuntimeError("Dim", "Nicht genug Speicher");
    p_block_bounds& bounds = Blocks()[block];
    bounds = p_block_bounds{(uintptr_t)block, (uintptr_t)block + (uintptr_t)size, classNumber};
    ++g_nBlockGeneration;
    // The first access, often in the loop that follows, finds it known
    g_KnownBlocks[p_BlockSlot(block)] = &bounds;
    return block;
}

bool p_FindBlock(const void* address, unsigned char** start, long* size, int* classNumber) {
    const p_block_bounds* found = BlockOf(address, address);
    if (!found) return false;
    if (start) *start = (unsigned char*)found->start;
    if (size) *size = (long)(found->end - found->start);
    if (classNumber) *classNumber = found->classNumber;
    return true;
}

void p_FreeBlock(void* address, const char* function) {
    BlockMap& blocks = Blocks();
    BlockMap::iterator it = blocks.find((unsigned char*)address);
    if (it == blocks.end()) {
        if (p_FindBlock(address, NULL, NULL, NULL))
            p_RuntimeError(function, "Die Adresse ist nicht der Anfang des Speicherbereichs");
        p_RuntimeError(function, "Speicherbereich ist nicht (mehr) reserviert");
    }
    // No access may pass by the bounds of a block that is gone
    for (const p_block_bounds*& slot : g_KnownBlocks)
        if (slot == &it->second) slot = &kNoBlock;
    HoldFreedBlock(it->first, (size_t)(it->second.end - it->second.start));
    blocks.erase(it);
    ++g_nBlockGeneration;
}

void p_CheckAccess(const void* address, long count, const char* function) {
    CheckBytes(address, count, function, address);
}

void p_CheckAccessFrom(const void* pointer, const void* address, long count, const char* function) {
    CheckBytes(address, count, function, pointer);
}

const p_block_bounds* p_BlockAt(const void* pointer) { return pointer ? BlockOf(pointer, pointer) : NULL; }

p_ptr::p_ptr() : m_pAddress(NULL) {}
p_ptr::p_ptr(long address) : m_pAddress((unsigned char*)(intptr_t)address) {}
p_ptr::p_ptr(void* address) : m_pAddress((unsigned char*)address) {}
p_ptr::p_ptr(p_proc procedure) : m_pAddress((unsigned char*)(intptr_t)procedure) {}
p_ptr::p_ptr(p_subproc procedure) : m_pAddress((unsigned char*)(intptr_t)procedure) {}
p_ptr::p_ptr(p_subclass_proc procedure) : m_pAddress((unsigned char*)(intptr_t)procedure) {}

p_ptr::operator long() const { return (long)(intptr_t)m_pAddress; }

p_ptr& operator+=(p_ptr& pointer, long amount) {
    pointer = p_ptr((void*)((unsigned char*)pointer.Address() + amount));
    return pointer;
}

p_ptr& operator-=(p_ptr& pointer, long amount) {
    pointer = p_ptr((void*)((unsigned char*)pointer.Address() - amount));
    return pointer;
}

void Dim(p_ptr& variable, long size) { variable = p_ptr(p_AllocateBlock(size, -1)); }

void DimArray(p_array& array, long size) {
    if (!array) p_RuntimeError("Dim", "Das Feld ist nicht deklariert");
    for (long i = 0, count = array->Size(); i < count; ++i) Dim(*(p_ptr*)array->elem_set(i), size);
}

void Dispose(p_ptr& variable) {
    if (!variable.Address()) return;
    p_FreeBlock(variable.Address(), "Dispose");
    variable = p_ptr();
}

void DisposeArray(p_array& array) {
    if (!array) return;
    for (long i = 0, count = array->Size(); i < count; ++i) Dispose(*(p_ptr*)array->elem_set(i));
}

void Clear(p_ptr& pointer) {
    unsigned char* start;
    long size;
    if (pointer.Address() && p_FindBlock(pointer.Address(), &start, &size, NULL))
        memset(pointer.Address(), 0, (size_t)(size - ((unsigned char*)pointer.Address() - start)));
}

void AssignPointer(p_ptr& target, const p_ptr& source) { target = source; }

void AssignPointer(const p_ptr& target, long targetSize, const p_ptr& source, long sourceSize) {
    long count = sourceSize > 0 && sourceSize < targetSize ? sourceSize : targetSize;
    if (count <= 0) return;
    memmove(Bytes(target, 0, count, "Strukturzuweisung"), Bytes(source, 0, count, "Strukturzuweisung"), (size_t)count);
}

// Reads: little-endian as Windows lays them out, whatever the host
long ReadLong(const p_ptr& address, long offset) {
    int32_t value;
    memcpy(&value, Bytes(address, offset, 4, "Long"), 4);
    return value;
}

int ReadWord(const p_ptr& address, long offset) {
    uint16_t value;
    memcpy(&value, Bytes(address, offset, 2, "Word"), 2);
    return value;
}

int ReadByte(const p_ptr& address, long offset) { return *Bytes(address, offset, 1, "Byte"); }

double ReadFloat(const p_ptr& address, long offset) {
    double value;
    memcpy(&value, Bytes(address, offset, 8, "Float"), 8);
    return value;
}

// double() and single(): the 8- and 4-byte floating-point numbers there
double Double(const p_ptr& address, long offset) { return ReadFloat(address, offset); }

double Single(const p_ptr& address, long offset) {
    float value;
    memcpy(&value, Bytes(address, offset, 4, "Single"), 4);
    return value;
}

// SIZEOF of a memory variable: the bytes of its block from where it points
// on, 0 for memory that is no block of the program
long SizeOf(const p_ptr& memory) {
    unsigned char* start;
    long size;
    if (!memory.Address() || !p_FindBlock(memory.Address(), &start, &size, NULL)) return 0;
    return size - (long)((unsigned char*)memory.Address() - start);
}

// SIZEOF of a number: 4 bytes, 2 for an integer member of a structure
long SizeOf(long value, int member) {
    (void)value;
    return member ? 2 : 4;
}

p_string ReadWideString(const p_ptr& address, long offset) {
    unsigned char* start = Bytes(address, offset, 0, "StringW$");
    p_string text;
    for (long i = 0;; i += 2) {
        p_CheckAccess(start + i, 2, "StringW$");
        unsigned int unit = start[i] | (start[i + 1] << 8);
        if (unit == 0) break;
        char unitByte = unit < 256 ? (char)unit : '?';
        text += p_string(&unitByte, 1);
    }
    return text;
}

long ReadLong(const char* member, long offset) { return ReadLong(p_ptr((void*)member), offset); }
int ReadWord(const char* member, long offset) { return ReadWord(p_ptr((void*)member), offset); }
int ReadByte(const char* member, long offset) { return ReadByte(p_ptr((void*)member), offset); }
double ReadFloat(const char* member, long offset) { return ReadFloat(p_ptr((void*)member), offset); }
p_string ReadWideString(const char* member, long offset) { return ReadWideString(p_ptr((void*)member), offset); }

int TestBit(long value, long bit) {
    if (bit < 0 || bit > 31) return 0;
    return ((unsigned long)value >> bit) & 1;
}

char* Addr(p_string& text) { return (char*)text; }

char* Addr(char* member) { return member; }

p_ptr p_VariableAddress(char* member) { return p_ptr((void*)member); }

// count values of the argument list, each read as Read (what the call
// passes: long or double) and stored as Stored, one after the other.
template <class Stored, class Read>
static void StoreValues(const p_ptr& address, long offset, int count, va_list values, const char* name) {
    const long size = (long)sizeof(Stored);
    unsigned char* at = Bytes(address, offset, size * (count > 0 ? count : 0), name);
    for (int i = 0; i < count; ++i) {
        Stored value = (Stored)va_arg(values, Read);
        memcpy(at + size * i, &value, (size_t)size);
    }
}

void SetLongs(const p_ptr& address, long offset, int count, ...) {
    va_list values;
    va_start(values, count);
    StoreValues<int32_t, long>(address, offset, count, values, "Long");
    va_end(values);
}

void SetWords(const p_ptr& address, long offset, int count, ...) {
    va_list values;
    va_start(values, count);
    StoreValues<uint16_t, long>(address, offset, count, values, "Word");
    va_end(values);
}

void SetBytes(const p_ptr& address, long offset, int count, ...) {
    va_list values;
    va_start(values, count);
    StoreValues<unsigned char, long>(address, offset, count, values, "Byte");
    va_end(values);
}

void SetFloats(const p_ptr& address, long offset, int count, ...) {
    va_list values;
    va_start(values, count);
    StoreValues<double, double>(address, offset, count, values, "Float");
    va_end(values);
}

void SetString(const p_ptr& address, long offset, const p_string& text, bool terminated) {
    long count = text.Length() + (terminated ? 1 : 0);
    memcpy(Bytes(address, offset, count, terminated ? "String" : "Char"), text.Text(), (size_t)count);
}

// The texts one after the other; a negative count writes them without
// their terminating zeros (CHAR)
void SetStrings(const p_ptr& address, long offset, int count, ...) {
    bool terminated = count >= 0;
    if (count < 0) count = -count;
    va_list values;
    va_start(values, count);
    for (int i = 0; i < count; ++i) {
        const p_string* text = va_arg(values, const p_string*);
        SetString(address, offset, *text, terminated);
        offset += text->Length() + (terminated ? 1 : 0);
    }
    va_end(values);
}

void SetWideString(const p_ptr& address, long offset, const p_string& text) {
    long count = 2L * text.Length() + 2;
    unsigned char* at = Bytes(address, offset, count, "StringW");
    for (int i = 0; i < text.Length(); ++i) {
        at[2 * i] = (unsigned char)text.Text()[i];
        at[2 * i + 1] = 0;
    }
    at[count - 2] = at[count - 1] = 0;
}

void SetWideStrings(const p_ptr& address, long offset, int count, ...) {
    va_list values;
    va_start(values, count);
    for (int i = 0; i < (count < 0 ? -count : count); ++i) {
        const p_string* text = va_arg(values, const p_string*);
        SetWideString(address, offset, *text);
        offset += 2L * text->Length() + 2;
    }
    va_end(values);
}
