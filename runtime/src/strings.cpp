// The byte string of generated programs: a heap buffer with its length and a
// terminating NUL that is not counted, so Text() can be handed to Windows.
#include "pstring.h"
#include "pbase.h"
#include "runtime_internal.h"

#include <stdlib.h>
#include <string.h>

// Every buffer comes from here: length + 1 bytes, the last one NUL.
static char* NewBuffer(const char* bytes, int length) {
    char* buffer = (char*)malloc((size_t)length + 1);
    if (!buffer) p_RuntimeError("String", "Nicht genug Speicher");
    if (length > 0) memcpy(buffer, bytes, (size_t)length);
    buffer[length] = 0;
    return buffer;
}

p_string::p_string() : m_pText(NULL), m_nLength(0) {}

p_string::p_string(const p_string& other) : m_pText(NULL), m_nLength(other.m_nLength) {
    if (m_nLength > 0) m_pText = NewBuffer(other.m_pText, m_nLength);
}

p_string::p_string(const char* text) : m_pText(NULL), m_nLength(0) {
    if (text && *text) {
        m_nLength = (int)strlen(text);
        m_pText = NewBuffer(text, m_nLength);
    }
}

p_string::p_string(const char* bytes, int length) : m_pText(NULL), m_nLength(0) {
    if (bytes && length > 0) {
        m_nLength = length;
        m_pText = NewBuffer(bytes, length);
    }
}

p_string::p_string(const p_ptr& address, long offset) : m_pText(NULL), m_nLength(0) {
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
    m_nLength = (int)length;
    if (length > 0) m_pText = NewBuffer(start, m_nLength);
}

p_string::p_string(const p_ptr& address, long offset, long length) : m_pText(NULL), m_nLength(0) {
    if (length <= 0) return;
    const char* start = (const char*)address.Address();
    if (!start) p_RuntimeError("Char$", "Speicherbereich ist nicht reserviert (Adresse 0)");
    start += offset;
    p_CheckAccess(start, length, "Char$");
    m_nLength = (int)length;
    m_pText = NewBuffer(start, m_nLength);
}

p_string::~p_string() { free(m_pText); }

p_string& p_string::operator=(const p_string& other) {
    if (this != &other) {
        char* copy = other.m_nLength > 0 ? NewBuffer(other.m_pText, other.m_nLength) : NULL;
        free(m_pText);
        m_pText = copy;
        m_nLength = other.m_nLength;
    }
    return *this;
}

p_string& p_string::operator+=(const p_string& other) {
    if (other.m_nLength == 0) return *this;
    long total = (long)m_nLength + other.m_nLength;
    if (total > 0x7FFFFFF0L) p_RuntimeError("String", "Zeichenkette zu lang");
    char* joined = (char*)realloc(m_pText, (size_t)total + 1);
    if (!joined) p_RuntimeError("String", "Nicht genug Speicher");
    // other may be *this: its bytes are read from the new buffer then
    memmove(joined + m_nLength, other.m_pText == m_pText ? joined : other.m_pText, (size_t)other.m_nLength);
    joined[total] = 0;
    m_pText = joined;
    m_nLength = (int)total;
    return *this;
}

void p_string::empty() {
    free(m_pText);
    m_pText = NULL;
    m_nLength = 0;
}

// Windows functions may write into the buffer they get: an empty string
// hands out a zero byte of its own rather than a literal
p_string::operator char*() const {
    static char empty[1];
    empty[0] = 0;
    return m_pText ? m_pText : empty;
}

const char* p_string::Text() const { return m_pText ? m_pText : ""; }

int p_string::Length() const { return m_nLength; }

p_string operator+(const p_string& left, const p_string& right) {
    p_string joined(left);
    joined += right;
    return joined;
}

static int CompareBytes(const p_string& left, const p_string& right) {
    int shorter = left.Length() < right.Length() ? left.Length() : right.Length();
    int result = memcmp(left.Text(), right.Text(), (size_t)shorter);
    if (result != 0) return result;
    return left.Length() - right.Length();
}

bool operator==(const p_string& left, const p_string& right) {
    return left.Length() == right.Length() && CompareBytes(left, right) == 0;
}
bool operator!=(const p_string& left, const p_string& right) { return !(left == right); }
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
    memcpy(target, source.Text(), (size_t)count);
    if (terminate) target[count] = 0;
    return target;
}
