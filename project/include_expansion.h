// Include expansion: the main source copied into the prepared file with its
// $I files, conditional directives and include marker lines
// (Project::InsertIncludeFiles, include_expansion.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Deepest nesting of $I files before the build stops with a message; a
// cycle is caught long before, by name.
constexpr int MaxIncludeDepth = 256;
// Longest line the include parameter may make (a statement's limit): "?_"
// is replaced at every level, so a value could double with each.
constexpr size_t MaxIncludeLineLength = 32767;
// The most the expansion writes before the build stops: includes nested a
// few levels deep, each many times, multiply, and no program comes near.
constexpr int32_t MaxPreparedLines = 4000000;
constexpr uint64_t MaxPreparedBytes = 256ull * 1024 * 1024;
// And the most include files it opens, counted each time.
constexpr int32_t MaxIncludeExpansions = 100000;
// The bounds in force, MaxPreparedLines and MaxIncludeExpansions; the tests
// lower them to reach them.
extern int32_t PreparedLineLimit;
extern int32_t IncludeExpansionLimit;

// One line of a source file: LF, CR LF and a lone CR each end a line. The
// line feed is not part of the line; false at the end of the file.
bool ReadSourceLine(FILE* file, std::string& line);

// How a source file was saved, as its first bytes tell: a UTF-8 or UTF-16
// byte-order mark, or two characters of plain UTF-16 text without one.
enum class SourceEncoding { Ansi, Utf8WithMark, Utf16 };
SourceEncoding DetectSourceEncoding(const unsigned char* bytes, size_t length);
