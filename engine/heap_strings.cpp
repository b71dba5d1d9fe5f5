#include "engine/heap_strings.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

using Byte = unsigned char;

// The occurrences of a token, left to right and without overlap, in a text
// whose length is measured once. A strstr per occurrence would measure the
// rest of the text again each time (the sanitizers' strstr does), which
// makes a line of many occurrences quadratic.
class Occurrences {
public:
    Occurrences(const char* text, const char* token)
        : text_(text), length_(std::strlen(text)), token_(token, std::strlen(token)) {}
    // The first occurrence at or behind from, or null.
    const char* From(size_t from) const {
        const size_t found = std::string_view(text_, length_).find(token_, from);
        return found == std::string_view::npos ? nullptr : text_ + found;
    }

private:
    const char* text_;
    size_t length_;
    std::string_view token_;
};

Byte ByteAt(const char* text, size_t index) { return static_cast<Byte>(text[index]); }

bool ContainsByte(const char* set, Byte c) {
    if (!set || c == 0) return false;
    for (; *set; ++set) {
        if (static_cast<Byte>(*set) == c) return true;
    }
    return false;
}

// The size ReplaceAll promises: the exact result plus the room callers
// append into. For k occurrences this is L + (k+1)*R - k*T + 32, computed
// signed because a long token can make the difference negative.
long long ReplaceAllBufferSize(size_t length, size_t occurrences, size_t tokenLength, size_t replacementLength) {
    long long L = static_cast<long long>(length);
    if (tokenLength == replacementLength) return L + 32;
    long long k = static_cast<long long>(occurrences);
    return L + (k + 1) * static_cast<long long>(replacementLength) - k * static_cast<long long>(tokenLength) + 32;
}

// Whether the occurrence at offset found is replaced: always at the read
// position (the start of the text or right after the previous occurrence),
// elsewhere only when the byte before it is not excluded.
bool ReplacesOccurrence(const char* text, size_t found, size_t readPosition, const char* excludedChars) {
    if (found == readPosition) return true;
    return !ContainsByte(excludedChars, ByteAt(text, found - 1));
}

// The one copy loop behind ReplaceAll, RemoveAll and ReplaceUnlessPrecededBy:
// writes text with its occurrences of token replaced into a new buffer of
// bufferSize bytes. excludedChars null means every occurrence is replaced.
char* CopyReplacing(const char* text, const char* token, const char* replacement, size_t bufferSize,
                    const char* excludedChars) {
    const size_t tokenLength = std::strlen(token);
    const size_t replacementLength = std::strlen(replacement);
    char* result = AllocateString(bufferSize);
    char* out = result;
    size_t read = 0;
    const Occurrences occurrences(text, token);
    for (const char* hit = occurrences.From(0); hit; hit = occurrences.From(read)) {
        const size_t found = static_cast<size_t>(hit - text);
        std::memcpy(out, text + read, found - read);
        out += found - read;
        if (!excludedChars || ReplacesOccurrence(text, found, read, excludedChars)) {
            std::memcpy(out, replacement, replacementLength);
            out += replacementLength;
        } else {
            std::memcpy(out, token, tokenLength);
            out += tokenLength;
        }
        read = found + tokenLength;
    }
    std::strcpy(out, text + read);
    return result;
}

// Repeats ReplaceAll(pattern -> token) until pattern no longer occurs; each
// round shortens the text, so it ends.
char* ReplaceWhileOccurs(char* text, const char* pattern, const char* token) {
    for (;;) {
        char* result = ReplaceAll(text, pattern, token);
        if (result == text) return text;
        text = result;
    }
}

// blank and token side by side as one pattern, blank first or last.
char* MakeBlankPattern(char blank, const char* token, bool blankFirst) {
    const size_t tokenLength = std::strlen(token);
    char* pattern = AllocateString(tokenLength + 2);
    if (blankFirst) {
        pattern[0] = blank;
        std::memcpy(pattern + 1, token, tokenLength);
    } else {
        std::memcpy(pattern, token, tokenLength);
        pattern[tokenLength] = blank;
    }
    return pattern;
}

char* RemoveBlankBeside(char* text, char blank, const char* token, bool blankFirst) {
    // With a NUL blank the pattern would equal the token and never shrink.
    if (blank == 0) return text;
    char* pattern = MakeBlankPattern(blank, token, blankFirst);
    text = ReplaceWhileOccurs(text, pattern, token);
    FreeString(pattern);
    return text;
}

