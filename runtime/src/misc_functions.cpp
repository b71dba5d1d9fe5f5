// Functions of the language that fit no family of their own and need no
// window: MEMPOS searches a memory block, MATCH$ a regular expression,
// INTERSECT cuts two rectangles, PWD$ makes a password's one-way code.
#include "parray.h"
#include "pbase.h"
#include "pgl.h"
#include "pstring.h"
#include "runtime_internal.h"

#include <regex>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>

// MEMPOS: where what first stands in the block from offset on, counted from
// the memory variable's address; -1 when it is not there
long MemPos(const p_ptr& memory, long offset, const p_string& what) {
    unsigned char* at = (unsigned char*)memory.Address();
    if (!at) p_RuntimeError("MemPos", "Speicherbereich ist nicht reserviert (Adresse 0)");
    unsigned char* start;
    long size;
    if (!p_FindBlock(at, &start, &size, NULL)) p_RuntimeError("MemPos", "Der Speicherbereich ist unbekannt");
    long available = size - (long)(at - start);
    if (offset < 0 || what.Length() == 0 || offset + what.Length() > available) return -1;
    for (long i = offset; i + what.Length() <= available; ++i)
        if (memcmp(at + i, what.Text(), (size_t)what.Length()) == 0) return i;
    return -1;
}

// MATCH$: the first part of text that the regular expression matches, ""
// when none does
p_string MatchString(const p_string& pattern, const p_string& text) {
    std::regex expression;
    try {
        expression.assign(pattern.Text(), (size_t)pattern.Length(), std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        p_RuntimeError("Match$", "Ungültiger regulärer Ausdruck");
    }
    std::cmatch found;
    if (!std::regex_search(text.Text(), text.Text() + text.Length(), found, expression)) return p_string();
    return p_string(found[0].first, (int)found.length(0));
}

namespace {
// A RECT in memory: left, top, right, bottom as 32-bit numbers
struct Box {
    int32_t left, top, right, bottom;
};

Box ReadRectangle(const p_ptr& memory) {
    if (!memory.Address()) p_RuntimeError("Intersect", "Speicherbereich ist nicht reserviert (Adresse 0)");
    p_CheckAccess(memory.Address(), sizeof(Box), "Intersect");
    Box r;
    memcpy(&r, memory.Address(), sizeof r);
    return r;
}
}  // namespace

// INTERSECT: the rectangle both cover goes to result; 1 when they overlap,
// else 0 and an empty rectangle, as Windows' IntersectRect does
long Intersect(const p_ptr& result, const p_ptr& first, const p_ptr& second) {
    Box a = ReadRectangle(first), b = ReadRectangle(second);
    Box cut = {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
               a.bottom < b.bottom ? a.bottom : b.bottom};
    bool overlap = cut.left < cut.right && cut.top < cut.bottom;
    if (!overlap) cut = Box{0, 0, 0, 0};
    if (!result.Address()) p_RuntimeError("Intersect", "Speicherbereich ist nicht reserviert (Adresse 0)");
    p_CheckAccess(result.Address(), sizeof(Box), "Intersect");
    memcpy(result.Address(), &cut, sizeof cut);
    return overlap ? 1 : 0;
}

namespace {
// SHA-256, for PWD$: a program keeps the code and compares the code of what
// is typed with it, so the password itself is never stored
struct Sha256 {
    uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    void Block(const unsigned char* data) {
        static const uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = (uint32_t)data[4 * i] << 24 | (uint32_t)data[4 * i + 1] << 16 | (uint32_t)data[4 * i + 2] << 8 |
                   data[4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t v[8];
        memcpy(v, state, sizeof v);
        for (int i = 0; i < 64; ++i) {
            uint32_t s1 = Rotate(v[4], 6) ^ Rotate(v[4], 11) ^ Rotate(v[4], 25);
            uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
            uint32_t t1 = v[7] + s1 + choice + k[i] + w[i];
            uint32_t s0 = Rotate(v[0], 2) ^ Rotate(v[0], 13) ^ Rotate(v[0], 22);
            uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            memmove(v + 1, v, 7 * sizeof v[0]);
            v[4] += t1;
            v[0] = t1 + s0 + majority;
        }
        for (int i = 0; i < 8; ++i) state[i] += v[i];
    }
    static uint32_t Rotate(uint32_t x, int n) { return x >> n | x << (32 - n); }
};
}  // namespace

// PWD$: the SHA-256 code of the text as 64 hexadecimal digits; the same
// text always gives the same code, and the code does not give the text back
p_string PwdString(const p_string& text) {
    Sha256 hash;
    std::string message(text.Text(), (size_t)text.Length());
    uint64_t bits = (uint64_t)message.size() * 8;
    message += '\x80';
    while (message.size() % 64 != 56) message += '\0';
    for (int i = 7; i >= 0; --i) message += (char)(bits >> (8 * i));
    for (size_t at = 0; at < message.size(); at += 64) hash.Block((const unsigned char*)message.data() + at);
    char hex[65];
    for (int i = 0; i < 8; ++i) snprintf(hex + 8 * i, 9, "%08x", (unsigned)hash.state[i]);
    return p_string(hex, 64);
}
