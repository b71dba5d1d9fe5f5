/*
 * Exercises a stack of fixed capacity whose depth counter moves on every push and pop, even
 * outside the range it can store. Levels beyond the capacity or below the first hold no value and
 * read as zero or null. Pushes and pops therefore stay paired after an overflow or underflow, and
 * Reset returns the depth to 0.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/fixed_stack.h"

namespace fixed_stack_test {

namespace {

TEST(FixedStack, PopsInReverseOrderAndPeeksWithoutPopping) {
    FixedStack<int32_t> stack(32);
    EXPECT_EQ(stack.Peek(), 0);
    for (int32_t v : {5, 6, 7}) stack.Push(v);
    EXPECT_EQ(stack.Peek(), 7);
    EXPECT_EQ(stack.Depth(), 3);
    EXPECT_EQ(stack.Pop(), 7);
    EXPECT_EQ(stack.Pop(), 6);
    EXPECT_EQ(stack.Peek(), 5);
    EXPECT_EQ(stack.Pop(), 5);
    EXPECT_EQ(stack.Depth(), 0);
}

TEST(FixedStack, APushBeyondTheCapacityIsCountedButLost) {
    FixedStack<int32_t> stack(32);
    for (int32_t i = 1; i <= 33; ++i) stack.Push(i);
    EXPECT_EQ(stack.Depth(), 33);
    EXPECT_EQ(stack.Peek(), 0) << "the lost level reads 0";
    EXPECT_EQ(stack.Pop(), 0) << "first pop: the lost 33rd value";
    // The overflow overwrote nothing: 32 down to 1 are intact once the lost level is popped.
    for (int32_t i = 32; i >= 1; --i) EXPECT_EQ(stack.Pop(), i);
    EXPECT_EQ(stack.Depth(), 0);
}

TEST(FixedStack, APopOnAnEmptyStackGivesZeroAndKeepsCounting) {
    FixedStack<int32_t> stack(32);
    EXPECT_EQ(stack.Pop(), 0);
    EXPECT_EQ(stack.Depth(), -1);
    EXPECT_EQ(stack.Peek(), 0);

    stack.Push(9);  // pairs with the unmatched pop and stores nothing
    // The push only raised the depth from -1 to 0, which is still below the first level; the 4
    // that follows lands on level 1.
    EXPECT_EQ(stack.Depth(), 0);
    EXPECT_EQ(stack.Peek(), 0);
    stack.Push(4);
    EXPECT_EQ(stack.Peek(), 4);
    EXPECT_EQ(stack.Pop(), 4);
    EXPECT_EQ(stack.Pop(), 0) << "the 9 was never stored";
}

TEST(FixedStack, ResetStartsAfreshFromAnyDepth) {
    struct Case {
        int32_t pushes;
        int32_t pops;
    };
    // With capacity 4, the depths before the reset are 3, 40 (past the capacity), -5 and 0.
    const Case cases[] = {{3, 0}, {40, 0}, {0, 5}, {2, 2}};
    for (const Case& c : cases) {
        FixedStack<int32_t> stack(4);
        for (int32_t i = 0; i < c.pushes; ++i) stack.Push(i + 1);
        for (int32_t i = 0; i < c.pops; ++i) stack.Pop();
        stack.Reset();
        EXPECT_EQ(stack.Depth(), 0) << c.pushes << "/" << c.pops;
        EXPECT_EQ(stack.Peek(), 0) << c.pushes << "/" << c.pops;
        stack.Push(7);
        EXPECT_EQ(stack.Pop(), 7) << c.pushes << "/" << c.pops;
        // One pop past the 7 gives zero, so no value from before the reset shows through.
        EXPECT_EQ(stack.Pop(), 0) << c.pushes << "/" << c.pops;
    }
}

TEST(FixedStack, HoldsPointersWithNullForLostLevels) {
    FixedStack<const char*> stack(24);
    const char* names[25];
    static const char kText[] = "abcdefghijklmnopqrstuvwxy";
    for (int i = 0; i < 25; ++i) {
        // Each entry is a different address within one text, so comparing pointers identifies the
        // exact level.
        names[i] = kText + i;
        stack.Push(names[i]);
    }
    // The 25th push exceeded the capacity of 24, so its level gives null; names[23] is the last
    // one stored.
    EXPECT_EQ(stack.Pop(), nullptr);
    for (int i = 23; i >= 0; --i) EXPECT_EQ(stack.Pop(), names[i]);
    EXPECT_EQ(stack.Pop(), nullptr);
}

}  // namespace

}  // namespace fixed_stack_test