// Tabs and no-break spaces become spaces, so only one blank byte is left.
char* UnifyBlanks(char* text) {
    text = ReplaceAll(text, "\t", " ");
    return ReplaceAll(text, "\xA0", " ");
}

bool AllBytesIn(const char* text, bool (*accepts)(Byte)) {
    for (; *text; ++text) {
        if (!accepts(static_cast<Byte>(*text))) return false;
    }
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
#define QVX_PLAIN_STRING_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVX_PLAIN_STRING_HEAP 1
#endif
#endif

#if defined(QVX_PLAIN_STRING_HEAP)

// Under AddressSanitizer every string is a block of its own, so that a use
// after free or a write past the promised size is reported.
char* TakeBlock(size_t size) { return static_cast<char*>(std::malloc(size)); }
void GiveBackBlock(char* text) { std::free(text); }

#else

// The passes make and free some ninety strings per statement, nearly all
// short and of a few sizes; malloc and free were a sixth of a translation.
// Freed blocks of up to 4 KB are kept on a free list per power of two and
// taken again; the class sits in a header in front of the string. The lists
// are per thread, so a string may be freed on another thread than the one
// that made it without a lock.
constexpr size_t HeaderSize = alignof(std::max_align_t);
constexpr unsigned SmallestClassBits = 5;  // 32 bytes with the header
constexpr unsigned ClassCount = 8;         // up to 4 KB
constexpr unsigned KeptPerClass = 64;      // bounds what idle lists hold
constexpr unsigned LargeBlock = ClassCount;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data without a destructor: MinGW's run-time hangs a thread's exit
// that has a thread_local object to destroy. What a list keeps when its
// thread ends (at most 64 blocks a class) stays with the process.
struct FreeLists {
    FreeBlock* first[ClassCount];
    unsigned count[ClassCount];
};

thread_local FreeLists TheFreeLists;

// The smallest class whose blocks hold total bytes, or LargeBlock.
unsigned ClassOf(size_t total) {
    if (total <= (size_t{1} << SmallestClassBits)) return 0;
    const unsigned bits = 64 - static_cast<unsigned>(__builtin_clzll(static_cast<unsigned long long>(total - 1)));
    const unsigned sizeClass = bits - SmallestClassBits;
    return sizeClass < ClassCount ? sizeClass : LargeBlock;
}

char* TakeBlock(size_t size) {
    const size_t total = size + HeaderSize;
    const unsigned sizeClass = ClassOf(total);
    void* block = nullptr;
    if (sizeClass == LargeBlock) {
        block = std::malloc(total);
    } else if (FreeBlock* kept = TheFreeLists.first[sizeClass]) {
        TheFreeLists.first[sizeClass] = kept->next;
        --TheFreeLists.count[sizeClass];
        block = kept;
    } else {
        block = std::malloc(size_t{1} << (sizeClass + SmallestClassBits));
    }
    if (!block) return nullptr;
    *static_cast<unsigned*>(block) = sizeClass;
    return static_cast<char*>(block) + HeaderSize;
}

void GiveBackBlock(char* text) {
    void* block = text - HeaderSize;
    const unsigned sizeClass = *static_cast<unsigned*>(block);
    if (sizeClass == LargeBlock || TheFreeLists.count[sizeClass] == KeptPerClass) {
        std::free(block);
        return;
    }
    FreeBlock* kept = static_cast<FreeBlock*>(block);
    kept->next = TheFreeLists.first[sizeClass];
    TheFreeLists.first[sizeClass] = kept;
    ++TheFreeLists.count[sizeClass];
}

#endif

// A new string of size bytes whose first length are those of text, the
// rest zero: the copied bytes are written once, not zeroed first.
char* CopyIntoRoom(const char* text, size_t length, size_t size) {
    char* copy = TakeBlock(size);
    if (!copy) return nullptr;
    std::memcpy(copy, text, length);
    std::memset(copy + length, 0, size - length);
    return copy;
}

}  // namespace

char* AllocateString(size_t size) {
    if (size == 0) size = 1;
    char* text = TakeBlock(size);
    if (text) std::memset(text, 0, size);
    return text;
}

void FreeString(char* text) {
    if (text) GiveBackBlock(text);
}

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0; }

char* CopyString(const char* text, size_t extraRoom) {
    const size_t length = std::strlen(text);
    // The NUL takes one of the extra bytes; a caller passing 0 still gets it.
    return CopyIntoRoom(text, length, length + (extraRoom ? extraRoom : 1));
}

