// The byte string of generated programs: its bytes with their length and a
// terminating NUL that is not counted, so Text() can be handed to Windows.
// How concatenation stays linear in a loop is told at the class (pstring.h).
#include "pstring.h"
#include "pbase.h"
#include "runtime_internal.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {
const long MaxLength = 0x7FFFFFF0L;
const size_t HeadSize = offsetof(p_string_block, bytes);
typedef p_free_string_blocks Kept;
const unsigned char NoSizeClass = 0xFF;

// Blocks up to the largest class are made in the size of their class, so
// that a block let go fits the next string of about its size; the room it
// has over is room to grow into
unsigned char SizeClassOf(size_t size) {
    if (size > Kept::SMALLEST + (Kept::CLASSES - 1) * (size_t)Kept::GRAIN) return NoSizeClass;
    return size <= Kept::SMALLEST ? 0 : (unsigned char)((size - Kept::SMALLEST + Kept::GRAIN - 1) / Kept::GRAIN);
}

size_t ClassSize(unsigned char sizeClass) { return Kept::SMALLEST + sizeClass * (size_t)Kept::GRAIN; }

// A free block's link to the next one of its class lies in its bytes
p_string_block* NextFree(p_string_block* block) {
    p_string_block* next;
    memcpy(&next, block->bytes, sizeof next);
    return next;
}

// A block with room for capacity bytes (at least), its bytes to start at
// front: the thread's last one let go of its size class, or a new one
p_string_block* NewBlock(long capacity, long front) {
    size_t size = HeadSize + (size_t)capacity + 1;
    unsigned char sizeClass = SizeClassOf(size);
    p_string_block* block = NULL;
    if (sizeClass != NoSizeClass) {
        size = ClassSize(sizeClass);
        Kept& kept = p_ThreadStrings(true)->blocks;
        block = kept.first[sizeClass];
        if (block) {
            kept.first[sizeClass] = NextFree(block);
            --kept.count[sizeClass];
        }
    }
    if (!block) block = (p_string_block*)malloc(size);
    if (!block) p_RuntimeError("String", "Nicht genug Speicher");
    block->refs = 1;
    block->capacity = (int)(size - HeadSize - 1);
    block->front = block->back = (int)front;
    block->stamp = 0;
    block->exposed = false;
    block->pinned = false;
    block->sizeClass = sizeClass;
    block->bytes[front] = 0;
    return block;
}

#if defined(__SSE2__) && defined(__x86_64__)
// Sixteen bytes, low and high, in one store: the move of a string made so
// reads them as one, and that read waits for smaller stores to reach the
// cache
void StoreWhole(char* to, uint64_t low, uint64_t high) {
    __m128i both = _mm_unpacklo_epi64(_mm_cvtsi64_si128((long long)low), _mm_cvtsi64_si128((long long)high));
    _mm_storeu_si128((__m128i*)to, both);
}
#endif

// The count bytes (at most 15) at from, with NULs behind them up to 16, in
// one store of all 16 (StoreWhole). The bytes are loaded in two pieces that
// may overlap, none outside [from, from + count), so from may overlap to.
void StoreShort(char* to, const char* from, int count) {
#if defined(__SSE2__) && defined(__x86_64__)
    uint64_t low = 0, high = 0;
    if (count >= 8) {
        uint64_t last;
        memcpy(&low, from, 8);
        memcpy(&last, from + count - 8, 8);
        if (count > 8) high = last >> (8 * (16 - count));
    } else if (count >= 4) {
        uint32_t first, last;
        memcpy(&first, from, 4);
        memcpy(&last, from + count - 4, 4);
        low = first | (uint64_t)last << (8 * (count - 4));
    } else if (count >= 2) {
        uint16_t first, last;
        memcpy(&first, from, 2);
        memcpy(&last, from + count - 2, 2);
        low = first | (uint64_t)last << (8 * (count - 2));
    } else if (count == 1) {
        low = (unsigned char)from[0];
    }
    StoreWhole(to, low, high);
#else
    char bytes[16] = {0};
    if (count > 0) memcpy(bytes, from, (size_t)count);
    memcpy(to, bytes, sizeof bytes);
#endif
}

