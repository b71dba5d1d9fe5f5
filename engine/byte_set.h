// A set of byte values: which bytes a pattern may start with, which bytes a
// text may hold. A test is a shift and a mask, cheaper than any search.
#pragma once

#include <cstdint>

struct ByteSet {
    ByteSet() = default;
    // The bytes of the NUL-terminated text: a set test in place of a strchr
    // over a list of characters.
    explicit ByteSet(const char* text) { AddAll(text); }

    uint32_t bits[8] = {};
    void Add(unsigned char c) { bits[c >> 5] |= 1u << (c & 31); }
    bool Has(unsigned char c) const { return (bits[c >> 5] >> (c & 31)) & 1u; }
    // Every byte of the NUL-terminated text.
    void AddAll(const char* text) {
        for (; *text; ++text) Add(static_cast<unsigned char>(*text));
    }
    bool SharesAny(const ByteSet& other) const {
        uint32_t common = 0;
        for (int word = 0; word < 8; ++word) common |= bits[word] & other.bits[word];
        return common != 0;
    }
    bool HasAll(const char* text) const {
        for (; *text; ++text) {
            if (!Has(static_cast<unsigned char>(*text))) return false;
        }
        return true;
    }
};
