/*
 * Checks three diagnostic helpers: the text for an exception code, the byte and call counters
 * behind the Counted allocation functions, and the hook that passes regular expression errors to a
 * replaceable handler. The memory tests share the global TheMemoryStatistics, so their exact
 * totals hold only because it is initialised before each test and nothing else allocates through
 * the counted functions meanwhile. The handler is global too, so the hook test sets it before use
 * and clears it at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "engine/diagnostic_hooks.h"

namespace diagnostic_hooks_test {

TEST(DiagnosticHooks, ExceptionNames) {
    // clang-format off
    struct Case { uint32_t code; const char* name; };
    const Case cases[] = {
        // Named codes from each range.
        {0x80000001u, "EXCEPTION_GUARD_PAGE"},
        {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
        {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
        {0xEFFF0001u, "EXCEPTION_USER_REGEXP"},
        // Neighbours of the named codes have no name.
        {0u, "Unknown exception"},
        {0x80000000u, "Unknown exception"},
        {0xC0000007u, "Unknown exception"},
        {0xC000008Bu, "Unknown exception"},
        {0xC0000097u, "Unknown exception"},
        {0xC00000FCu, "Unknown exception"},
        {0xEFFF0002u, "Unknown exception"},
        {0xFFFFFFFFu, "Unknown exception"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_STREQ(GetExceptionName(c.code), c.name) << std::hex << c.code;
    }
}

class MemoryStatisticsTest : public ::testing::Test {
protected:
    // Runs before each test, so no count carries over from the one before.
    void SetUp() override { InitMemoryStatistics(); }
    // A reference to the live counters, not a snapshot: each expectation sees the effect of the
    // calls just above it.
    const MemoryStatistics& s = TheMemoryStatistics;
};

TEST_F(MemoryStatisticsTest, CountsAllocationsFreesAndThePeak) {
    void* a = CountedMalloc(100);
    void* b = CountedCalloc(300);
    // The counters add up real block sizes, which may exceed the request, so the sums use
    // GetAllocationSize. It has to be asked while the block is still allocated.
    const uint32_t sizeA = static_cast<uint32_t>(GetAllocationSize(a));
    const uint32_t sizeB = static_cast<uint32_t>(GetAllocationSize(b));
    ASSERT_GE(sizeA, 100u);
    ASSERT_GE(sizeB, 300u);
    for (size_t i = 0; i < 300; ++i) ASSERT_EQ(static_cast<unsigned char*>(b)[i], 0);

    EXPECT_EQ(s.allocations, 2u);
    EXPECT_EQ(s.bytesAllocated, sizeA + sizeB);
    EXPECT_EQ(s.bytesInUse, sizeA + sizeB);
    EXPECT_EQ(s.peakBytesInUse, sizeA + sizeB);

    // CountedFree returns the bytes still in use afterwards; with b gone, only a is left.
    EXPECT_EQ(CountedFree(b), sizeA);
    EXPECT_EQ(s.frees, 1u);
    EXPECT_EQ(s.bytesFreed, sizeB);
    EXPECT_EQ(s.peakBytesInUse, sizeA + sizeB);

    // The peak stays until in-use bytes exceed it again.
    void* c = CountedMalloc(10);
    const uint32_t sizeC = static_cast<uint32_t>(GetAllocationSize(c));
    // With exact sizes, 100 + 300 gave a peak of 400; now 100 + 10 = 110 are in use, so 400 stays.
    EXPECT_EQ(s.peakBytesInUse, std::max(sizeA + sizeB, sizeA + sizeC));
    EXPECT_EQ(CountedFree(a), sizeC);
    EXPECT_EQ(CountedFree(c), 0u);
    EXPECT_EQ(s.allocations, 3u);
    EXPECT_EQ(s.frees, 3u);
    EXPECT_EQ(s.bytesAllocated, s.bytesFreed);

    // Freeing null counts as no free and still returns the bytes in use, here 0.
    EXPECT_EQ(CountedFree(nullptr), 0u);
    EXPECT_EQ(s.frees, 3u);
}

TEST_F(MemoryStatisticsTest, ReallocCountsAFreeAndAnAllocation) {
    char* block = static_cast<char*>(CountedMalloc(16));
    std::memcpy(block, "keep", 5);
    // Read before the realloc, after which the old pointer may no longer be valid.
    const uint32_t oldSize = static_cast<uint32_t>(GetAllocationSize(block));
    block = static_cast<char*>(CountedRealloc(block, 4000));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "keep");
    const uint32_t newSize = static_cast<uint32_t>(GetAllocationSize(block));
    EXPECT_EQ(s.allocations, 2u);
    EXPECT_EQ(s.frees, 1u);
    EXPECT_EQ(s.bytesAllocated, oldSize + newSize);
    EXPECT_EQ(s.bytesFreed, oldSize);
    EXPECT_EQ(s.bytesInUse, newSize);
    // The old block leaves the count before the new one enters, so the peak is 4000 for exact
    // sizes, not 16 + 4000.
    EXPECT_EQ(s.peakBytesInUse, newSize);

    // From nothing it allocates; to nothing it frees.
    void* fresh = CountedRealloc(nullptr, 8);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(s.allocations, 3u);
    // The null result means fresh is already freed, so it must not be freed again.
    EXPECT_EQ(CountedRealloc(fresh, 0), nullptr);
    EXPECT_EQ(s.frees, 2u);
    CountedFree(block);
    EXPECT_EQ(s.bytesInUse, 0u);
    EXPECT_EQ(s.bytesAllocated, s.bytesFreed);
}

TEST_F(MemoryStatisticsTest, ResetClearsEveryCounterAndReportWritesNothing) {
    // Makes the totals and the peak non-zero, so that the reset has something to clear.
    CountedFree(CountedMalloc(64));
    ResetMemoryStatistics();
    EXPECT_EQ(s.bytesAllocated, 0u);
    EXPECT_EQ(s.bytesFreed, 0u);
    EXPECT_EQ(s.allocations, 0u);
    EXPECT_EQ(s.frees, 0u);
    EXPECT_EQ(s.bytesInUse, 0u);
    EXPECT_EQ(s.peakBytesInUse, 0u);
    std::ostringstream report;
    ReportMemoryStatistics(report);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(GetAllocationSize(nullptr), 0u);
}

namespace {
// Record gets nothing but the message, so it leaves its results here for the test to read.
std::string Received;
int Calls = 0;
void Record(const char* message) {
    Received = message;
    ++Calls;
}
}  // namespace

TEST(DiagnosticHooks, RegExpErrorHookForwardsToTheStoredHandler) {
    Calls = 0;
    SetRegExpErrorHandler(nullptr);
    RegExpErrorHook("lost");
    EXPECT_EQ(Calls, 0);

    SetRegExpErrorHandler(Record);
    RegExpErrorHook("unmatched (");
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(Received, "unmatched (");

    // This handler throws, and the exception must pass through the hook to reach the catch below.
    SetRegExpErrorHandler(RaiseRegexpException);
    try {
        RegExpErrorHook("bad");
        ADD_FAILURE() << "no exception";
    } catch (const StructuredException& e) {
        EXPECT_EQ(e.code, ExceptionUserRegexp);
        EXPECT_STREQ(GetExceptionName(e.code), "EXCEPTION_USER_REGEXP");
    }
    SetRegExpErrorHandler(nullptr);
    // Still 1: the throwing handler replaced Record instead of running beside it.
    EXPECT_EQ(Calls, 1);
}

}  // namespace diagnostic_hooks_test