long CheckedTotal(long a, long b) {
    if (a + b > MaxLength) p_RuntimeError("String", "Zeichenkette zu lang");
    return a + b;
}

// A block used by one string only may forget the bytes of strings gone
// (an exposed one still gets no room behind); what they held may be
// written over from then on, so the block no longer answers for them
void TrimToOnlyUser(p_string_block* block, int offset, int length) {
    if (block->refs != 1) return;
    if (block->front != offset || block->back != offset + length) block->stamp = 0;
    block->front = offset;
    block->back = offset + length;
    block->bytes[block->back] = 0;
    if (block->exposed) block->capacity = block->back;
}

// Nothing is appended in place behind the NUL a pointer was handed out for
void Expose(p_string_block* block) {
    block->exposed = true;
    block->capacity = block->back;
}
}  // namespace

void p_string::Set(const char* bytes, int length) {
    m_nLength = length;
    m_nOffset = 0;
    if (length <= INLINE_SIZE) {
        m_pBlock = NULL;
        StoreShort(m_aInline, bytes, length);
        return;
    }
    m_pBlock = NewBlock(length, 0);
    memcpy(m_pBlock->bytes, bytes, (size_t)length);
    m_pBlock->back = length;
    m_pBlock->bytes[length] = 0;
}

// A short string joined to a long literal ("Zeile " + str$(n) + " mit
// ...", "Wert: " + ... + " Einheiten") goes into the room of the literal's
// block, which the literal needed anyway, instead of a second block
p_string p_string::LongLiteral(const char* text, int length) {
    const int room = 16;
    p_string made;
    made.m_pBlock = NewBlock((long)length + 2 * room, room);
    memcpy(made.m_pBlock->bytes + room, text, (size_t)length);
    made.m_pBlock->back = room + length;
    made.m_pBlock->bytes[room + length] = 0;
    made.m_nOffset = room;
    made.m_nLength = length;
    return made;
}

// Back to the thread's list of its size class while that has room (and the
// thread its state: not at its end)
void p_string::FreeBlock(p_string_block* block) {
    unsigned char sizeClass = block->sizeClass;
    if (sizeClass != NoSizeClass) {
        p_thread_strings* strings = p_ThreadStrings(false);
        if (strings && strings->blocks.count[sizeClass] < Kept::KEPT) {
            Kept& kept = strings->blocks;
            memcpy(block->bytes, &kept.first[sizeClass], sizeof kept.first[sizeClass]);
            kept.first[sizeClass] = block;
            ++kept.count[sizeClass];
            return;
        }
    }
    free(block);
}

p_free_string_blocks::~p_free_string_blocks() {
    for (int sizeClass = 0; sizeClass < CLASSES; ++sizeClass)
        while (p_string_block* block = first[sizeClass]) {
            first[sizeClass] = NextFree(block);
            free(block);
        }
}

void p_string::Release() {
    if (m_pBlock) ReleaseBlock(m_pBlock);
    m_pBlock = NULL;
    m_nOffset = 0;
    m_nLength = 0;
    m_aInline[0] = 0;
}

void p_string::Own() const {
    if (!m_pBlock) return;
    if (m_pBlock->refs == 1) {
        TrimToOnlyUser(m_pBlock, m_nOffset, m_nLength);
        return;
    }
    p_string* self = const_cast<p_string*>(this);
    p_string_block* shared = m_pBlock;
    --shared->refs;
    self->Set(shared->bytes + m_nOffset, m_nLength);
}

p_string::p_string(const p_string& other) : p_string() {
    if (other.m_pBlock) {
        Set(other.Bytes(), other.m_nLength);
        return;
    }
    memcpy(m_aInline, other.m_aInline, INLINE_SIZE + 1);
    m_nLength = other.m_nLength;
}

// The move assignment is out of line: inline, the many temporaries of a
// long program's one big function make the compiler's -O2 passes take
// several times as long (the move constructor, which procedure arguments
// and results take, is inline in pstring.h)
p_string& p_string::MoveFrom(p_string& other) noexcept {
    if (this != &other) {
        if (m_pBlock) ReleaseBlock(m_pBlock);
        m_pBlock = other.m_pBlock;
        m_nOffset = other.m_nOffset;
        m_nLength = other.m_nLength;
        Take(other);
    }
    return *this;
}

