// FixedStack: a stack whose capacity its owner fixes. top keeps counting past
// both ends, so too deep or unbalanced nesting never writes outside the array:
// the lost levels read 0 and the levels that fit stay paired.
#pragma once

#include <cstdint>

template <typename T>
class FixedStack {
public:
    explicit FixedStack(int32_t slots) : items(new T[slots]()), capacity(slots), top(0) {}
    ~FixedStack() { delete[] items; }
    FixedStack(const FixedStack&) = delete;
    FixedStack& operator=(const FixedStack&) = delete;

    void Push(T value) {
        int32_t slot = top++;
        if (slot >= 0 && slot < capacity) items[slot] = value;
    }
    T Pop() {
        --top;
        return (top >= 0 && top < capacity) ? items[top] : T();
    }
    T Peek() const {
        int32_t slot = top - 1;
        return (slot >= 0 && slot < capacity) ? items[slot] : T();
    }
    void Reset() {
        for (int32_t i = 0; i < capacity; ++i) items[i] = T();
        top = 0;
    }
    // The number of values pushed and not popped; may leave 0..capacity.
    int32_t Depth() const { return top; }
    int32_t Capacity() const { return capacity; }

private:
    T* items;
    int32_t capacity;
    int32_t top;
};
