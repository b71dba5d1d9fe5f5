// Heap strings: NUL-terminated CP1252 byte strings in zero-filled heap buffers.
//
// Ownership, per operation (the caller must follow it exactly):
//   takes    - returns text itself when there is nothing to do, else frees text
//              and returns a new string; the caller keeps only the result.
//   frees    - always frees text and returns a new string.
//   in place - edits text and returns it.
//   keeps    - leaves its inputs alone.
// Every new string is zero-filled up to the end of its buffer; the buffer size
// of each result is part of the contract (callers append in the spare room).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/byte_set.h"

// A zero-filled buffer of size bytes. With the copies below, which come from
// the same heap, the only allocation path for strings; FreeString frees them all,
// and only it may: outside AddressSanitizer builds a string does not start its
// malloc block (the string heap keeps freed blocks for reuse).
char* AllocateString(size_t size);
void FreeString(char* text);

// A blank is a space, a tab or the byte 0xA0.
bool IsBlank(unsigned char c);
inline bool IsBlank(char c) { return IsBlank(static_cast<unsigned char>(c)); }
// The text without any blank, and without its leading and trailing blanks
// (for translators that build their result as a std::string).
std::string WithoutBlanks(std::string_view text);
std::string TrimmedBlanks(std::string_view text);

// The text of a fixed char field of size bytes (a record, a data block): up
// to its NUL, and at most size - 1 bytes when the field holds none.
std::string FieldText(const char* field, size_t size);  // keeps
// text written into such a field, cut to size - 1 bytes, the rest zero.
void SetFieldText(char* field, size_t size, std::string_view text);  // in place
char* CopyString(const char* text, size_t extraRoom);                // keeps; L + extraRoom
// The bytes of text (any bytes, NULs included) in a new heap string, for
// translators that build their result as a std::string. The NUL takes one of
// the extra bytes; a caller passing 0 still gets it.
char* MakeHeapString(std::string_view text, size_t extraRoom = 4);  // keeps; size + extraRoom
// The contents of text as a std::string (empty for null); frees text.
std::string TakeString(char* text);  // frees
// Every token in text replaced by replacement, left to right, in one scan.
void ReplaceEveryIn(std::string& text, const char* token, const std::string& replacement);
int CountOccurrences(const char* text, const char* token);                 // keeps
char* ReplaceAll(char* text, const char* token, const char* replacement);  // takes
char* RemoveAll(char* text, const char* token);                            // takes; L + 2
char* ReplaceUnlessPrecededBy(char* text, const char* excludedChars, const char* token,
                              const char* replacement);                  // frees
char* InsertString(char* text, size_t position, const char* insertion);  // frees; L + len + 4
char* AppendString(char* text, const char* tail);                        // frees
char* DeleteRange(char* text, size_t position, size_t count);            // frees; L - count + 2
char* DeleteLeft(char* text, size_t count);                              // frees; L - count + 2
char* RemoveBlanks(char* text);                                          // takes; L + 2
char* RemoveBlankBefore(char* text, char blank, const char* token);      // takes
char* RemoveBlankAfter(char* text, char blank, const char* token);       // takes
char* RemoveBlankAround(char* text, char blank, const char* token);      // takes
char* RemoveBlanksBefore(char* text, const char* token);                 // takes
char* RemoveBlanksAfter(char* text, const char* token);                  // takes
char* RemoveBlanksAround(char* text, const char* token);                 // takes; L + 4
char* TrimLeft(char* text);                                              // takes
char* TrimRight(char* text);                                             // in place
const char* FindLastChar(const char* text, char ch);                     // keeps
bool IsHexDigits(const char* text);                                      // keeps
bool IsOctalDigits(const char* text);                                    // keeps
bool IsBinaryDigits(const char* text);                                   // keeps
const char* SkipLeadingControlChars(const char* text);                   // keeps

// Owns one heap string and frees it at the end of its scope, so that no
// caller frees by hand. get() lends the string; Release() hands it on.
class HeapString {
public:
    HeapString() = default;
    explicit HeapString(char* text) : text_(text) {}
    ~HeapString() { FreeString(text_); }
    HeapString(const HeapString&) = delete;
    HeapString& operator=(const HeapString&) = delete;
    HeapString(HeapString&& other) noexcept : text_(other.Release()) {}
    HeapString& operator=(HeapString&& other) noexcept {
        Reset(other.Release());
        return *this;
    }

    char* get() const { return text_; }
    char* Release() {
        char* text = text_;
        text_ = nullptr;
        return text;
    }
    // Owns text from now on; the string owned before is freed (unless it is
    // text itself, as a "takes" operation may return).
    void Reset(char* text) {
        if (text == text_) return;
        FreeString(text_);
        text_ = text;
    }

private:
    char* text_ = nullptr;
};

// A run of "takes" replacements on one text that skips a token holding a
// byte the text cannot hold: the bytes of the text it started from and of
// every replacement made since. A long list of operators, of which a
// statement holds few, then costs a set test per absent one, not a search.
// Owns the text until Release().
class ReplacementRun {
public:
    explicit ReplacementRun(char* text) : text_(text) { present_.AddAll(text); }
    ReplacementRun(const ReplacementRun&) = delete;
    ReplacementRun& operator=(const ReplacementRun&) = delete;

    bool MayHold(const char* token) const { return present_.HasAll(token); }
    void ReplaceAll(const char* token, const char* replacement) {
        if (!MayHold(token)) return;
        text_.Reset(::ReplaceAll(text_.Release(), token, replacement));
        present_.AddAll(replacement);
    }
    void RemoveBlanksAround(const char* token) {
        if (MayHold(token)) text_.Reset(::RemoveBlanksAround(text_.Release(), token));
    }
    void RemoveAll(const char* token) {
        if (MayHold(token)) text_.Reset(::RemoveAll(text_.Release(), token));
    }
    char* get() const { return text_.get(); }
    char* Release() { return text_.Release(); }

private:
    HeapString text_;
    ByteSet present_;
};