void p_string::Drop() { ReleaseBlock(m_pBlock); }

p_string::p_string(const char* text) : p_string() {
    if (text && *text) Set(text, (int)strlen(text));
}

p_string::p_string(const char* bytes, int length) : p_string() {
    if (bytes && length > 0) Set(bytes, length);
}

p_string::p_string(const p_ptr& address, long offset) : p_string() {
    const char* start = (const char*)address.Address();
    if (!start) p_RuntimeError("String$", "Speicherbereich ist nicht reserviert (Adresse 0)");
    start += offset;
    // Inside a known block the NUL is looked for only up to its end.
    unsigned char* block;
    long size;
    int classNumber;
    long length;
    if (p_FindBlock(start, &block, &size, &classNumber)) {
        long room = size - (long)((const unsigned char*)start - block);
        const void* nul = memchr(start, 0, (size_t)room);
        length = nul ? (long)((const char*)nul - start) : room;
    } else {
        length = (long)strlen(start);
    }
    if (length > 0) Set(start, (int)length);
}

p_string::p_string(const p_ptr& address, long offset, long length) : p_string() {
    if (length <= 0) return;
    const char* start = (const char*)address.Address();
    if (!start) p_RuntimeError("Char$", "Speicherbereich ist nicht reserviert (Adresse 0)");
    start += offset;
    p_CheckAccess(start, length, "Char$");
    Set(start, (int)length);
}

p_string& p_string::operator=(const p_string& other) {
    // A short string's sixteen bytes as they are (the last of a loop's
    // results kept)
    if (!other.m_pBlock) {
        if (m_pBlock) Release();
        memcpy(m_aInline, other.m_aInline, INLINE_SIZE + 1);
        m_nLength = other.m_nLength;
        return *this;
    }
    if (this != &other) {
        // other may share this string's block: copy before letting go
        p_string copy(other);
        *this = static_cast<p_string&&>(copy);
    }
    return *this;
}

namespace {
// Whether count bytes can be written behind text's bytes, in its block
bool CanAppendInPlace(p_string_block* block, int offset, int length, int count) {
    if (!block || block->exposed) return false;
    if (offset + length != block->back) TrimToOnlyUser(block, offset, length);
    return offset + length == block->back && block->back + count <= block->capacity;
}

// Whether count bytes can be written before text's bytes, in its block
bool CanPrependInPlace(p_string_block* block, int offset, int length, int count) {
    if (!block) return false;
    if (offset != block->front) TrimToOnlyUser(block, offset, length);
    return offset == block->front && block->front >= count;
}
}  // namespace

p_string& p_string::operator+=(const p_string& other) {
    if (other.m_nLength == 0) return *this;
    long total = CheckedTotal(m_nLength, other.m_nLength);
    if (!m_pBlock && total <= INLINE_SIZE) {
        // other may be *this: its bytes stay before the ones written
        memmove(m_aInline + m_nLength, other.Bytes(), (size_t)other.m_nLength);
        m_nLength = (int)total;
        m_aInline[total] = 0;
        return *this;
    }
    if (CanAppendInPlace(m_pBlock, m_nOffset, m_nLength, other.m_nLength)) {
        memmove(m_pBlock->bytes + m_pBlock->back, other.Bytes(), (size_t)other.m_nLength);
        m_pBlock->back += other.m_nLength;
        m_pBlock->bytes[m_pBlock->back] = 0;
        m_nLength = (int)total;
        return *this;
    }
    p_string joined = *this + other;
    *this = static_cast<p_string&&>(joined);
    return *this;
}

void p_string::empty() { Release(); }

