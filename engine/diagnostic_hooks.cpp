// Diagnostic hooks: the trace and statistics hooks keep their call sites and
// do nothing; the regular-expression error hook and the exception names work.
#include "engine/diagnostic_hooks.h"

#include <cstdlib>
#include <malloc.h>

void TraceFunction(const char*) {}
void TraceMessage(const char*) {}
void TraceException(int32_t, int32_t, int32_t) {}
void TraceBuildBegin() {}
void TraceBuildEnd() {}

MemoryStatistics TheMemoryStatistics;

void InitMemoryStatistics() { ResetMemoryStatistics(); }

void ResetMemoryStatistics() { TheMemoryStatistics = MemoryStatistics{}; }

void ReportMemoryStatistics(std::ostream&) {}

size_t GetAllocationSize(void* block) {
    if (!block) return 0;
#ifdef _WIN32
    return _msize(block);
#else
    return malloc_usable_size(block);
#endif
}

namespace {

void CountAllocation(void* block) {
    if (!block) return;
    uint32_t size = static_cast<uint32_t>(GetAllocationSize(block));
    MemoryStatistics& s = TheMemoryStatistics;
    s.bytesAllocated += size;
    s.bytesInUse += size;
    ++s.allocations;
    if (s.bytesInUse > s.peakBytesInUse) s.peakBytesInUse = s.bytesInUse;
}

void CountFree(uint32_t size) {
    MemoryStatistics& s = TheMemoryStatistics;
    s.bytesFreed += size;
    s.bytesInUse -= size;
    ++s.frees;
}

}  // namespace

void* CountedMalloc(size_t size) {
    void* block = std::malloc(size);
    CountAllocation(block);
    return block;
}

void* CountedCalloc(size_t size) {
    void* block = std::calloc(1, size);
    CountAllocation(block);
    return block;
}

void* CountedRealloc(void* block, size_t size) {
    if (!block) return CountedMalloc(size);
    // realloc to nothing is left implementation-defined by C; here it frees.
    if (size == 0) {
        CountedFree(block);
        return nullptr;
    }
    uint32_t oldSize = static_cast<uint32_t>(GetAllocationSize(block));
    void* moved = std::realloc(block, size);
    if (!moved) return nullptr;  // the old block is still there and counted
    CountFree(oldSize);
    CountAllocation(moved);
    return moved;
}

uint32_t CountedFree(void* block) {
    if (block) {
        uint32_t size = static_cast<uint32_t>(GetAllocationSize(block));
        std::free(block);
        CountFree(size);
    }
    return TheMemoryStatistics.bytesInUse;
}

namespace {
RegExpErrorHandler TheRegExpErrorHandler = nullptr;
}

void SetRegExpErrorHandler(RegExpErrorHandler handler) { TheRegExpErrorHandler = handler; }

void RegExpErrorHook(const char* message) {
    if (TheRegExpErrorHandler) TheRegExpErrorHandler(message);
}

// On Windows a raised structured exception would reach the passes through the
// exception translator as this very object; MinGW has no such translator, so
// the handler throws it itself, on every platform alike.
void RaiseRegexpException(const char*) { throw StructuredException{ExceptionUserRegexp}; }

namespace {

struct ExceptionName {
    uint32_t code;
    const char* name;
};

const ExceptionName ExceptionNames[] = {
    {0x80000001u, "EXCEPTION_GUARD_PAGE"},
    {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003u, "EXCEPTION_BREAKPOINT"},
    {0x80000004u, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000008u, "EXCEPTION_INVALID_HANDLE"},
    {0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
    {ExceptionUserRegexp, "EXCEPTION_USER_REGEXP"},
};

}  // namespace

const char* GetExceptionName(uint32_t code) {
    for (const ExceptionName& entry : ExceptionNames) {
        if (entry.code == code) return entry.name;
    }
    return "Unknown exception";
}
