// Diagnostic hooks. The trace and statistics hooks do nothing in this system;
// they keep their call sites. The regular-expression error hook and the table
// of exception names do work.
#pragma once

#include <cstdint>
#include <ostream>

void TraceFunction(const char* name);
void TraceMessage(const char* text);
void TraceException(int32_t code, int32_t address, int32_t extra);
void TraceBuildBegin();
void TraceBuildEnd();

struct MemoryStatistics {
    uint32_t bytesAllocated;
    uint32_t bytesFreed;
    uint32_t allocations;
    uint32_t frees;
    uint32_t bytesInUse;
    uint32_t peakBytesInUse;
};
extern MemoryStatistics TheMemoryStatistics;

void InitMemoryStatistics();
void ResetMemoryStatistics();
void ReportMemoryStatistics(std::ostream& stream);
void* CountedMalloc(size_t size);
void* CountedCalloc(size_t size);
void* CountedRealloc(void* block, size_t size);
uint32_t CountedFree(void* block);
size_t GetAllocationSize(void* block);

// Structured-exception codes the program raises or names.
constexpr uint32_t ExceptionUserRegexp = 0xEFFF0001u;

// What a raised structured exception becomes: a thrown object carrying the
// code. MinGW has no structured-exception translator, so the regexp handler
// throws this directly; the passes' catch-all keeps the translation going.
struct StructuredException {
    uint32_t code;
};

using RegExpErrorHandler = void (*)(const char* message);
void SetRegExpErrorHandler(RegExpErrorHandler handler);
// The matcher's error function: forwards to the stored handler, if any.
void RegExpErrorHook(const char* message);
// The handler start-up installs: raises ExceptionUserRegexp (not continuable).
void RaiseRegexpException(const char* message);

const char* GetExceptionName(uint32_t code);