void p_string::Assign(const char* bytes, int length) {
    p_string_block* block = m_pBlock;
    if (!block || block->refs != 1 || length > block->capacity) {
        p_string made(bytes, length);
        *this = static_cast<p_string&&>(made);
        return;
    }
    // Every byte the block held is this string's, and the new ones replace
    // them all: a pointer handed out for the old ones is no longer valid
    // (but the block stays pinned: the program may still write through it)
    memmove(block->bytes, bytes, (size_t)length);
    block->stamp = 0;
    block->front = 0;
    block->back = length;
    block->bytes[length] = 0;
    block->exposed = false;
    m_nOffset = 0;
    m_nLength = length;
}

// Windows functions may write into the buffer they get: it is the string's
// own, never one shared with another string nor a literal, and pinned, as
// the program may write through the pointer whenever it likes
p_string::operator char*() const {
    Own();
    if (!m_pBlock) return m_aInline;
    Expose(m_pBlock);
    m_pBlock->pinned = true;
    m_pBlock->stamp = 0;
    return m_pBlock->bytes + m_nOffset;
}

char* p_string::OwnBytes() {
    Own();
    if (!m_pBlock) return m_aInline;
    m_pBlock->stamp = 0;
    return m_pBlock->bytes + m_nOffset;
}

p_string p_string::Joined(const char* first, int firstCount, const char* second, int secondCount) {
    long total = CheckedTotal(firstCount, secondCount);
    p_string joined;
    joined.m_nLength = (int)total;
    if (total <= INLINE_SIZE) {
        char bytes[INLINE_SIZE];
        memcpy(bytes, first, (size_t)firstCount);
        memcpy(bytes + firstCount, second, (size_t)secondCount);
        StoreShort(joined.m_aInline, bytes, (int)total);
        return joined;
    }
    p_string_block* block = NewBlock(total, 0);
    memcpy(block->bytes, first, (size_t)firstCount);
    memcpy(block->bytes + firstCount, second, (size_t)secondCount);
    block->back = (int)total;
    block->bytes[total] = 0;
    joined.m_pBlock = block;
    return joined;
}

const char* p_string::Text() const {
    if (!m_pBlock) return m_aInline;
    if (m_nOffset + m_nLength != m_pBlock->back) Own();
    if (!m_pBlock) return m_aInline;
    m_pBlock->bytes[m_pBlock->back] = 0;
    Expose(m_pBlock);
    return m_pBlock->bytes + m_nOffset;
}

// Both operands keep their bytes: an operand's block is extended only into
// room no string uses. A new block gets room to grow into when an operand
// stood at the growing end of its own, which is what a loop building a
// string looks like.
p_string p_Join(const p_string& left, const p_string& right) {
    // Two short strings that fit inline together (a procedure framing a
    // word): both taken whole, the right one's NUL ending the result; in
    // registers, shifted into place, where a copy through memory would
    // read sixteen bytes just written in two stores, which waits for them
    if (!left.m_pBlock && !right.m_pBlock && left.m_nLength + right.m_nLength <= p_string::INLINE_SIZE) {
#if defined(__SSE2__) && defined(__x86_64__) && defined(__SIZEOF_INT128__)
        typedef unsigned __int128 bytes16;
        uint64_t halves[4];
        memcpy(halves, left.m_aInline, p_string::INLINE_SIZE + 1);
        memcpy(halves + 2, right.m_aInline, p_string::INLINE_SIZE + 1);
        int shift = 8 * left.m_nLength;
        bytes16 first = (bytes16)halves[1] << 64 | halves[0];
        bytes16 second = (bytes16)halves[3] << 64 | halves[2];
        bytes16 both = (first & (((bytes16)1 << shift) - 1)) | second << shift;
        p_string joined;
        joined.m_nLength = left.m_nLength + right.m_nLength;
        StoreWhole(joined.m_aInline, (uint64_t)both, (uint64_t)(both >> 64));
        return joined;
#else
        char bytes[2 * (p_string::INLINE_SIZE + 1)];
        memcpy(bytes, left.m_aInline, p_string::INLINE_SIZE + 1);
        memcpy(bytes + left.m_nLength, right.m_aInline, p_string::INLINE_SIZE + 1);
        p_string joined;
        joined.m_nLength = left.m_nLength + right.m_nLength;
        memcpy(joined.m_aInline, bytes, p_string::INLINE_SIZE + 1);
        return joined;
#endif
    }
    return p_string::JoinInBlocks(left, right);
}