char* MakeHeapString(std::string_view text, size_t extraRoom) {
    return CopyIntoRoom(text.data(), text.size(), text.size() + (extraRoom ? extraRoom : 1));
}

std::string TakeString(char* text) {
    std::string result = text ? text : "";
    FreeString(text);
    return result;
}

void ReplaceEveryIn(std::string& text, const char* token, const std::string& replacement) {
    const size_t tokenLength = std::strlen(token);
    if (tokenLength == 0) return;
    size_t found = text.find(token);
    if (found == std::string::npos) return;
    std::string out;
    out.reserve(text.size() + replacement.size());
    size_t read = 0;
    while (found != std::string::npos) {
        out.append(text, read, found - read);
        out += replacement;
        read = found + tokenLength;
        found = text.find(token, read);
    }
    out.append(text, read, std::string::npos);
    text.swap(out);
}

int CountOccurrences(const char* text, const char* token) {
    const size_t tokenLength = std::strlen(token);
    if (tokenLength == 0) return 0;
    int count = 0;
    const Occurrences occurrences(text, token);
    for (const char* hit = occurrences.From(0); hit;
         hit = occurrences.From(static_cast<size_t>(hit - text) + tokenLength)) {
        ++count;
    }
    return count;
}

char* ReplaceAll(char* text, const char* token, const char* replacement) {
    // Most calls find nothing: that answer costs one search, no measuring.
    if (*text == 0 || *token == 0 || !std::strstr(text, token)) return text;
    const size_t length = std::strlen(text);
    const size_t tokenLength = std::strlen(token);
    const size_t replacementLength = std::strlen(replacement);
    size_t occurrences = 0;
    if (tokenLength != replacementLength) occurrences = static_cast<size_t>(CountOccurrences(text, token));
    const long long size = ReplaceAllBufferSize(length, occurrences, tokenLength, replacementLength);
    char* result = CopyReplacing(text, token, replacement, static_cast<size_t>(size), nullptr);
    FreeString(text);
    return result;
}

char* RemoveAll(char* text, const char* token) {
    if (*text == 0 || *token == 0 || !std::strstr(text, token)) return text;
    char* result = CopyReplacing(text, token, "", std::strlen(text) + 2, nullptr);
    FreeString(text);
    return result;
}

char* ReplaceUnlessPrecededBy(char* text, const char* excludedChars, const char* token, const char* replacement) {
    const size_t length = std::strlen(text);
    const size_t tokenLength = std::strlen(token);
    const size_t replacementLength = std::strlen(replacement);
    if (tokenLength == 0) {
        char* copy = CopyString(text, 32);
        FreeString(text);
        return copy;
    }
    // One pass decides every occurrence, so the buffer is sized once.
    size_t occurrences = 0;
    size_t replaced = 0;
    size_t read = 0;
    const Occurrences hits(text, token);
    for (const char* hit = hits.From(0); hit; hit = hits.From(read)) {
        const size_t found = static_cast<size_t>(hit - text);
        ++occurrences;
        if (ReplacesOccurrence(text, found, read, excludedChars)) ++replaced;
        read = found + tokenLength;
    }
    long long size = ReplaceAllBufferSize(length, occurrences, tokenLength, replacementLength);
    // Kept occurrences of a token longer than its replacement make the result
    // longer than the ReplaceAll size.
    const long long needed = static_cast<long long>(length) +
                             static_cast<long long>(replaced) *
                                 (static_cast<long long>(replacementLength) - static_cast<long long>(tokenLength)) +
                             1;
    if (size < needed) size = needed;
    char* result =
        CopyReplacing(text, token, replacement, static_cast<size_t>(size), excludedChars ? excludedChars : "");
    FreeString(text);
    return result;
}

char* InsertString(char* text, size_t position, const char* insertion) {
    const size_t length = std::strlen(text);
    const size_t insertionLength = std::strlen(insertion);
    if (position > length) position = length;  // never beyond the NUL
    char* result = AllocateString(length + insertionLength + 4);
    std::memcpy(result, text, position);
    std::memcpy(result + position, insertion, insertionLength);
    std::memcpy(result + position + insertionLength, text + position, length - position);
    FreeString(text);
    return result;
}

char* AppendString(char* text, const char* tail) { return InsertString(text, std::strlen(text), tail); }

