// The string functions of the language on CP1252 byte strings. Positions
// count from 1; a position below 1 counts as 1 and a count that runs past
// the end takes what is there, so no argument can reach outside a string.
#include "pstring.h"
#include "pbase.h"
#include "runtime_internal.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The part of text from index start (from 0) with count bytes, both
// clamped to the string
p_string Slice(const p_string& text, long start, long count) {
    long length = text.Length();
    if (start < 0) start = 0;
    if (start >= length || count <= 0) return p_string();
    if (count > length - start) count = length - start;
    return p_string(text.Bytes() + start, (int)count);
}

// Letters of CP1252 with a case partner: ASCII, the accented letters of
// 0xC0..0xDE (not the multiplication sign), and Š, Œ, Ž, Ÿ.
unsigned char ToUpperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return (unsigned char)(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return (unsigned char)(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return (unsigned char)(c - 16);
    if (c == 0xFF) return 0x9F;
    return c;
}

unsigned char ToLowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return (unsigned char)(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return (unsigned char)(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return (unsigned char)(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

// The string mapped byte by byte, in place
p_string MapBytes(p_string&& text, unsigned char (*map)(unsigned char)) {
    p_string result(static_cast<p_string&&>(text));
    char* bytes = result.OwnBytes();
    for (int i = 0; i < result.Length(); ++i) bytes[i] = (char)map((unsigned char)bytes[i]);
    return result;
}

// The digits of an unsigned 32-bit number in base 2, 8 or 16, behind the
// prefix XProfan writes such constants with
p_string Digits(long number, unsigned radix, const char* prefix) {
    unsigned long value = (unsigned long)number & 0xFFFFFFFFUL;
    char buffer[40];
    int at = (int)sizeof buffer;
    buffer[--at] = 0;
    do {
        buffer[--at] = "0123456789ABCDEF"[value % radix];
        value /= radix;
    } while (value);
    return p_string(prefix) + p_string(buffer + at);
}

// CP1252 and the DOS code page 850 for the letters that differ
const unsigned char kAnsiOem[][2] = {
    {0xC4, 0x8E}, {0xD6, 0x99}, {0xDC, 0x9A}, {0xE4, 0x84}, {0xF6, 0x94}, {0xFC, 0x81}, {0xDF, 0xE1},
    {0xE9, 0x82}, {0xE8, 0x8A}, {0xEA, 0x88}, {0xE0, 0x85}, {0xE2, 0x83}, {0xE7, 0x87}, {0xC9, 0x90},
    {0xEB, 0x89}, {0xEF, 0x8B}, {0xEE, 0x8C}, {0xEC, 0x8D}, {0xC5, 0x8F}, {0xE5, 0x86}, {0xF4, 0x93},
    {0xF2, 0x95}, {0xFB, 0x96}, {0xF9, 0x97}, {0xE1, 0xA0}, {0xED, 0xA1}, {0xF3, 0xA2}, {0xFA, 0xA3},
    {0xF1, 0xA4}, {0xD1, 0xA5}, {0xA7, 0xF5}, {0xB0, 0xF8}, {0xB5, 0xE6}, {0xA3, 0x9C}, {0xC7, 0x80},
};

p_string Recode(const p_string& text, int from) {
    p_string result(text);
    char* bytes = result.OwnBytes();
    for (int i = 0; i < result.Length(); ++i)
        for (const unsigned char* pair : kAnsiOem)
            if ((unsigned char)bytes[i] == pair[from]) {
                bytes[i] = (char)pair[1 - from];
                break;
            }
    return result;
}

// The first byte at or after at and before end that is wanted, NULL when
// there is none: sixteen bytes at a time where as many are left (a call of
// memchr costs more than the few bytes to a word's end), the rest one by
// one, so that no byte outside the range is read
inline const char* FindByte(const char* at, const char* end, char wanted) {
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi8(wanted);
    for (; end - at >= 16; at += 16) {
        int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128((const __m128i*)at), pattern));
        if (hits) return at + __builtin_ctz((unsigned)hits);
    }
    for (; at < end; ++at)
        if (*at == wanted) return at;
    return NULL;
#else
    return at < end ? (const char*)memchr(at, wanted, (size_t)(end - at)) : NULL;
#endif
}

// Where size bytes equal to wanted begin, at or after at, wholly before
// end; NULL when nowhere. The first byte's candidates are found in bulk,
// the rest compared only there. (Inline: a cut of a word is a few bytes.)
inline const char* FindBytes(const char* at, const char* end, const char* wanted, long size) {
    if (size == 1) return FindByte(at, end, wanted[0]);
    const char* last = end - size;
    while (at <= last) {
        at = FindByte(at, last + 1, wanted[0]);
        if (!at) return NULL;
        // The rest byte by byte: it differs at once for most candidates,
        // sooner than a call of memcmp has begun
        long same = 1;
        while (same < size && at[same] == wanted[same]) ++same;
        if (same == size) return at;
        ++at;
    }
    return NULL;
}

// Stamps of the blocks SUBSTR$ remembers, never 0 and never given twice
// (a block may be seen by another thread than the one that cut it)
std::atomic<unsigned long long> s_NextStamp(1);

// Whether memory knows where part number of text cut at separator begins,
// or one before it (a separator of one byte compared without a call)
bool Remembers(const p_field_memory& memory, const p_string& text, long number, const p_string& separator) {
    const p_string_block* block = text.Block();
    int size = separator.Length();
    return block->stamp && memory.block == block && memory.stamp == block->stamp && memory.offset == text.Offset() &&
           memory.length == text.Length() && memory.number <= number && memory.separatorLength == size &&
           memory.separator[0] == separator.Bytes()[0] &&
           (size == 1 || memcmp(memory.separator, separator.Bytes(), (size_t)size) == 0);
}

// Part number of text begins at start (-1: there is none); the separator
// is copied only when it is not the one memory had
void Remember(p_field_memory& memory, const p_string& text, long number, long start, const p_string& separator,
              bool known) {
    p_string_block* block = text.Block();
    if (!block->stamp) block->stamp = s_NextStamp.fetch_add(1);
    memory.block = block;
    memory.stamp = block->stamp;
    memory.offset = text.Offset();
    memory.length = text.Length();
    memory.number = number;
    memory.start = start;
    if (known) return;
    memory.separatorLength = separator.Length();
    memcpy(memory.separator, separator.Bytes(), (size_t)separator.Length());
}
}  // namespace

p_string TrimString(const p_string& text) {
    long start = 0, end = text.Length();
    const char* bytes = text.Bytes();
    while (start < end && (bytes[start] == ' ' || bytes[start] == '\t')) ++start;
    while (end > start && (bytes[end - 1] == ' ' || bytes[end - 1] == '\t')) --end;
    return Slice(text, start, end - start);
}

p_string TranslateString(const p_string& text, const p_string& from, const p_string& to) {
    if (from.Length() == 0) return text;
    p_string result;
    long at = 0, length = text.Length();
    const char* bytes = text.Bytes();
    while (at < length) {
        if (at + from.Length() <= length && memcmp(bytes + at, from.Bytes(), (size_t)from.Length()) == 0) {
            result += to;
            at += from.Length();
        } else {
            long next = at + 1;
            while (next < length && bytes[next] != from.Bytes()[0]) ++next;
            result += Slice(text, at, next - at);
            at = next;
        }
    }
    return result;
}

p_string UpperString(const p_string& text) { return MapBytes(p_string(text), ToUpperByte); }
p_string LowerString(const p_string& text) { return MapBytes(p_string(text), ToLowerByte); }
p_string UpperString(p_string&& text) { return MapBytes(static_cast<p_string&&>(text), ToUpperByte); }
p_string LowerString(p_string&& text) { return MapBytes(static_cast<p_string&&>(text), ToLowerByte); }
p_string BinString(long number) { return Digits(number, 2, "%"); }
p_string HexString(long number) { return Digits(number, 16, "$"); }
p_string OctString(long number) { return Digits(number, 8, "&"); }
p_string AnsiToOem_prf(const p_string& text) { return Recode(text, 0); }
p_string OemToAnsi_prf(const p_string& text) { return Recode(text, 1); }

p_string p_LeftString(const p_string& text, long count) { return Slice(text, 0, count); }

p_string RightString(const p_string& text, long count) {
    if (count <= 0) return p_string();
    if (count > text.Length()) count = text.Length();
    return Slice(text, text.Length() - count, count);
}

p_string p_MidString(const p_string& text, long position, long count) {
    if (position < 1) position = 1;
    return Slice(text, position - 1, count);
}

// The two sides of what is cut out, joined in one string
p_string p_DelString(const p_string& text, long position, long count) {
    if (position < 1) position = 1;
    long length = text.Length();
    if (count <= 0 || position > length) return text;
    long before = position - 1;
    long after = count < length - before ? length - before - count : 0;
    const char* bytes = text.Bytes();
    return p_string::Joined(bytes, (int)before, bytes + length - after, (int)after);
}

// Part number (from 1) of text cut at separator; past the last part "".
// A long string remembers where its cut stopped (the thread's field
// memory), so that a loop over its parts 1, 2, 3, ... goes over its bytes
// once. It is known by its block and a stamp that the block loses as soon
// as bytes a string of it had may change (refilled, trimmed to its one
// user, made anew from the thread's free blocks); a pinned block, whose
// bytes the program may write through a pointer, is never remembered.
p_string SubString(const p_string& text, long number, const p_string& separator) {
    if (number < 1) return p_string();
    long length = text.Length(), step = separator.Length();
    if (step == 0) return number == 1 ? text : p_string();
    const char* bytes = text.Bytes();
    const char* wanted = separator.Bytes();
    p_field_memory* memory = NULL;
    if (text.Block() && !text.Block()->pinned && step <= p_field_memory::SEPARATOR_ROOM)
        memory = &p_ThreadStrings(true)->fields;
    long part = 1, start = 0;
    bool known = memory && Remembers(*memory, text, number, separator);
    if (known) {
        part = memory->number;
        start = memory->start;
    }
    for (;; ++part) {
        if (start < 0) return p_string();
        const char* found = FindBytes(bytes + start, bytes + length, wanted, step);
        long end = found ? (long)(found - bytes) : length;
        long next = found ? end + step : -1;
        if (part == number || !found) {
            if (memory) Remember(*memory, text, part + 1, next, separator, known);
            return part == number ? Slice(text, start, end - start) : p_string();
        }
        start = next;
    }
}

p_string SpaceString(long count) { return MakeString(p_string(" "), count); }

// The text with insert placed before its byte at position; a position past
// the end appends it
p_string InsString(const p_string& insert, const p_string& text, long position) {
    if (position < 1) position = 1;
    if (position > text.Length() + 1) position = text.Length() + 1;
    return Slice(text, 0, position - 1) + insert + Slice(text, position - 1, text.Length());
}

p_string MakeString(const p_string& text, long count) {
    if (count <= 0 || text.Length() == 0) return p_string();
    if ((double)count * text.Length() > 0x7FFFFFF0) p_RuntimeError("MkStr$", "Zeichenkette zu lang");
    p_string result;
    for (long i = 0; i < count; ++i) result += text;
    return result;
}

long InString(const p_string& what, const p_string& text, long position) {
    if (position < 1) position = 1;
    long length = text.Length(), size = what.Length();
    if (size == 0 || position - 1 > length - size) return 0;
    const char* bytes = text.Bytes();
    const char* found = FindBytes(bytes + position - 1, bytes + length, what.Bytes(), size);
    return found ? (long)(found - bytes) + 1 : 0;
}

// Dates: "YYYYMMDD" (as databases keep them) and "DD.MM.YYYY"
p_string DtoC(const p_string& date) {
    if (date.Length() < 8) return date;
    const char* d = date.Text();
    char text[11] = {d[6], d[7], '.', d[4], d[5], '.', d[0], d[1], d[2], d[3], 0};
    return p_string(text);
}

p_string CtoD(const p_string& date) {
    if (date.Length() < 10) return date;
    const char* d = date.Text();
    char text[9] = {d[6], d[7], d[8], d[9], d[3], d[4], d[0], d[1], 0};
    return p_string(text);
}

// VAL: blanks, a sign, then a decimal number with an optional point and
// exponent, or "$" hexadecimal, "%" binary, "&" octal; what follows the
// number is ignored, and text without a number is 0
double Value(const p_string& text) {
    const char* at = text.Text();
    while (*at == ' ' || *at == '\t') ++at;
    bool negative = false;
    if (*at == '-' || *at == '+') negative = *at++ == '-';
    int radix = *at == '$' ? 16 : *at == '%' ? 2 : *at == '&' ? 8 : 0;
    double value = 0;
    if (radix) {
        for (++at;; ++at) {
            const char* digit = strchr("0123456789abcdef", *at | 0x20);
            if (!*at || !digit || digit - "0123456789abcdef" >= radix) break;
            value = value * radix + (double)(digit - "0123456789abcdef");
        }
        if (value > 4294967295.0) value = 4294967295.0;
    } else {
        // Only the characters of a decimal number reach strtod, which would
        // read "inf", "nan" and "0x" forms too.
        char number[64];
        int n = 0;
        while (n < 60 && *at >= '0' && *at <= '9') number[n++] = *at++;
        if (*at == '.') {
            number[n++] = *at++;
            while (n < 60 && *at >= '0' && *at <= '9') number[n++] = *at++;
        }
        if ((*at == 'e' || *at == 'E') && n > 0) {
            const char* e = at + 1;
            if (*e == '+' || *e == '-') ++e;
            if (*e >= '0' && *e <= '9') {
                number[n++] = *at++;
                if (*at == '+' || *at == '-') number[n++] = *at++;
                while (n < 63 && *at >= '0' && *at <= '9') number[n++] = *at++;
            }
        }
        number[n] = 0;
        value = n > 0 ? strtod(number, NULL) : 0;
    }
    return negative ? -value : value;
}

// A printf mask with exactly one conversion ("%5.2f", "%x", "%s"); the mask
// comes from the program's user as much as from its author, so anything
// else (two conversions, "%n", "*") is written out as it stands.
static p_string FormatPrintf(const p_string& format, const p_variant& value) {
    const char* mask = format.Text();
    char conversion = 0;
    for (const char* m = mask; *m; ++m) {
        if (*m != '%') continue;
        if (m[1] == '%') {
            ++m;
            continue;
        }
        if (conversion) return format;
        const char* c = m + 1;
        while (*c && strchr("-+ #0", *c)) ++c;
        for (int width = 0; *c >= '0' && *c <= '9'; ++c)
            if (++width > 3) return format;
        if (*c == '.') {
            ++c;
            for (int width = 0; *c >= '0' && *c <= '9'; ++c)
                if (++width > 2) return format;
        }
        if (!*c || !strchr("diouxXeEfgGs", *c)) return format;
        conversion = *c;
        m = c;
    }
    if (!conversion || format.Length() > 200) return format;
    char text[1200];
    if (conversion == 's')
        snprintf(text, sizeof text, mask, ((p_string)value).Text());
    else if (strchr("eEfgG", conversion))
        snprintf(text, sizeof text, mask, value.Double());
    else
        snprintf(text, sizeof text, mask, (int)value);
    return p_string(text);
}

// FORMAT$ with a mask: "#" a digit where there is one, "0" a digit or 0,
// one "." the decimal point, "," between "#"s a thousands separator, "%"
// the value times 100; any other byte stands as it is. A mask without "#"
// or "0" is a printf format.
p_string FormatString(const p_string& format, const p_variant& value) {
    const char* mask = format.Text();
    if (!strpbrk(mask, "#0")) return FormatPrintf(format, value);
    double number = value.Double();
    if (strchr(mask, '%')) number *= 100;
    const char* point = strchr(mask, '.');
    int decimals = 0, integerZeros = 0;
    bool thousands = false;
    for (const char* m = mask; *m; ++m) {
        if (point && m > point && (*m == '#' || *m == '0')) ++decimals;
        if ((!point || m < point) && *m == '0') ++integerZeros;
        if ((!point || m < point) && *m == ',') thousands = true;
    }
    char digits[400];
    // Half away from zero, where printf would round half to even
    snprintf(digits, sizeof digits, "%.*f", decimals, Round(fabs(number), decimals));
    char* digitsPoint = strchr(digits, '.');
    int integerLength = digitsPoint ? (int)(digitsPoint - digits) : (int)strlen(digits);
    p_string integerPart(digits, integerLength);
    if (integerPart == p_string("0") && integerZeros == 0) integerPart = p_string();
    while (integerPart.Length() < integerZeros) integerPart = p_string("0") + integerPart;
    if (thousands) {
        p_string grouped;
        for (int i = 0; i < integerPart.Length(); ++i) {
            if (i > 0 && (integerPart.Length() - i) % 3 == 0) grouped += p_string(",");
            grouped += Char((unsigned char)integerPart.Text()[i]);
        }
        integerPart = grouped;
    }
    p_string result;
    if (number < 0 && (fabs(number) >= 0.5 * pow(10.0, -decimals))) result += p_string("-");
    bool numberWritten = false;
    for (const char* m = mask; *m; ++m) {
        if (*m == '#' || *m == '0' || *m == ',') {
            if (!numberWritten && (!point || m < point)) {
                result += integerPart;
                numberWritten = true;
            }
            continue;
        }
        if (m == point) {
            if (!numberWritten) {
                result += integerPart;
                numberWritten = true;
            }
            if (decimals > 0) result += p_string(".") + p_string(digitsPoint + 1);
            continue;
        }
        result += Char((unsigned char)*m);
    }
    return result;
}

void pstring_InitLib() {}
void pstring_CleanUp() {}