// (Out of line even here, where it has its one caller)
#if defined(__GNUC__)
#define QRVTX_APART __attribute__((noinline))
#else
#define QRVTX_APART
#endif
QRVTX_APART p_string p_string::JoinInBlocks(const p_string& left, const p_string& right) {
    if (right.m_nLength == 0) return left;
    if (left.m_nLength == 0) return right;
    long total = CheckedTotal(left.m_nLength, right.m_nLength);
    p_string joined;
    joined.m_nLength = (int)total;
    if (CanAppendInPlace(left.m_pBlock, left.m_nOffset, left.m_nLength, right.m_nLength)) {
        p_string_block* block = left.m_pBlock;
        memcpy(block->bytes + block->back, right.Bytes(), (size_t)right.m_nLength);
        block->back += right.m_nLength;
        block->bytes[block->back] = 0;
        ++block->refs;
        joined.m_pBlock = block;
        joined.m_nOffset = left.m_nOffset;
        return joined;
    }
    if (CanPrependInPlace(right.m_pBlock, right.m_nOffset, right.m_nLength, left.m_nLength)) {
        p_string_block* block = right.m_pBlock;
        block->front -= left.m_nLength;
        memcpy(block->bytes + block->front, left.Bytes(), (size_t)left.m_nLength);
        ++block->refs;
        joined.m_pBlock = block;
        joined.m_nOffset = block->front;
        return joined;
    }
    if (total <= p_string::INLINE_SIZE) {
        memcpy(joined.m_aInline, left.Bytes(), (size_t)left.m_nLength);
        memcpy(joined.m_aInline + left.m_nLength, right.Bytes(), (size_t)right.m_nLength);
        joined.m_aInline[total] = 0;
        return joined;
    }
    // Growing at the front only ("x + s$") leaves a quarter of the room
    // behind, which the appends of a framing ("x + s$ + x") take
    bool growBack = left.m_pBlock && left.m_nOffset + left.m_nLength == left.m_pBlock->back;
    bool growFront = right.m_pBlock && right.m_nOffset == right.m_pBlock->front;
    long capacity = total, front = 0;
    if (growBack || growFront) {
        capacity = total < MaxLength / 2 - 16 ? 2 * total + 16 : MaxLength;
        if (growFront) front = growBack ? (capacity - total) / 2 : capacity - total - (capacity - total) / 4;
    }
    p_string_block* block = NewBlock(capacity, front);
    memcpy(block->bytes + front, left.Bytes(), (size_t)left.m_nLength);
    memcpy(block->bytes + front + left.m_nLength, right.Bytes(), (size_t)right.m_nLength);
    block->back = (int)(front + total);
    block->bytes[block->back] = 0;
    joined.m_pBlock = block;
    joined.m_nOffset = (int)front;
    return joined;
}

static int CompareBytes(const p_string& left, const p_string& right) {
    int shorter = left.Length() < right.Length() ? left.Length() : right.Length();
    int result = memcmp(left.Bytes(), right.Bytes(), (size_t)shorter);
    if (result != 0) return result;
    return left.Length() - right.Length();
}

bool operator<(const p_string& left, const p_string& right) { return CompareBytes(left, right) < 0; }
bool operator>(const p_string& left, const p_string& right) { return CompareBytes(left, right) > 0; }
bool operator<=(const p_string& left, const p_string& right) { return CompareBytes(left, right) <= 0; }
bool operator>=(const p_string& left, const p_string& right) { return CompareBytes(left, right) >= 0; }

char* strcpy_prf(char* target, const p_string& source, long size, bool terminate) {
    if (!target) p_RuntimeError("Strukturzuweisung", "Objekt ist nicht reserviert");
    if (size <= 0) return target;
    long room = terminate ? size - 1 : size;
    long count = source.Length() < room ? source.Length() : room;
    p_CheckAccess(target, terminate ? count + 1 : count, "Strukturzuweisung");
    memcpy(target, source.Bytes(), (size_t)count);
    if (terminate) target[count] = 0;
    return target;
}
