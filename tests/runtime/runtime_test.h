// Shared by the run-time tests: a run-time error becomes an exception that
// carries the German text, so a test can expect it.
#ifndef QVX_TESTS_RUNTIME_TEST_H
#define QVX_TESTS_RUNTIME_TEST_H

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "pbase.h"
#include "parray.h"
#include "pobject.h"
#include "pstring.h"
#include "runtime_internal.h"

struct RuntimeError : std::runtime_error {
    explicit RuntimeError(const char* text) : std::runtime_error(text) {}
};

// A run-time error ends the program; a test goes on, so the frames of the
// procedures the exception leaves are dropped first
inline void ThrowRuntimeError(const char*, const char* text, int) {
    p_DropFrames();
    throw RuntimeError(text);
}

// Installs the throwing handler for one test
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { p_SetFatalErrorHandler(ThrowRuntimeError); }
    void TearDown() override { p_SetFatalErrorHandler(nullptr); }
};

inline std::string Bytes(const p_string& s) { return std::string(s.Text(), (size_t)s.Length()); }

// The error text of statement, or "" when it ran without one
#define ERROR_OF(statement)               \
    ([&]() -> std::string {               \
        try {                             \
            statement;                    \
        } catch (const RuntimeError& e) { \
            return e.what();              \
        }                                 \
        return "";                        \
    }())

#endif