char* DeleteRange(char* text, size_t position, size_t count) {
    const size_t length = std::strlen(text);
    // A range reaching past the end is cut at the NUL.
    if (position > length) position = length;
    if (count > length - position) count = length - position;
    char* result = AllocateString(length - count + 2);
    std::memcpy(result, text, position);
    std::memcpy(result + position, text + position + count, length - position - count);
    FreeString(text);
    return result;
}

char* DeleteLeft(char* text, size_t count) { return DeleteRange(text, 0, count); }

std::string WithoutBlanks(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (!IsBlank(static_cast<Byte>(c))) result += c;
    }
    return result;
}

std::string TrimmedBlanks(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(static_cast<Byte>(text[begin]))) ++begin;
    while (end > begin && IsBlank(static_cast<Byte>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

char* RemoveBlanks(char* text) {
    if (*text == 0) return text;
    char* result = AllocateString(std::strlen(text) + 2);
    char* out = result;
    for (const char* in = text; *in; ++in) {
        if (!IsBlank(static_cast<Byte>(*in))) *out++ = *in;
    }
    FreeString(text);
    return result;
}

char* RemoveBlankBefore(char* text, char blank, const char* token) {
    return RemoveBlankBeside(text, blank, token, true);
}

char* RemoveBlankAfter(char* text, char blank, const char* token) {
    return RemoveBlankBeside(text, blank, token, false);
}

char* RemoveBlankAround(char* text, char blank, const char* token) {
    text = RemoveBlankAfter(text, blank, token);
    return RemoveBlankBefore(text, blank, token);
}

char* RemoveBlanksBefore(char* text, const char* token) { return RemoveBlankBefore(UnifyBlanks(text), ' ', token); }

char* RemoveBlanksAfter(char* text, const char* token) { return RemoveBlankAfter(UnifyBlanks(text), ' ', token); }

char* RemoveBlanksAround(char* text, const char* token) {
    if (*text == 0 || *token == 0 || !std::strstr(text, token)) return text;
    const size_t tokenLength = std::strlen(token);
    char* result = AllocateString(std::strlen(text) + 4);
    char* out = result;
    size_t read = 0;
    const Occurrences occurrences(text, token);
    for (const char* hit = occurrences.From(0); hit; hit = occurrences.From(read)) {
        size_t found = static_cast<size_t>(hit - text);
        // Blanks before the token, back to the read position: the blanks
        // after the previous occurrence are already skipped.
        size_t keep = found;
        while (keep > read && IsBlank(ByteAt(text, keep - 1))) --keep;
        std::memcpy(out, text + read, keep - read);
        out += keep - read;
        std::memcpy(out, token, tokenLength);
        out += tokenLength;
        read = found + tokenLength;
        while (IsBlank(ByteAt(text, read))) ++read;
    }
    std::strcpy(out, text + read);
    FreeString(text);
    return result;
}

char* TrimLeft(char* text) {
    if (!IsBlank(ByteAt(text, 0))) return text;  // also the empty text
    const char* rest = text;
    while (IsBlank(static_cast<Byte>(*rest))) ++rest;
    char* result = CopyString(rest, 4);
    FreeString(text);
    return result;
}

char* TrimRight(char* text) {
    size_t end = std::strlen(text);
    while (end > 0 && IsBlank(ByteAt(text, end - 1))) text[--end] = 0;
    return text;
}

const char* FindLastChar(const char* text, char ch) {
    if (ch == 0) return nullptr;  // the NUL is not part of the text
    const char* last = nullptr;
    for (; *text; ++text) {
        if (*text == ch) last = text;
    }
    return last;
}

bool IsHexDigits(const char* text) {
    return AllBytesIn(
        text, [](Byte c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); });
}

bool IsOctalDigits(const char* text) {
    return AllBytesIn(text, [](Byte c) { return c >= '0' && c <= '7'; });
}

bool IsBinaryDigits(const char* text) {
    return AllBytesIn(text, [](Byte c) { return c == '0' || c == '1'; });
}

const char* SkipLeadingControlChars(const char* text) {
    // Read as a signed byte, 0x80..0xFF are negative and so skipped with the
    // control bytes and the space; the NUL always ends the text.
    while (*text != 0 && static_cast<signed char>(*text) <= 32) ++text;
    return text;
}

std::string FieldText(const char* field, size_t size) {
    size_t length = 0;
    while (length + 1 < size && field[length]) ++length;
    return std::string(field, length);
}

void SetFieldText(char* field, size_t size, std::string_view text) {
    if (size == 0) return;
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size() < size ? text.size() : size - 1);
}
